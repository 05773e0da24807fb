#pragma once
// Another program on the test's JACK server, made on libjack alone (none of the program's
// code): a client "<name>" with a MIDI output "<name>:out" and, when asked, an input
// "<name>:in". It sends what sendInOnePeriod() is given, all in one period, and counts the
// events reaching its input, noting the frame each of the first kStamps arrived at. Its
// ports are registered before it is activated and it ends by closing its client, so that
// its own libjack never edits its port list while active. The events to send reach its
// process thread through a libjack ring buffer, as the program's own MIDI output does,
// never through memory both threads touch: ThreadSanitizer does not see the ordering of a
// test thread's atomics once libjack runs in the process, and read a vector handed over
// that way as a race.
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace kvx::test {

class RawJackMidiClient
{
public:
    RawJackMidiClient(const std::string &name, const std::string &server, bool withInput = false)
        : m_name(name)
    {
        m_queue = jack_ringbuffer_create(kQueueBytes);
        m_stampQueue = jack_ringbuffer_create(kStamps * sizeof(jack_nframes_t) + 1);
        jack_status_t status;
        m_client = jack_client_open(
            name.c_str(), jack_options_t(JackNoStartServer | JackServerName | JackUseExactName),
            &status, server.c_str());
        if (!m_client)
            return;
        m_out = jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        if (withInput)
            m_in = jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(m_client, &RawJackMidiClient::process, this);
        m_ok = m_out && (m_in || !withInput) && jack_activate(m_client) == 0;
    }
    ~RawJackMidiClient()
    {
        end();
        if (m_queue)
            jack_ringbuffer_free(m_queue);
        if (m_stampQueue)
            jack_ringbuffer_free(m_stampQueue);
    }
    RawJackMidiClient(const RawJackMidiClient &) = delete;
    RawJackMidiClient &operator=(const RawJackMidiClient &) = delete;

    bool ok() const { return m_ok; }
    jack_client_t *client() const { return m_client; }
    std::string outName() const { return m_name + ":out"; }
    std::string inName() const { return m_name + ":in"; }

    // The program ends: its client closes and the server drops its ports.
    void end()
    {
        if (m_client)
            jack_client_close(m_client);
        m_client = nullptr;
        m_ok = false;
    }

    // Sends `events` in the next period, at frames 0, 1, 2 ... False while the last batch
    // has not gone yet (or it does not fit).
    bool sendInOnePeriod(const std::vector<std::vector<uint8_t>> &events)
    {
        if (m_armed.load(std::memory_order_acquire) || !m_queue)
            return false;
        size_t bytes = 0;
        for (const auto &e : events)
            bytes += sizeof(uint32_t) + e.size();
        if (bytes > jack_ringbuffer_write_space(m_queue))
            return false;
        for (const auto &e : events) {
            const uint32_t length = uint32_t(e.size());
            jack_ringbuffer_write(m_queue, reinterpret_cast<const char *>(&length), sizeof length);
            jack_ringbuffer_write(m_queue, reinterpret_cast<const char *>(e.data()), e.size());
        }
        m_armed.store(true, std::memory_order_release);
        return true;
    }
    int received() const { return m_received.load(std::memory_order_acquire); }
    // The frames (on the server's frame clock) the first received events arrived at.
    std::vector<jack_nframes_t> arrivalFrames() const
    {
        jack_nframes_t frame = 0;
        while (m_stampQueue
               && jack_ringbuffer_read(m_stampQueue, reinterpret_cast<char *>(&frame), sizeof frame)
                   == sizeof frame)
            m_stamps.push_back(frame);
        return m_stamps;
    }

private:
    static int process(jack_nframes_t frames, void *arg)
    {
        auto *self = static_cast<RawJackMidiClient *>(arg);
        void *out = jack_port_get_buffer(self->m_out, frames);
        jack_midi_clear_buffer(out);
        if (self->m_armed.load(std::memory_order_acquire)) {
            // Taken out whole first, then written back to back: a server behind its period
            // may let a reader see the buffer between two writes.
            uint8_t bytes[kQueueBytes];
            uint32_t lengths[kQueueBytes / sizeof(uint32_t)];
            size_t count = 0, used = 0;
            while (count < std::size(lengths)
                   && jack_ringbuffer_read(self->m_queue, reinterpret_cast<char *>(&lengths[count]),
                                           sizeof(uint32_t))
                       == sizeof(uint32_t)
                   && lengths[count] <= sizeof bytes - used) {
                jack_ringbuffer_read(self->m_queue, reinterpret_cast<char *>(bytes + used),
                                     lengths[count]);
                used += lengths[count++];
            }
            used = 0;
            for (size_t i = 0; i < count; used += lengths[i++])
                jack_midi_event_write(out, jack_nframes_t(i), bytes + used, lengths[i]);
            self->m_armed.store(false, std::memory_order_release);
        }
        if (self->m_in) {
            void *in = jack_port_get_buffer(self->m_in, frames);
            const jack_nframes_t start = jack_last_frame_time(self->m_client);
            const int count = int(jack_midi_get_event_count(in));
            const int before = self->m_received.load(std::memory_order_relaxed);
            for (int i = 0; i < count && before + i < kStamps; ++i) {
                jack_midi_event_t event;
                const jack_nframes_t frame
                    = jack_midi_event_get(&event, in, uint32_t(i)) == 0 ? start + event.time : 0;
                jack_ringbuffer_write(self->m_stampQueue, reinterpret_cast<const char *>(&frame),
                                      sizeof frame);
            }
            self->m_received.fetch_add(count, std::memory_order_acq_rel);
        }
        return 0;
    }

    std::string m_name;
    jack_client_t *m_client = nullptr;
    jack_port_t *m_out = nullptr;
    jack_port_t *m_in = nullptr;
    static constexpr size_t kQueueBytes = 4096;
    bool m_ok = false;
    jack_ringbuffer_t *m_queue = nullptr;
    std::atomic<bool> m_armed { false };
    static constexpr int kStamps = 64;
    // Stamps cross from the process thread through a ring buffer too; the test's thread
    // keeps what it has taken out.
    jack_ringbuffer_t *m_stampQueue = nullptr;
    mutable std::vector<jack_nframes_t> m_stamps;
    std::atomic<int> m_received { 0 };
};

} // namespace kvx::test
