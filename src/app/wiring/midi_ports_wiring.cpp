#include "app/wiring/midi_ports_wiring.h"
#include "app/wiring/midi_events_wiring.h"
#include "app/wiring/wiring_order.h"

#include "cuelist/cue_list.h"
#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "midi/ports/midi_output_setup.h"
#include "midi/ports/midi_port_watch.h"
#include "midi/ports/ui/midi_controller_map_window.h"
#include "midi/ports/ui/midi_mapper_window.h"
#include "midi/ports/ui/midi_monitor_window.h"
#include "platform/midi/midi_input_port.h"
#include "platform/midi/midi_port_factory.h"
#include "shell/operations_log.h"
#include "shell/show_commands.h"
#include "shell/shut_down.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/show_data.h"

#include <QCoreApplication>

namespace kvx {

namespace {

void registerMenuCommands()
{
    MainWindow &main = KVX();
    main.setClickHandler(QStringLiteral("mnuMIDInotesoff"), [] { midiout().ALLNOTESOFF(); });
    main.setClickHandler(QStringLiteral("mnuFullNotesOff"), [] { midiout().EveryNoteOff(); });
    main.setClickHandler(QStringLiteral("mnuMIDIReset"), [] { midiout().resetcontrollers(); });
    main.setClickHandler(QStringLiteral("mnuMap"), [] {
        MidiMapperWindow window(nullptr, nullptr, nullptr, &KVX());
        window.Form_Load();
        // Accepted names and options show in the MIDI Command window at once.
        if (window.exec() == QDialog::Accepted)
            refreshMidiEditorDevices();
    });
    main.setClickHandler(QStringLiteral("mnuControllerMap"), [] {
        MidiControllerMapWindow window(nullptr, nullptr, nullptr, nullptr, &KVX());
        window.Form_Load();
        window.exec();
    });
    main.setClickHandler(QStringLiteral("mnuMidiMonitor"), [] {
        MidiMonitorWindow &monitor = midiMonitor();
        monitor.show();
        monitor.setEnabled(true);
        showData().workspaceLayout.midiMonitor.visible = -1;
        monitor.raise();
        monitor.activateWindow();
    });
}

// Every input and output port; the shut-down does it in its order, and the end of the
// event loop again for ways of ending that pass it by (closing twice is harmless).
void closeMidiPorts()
{
    for (auto *port : { &midiin().MIDIInput1(), &midiin().MIDIInput2(), &midiin().MIDIRemoteIn() })
        port->close();
    midiout().closeMIDI();
    midiin().factory().stopWatchingDevices();
}

void loadMidiIn()
{
    MidiIn &in = midiin();
    in.hooks().monitorInput
        = [](int status, int data1, int data2, const QString &sysex, const QString &stamp) {
              midiMonitor().receiveInput(status, data1, data2, sysex, stamp);
          };
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &in, &closeMidiPorts);
    static MidiPortWatch *watch = new MidiPortWatch(midiout(), in);
    // A port that opened again by itself is noted where the show's events are.
    watch->setLog([](const QString &text) { operationsLog().opEvent(text); });
}

} // namespace

void wireMidiPorts(StartupServices &s)
{
    // The last stage of the stop key silences every note; the cue list asks for the MMC
    // stop only when the setting wants it.
    shutDown().hooks().closeMidi = closeMidiPorts;
    // The ports open in stage three; their library is opened now, while the splash waits.
    midi::openMidiLibraryAhead();
    CueListHooks &h = clist().hooks();
    h.allNotesOff = [] {
        midiout().ALLNOTESOFF();
        return true;
    };
    h.sendMmcStop = [] {
        midiout().MIDISendMMC(1);
        return true;
    };
    s.serviceWindowLoaders[QStringLiteral("midiin")].add(wiringorder::midiPorts, [] {
        loadMidiIn();
        return true;
    });
    // The MIDI event window opens ports A and B when it loads, before the window itself.
    s.serviceWindowLoaders[QStringLiteral("MIDIControl")].add(wiringorder::midiPorts, [] {
        midiout().OpenMIDI();
        return true;
    });
    s.initRemoteControl = [] {
        midiin().MIDIINOpen();
        midiout().openRemote();
        return true;
    };
    // The channel names and port settings follow the show just read.
    showCommands().hooks().showOpened.add(wiringorder::midiPorts, [] {
        updateMIDINames(showData());
        midiout().OpenMIDI();
    });
    s.mainWindowShown.add(wiringorder::midiPorts, [] { registerMenuCommands(); });
}

} // namespace kvx
