/*
 * Sends MIDI to output ports A and B and to the live mixer's output, and keeps these ports matched
 * to their settings. OpenMIDI and openRemote open what the settings name; a port whose device is
 * not there keeps its setting and waits until watchPorts can open it. outputs() ties each port to
 * its setting and its rejoin record for all three. Short messages all end in sendShort, which
 * encodes them and takes m_portLock. That function does not look at m_outputDisabled, so each
 * sender checks the flag before calling it.
 */
#include "midi/ports/midi_out.h"

#include "platform/midi/midi_message.h"
#include "platform/midi/midi_output_port.h"
#include "platform/midi/midi_port_factory.h"
#include "platform/timer/timer_service.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

namespace kvx {

namespace {

const QString kDevicesTitle = QStringLiteral("MIDI Devices");

void critical(const QString &text)
{
    showMessage(PromptIcon::Critical, kDevicesTitle, text);
}

const char kOutputPortsFailed[]
    = "Specified MIDI Output port(s) cannot be opened. Please re-map to new device(s)!";

} // namespace

// Creates the three ports without opening any. The factory is settled here, while a null show or
// settings pointer is resolved anew on each call of show() and midiSettings().
MidiOut::MidiOut(midi::MidiPortFactory *factory, ShowData *show, MidiSettings *midiSettings)
    : m_factory(factory ? factory : &midi::midiPortFactory())
    , m_show(show)
    , m_midi(midiSettings)
{
    midi::MidiPortFactory &f = *m_factory;
    m_portA = f.createOutput(QStringLiteral("Port A"));
    m_portB = f.createOutput(QStringLiteral("Port B"));
    m_remote = f.createOutput(QStringLiteral("Live Mixer Out"));
}

MidiOut::~MidiOut()
{
    closeMIDI();
}

ShowData &MidiOut::show() const
{
    return m_show ? *m_show : showData();
}

MidiSettings &MidiOut::midiSettings() const
{
    return m_midi ? *m_midi : settings().midi;
}

bool MidiOut::portAOpen() const
{
    return m_portA->isOpen();
}

bool MidiOut::portBOpen() const
{
    return m_portB->isOpen();
}

bool MidiOut::remoteOpen() const
{
    return m_remote->isOpen();
}

// Closes all three ports but leaves settings and rejoin records as they are.
void MidiOut::closeMIDI()
{
    std::lock_guard lock(m_portLock);
    for (auto *port : { m_portA.get(), m_portB.get(), m_remote.get() })
        if (port->isOpen())
            port->close();
}

// The order is relied on: OpenMIDI walks entries 0 and 1, and openRemote takes entry 2. The number
// is the offset from device index to setting. Ports A and B use 2, because setting 1 is the system
// port (index -1) and setting 2 is device 0; the mixer has no system port, so its setting 1 is
// device 0.
std::array<MidiOut::Output, 3> MidiOut::outputs()
{
    ShowData &s = show();
    MidiSettings &m = midiSettings();
    return { Output { *m_portA, s.midiPortASetting, 2, "MIDI Output Port A", m_rejoin[0] },
             Output { *m_portB, s.midiPortBSetting, 2, "MIDI Output Port B", m_rejoin[1] },
             Output { *m_remote, m.mixerControlOutPort, 1, "Live Mixer MIDI Out Port",
                      m_rejoin[2] } };
}

// Opens a port on a device index and, on success, records the device's name and setting for a
// later rejoin. On failure the port is left closed and the record untouched, so it is up to the
// caller to call missing().
bool MidiOut::openOn(const Output &o, int index)
{
    bool opened;
    {
        std::lock_guard lock(m_portLock);
        opened = o.port.open(index);
        // A device that is listed but gone (unplugged) counts as not there.
        if (opened && !o.port.devicePresent()) {
            o.port.close();
            opened = false;
        }
    }
    if (opened)
        o.rejoin.opened(o.port.deviceName(index).value_or(QString()), index + o.offset);
    return opened;
}

void MidiOut::OpenMIDI()
{
    {
        std::lock_guard lock(m_portLock);
        if (m_portA->isOpen())
            m_portA->close();
        if (m_portB->isOpen())
            m_portB->close();
    }
    // A setting whose device is not there is kept: the device may come (a JACK server
    // started later, a device plugged in), and the port then opens by itself.
    bool tell = false;
    bool serverMissing = false;
    // Taken once for the loop; the entries refer to the live ports, settings and records.
    const std::array<Output, 3> all = outputs();
    for (int i = 0; i < 2; ++i) {
        const Output &o = all[size_t(i)];
        o.rejoin.settingIs(o.setting);
        // A negative setting (nothing chosen) means no device, as for the inputs.
        if (o.setting <= 0) {
            o.rejoin.none();
            continue;
        }
        // The system port takes list entry 1, so a valid setting is at most count + 1.
        const bool inRange = o.setting == 1 || o.setting <= o.port.deviceCount() + 1;
        // With three devices, setting 1 opens index -1 and setting 4 opens index 2, while 5 is out
        // of range and is not tried.
        if (inRange && openOn(o, o.setting - o.offset))
            continue;
        // Whether the service runs is asked only now: on JACK that costs a connection.
        if (!m_factory->serviceRunning())
            serverMissing = o.rejoin.missing() || serverMissing;
        else
            tell = o.rejoin.missing() || tell;
    }
    // Told after the loop, so two failing ports give one message of a kind and port B has had its
    // attempt before anything is shown.
    if (tell)
        critical(QLatin1String(kOutputPortsFailed));
    if (serverMissing)
        tellMidiServerMissing();
}

// Closes and reopens only the live mixer's output; ports A and B are not touched.
void MidiOut::openRemote()
{
    const Output o = outputs()[2];
    {
        std::lock_guard lock(m_portLock);
        if (o.port.isOpen())
            o.port.close();
    }
    o.rejoin.settingIs(o.setting);
    if (o.setting <= 0) {
        o.rejoin.none();
        return;
    }
    // Doubles as the failure flag: null means the port opened. With two devices, setting 3 is out
    // of range and no open is tried.
    const char *why = nullptr;
    if (o.setting > o.port.deviceCount())
        why = "Port out of range";
    else if (!openOn(o, o.setting - o.offset))
        why = "Port unavailable";
    // missing() is called only after a failure, and its answer decides whether the operator is
    // told.
    if (!why || !o.rejoin.missing())
        return;
    if (!m_factory->serviceRunning())
        tellMidiServerMissing();
    else
        critical(QStringLiteral("Live Mixer MIDI Out Port: Cannot open specified port [%1]. "
                                "Please re-map to new device!")
                     .arg(QLatin1String(why)));
}

void MidiOut::rearmReports()
{
    kvx::rearmReports(m_rejoin);
}

bool MidiOut::waitingForDevices() const
{
    return anyWaiting(m_rejoin);
}

// Makes one pass over the ports: first those whose device has gone, then, with rejoin set, those
// waiting for one. A port closed in this pass is not tried again until the next.
void MidiOut::watchPorts(bool rejoin, const std::function<void(const QString &)> &log)
{
    for (const Output &o : outputs()) {
        if (o.port.isOpen() && !o.port.devicePresent()) {
            {
                std::lock_guard lock(m_portLock);
                o.port.close();
            }
            if (o.rejoin.missing())
                tellMidiDeviceLost(o.name);
            continue;
        }
        if (!rejoin || !o.rejoin.waiting || o.port.isOpen() || o.setting <= 0)
            continue;
        // The system port needs only the service.
        std::optional<int> index;
        // Setting 1 is the system port only where the offset is 2; for the mixer it is an ordinary
        // first device and goes through rejoinIndex.
        if (o.setting == 1 && o.offset == 2) {
            if (m_factory->serviceRunning())
                index = -1;
        } else {
            index = rejoinIndex(o.port, o.rejoin, o.setting - o.offset);
        }
        if (!index || !openOn(o, *index))
            continue;
        // Writes through to the stored setting, as the device may have moved in the list: index 3
        // becomes setting 5 on port A or B, but 4 on the mixer.
        o.setting = int16_t(*index + o.offset);
        if (log)
            log(QStringLiteral("%1: %2 is back: the port is open again")
                    .arg(QLatin1String(o.name), o.rejoin.device));
    }
}

// Any name other than "B" means port A, so an empty or unknown name still sends.
midi::MidiOutputPort &MidiOut::chosen(const QString &port)
{
    return port == QLatin1String("B") ? *m_portB : *m_portA;
}

// The common end of all short messages. With dueNs the port is given a time to send at, without it
// the message goes out at once. A message that encodes to no bytes is dropped.
void MidiOut::sendShort(midi::MidiOutputPort &port, int status, int data1, int data2,
                        std::optional<int64_t> dueNs)
{
    uint8_t bytes[3];
    const int n = midi::encodeShortMessage(status, data1, data2, bytes);
    if (n <= 0)
        return;
    std::lock_guard lock(m_portLock);
    if (dueNs)
        port.sendAt(bytes, std::size_t(n), *dueNs);
    else
        port.send(bytes, std::size_t(n));
}

// Sends one controller with value 0 on all 16 channels of ports A and B, skipping closed ports.
// The lock is taken per message, so other senders can get in between.
void MidiOut::sweep(int controller)
{
    if (m_outputDisabled)
        return;
    for (auto *port : { m_portA.get(), m_portB.get() }) {
        if (!port->isOpen())
            continue;
        for (int channel = 0; channel < 16; ++channel)
            sendShort(*port, 0xB0 + channel, controller, 0);
    }
}

void MidiOut::ALLNOTESOFF()
{
    sweep(123);
}

void MidiOut::resetcontrollers()
{
    sweep(121);
}

// Sends a separate note off for every key, 16 x 128 = 2048 messages per open port, and so does not
// depend on the receiver obeying controller 123.
void MidiOut::EveryNoteOff()
{
    if (m_outputDisabled)
        return;
    for (const char *name : { "A", "B" }) {
        const QString port = QLatin1String(name);
        if (!chosen(port).isOpen())
            continue;
        for (int channel = 0; channel < 16; ++channel)
            for (int note = 0; note < 128; ++note)
                MIDISendNow(0x80 + channel, note, 0, port);
    }
}

void MidiOut::MIDISendNow(int Smessage, int Sdata1, int Sdata2, const QString &port)
{
    if (m_outputDisabled)
        return;
    sendShort(chosen(port), Smessage, Sdata1, Sdata2);
}

// Here ports are numbers: 1 is port B, any other value port A.
void MidiOut::sendShortNow(int port, int status, int data1, int data2)
{
    if (!m_outputDisabled)
        sendShort(port == 1 ? *m_portB : *m_portA, status, data1, data2);
}

void MidiOut::sendShortAt(int port, int status, int data1, int data2, int64_t dueNs)
{
    if (!m_outputDisabled)
        sendShort(port == 1 ? *m_portB : *m_portA, status, data1, data2, dueNs);
}

int64_t MidiOut::sendAheadNs(int port) const
{
    return (port == 1 ? *m_portB : *m_portA).sendAheadNs();
}

// The time is in milliseconds on the target port's own clock, not a delay: 1500 while the clock
// stands at 1200 waits 300 ms. A time already reached is sent at once.
void MidiOut::MIDISendTimed(int Smessage, int Sdata1, int Sdata2, int time, const QString &port)
{
    if (m_outputDisabled)
        return;
    midi::MidiOutputPort &target = chosen(port);
    const int64_t wait = int64_t(time) - target.currentTimeMs();
    if (wait <= 0) {
        sendShort(target, Smessage, Sdata1, Sdata2);
        return;
    }
    // The flag is read again when the timer fires, so a message still waiting when output is
    // disabled is not sent.
    timerService().singleShot(wait, [this, &target, Smessage, Sdata1, Sdata2] {
        if (!m_outputDisabled)
            sendShort(target, Smessage, Sdata1, Sdata2);
    });
}

// The bytes go out as given, with no framing added, so the caller must pass the complete message.
void MidiOut::MIDISendSysEx(const QByteArray &message, const QString &port)
{
    if (m_outputDisabled || message.isEmpty())
        return;
    std::lock_guard lock(m_portLock);
    chosen(port).send(reinterpret_cast<const uint8_t *>(message.constData()),
                      std::size_t(message.size()));
}

void MidiOut::MIDISendMMC(int MMCcom)
{
    if (m_outputDisabled)
        return;
    // Other commands build no message; nothing goes out for them.
    if (MMCcom != 1 && MMCcom != 2 && MMCcom != 4 && MMCcom != 5 && MMCcom != 6)
        return;
    // An MMC command frame; 0x7F in the device ID place addresses all devices. It goes to both A
    // and B where open, not to the mixer port.
    const uint8_t mmc[] = { 0xF0, 0x7F, 0x7F, 0x06, uint8_t(MMCcom), 0xF7 };
    std::lock_guard lock(m_portLock);
    for (auto *port : { m_portA.get(), m_portB.get() })
        if (port->isOpen())
            port->send(mmc, sizeof mmc);
}

// The status byte is passed as given, so despite its name this can send other short messages as
// well.
void MidiOut::remoteSendCC(int message, int Data1, int Data2)
{
    if (m_outputDisabled || !m_remote->isOpen())
        return;
    sendShort(*m_remote, message, Data1, Data2);
}

void MidiOut::remoteSendSysEx(int message, const QByteArray &sysString)
{
    Q_UNUSED(message);
    if (m_outputDisabled || !m_remote->isOpen() || sysString.isEmpty())
        return;
    m_remote->send(reinterpret_cast<const uint8_t *>(sysString.constData()),
                   std::size_t(sysString.size()));
}

int MidiOut::getQueueTimer(const QString &port) const
{
    const midi::MidiOutputPort &p = port == QLatin1String("A") ? *m_portA : *m_portB;
    return int(p.currentTimeMs());
}

MidiOut &midiout()
{
    // Built on the first call with the default arguments, so the ports do not exist before
    // something asks for them.
    static MidiOut instance;
    return instance;
}

} // namespace kvx
