#pragma once
// One MIDI input: lists the devices it can listen to, opens one, and hands what arrives
// to the UI thread. The back end's receiving thread calls deliver(), which decodes the
// bytes into a record, pushes it into a lock-free queue and wakes the UI thread through
// an eventfd; nothing else happens on that thread. On the UI thread the port raises
// messageQueued(), and the handler reads head(), acts on it and calls removeHead() until
// queuedCount() is 0. Every member but deliver() is UI thread only.
#include "platform/midi/midi_message.h"
#include "platform/rt/spsc_queue.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <optional>

class QSocketNotifier;

namespace kvx::midi {

class MidiInputPort : public QObject
{
    Q_OBJECT
public:
    enum State { Closed = 0, Open = 1, Started = 2, Stopped = 3 };

    explicit MidiInputPort(QObject *parent = nullptr);
    ~MidiInputPort() override;

    virtual int deviceCount() = 0;
    // The name of device `index` (0 .. count - 1), or nothing when it cannot be named.
    virtual std::optional<QString> deviceName(int index) = 0;
    // False when the open device has gone away. True while closed.
    virtual bool devicePresent() { return true; }

    // Closes the port if open, then opens device `index` (state Open; nothing is queued
    // until start()). False when it cannot be opened; the port is then closed.
    bool open(int index);
    // Drops what is queued and closes the device.
    void close();
    // Started: arriving messages are queued. Only from Open or Stopped.
    bool start();
    // Stopped: arriving messages are dropped. Only from Started.
    bool stop();
    State state() const { return State(m_state.load(std::memory_order_acquire)); }

    // Drop (true) or pass Active Sensing (status FE). Set on while the port opens.
    void setActiveSensingFilter(bool drop) { m_dropActiveSensing.store(drop); }
    bool activeSensingFilter() const { return m_dropActiveSensing.load(); }

    // --- UI thread: the queue ----------------------------------------------------------
    int queuedCount() const;
    // The oldest queued message, or null when none.
    const MidiInMessage *head();
    void removeHead();
    // Milliseconds since the port was last opened: the clock of the time stamps.
    uint32_t currentTimeMs() const;
    // Messages lost because the queue was full or the message was malformed or too long.
    uint64_t droppedCount() const { return m_dropped.load(std::memory_order_relaxed); }

    // --- Receiving thread ---------------------------------------------------------------
    // One complete message as the device sent it. Real-time safe: no lock, no allocation,
    // no Qt; one write() to the eventfd.
    void deliver(const uint8_t *bytes, std::size_t length) noexcept;
    // A message that arrived but cannot be passed on whole (longer than a record holds, or
    // cut short): counted in droppedCount() while started. Real-time safe.
    void noteLost() noexcept;

signals:
    // Raised on the UI thread when messages are waiting.
    void messageQueued();

protected:
    virtual bool openDevice(int index) = 0;
    virtual void closeDevice() = 0;

private:
    void onWake();

    static constexpr std::size_t kQueueCapacity = 1024;
    rt::SpscQueue<MidiInMessage> m_queue { kQueueCapacity };
    std::atomic<int> m_state { Closed };
    std::atomic<bool> m_dropActiveSensing { true };
    std::atomic<uint64_t> m_dropped { 0 };
    std::atomic<int64_t> m_openedAtNs { 0 };
    int m_eventFd = -1;
    QSocketNotifier *m_notifier = nullptr;
    MidiInMessage m_head;
    bool m_haveHead = false;
};

} // namespace kvx::midi
