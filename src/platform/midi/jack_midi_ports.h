#pragma once
// JACK MIDI ports on libjack itself. Each open port is one JACK client ("KVX Port A")
// carrying one MIDI port ("Port A"); the devices a port lists are the other programs'
// MIDI ports, full JACK names, never this program's own.
//
// libjack (JACK2 1.9.21) changes a client's port list on the calling thread when a port is
// registered or unregistered, while the client's notification thread may be walking that
// list for a latency callback that any graph change elsewhere sends: unregistering a port
// on an active client can crash the program. So a port is registered before its client is
// activated and never unregistered: closing closes the client, and the server drops the
// port with it. A closed port keeps no active client (an active client takes part in every
// period); listing devices while closed opens a client that is never activated.
//
// UI thread only, except: send() may also come from a sequence's sending thread, and the
// clients' process callbacks run on JACK's process thread at the server's priority (the
// real-time contract: no lock, allocation or Qt there).
#include "platform/midi/midi_message.h"
#include "platform/midi/midi_port_factory.h"

#include <QStringList>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace kvx::midi {

// Joins a system-exclusive message that arrives split over several JACK MIDI events
// (F0 ... in one, the rest in later ones) into one message, in a fixed buffer. Real-time
// messages (F8-FF) inside it pass at once on their own. A message longer than
// kMaxSysExBytes, or one cut short by another status byte, is reported as lost; any other
// event passes as it came. Process thread: no allocation, no lock.
class SysExJoiner
{
public:
    // `pass(bytes, length)` gets each complete message; `lost()` each message dropped.
    template<typename Pass, typename Lost>
    void feed(const uint8_t *bytes, std::size_t length, Pass &&pass, Lost &&lost) noexcept
    {
        if (!bytes || length == 0)
            return;
        const uint8_t first = bytes[0];
        if (first >= 0xF8) {
            pass(bytes, length);
            return;
        }
        const bool continues = m_inSysEx && (first < 0x80 || first == 0xF7);
        if (first != 0xF0 && !continues) {
            if (m_inSysEx) {
                m_inSysEx = false;
                lost();
            }
            pass(bytes, length);
            return;
        }
        if (first == 0xF0) {
            if (m_inSysEx)
                lost(); // a new message before the last one ended
            m_inSysEx = true;
            m_length = 0;
            m_tooLong = false;
        }
        if (!m_tooLong && length <= m_buffer.size() - m_length) {
            for (std::size_t i = 0; i < length; ++i)
                m_buffer[m_length + i] = bytes[i];
            m_length += length;
        } else {
            m_tooLong = true;
        }
        if (bytes[length - 1] != 0xF7)
            return;
        m_inSysEx = false;
        if (m_tooLong)
            lost();
        else
            pass(m_buffer.data(), m_length);
    }

private:
    std::array<uint8_t, kMaxSysExBytes> m_buffer {};
    std::size_t m_length = 0;
    bool m_inSysEx = false;
    bool m_tooLong = false;
};

struct JackOutputLink;
struct JackInputLink;

// Whether a JACK server answers now (a client can be made without starting one).
bool jackServerRunning();
// True when the JACK MIDI devices may have changed since the last call: the first call,
// and after a port was registered or went, or the server came back. Knows it through a
// client of its own with no ports (activated for the server's notices: it takes no part in
// the periods), made on the first call while a server runs; stopWatchingJackDevices
// closes it. UI thread.
bool jackDevicesMayHaveChanged();
void stopWatchingJackDevices();

// Every message leaves at the frame of the moment it was due (sendAt) or sent (send), one
// period later: the process callback writes it at the offset jack_time_to_frames gives for
// that moment in the period it falls into. So every message of the port has the same
// latency and the order they were sent in is kept. A timed message may come up to a period
// ahead of its time (sendAheadNs); one handed over late by less than that is not moved.
class JackMidiOutputPort : public MidiOutputPort
{
public:
    // Bytes of messages waiting for their period (each message takes 16 more).
    static constexpr std::size_t kQueueBytes = 32768;

    explicit JackMidiOutputPort(const QString &portName);
    ~JackMidiOutputPort() override;

    int deviceCount() override;
    std::optional<QString> deviceName(int index) override;
    bool open(int index) override;
    void close() override;
    bool isOpen() const override { return m_open.load(std::memory_order_acquire); }
    // Queues the message for the frame of now (send) or of its due time (sendAt), one
    // period and the allowance later. False when closed, the server is gone, or the queue
    // has no room for it.
    bool send(const uint8_t *bytes, std::size_t length) override;
    bool sendAt(const uint8_t *bytes, std::size_t length, int64_t dueNs) override;
    // One period of the server, while open.
    int64_t sendAheadNs() const override
    {
        return isOpen() ? m_periodNs.load(std::memory_order_relaxed) : 0;
    }
    bool devicePresent() override;

private:
    bool queue(const uint8_t *bytes, std::size_t length, std::optional<int64_t> dueNs);

    QString m_portName;
    std::mutex m_sendMutex; // send() callers among themselves and against close()
    std::unique_ptr<JackOutputLink> m_link;
    std::atomic<bool> m_open { false };
    // The server's period; its process callback keeps it up to date.
    std::atomic<int64_t> m_periodNs { 0 };
};

class JackMidiInputPort : public MidiInputPort
{
public:
    explicit JackMidiInputPort(const QString &portName);
    ~JackMidiInputPort() override;

    int deviceCount() override;
    std::optional<QString> deviceName(int index) override;
    bool devicePresent() override;

protected:
    bool openDevice(int index) override;
    void closeDevice() override;

private:
    QString m_portName;
    std::unique_ptr<JackInputLink> m_link;
};

} // namespace kvx::midi
