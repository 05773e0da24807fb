/*
 * Runs three MIDI inputs: it opens their ports on the devices chosen in the settings, follows
 * devices that vanish and return, and holds back repeated triggers for a set time. MIDIINOpen does
 * the full opening and watchPorts the later upkeep; both take the ports from inputs() and open
 * them through openPort. Key and player actions go through m_hooks, which lead to the control
 * operations by default. Debouncing keeps a blocked flag and a timer per slot, and the two have to
 * change together.
 */
#include "midi/ports/midi_in.h"

#include "cuelist/control_operations.h"
#include "cuelist/cue_list.h"
#include "midi/ports/midi_out.h"
#include "platform/midi/midi_input_port.h"
#include "platform/midi/midi_port_factory.h"
#include "platform/timer/one_shot_timer.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

namespace {

void portMessage(const QString &port, const char *reason)
{
    showMessage(PromptIcon::Critical, QStringLiteral("MIDI Devices"),
                QStringLiteral("%1: Cannot open specified port [%2]. Please re-map to new device!")
                    .arg(port, QLatin1String(reason)));
}

} // namespace

MidiIn::MidiIn(const Wiring &wiring, QObject *parent)
    : QObject(parent)
    , m_wiring(wiring)
{
    midi::MidiPortFactory &f = wiring.factory ? *wiring.factory : midi::midiPortFactory();
    m_cueIn = f.createInput(QStringLiteral("Cue Control In"));
    m_mtcIn = f.createInput(QStringLiteral("MTC In"));
    m_mixerIn = f.createInput(QStringLiteral("Live Mixer In"));
    connect(m_cueIn.get(), &midi::MidiInputPort::messageQueued, this,
            &MidiIn::handleCueControlInput);
    connect(m_mtcIn.get(), &midi::MidiInputPort::messageQueued, this, &MidiIn::handleTimecodeInput);
    connect(m_mixerIn.get(), &midi::MidiInputPort::messageQueued, this,
            &MidiIn::handleRemoteMixerInput);
    for (int slot = 0; slot < kDebounceSlots; ++slot) {
        m_debounceTimers[size_t(slot)] = std::make_unique<OneShotTimer>(wiring.timers);
        m_debounceTimers[size_t(slot)]->setTimeoutHandler([this, slot] { endDebounce(slot); });
    }
    resetDebounceTimers();
    // The cue-control keys and the player commands act through the control operations
    // unless someone listens in instead.
    m_hooks.stopKey = [this] {
        // control() is looked up when the hook runs, so the control operations need not exist yet
        // while this object is built.
        control().stopStage();
    };
    m_hooks.backKey = [this] {
        control().back();
    };
    m_hooks.highlightPrev = [this](bool standby) {
        control().selectPrevious(standby);
    };
    m_hooks.highlightNext = [this](bool standby) {
        control().selectNext(standby);
    };
    m_hooks.restartShow = [this] {
        control().restartShow();
    };
    m_hooks.nextAct = [this] {
        control().nextAct();
    };
    m_hooks.pauseAllPlayers = [this] {
        control().pauseAllPlayers();
    };
    m_hooks.resumeAllPlayers = [this] {
        control().resumeAllPlayers();
    };
    m_hooks.stopAllPlayers = [this] {
        control().stopAllPlayers();
    };
    m_hooks.fadeAllPlayers = [this](int seconds) {
        control().fadeAllPlayers(seconds);
    };
}

MidiIn::~MidiIn()
{
    for (auto *port : { m_cueIn.get(), m_mtcIn.get(), m_mixerIn.get() })
        if (port->state() != midi::MidiInputPort::Closed)
            port->close();
}

// The Wiring pointer wins if set, otherwise the program-wide object is used; the other accessors
// follow the same pattern.
ShowData &MidiIn::show() const
{
    return m_wiring.show ? *m_wiring.show : showData();
}

MidiSettings &MidiIn::midiSettings() const
{
    return m_wiring.midiSettings ? *m_wiring.midiSettings : settings().midi;
}

CueList &MidiIn::cueList() const
{
    return m_wiring.cueList ? *m_wiring.cueList : clist();
}

ControlOperations &MidiIn::control() const
{
    return m_wiring.control ? *m_wiring.control : controlOperations();
}

