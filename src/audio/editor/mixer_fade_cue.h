#pragma once
// Stores the live mix as a cue: every playing player gets a fade entry to its present live
// level and pan in a fresh column of the given (new, audio-less) cue. UI thread only.
#include <functional>
#include <vector>

namespace kvx {

struct PlayerState;
struct ShowData;

struct MixerFadeCueHooks
{
    std::function<void(int cue)> addExpanded; // once per entry written; unset: passed over
    std::function<void()> refreshPlayerDisplays;
};

// `states` holds players 0..n (player p at index p); players 1..playerCount are looked at.
// Returns the column given to the cue (0 when the cue does not exist).
int buildMixerFadeCue(ShowData &show, const std::vector<PlayerState> &states, int playerCount,
                      int cue, float fadeTime, const MixerFadeCueHooks &hooks = {});

} // namespace kvx
