/*
 * Runs one track command for each selected player, then refreshes the whole timeline once if the
 * clips were trimmed and moved to 0.
 */
#include "audio/timeline/multitrack_adjust.h"

#include "audio/timeline/timeline_model.h"
#include "audio/timeline/track_commands.h"
#include "platform/call_hook.h"

namespace kvx {

void MultitrackAdjust::selectAll(bool on)
{
    selected.fill(on);
    // Players count from 1, so slot 0 stays off.
    selected[0] = false;
}

void MultitrackAdjust::apply(TimelineModel &model, TrackCommands &commands) const
{
    for (int p = 1; p <= kPlayers; ++p) {
        if (!selected[size_t(p)])
            continue;
        switch (action) {
        case Action::FileStart:
            // Trim first, then move: the trim is made at the cursor, where the clip must still be
            // lying.
            commands.tlaSetStartCursor(p);
            if (moveToOrigin)
                commands.tlaMoveToOrigin(p);
            break;
        case Action::FileEnd:
            commands.tlaSetEndCursor(p);
            break;
        case Action::WaitTime:
            commands.tlaMoveToCursor(p);
            break;
        case Action::ToOrigin:
            commands.tlaMoveToOrigin(p);
            break;
        }
    }
    if (action == Action::FileStart && moveToOrigin) {
        // Tracks are refilled before the restart, which places every picture anew; the redraw
        // comes last so that it shows the final places.
        for (int n = 1; n <= model.trackCount(); ++n)
            model.wavPlayerDataChanged(n);
        model.commandRestart();
        callHook(model.services.viewScrolled);
    }
}

} // namespace kvx
