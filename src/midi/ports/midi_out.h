#pragma once
// The program's MIDI outputs (`midiout`): show ports A and B and the live-mixer output.
// Opens them from their settings, reports devices that cannot be opened, and offers the
// send operations every MIDI sender of the program uses. Every send honours
// `midiOutputDisabled` and never reports a failure. UI thread only, but for `sendShortNow`
// and `sendShortAt`, which the sequence players' sending thread calls: every use of a port
// takes one lock.
#include "midi/ports/midi_port_rejoin.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace kvx {

struct ShowData;
struct MidiSettings;

namespace midi {
class MidiOutputPort;
class MidiPortFactory;
} // namespace midi

class MidiOut
{
public:
    // Ports come from `factory` (the program's factory when null). Settings are read from
    // `show` and `midiSettings` (the program's show data and settings when null).
    explicit MidiOut(midi::MidiPortFactory *factory = nullptr, ShowData *show = nullptr,
                     MidiSettings *midiSettings = nullptr);
    ~MidiOut(); // closes every output

    MidiOut(const MidiOut &) = delete;
    MidiOut &operator=(const MidiOut &) = delete;

    // --- Opening and closing --------------------------------------------------------------
    // Closes port A, port B and the live-mixer output, each only when open.
    void closeMIDI();
    // (Re)opens ports A and B from midiPortASetting / midiPortBSetting: 0 none, 1 the
    // system port, n >= 2 device n - 2. A port whose device is not there (beyond the list,
    // or it will not open) keeps its setting and waits for it, said once; the other port
    // opens all the same.
    void OpenMIDI();
    // (Re)opens the live-mixer output from mixerControlOutPort: 0 none, n device n - 1; a
    // device not there waits as above.
    void openRemote();
    // The operator asks anew (MIDI Output Setup's Accept, MIDI Control Mapping's OK/Apply):
    // a device still not there is said again.
    void rearmReports();
    // For MidiPortWatch: an open port whose device went is closed and waits, said once;
    // with `rejoin`, each waiting port whose device is there again opens on it (its setting
    // follows the device, should the list's order have changed), `log` told.
    void watchPorts(bool rejoin, const std::function<void(const QString &)> &log);
    bool waitingForDevices() const;

    // --- Sends (all silent while midiOutputDisabled) -----------------------------------------
    // All Notes Off (CC 123 = 0) on the 16 channels of each open show port.
    void ALLNOTESOFF();
    // A Note Off for every note of every channel of each open show port.
    void EveryNoteOff();
    // Reset All Controllers (CC 121 = 0) on the 16 channels of each open show port.
    void resetcontrollers();
    // One short message at once; `port` exactly "B" is port B, anything else port A.
    void MIDISendNow(int Smessage, int Sdata1, int Sdata2, const QString &port);
    // One short message at once on port A (0) or B (1), from any thread.
    void sendShortNow(int port, int status, int data1, int data2);
    // The same for a message that was due at `dueNs` on the monotonic clock and is handed
    // over now (a sequence's sending thread): a JACK port sends it at the frame of that time.
    void sendShortAt(int port, int status, int data1, int data2, int64_t dueNs);
    // How long before its due time port A (0) or B (1) takes a message for sendShortAt
    // (MidiOutputPort::sendAheadNs); any thread, no lock.
    int64_t sendAheadNs(int port) const;
    // One short message at `time` on the port's clock (getQueueTimer); at once when due.
    void MIDISendTimed(int Smessage, int Sdata1, int Sdata2, int time, const QString &port);
    // One whole system-exclusive message (F0 ... F7) at once; port rule as MIDISendNow.
    // What the MSC, MMC and SysEx events send through.
    void MIDISendSysEx(const QByteArray &message, const QString &port);
    // MMC command F0 7F 7F 06 cmd F7 (1 stop, 2 play, 4 ff, 5 rewind, 6 record strobe)
    // on each open show port.
    void MIDISendMMC(int MMCcom);
    // Live-mixer output, only while it is open.
    void remoteSendCC(int message, int Data1, int Data2);
    void remoteSendSysEx(int message, const QByteArray &sysString);
    // Milliseconds on the send clock of port A when `port` is exactly "A", else of port B.
    int getQueueTimer(const QString &port) const;

    // --- State -------------------------------------------------------------------------------
    bool midiOutputDisabled() const { return m_outputDisabled; }
    void setMidiOutputDisabled(bool disabled) { m_outputDisabled = disabled; }
    bool portAOpen() const;
    bool portBOpen() const;
    bool remoteOpen() const;
    // The port objects, for the set-up windows' device lists.
    midi::MidiOutputPort &MIDIPortA() { return *m_portA; }
    midi::MidiOutputPort &MIDIPortB() { return *m_portB; }
    midi::MidiOutputPort &MIDIRemoteOut() { return *m_remote; }

private:
    midi::MidiOutputPort &chosen(const QString &port);
    void sendShort(midi::MidiOutputPort &port, int status, int data1, int data2,
                   std::optional<int64_t> dueNs = std::nullopt);
    void sweep(int controller);
    ShowData &show() const;
    MidiSettings &midiSettings() const;
    // Port A, B and the live-mixer output with their settings: the device index is the
    // setting less `offset` (port A and B count the system port as 1).
    struct Output
    {
        midi::MidiOutputPort &port;
        int16_t &setting;
        int offset;
        const char *name;
        MidiPortRejoin &rejoin;
    };
    std::array<Output, 3> outputs();
    // Opens `o` on device `index` (under the port lock); the device's name is kept.
    bool openOn(const Output &o, int index);

    midi::MidiPortFactory *m_factory;
    ShowData *m_show;
    MidiSettings *m_midi;
    std::unique_ptr<midi::MidiOutputPort> m_portA;
    std::unique_ptr<midi::MidiOutputPort> m_portB;
    std::unique_ptr<midi::MidiOutputPort> m_remote;
    std::array<MidiPortRejoin, 3> m_rejoin; // A, B, the live-mixer output
    std::atomic<bool> m_outputDisabled { false };
    // Held for every send, open and close of a port: RtMidi's ports take one sender at once.
    std::mutex m_portLock;
};

// The program's one instance, created on first use.
MidiOut &midiout();

} // namespace kvx
