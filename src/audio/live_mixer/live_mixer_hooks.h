#pragma once
// The neighbours the live mixer calls: the players and the audio control, the cue list,
// the other windows that show an entry, the settings it keeps, and the control surfaces.
// An unset member is passed over (an unset query answers "no"). UI thread only.
#include <QString>

#include <functional>
#include <vector>

namespace kvx {

struct PlayerRuntime;
struct PlayerState;

struct LiveMixerHooks
{
    using Call = std::function<void()>;
    using PlayerCall = std::function<void(int player)>;

    // Players 0..n (player p at index p).
    std::function<std::vector<PlayerState> *()> playerStates;
    std::function<const PlayerRuntime *(int player)> playerRuntime;
    std::function<int()> playerCount;
    std::function<int()> selectedCue;
    // The name shown over a strip when player names are on; empty: "Player n".
    std::function<QString(int player)> playerName;

    // The audio control.
    std::function<void(int player, float db)> setPlayerLevel;
    std::function<void(int player, float pan)> setPlayerPan;
    PlayerCall mutePlayer, unmutePlayer, soloPlayer, unsoloPlayer;
    Call resetAllMutes, resetAllSolos, soloAddOn, soloAddOff;
    std::function<bool()> soloActive, soloAddMode;
    std::function<void(int player, int seconds)> fadePlayer;
    std::function<float()> mixerFadeTime; // seconds of each fade of a mixer fade cue
    Call reapplyRouting, storeLiveLevels, refreshPlayerDisplays, endAllFades;
    std::function<void(float db)> setSystemLevel;
    std::function<void(bool muted)> systemMute; // the outputs and the toolbar's button

    // The cue list: a new cue after the selected one (0: none made, else it is the selected
    // cue), GO of the selected cue, the three-stage stop, and the refresh of one cue's rows
    // in the expanded view.
    std::function<int(const QString &description)> autoInsertCue;
    Call goSelected, stopEverything;
    std::function<bool()> expandedView;
    std::function<void(int cue)> editSpecifiedCue, addExpanded;

    // Other windows that show an entry (each checks that it is open).
    PlayerCall refreshPlayerLevel, refreshPanPosition; // the player editor
    std::function<void(int player, int cue)> updateRoutingChannelLevel, updateTimelineLevel;

    // The settings the mixer keeps.
    std::function<void(bool on)> storeLink, storeNarrow;

    // The control surfaces (MIDI and OSC feedback).
    std::function<void(int strip, float db, bool send)> channelLevelChanged;
    std::function<void(int strip, float pan, bool send)> channelPanChanged;
    std::function<void(int strip, bool on)> channelMute, channelSolo;
    std::function<void(int strip, const QString &text)> channelNameChanged;
    std::function<void(bool on)> masterMute, masterSolo, masterLink;
    std::function<void(int strip)> sendChannelFeedback;
    Call refreshControllerFeedback;
};

} // namespace kvx
