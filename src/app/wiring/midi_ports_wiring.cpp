#include "app/wiring/midi_ports_wiring.h"

#include "cuelist/cue_list.h"
#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "midi/ports/midi_output_setup.h"
#include "midi/ports/midi_port_watch.h"
#include "midi/ports/ui/midi_controller_map_window.h"
#include "midi/ports/ui/midi_mapper_window.h"
#include "midi/ports/ui/midi_monitor_window.h"
#include "platform/midi/midi_input_port.h"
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
        window.exec();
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
    Q_UNUSED(watch);
}

} // namespace

void wireMidiPorts(StartupServices &s)
{
    // The last stage of the stop key silences every note; the cue list asks for the MMC
    // stop only when the setting wants it.
    shutDown().hooks().closeMidi = closeMidiPorts;
    CueListHooks &h = clist().hooks();
    h.allNotesOff = [] {
        midiout().ALLNOTESOFF();
        return true;
    };
    h.sendMmcStop = [] {
        midiout().MIDISendMMC(1);
        return true;
    };
    auto loadWindow = s.loadServiceWindow;
    s.loadServiceWindow = [loadWindow](const QString &window) {
        if (loadWindow && !loadWindow(window))
            return false;
        if (window == QLatin1String("midiin"))
            loadMidiIn();
        // The MIDI event window opens ports A and B when it loads.
        else if (window == QLatin1String("MIDIControl"))
            midiout().OpenMIDI();
        return true;
    };
    auto initRemote = s.initRemoteControl;
    s.initRemoteControl = [initRemote] {
        if (initRemote && !initRemote())
            return false;
        midiin().MIDIINOpen();
        midiout().openRemote();
        return true;
    };
    // The channel names and port settings follow the show just read.
    appendHook(showCommands().hooks().showOpened, [] {
        updateMIDINames(showData());
        midiout().OpenMIDI();
    });
    auto showMain = s.showMainWindowDisabled;
    s.showMainWindowDisabled = [showMain] {
        if (showMain)
            showMain();
        registerMenuCommands();
    };
}

} // namespace kvx