MidiOut &MidiIn::out() const
{
    return m_wiring.out ? *m_wiring.out : midiout();
}

// --- Ports ------------------------------------------------------------------------------

std::array<MidiIn::Input, 3> MidiIn::inputs()
{
    MidiSettings &m = midiSettings();
    // The entries refer to the settings themselves, so a device number that watchPorts assigns
    // lands in the settings.
    return { Input { *m_cueIn, m.cueControlInPort, "Cue Control MIDI Port", m_rejoin[0] },
             Input { *m_mtcIn, m.mtcInPort, "MTC MIDI Port", m_rejoin[1] },
             Input { *m_mixerIn, m.mixerControlInPort, "Live Mixer MIDI In Port", m_rejoin[2] } };
}

midi::MidiPortFactory &MidiIn::factory() const
{
    return m_wiring.factory ? *m_wiring.factory : midi::midiPortFactory();
}

void MidiIn::MIDIINOpen()
{
    updateMIDIDebounce();
    const std::array<Input, 3> all = inputs();
    // All ports are closed before one is opened, so two inputs can swap devices: with cue on 1 and
    // MTC on 2, device 2 would otherwise still be held by MTC when cue asks for it.
    for (const Input &e : all)
        if (e.port.state() != midi::MidiInputPort::Closed)
            e.port.close();
    // A setting whose device is not there is kept: the device may come (a JACK server
    // started later, a device plugged in), and the port then opens by itself. Whether the
    // service runs is asked only then: on JACK that costs a connection.
    bool serverMissing = false;
    const auto missing = [&](const Input &e, const char *reason) {
        // While the service is down, the ports share one message after the loops instead of
        // getting one each. missing() stands left of the || so that it runs even when the flag is
        // already set.
        if (!factory().serviceRunning())
            serverMissing = e.rejoin.missing() || serverMissing;
        else if (e.rejoin.missing())
            portMessage(QLatin1String(e.name), reason);
    };
    std::array<bool, 3> outOfRange {};
    for (size_t i = 0; i < all.size(); ++i) {
        const Input &e = all[i];
        e.rejoin.settingIs(e.setting);
        // Settings count devices from 1, so 0 or less means none, and setting 3 needs three
        // devices and opens index 2.
        if (e.setting <= 0) {
            e.rejoin.none();
        } else if (e.port.deviceCount() < e.setting) {
            // Counting devices wakes the MIDI service; a port set to none needs no count.
            outOfRange[i] = true;
            missing(e, "Port out of range");
        }
    }
    for (size_t i = 0; i < all.size(); ++i) {
        const Input &e = all[i];
        if (e.setting < 1 || outOfRange[i])
            continue;
        if (openPort(e.port, e.setting - 1))
            e.rejoin.opened(e.port.deviceName(e.setting - 1).value_or(QString()), e.setting);
        else
            missing(e, "Port unavailable");
    }
    if (serverMissing)
        tellMidiServerMissing();
}

// Succeeds only with a started port on a present device; a port that opened but fails this is
// closed again, so watchPorts does not take it for a working one.
bool MidiIn::openPort(midi::MidiInputPort &port, int index)
{
    if (port.open(index)) {
        port.setActiveSensingFilter(true);
        // The cue port goes through midistart because that also refreshes the device ID text.
        if (&port == m_cueIn.get())
            midistart();
        else
            port.start();
        // A device that is listed but gone (unplugged) counts as not there.
        if (port.state() == midi::MidiInputPort::Started && port.devicePresent())
            return true;
        port.close();
    }
    return false;
}

void MidiIn::rearmReports()
{
    // The qualifier picks the free function; inside the class the plain name would find this
    // method.
    kvx::rearmReports(m_rejoin);
}

bool MidiIn::waitingForDevices() const
{
    return anyWaiting(m_rejoin);
}

