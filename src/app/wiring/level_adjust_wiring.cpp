/*
 * Puts the player level adjustment behind its Audio menu item and lends it what it needs from the
 * cue list and audio control through hooks. The adjustment exists only while its dialog runs.
 */
#include "app/wiring/level_adjust_wiring.h"
#include "app/wiring/wiring_order.h"

#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/expanded_view_wiring.h"

#include "audio/control/audio_control.h"
#include "audio/level_adjust/level_adjust.h"
#include "audio/level_adjust/ui/level_adjust_window.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_expanded.h"
#include "cuelist/cue_list_operator.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

namespace kvx {

LevelAdjustHooks programLevelAdjustHooks()
{
    LevelAdjustHooks h;
    // The hooks look up each service when called and capture nothing, so the returned set may be
    // copied and kept.
    h.refreshPlayerDisplays = [] {
        audioControl().refreshPlayerDisplays(false, 0);
    };
    h.expandedView = [] {
        return settings().general.expandedView != 0;
    };
    h.editExpanded = [](int cue) {
        cueListExpanded().editSpecifiedCue(cue);
    };
    h.refreshCuelist = [] {
        cueListOperator().refreshCuelist();
    };
    return h;
}

void openLevelAdjust()
{
    // Player count and the use of names are read once, at opening. Both objects live on this
    // stack, and exec() holds them until the dialog closes.
    LevelAdjust adjust(showData(), audioControl().playerCount(),
                       settings().audio.usePlayerNames != 0);
    adjust.hooks = programLevelAdjustHooks();
    LevelAdjustWindow window(adjust, clist().state().selectedCueIndex, &KVX());
    window.exec();
}

void wireLevelAdjust(StartupServices &s)
{
    // The click handler is attached in the mainWindowShown step, not during wiring itself.
    s.mainWindowShown.add(wiringorder::levelAdjust, [] {
        KVX().setClickHandler(QStringLiteral("mnuPlayerLevelAdjust"), [] { openLevelAdjust(); });
    });
}

} // namespace kvx
