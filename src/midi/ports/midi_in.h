#pragma once
// The program's MIDI inputs (`midiin`): the cue-control port (cue triggers, system
// commands, MSC, MMC, MTC, live-mixer controllers, capture, recording, monitor, thru),
// the timecode port and the live-mixer port. Opens them from their settings, and turns
// what arrives into calls on the cue list and the hooks. Messages reach it from the port
// queues on the UI thread; every call it makes runs to completion before the next
// message is taken. UI thread only.
#include "midi/ports/midi_in_hooks.h"
#include "midi/ports/midi_port_rejoin.h"
#include "platform/midi/midi_message.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace kvx {

class ControlOperations;
class CueList;
class MidiOut;
class OneShotTimer;
class TimerService;
struct ShowData;
struct MidiSettings;

namespace midi {
class MidiInputPort;
class MidiPortFactory;
} // namespace midi

// What a MidiIn works on; each null member means the program's own.
struct MidiInWiring
{
    midi::MidiPortFactory *factory = nullptr; // midiPortFactory()
    ShowData *show = nullptr; // showData()
    MidiSettings *midiSettings = nullptr; // settings().midi
    CueList *cueList = nullptr; // clist()
    MidiOut *out = nullptr; // midiout()
    TimerService *timers = nullptr; // timerService()
    ControlOperations *control = nullptr; // controlOperations()
};

class MidiIn : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDebounceSlots = 5;

    using Wiring = MidiInWiring;
    explicit MidiIn(const Wiring &wiring = {}, QObject *parent = nullptr);
    ~MidiIn() override; // closes every port

    MidiInHooks &hooks() { return m_hooks; }

    // --- Ports ---------------------------------------------------------------------------
    // Closes and reopens the three ports from cueControlInPort, mtcInPort and
    // mixerControlInPort (0 none, n device n - 1). A port whose device is not there (beyond
    // the list, or it will not open) keeps its setting and waits for it, with its message
    // once.
    void MIDIINOpen();
    // The operator asks anew (MIDI Control Mapping's OK/Apply): a device still not there is
    // said again.
    void rearmReports();
    // For MidiPortWatch: an open port whose device went is closed and waits, said once;
    // with `rejoin`, each waiting port whose device is there again opens and starts on it
    // (its setting follows the device, should the list's order have changed), `log` told.
    void watchPorts(bool rejoin, const std::function<void(const QString &)> &log);
    bool waitingForDevices() const;
    midi::MidiPortFactory &factory() const;
    void midistart();
    void midistartTC();
    void midiStartRemote();
    void midistop();
    void midistopTC();
    void filterActiveON();
    void filterActiveOFF();
    // Milliseconds on the cue-control port's clock.
    int getCurrentTime() const;
    midi::MidiInputPort &MIDIInput1() { return *m_cueIn; }
    midi::MidiInputPort &MIDIInput2() { return *m_mtcIn; }
    midi::MidiInputPort &MIDIRemoteIn() { return *m_mixerIn; }

    // --- Modes -------------------------------------------------------------------------------
    void openMonitor() { m_monitorOpen = true; }
    void closeMonitor() { m_monitorOpen = false; }
    bool monitorOpen() const { return m_monitorOpen; }
    // The system-command map's MIDI learn.
    bool mapCaptureActive() const { return m_mapCaptureActive; }
    void setMapCaptureActive(bool on) { m_mapCaptureActive = on; }
    // While set, notes and program changes fire no cue and run no system command.
    bool triggersDisabled() const { return m_triggersDisabled; }
    void setTriggersDisabled(bool on) { m_triggersDisabled = on; }
    // The own MSC/MMC device ID as two hex digits, taken when the cue-control port starts.
    const QString &mscIdText() const { return m_mscIdText; }

    // --- Debounce of the GO-type system commands ------------------------------------------------
    void updateMIDIDebounce() { resetDebounceTimers(); }
    bool debounceBlocked(int slot) const;

    // --- Handlers (the ports' message-queued events; public for tests and benchmarks) ------------
    void handleCueControlInput();
    void handleTimecodeInput();
    void handleRemoteMixerInput();
    void lookupMidiSystemCommand(int number, bool isNote);
    void runMidiSystemCommand(int command);
    void parseIncomingSysEx(const uint8_t *bytes, std::size_t length);

signals:
    // After an incoming message fired a cue through the cue list (for the benchmark).
    void cueFired(int cueIndex);

private:
    enum class Mode { MapCapture, EditCapture, Recording, Normal };

    void resetDebounceTimers();
    void startDebounce(int slot);
    void endDebounce(int slot);
    void runDebounced(int slot, const std::function<void()> &action);
    void dispatch(Mode mode, const midi::MidiInMessage &m);
    void dispatchNormal(const midi::MidiInMessage &m);
    void fireMappedCue(int cueIndex);
    // Opens and starts `port` on device `index`; closed again when it will not start.
    bool openPort(midi::MidiInputPort &port, int index);
    struct Input
    {
        midi::MidiInputPort &port;
        qint16 &setting;
        const char *name;
        MidiPortRejoin &rejoin;
    };
    std::array<Input, 3> inputs();
    ShowData &show() const;
    MidiSettings &midiSettings() const;
    CueList &cueList() const;
    ControlOperations &control() const;
    MidiOut &out() const;

    Wiring m_wiring;
    MidiInHooks m_hooks;
    std::unique_ptr<midi::MidiInputPort> m_cueIn;
    std::unique_ptr<midi::MidiInputPort> m_mtcIn;
    std::unique_ptr<midi::MidiInputPort> m_mixerIn;
    std::array<MidiPortRejoin, 3> m_rejoin; // cue control, timecode, live mixer
    std::array<bool, kDebounceSlots> m_debounceBlocked {};
    std::array<std::unique_ptr<OneShotTimer>, kDebounceSlots> m_debounceTimers;
    QString m_mscIdText;
    bool m_monitorOpen = false;
    bool m_mapCaptureActive = false;
    bool m_triggersDisabled = false;
    bool m_inCueHandler = false;
    bool m_timecodePending = false;
};

// The program's one instance, created on first use.
MidiIn &midiin();

} // namespace kvx