void MidiIn::watchPorts(bool rejoin, const std::function<void(const QString &)> &log)
{
    for (const Input &e : inputs()) {
        const bool open = e.port.state() != midi::MidiInputPort::Closed;
        if (open && !e.port.devicePresent()) {
            e.port.close();
            if (e.rejoin.missing())
                tellMidiDeviceLost(e.name);
            // A port lost in this pass is not reopened in it, even when rejoin is set; that waits
            // for a later call.
            continue;
        }
        if (!rejoin || open || !e.rejoin.waiting || e.setting < 1)
            continue;
        const std::optional<int> index = rejoinIndex(e.port, e.rejoin, e.setting - 1);
        if (!index || !openPort(e.port, *index))
            continue;
        // The device may have come back at another position: index 2 is stored as setting 3, so
        // the next MIDIINOpen looks for it there.
        e.setting = qint16(*index + 1);
        e.rejoin.opened(e.port.deviceName(*index).value_or(QString()), e.setting);
        if (log)
            log(QStringLiteral("%1: %2 is back: the port is open again")
                    .arg(QLatin1String(e.name), e.rejoin.device));
    }
}

// The ID text is refreshed even if the port is already running, so calling this again brings a
// changed mscID into use: 5 becomes 05 and 127 becomes 7F. A closed port is not opened here.
void MidiIn::midistart()
{
    const auto s = m_cueIn->state();
    if (s == midi::MidiInputPort::Stopped || s == midi::MidiInputPort::Open)
        m_cueIn->start();
    // Two upper-case digits, as the device ID byte reads in a message's text.
    m_mscIdText = QString::number(midiSettings().mscID, 16).toUpper().rightJustified(2, u'0');
}

void MidiIn::midistartTC()
{
    const auto s = m_mtcIn->state();
    if (s == midi::MidiInputPort::Stopped || s == midi::MidiInputPort::Open)
        m_mtcIn->start();
}

void MidiIn::midiStartRemote()
{
    const auto s = m_mixerIn->state();
    if (s == midi::MidiInputPort::Stopped || s == midi::MidiInputPort::Open)
        m_mixerIn->start();
}

void MidiIn::midistop()
{
    m_cueIn->stop();
}

void MidiIn::midistopTC()
{
    m_mtcIn->stop();
}

void MidiIn::filterActiveON()
{
    m_cueIn->setActiveSensingFilter(true);
}

// Holds until the port is next opened, as openPort turns the filter on again.
void MidiIn::filterActiveOFF()
{
    m_cueIn->setActiveSensingFilter(false);
}

int MidiIn::getCurrentTime() const
{
    return int(m_cueIn->currentTimeMs());
}

// --- Debounce ---------------------------------------------------------------------------

void MidiIn::resetDebounceTimers()
{
    // The options window keeps the time within 1..999; a bad stored value must not make
    // a timer that never ends or fires at once.
    const int interval = std::clamp<int>(midiSettings().midiGoDebounce, 1, 999);
    // Flag and timer are cleared together: with the timer off and the flag left set, no timeout
    // would come to unblock the slot. A wait in progress ends here, so the next trigger goes
    // through at once.
    for (int slot = 0; slot < kDebounceSlots; ++slot) {
        m_debounceTimers[size_t(slot)]->setIntervalMs(interval);
        m_debounceTimers[size_t(slot)]->setEnabled(false);
        m_debounceBlocked[size_t(slot)] = false;
    }
}

// The slot is used as an index unchecked and has to lie in 0..kDebounceSlots - 1; debounceBlocked
// alone accepts other values and reports them as not blocked.
void MidiIn::startDebounce(int slot)
{
    m_debounceBlocked[size_t(slot)] = true;
    m_debounceTimers[size_t(slot)]->start();
}

void MidiIn::endDebounce(int slot)
{
    m_debounceBlocked[size_t(slot)] = false;
    m_debounceTimers[size_t(slot)]->setEnabled(false);
}

bool MidiIn::debounceBlocked(int slot) const
{
    return slot >= 0 && slot < kDebounceSlots && m_debounceBlocked[size_t(slot)];
}

void MidiIn::runDebounced(int slot, const std::function<void()> &action)
{
    if (m_debounceBlocked[size_t(slot)])
        return;
    // Blocked before the action runs, so a trigger that arrives meanwhile, say from a nested event
    // loop, is dropped.
    m_debounceBlocked[size_t(slot)] = true;
    action();
    // The wait counts from the end of the action: with 200 ms and an action of 300 ms the slot is
    // blocked for about 500 ms.
    startDebounce(slot);
}

MidiIn &midiin()
{
    // Never destroyed: its port notifiers must not outlive the event loop; the shut-down
    // closes the ports instead.
    static MidiIn *instance = new MidiIn;
    return *instance;
}

} // namespace kvx
