#include "app/wiring/output_switches_wiring.h"

#include "app/wiring/sequences_wiring.h"
#include "app/wiring/settings_dialog_wiring.h"
#include "comms/comms_ports.h"
#include "comms/comms_service.h"
#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "platform/numeric/numeric.h"
#include "shell/output_switches.h"
#include "shell/system_lock.h"
#include "shell/ui/main_window.h"
#include "shell/window_commands.h"
#include "triggers/system_commands.h"
#include "triggers/triggers_service.h"

namespace kvx {

namespace {

using numeric::isOn;

// The flags live in the switches; the senders and receivers keep a copy they test per
// message, refreshed whenever a switch moves.
void pushFlags()
{
    const OutputSwitches &sw = outputSwitches();
    midiout().setMidiOutputDisabled(isOn(sw.midiOutputDisabled));
    midiin().setTriggersDisabled(isOn(sw.triggersDisabled));
    comms().ports().setNetOutputDisabled(isOn(sw.netOutputDisabled));
}

SystemCommandHooks::Action step(void (OutputSwitches::*op)())
{
    return [op] {
        (outputSwitches().*op)();
        return true;
    };
}

void installSystemCommands()
{
    SystemCommandHooks &h = systemCommands().hooks();
    h.disableIncomingTriggers = step(&OutputSwitches::disableIncomingTriggers);
    h.enableIncomingTriggers = step(&OutputSwitches::enableIncomingTriggers);
    h.disableMidiOutput = step(&OutputSwitches::disableMidiOutput);
    h.enableMidiOutput = step(&OutputSwitches::enableMidiOutput);
    h.disableNetOutput = step(&OutputSwitches::disableNetOutput);
    h.enableNetOutput = step(&OutputSwitches::enableNetOutput);
    h.muteAudioOutput = step(&OutputSwitches::muteAudioOutput);
    h.unmuteAudioOutput = step(&OutputSwitches::unmuteAudioOutput);
    h.muteSystem = [] {
        outputSwitches().muteSystem(true);
        return true;
    };
    h.unmuteSystem = [] {
        outputSwitches().muteSystem(false);
        return true;
    };
    h.lockSystem = [] {
        showSystemLock();
        return true;
    };
    h.systemLocked = [] {
        return systemLock().isLocked();
    };
    // The held commands go on from the event loop, not from inside what unlocked: the
    // lock window's key or the master's message, whose read must not run them.
    systemLock().setUnlockedHandler([] {
        QMetaObject::invokeMethod(
            &systemCommands(), [] { systemCommands().systemUnlocked(); }, Qt::QueuedConnection);
    });
}

// Toolbar buttons that are no menu command: the switches, the show's top and sequence
// recording. (The audio commands' buttons are wired with their menu items.)
void installToolbar(MainWindow &main)
{
    OutputSwitches &sw = outputSwitches();
    main.setToolbarHandler(QStringLiteral("DISTRIG"), [&sw] { sw.disableTriggers(); });
    main.setToolbarHandler(QStringLiteral("DISMIDIOUT"), [&sw] { sw.disableMidiOut(); });
    main.setToolbarHandler(QStringLiteral("DISNETOUT"), [&sw] { sw.disableNetOut(); });
    main.setToolbarHandler(QStringLiteral("MUTEOUT"), [&sw] { sw.muteToggle(); });
    main.setToolbarHandler(QStringLiteral("TOPSHOW"),
                           [&main] { main.click(QStringLiteral("mnuRestart")); });
    main.setToolbarHandler(QStringLiteral("RECORDSEQ"), [] { seqQuickRecord(); });
}

} // namespace

void wireOutputSwitches()
{
    MainWindow &main = KVX();
    OutputSwitches &sw = outputSwitches();
    sw.setView(main.switchView());
    sw.setFlagsChanged(pushFlags);
    pushFlags();
    installSystemCommands();
    installToolbar(main);
}

} // namespace kvx
