/*
 * Carries messages from a receiving thread to the UI thread through a queue, with an eventfd as
 * the doorbell. The atomic state is the gate: deliver() queues only while it reads Started, so
 * start() and stop() just change that value and the device stays open. Time stamps and
 * currentTimeMs() share one origin, reset by each successful open().
 */
#include "platform/midi/midi_input_port.h"

#include "platform/rt/steady_ns.h"

#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

namespace kvx::midi {

using rt::steadyNs;

MidiInputPort::MidiInputPort(QObject *parent)
    : QObject(parent)
{
    m_openedAtNs.store(steadyNs());
    m_eventFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_eventFd >= 0) {
        m_notifier = new QSocketNotifier(m_eventFd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &MidiInputPort::onWake);
    }
}

// A derived class has to call close() in its own destructor, because closeDevice() can no longer
// reach it from here. The notifier goes before the descriptor it watches.
MidiInputPort::~MidiInputPort()
{
    delete m_notifier;
    if (m_eventFd >= 0)
        ::close(m_eventFd);
}

bool MidiInputPort::open(int index)
{
    close();
    if (!openDevice(index))
        return false;
    m_openedAtNs.store(steadyNs());
    m_dropActiveSensing.store(true);
    m_state.store(Open, std::memory_order_release);
    return true;
}

void MidiInputPort::close()
{
    if (state() == Closed)
        return;
    // The state changes first, so a message arriving during the close is dropped; the queue is
    // cleared only once its producer has stopped.
    m_state.store(Closed, std::memory_order_release);
    closeDevice(); // the receiving thread has stopped calling deliver() when this returns
    m_queue.clear();
    m_haveHead = false;
}

bool MidiInputPort::start()
{
    const State s = state();
    if (s != Open && s != Stopped)
        return false;
    m_state.store(Started, std::memory_order_release);
    return true;
}

bool MidiInputPort::stop()
{
    if (state() != Started)
        return false;
    m_state.store(Stopped, std::memory_order_release);
    return true;
}

int MidiInputPort::queuedCount() const
{
    return int(m_queue.sizeApprox()) + (m_haveHead ? 1 : 0);
}

// Moves the oldest record into m_head and keeps it there, so repeated calls return the same
// message until removeHead().
const MidiInMessage *MidiInputPort::head()
{
    if (!m_haveHead)
        m_haveHead = m_queue.tryPop(m_head);
    return m_haveHead ? &m_head : nullptr;
}

void MidiInputPort::removeHead()
{
    // Without a fetched head the oldest record is popped and discarded; an empty queue is left as
    // it is.
    if (!m_haveHead)
        m_queue.tryPop(m_head);
    m_haveHead = false;
}

uint32_t MidiInputPort::currentTimeMs() const
{
    return uint32_t((steadyNs() - m_openedAtNs.load()) / 1000000);
}

void MidiInputPort::deliver(const uint8_t *bytes, std::size_t length) noexcept
{
    if (m_state.load(std::memory_order_acquire) != Started)
        return;
    if (length > 0 && bytes[0] == 0xFE && m_dropActiveSensing.load(std::memory_order_relaxed))
        return;
    const uint32_t stamp
        = uint32_t((steadyNs() - m_openedAtNs.load(std::memory_order_relaxed)) / 1000000);
    MidiInMessage rec;
    if (!decodeMidiBytes(bytes, length, stamp, rec) || !m_queue.tryPush(rec)) {
        m_dropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    if (m_eventFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_eventFd, &one, sizeof one);
    }
}

void MidiInputPort::noteLost() noexcept
{
    if (m_state.load(std::memory_order_acquire) == Started)
        m_dropped.fetch_add(1, std::memory_order_relaxed);
}

void MidiInputPort::onWake()
{
    // One read takes the whole counter back to zero, so three deliveries may raise a single
    // messageQueued(). After a close() the queue is empty and a late wake raises nothing.
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(m_eventFd, &count, sizeof count);
    if (queuedCount() > 0)
        emit messageQueued();
}

} // namespace kvx::midi
