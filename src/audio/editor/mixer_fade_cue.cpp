/*
 * Gives the cue one free column, then walks the players and writes a snapshot of each playing one
 * into that column as a fade entry. The column is assigned before the loop, so the cue has it even
 * when nothing plays.
 */
#include "audio/editor/mixer_fade_cue.h"

#include "audio/control/player_entry.h"
#include "audio/engine/player_state.h"
#include "audio/setup/player_entry_columns.h"
#include "platform/numeric/numeric.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

int buildMixerFadeCue(ShowData &show, const std::vector<PlayerState> &states, int playerCount,
                      int cue, float fadeTime, const MixerFadeCueHooks &hooks)
{
    if (cue <= 0 || size_t(cue) >= show.cueArray.size())
        return 0;
    const int column = findFreeEntryColumn(show.playerEntries);
    show.cueArray[size_t(cue)].playerColumn = int16_t(column);
    // Bounded by both counts: 8 players with 5 states (indexes 0 to 4) end at player 4, and an
    // empty vector gives -1, so the loop does not run.
    const int last = std::min(playerCount, int(states.size()) - 1);
    for (int p = 1; p <= last; ++p) {
        const PlayerState &s = states[size_t(p)];
        if (!s.playing)
            continue;
        PlayerEntry &e = show.playerEntries.entry(p, column);
        // 2 is the Fade code of the player actions.
        e.action = 2;
        e.fileName.clear(); // a fade carries no file
        e.filePath.clear();
        e.fadeTime() = fadeTime;
        e.level() = s.level();
        e.pan = numeric::toInt16(double(s.pan)).value_or(0);
        e.inUse = numeric::kOn;
        if (hooks.addExpanded)
            hooks.addExpanded(cue);
    }
    if (hooks.refreshPlayerDisplays)
        hooks.refreshPlayerDisplays();
    return column;
}

} // namespace kvx
