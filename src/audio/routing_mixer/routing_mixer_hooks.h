#pragma once
// The neighbours the routing mixer calls: the audio control's live levels, mute and solo,
// the player editor and the cue list. An unset member is passed over (an unset query
// answers "no"). UI thread only.
#include <functional>
#include <span>
#include <utility>

namespace kvx {

struct PlayerRuntime;
struct PlayerState;

struct RoutingMixerHooks
{
    std::function<PlayerState *(int player)> playerState;
    std::function<const PlayerRuntime *(int player)> playerRuntime;
    std::function<void(int player, float db)> setPlayerLevel;
    std::function<void(int player, int output, float db)> setPlayerOutputLevel;
    // Several (output, dB) at once; unset, each goes through setPlayerOutputLevel.
    std::function<void(int player, std::span<const std::pair<int, float>> levels)>
        setPlayerOutputLevels;
    std::function<void(int player, float pan)> setPlayerPan;
    std::function<void(int player)> mutePlayer, unmutePlayer, soloPlayer, unsoloPlayer;
    std::function<int()> selectedCue;
    std::function<int()> busCount;
    std::function<bool()> usePlayerNames;
    // The player editor, while it is loaded.
    std::function<bool()> wavPlayerLoaded;
    std::function<void(int player)> refreshPlayerLevel, refreshPanPosition;
    std::function<void(int player, int column)> routingGroupChanged;
    // The live mixer's strip of the player, while the live mixer is loaded.
    std::function<void(int player)> playerMixerChanged;
    // The cue list's expanded view.
    std::function<bool()> expandedView;
    std::function<void(int cue)> editSpecifiedCue;
    std::function<void()> refreshCuelist;
    // Every entry, default routing and keyword rule of multi routing with the group goes
    // back to group 0.
    std::function<void(int group)> removeRoutingGroup;
};

} // namespace kvx
