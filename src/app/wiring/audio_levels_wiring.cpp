/*
 * Joins one audio control to the settings, the remote control, the output switches and the system
 * commands by filling their hooks with small functions. Requests from those sides go to the
 * control, while its view hooks read the settings and pass mute changes on to the remote control.
 * The hooks hold the control by reference, so it must outlive them.
 */
#include "app/wiring/audio_levels_wiring.h"
#include "app/wiring/system_level_wiring.h"

#include "audio/control/audio_control.h"
#include "cuelist/cue_list.h"
#include "network/network_service.h"
#include "network/osc/control_surface_bridge.h"
#include "platform/numeric/numeric.h"
#include "shell/output_switches.h"
#include "show/settings/settings.h"
#include "triggers/system_command_hooks.h"
#include "triggers/system_commands.h"
#include "triggers/triggers_service.h"

#include <algorithm>

namespace kvx {

void wireAudioLevels(AudioControl &control)
{
    control.takeOverGuiTick();
    AudioViewHooks &v = control.views;
    v.expandedView = [] {
        return settings().general.expandedView != 0;
    };
    wireSystemLevelViews(control);
    v.remoteAudioMuteOn = [] {
        remoteControl().audioMuteOn();
    };
    v.remoteAudioMuteOff = [] {
        remoteControl().audioMuteOff();
    };
    remoteControl().hooks().systemLevelDb = [&control] {
        return control.systemLevelDb();
    };
    // Keeps the stored value within 3 to 8: a stored 0 gives 3 and a stored 20 gives 8.
    control.activeGuiStatsRefresh
        = int16_t(std::clamp<int>(settings().audio.guiStatsRefresh, 3, 8));

    // The toolbar's audio mute, a stored mute at start-up and MAA/UMA silence the players.
    outputSwitches().setAudioMute([&control](bool mute) {
        settings().audio.systemMuted = mute ? numeric::kOn : numeric::kOff;
        if (mute)
            control.muteSystem();
        else
            control.unmuteSystem();
    });
    // Applies a mute that is already on when this runs, without writing the setting again.
    if (outputSwitches().systemMuted())
        control.muteSystem();

    SystemCommandHooks &h = systemCommands().hooks();
    h.fadeAllPlayers = [&control](int seconds) {
        control.fadeAllPlayers(seconds);
        // Reports true whatever the fade did; only the start hook below hands back the control's
        // own result.
        return true;
    };
    h.startPlayerEntryAt
        = [&control](int minutes, int seconds, int hundredths, int column, int cue) {
              return control.startPlayerEntryAt(minutes, seconds, hundredths, column, cue);
          };
    h.enablePlayerEntry = [&control](int player, int cue) {
        control.enablePlayerEntry(player, cue);
        return true;
    };
    h.disablePlayerEntry = [&control](int player, int cue) {
        control.disablePlayerEntry(player, cue);
        return true;
    };
}

} // namespace kvx
