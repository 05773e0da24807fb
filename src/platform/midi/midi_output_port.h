#pragma once
// One MIDI output: lists the devices it can send to, opens one, and sends bytes to it at
// once. Back ends: RtMidi (ALSA sequencer), libjack (JACK MIDI) and the in-process loopback.
// UI thread only, but for send() and sendAt(), which a sequence's sending thread may call
// too (the caller keeps to one sender at a time).
#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kvx::midi {

class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    // Devices to send to, the system port (index -1) not counted.
    virtual int deviceCount() = 0;
    // The name of device `index` (-1 = the system port other programs connect to), or
    // nothing when it cannot be named.
    virtual std::optional<QString> deviceName(int index) = 0;
    // Closes the port if open, then opens device `index`; false when it cannot be opened
    // (the port is then closed).
    virtual bool open(int index) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Sends one complete message at once; false when the port is closed or refuses it.
    virtual bool send(const uint8_t *bytes, std::size_t length) = 0;
    // Sends one complete message that was due at `dueNs` on the monotonic clock
    // (CLOCK_MONOTONIC, as steady_clock), handed over at that time or up to sendAheadNs()
    // before it. A back end that places messages in time (JACK) puts it at the frame of its
    // due time, so the caller's own lateness does not move it; the others send it at once.
    virtual bool sendAt(const uint8_t *bytes, std::size_t length, int64_t dueNs)
    {
        (void)dueNs;
        return send(bytes, length);
    }
    // How long before its due time a message may be handed to sendAt, in nanoseconds: a back
    // end that holds messages to their time (JACK: one period) still sends it at its frame.
    // 0 for the others. Any thread; no lock.
    virtual int64_t sendAheadNs() const { return 0; }
    // False when the open device has gone away (unplugged, its program or the JACK
    // server ended). True while closed.
    virtual bool devicePresent() { return true; }

    // Milliseconds since the port was last opened (the clock of timed sends).
    int64_t currentTimeMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - m_openedAt)
            .count();
    }

protected:
    void markOpened() { m_openedAt = std::chrono::steady_clock::now(); }

private:
    std::chrono::steady_clock::time_point m_openedAt = std::chrono::steady_clock::now();
};

} // namespace kvx::midi
