#pragma once
// A bare JACK MIDI client with one port, for tests and benchmarks that need an outside
// program to send to or hear the program's ports (or a plain reference beside them).
// It closes without unregistering its port: libjack changes a client's port list on the
// calling thread while the client's notification thread may be walking it for a latency
// recalculation (any graph change sends one), and under load that frees the list node being
// read. Closing the client lets the server drop the port instead.
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

namespace kvx::test {

class JackMidiClient
{
public:
    enum Direction { In, Out };
    // JACK's process thread, once per event received. Must be real-time safe. While it runs,
    // eventTimeUs() is when the event arrived: the time of its frame on JACK's clock.
    using Receive = void (*)(const uint8_t *bytes, std::size_t length, void *context);

    // `client` names the JACK client, whose port is "in" or "out"; it runs on the server
    // JACK_DEFAULT_SERVER names.
    JackMidiClient(const std::string &client, Direction direction, Receive receive = nullptr,
                   void *context = nullptr)
        : m_direction(direction)
        , m_receive(receive)
        , m_context(context)
    {
        m_client = jack_client_open(client.c_str(), JackNoStartServer, nullptr);
        if (!m_client)
            return;
        m_port
            = jack_port_register(m_client, direction == In ? "in" : "out", JACK_DEFAULT_MIDI_TYPE,
                                 direction == In ? JackPortIsInput : JackPortIsOutput, 0);
        if (direction == Out)
            m_ring = jack_ringbuffer_create(kRingBytes);
        jack_set_process_callback(m_client, &JackMidiClient::process, this);
        if (!m_port || jack_activate(m_client) != 0)
            close();
    }
    ~JackMidiClient() { close(); }
    JackMidiClient(const JackMidiClient &) = delete;
    JackMidiClient &operator=(const JackMidiClient &) = delete;

    bool ready() const { return m_client != nullptr; }
    // Inside Receive only (see there).
    jack_time_t eventTimeUs() const { return m_eventUs; }
    // JACK's clock (microseconds) less the monotonic clock (CLOCK_MONOTONIC), in nanoseconds.
    int64_t clockOffsetNs() const
    {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        const int64_t jackNs = int64_t(jack_get_time()) * 1000;
        return jackNs - (int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec);
    }
    std::string portName() const { return m_port ? jack_port_name(m_port) : std::string(); }

    // Connects the port to the first port of the other direction whose name holds `part`.
    bool connectTo(const std::string &part)
    {
        if (!m_client)
            return false;
        const char **ports = jack_get_ports(m_client, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                            m_direction == In ? JackPortIsOutput : JackPortIsInput);
        bool done = false;
        for (int i = 0; ports && ports[i] && !done; ++i)
            if (std::string(ports[i]).find(part) != std::string::npos)
                done = m_direction == In
                    ? jack_connect(m_client, ports[i], jack_port_name(m_port)) == 0
                    : jack_connect(m_client, jack_port_name(m_port), ports[i]) == 0;
        jack_free(ports);
        return done;
    }

    // One message, played in the next period. One sending thread at a time.
    bool send(const uint8_t *bytes, std::size_t length)
    {
        if (!m_ring || length == 0 || length > kMaxMessage)
            return false;
        if (jack_ringbuffer_write_space(m_ring) < sizeof(uint32_t) + length)
            return false;
        const uint32_t n = uint32_t(length);
        jack_ringbuffer_write(m_ring, reinterpret_cast<const char *>(&n), sizeof n);
        jack_ringbuffer_write(m_ring, reinterpret_cast<const char *>(bytes), length);
        return true;
    }

    // Stops the process thread and leaves the server to drop the port. Receive callbacks
    // have ended when this returns.
    void close()
    {
        if (m_client) {
            jack_deactivate(m_client);
            jack_client_close(m_client);
            m_client = nullptr;
            m_port = nullptr;
        }
        if (m_ring) {
            jack_ringbuffer_free(m_ring);
            m_ring = nullptr;
        }
    }

private:
    static constexpr std::size_t kRingBytes = 1 << 16;
    static constexpr std::size_t kMaxMessage = 1024;

    static int process(jack_nframes_t frames, void *arg)
    {
        auto *self = static_cast<JackMidiClient *>(arg);
        void *buffer = jack_port_get_buffer(self->m_port, frames);
        if (self->m_direction == In) {
            const uint32_t count = jack_midi_get_event_count(buffer);
            const jack_nframes_t start = jack_last_frame_time(self->m_client);
            for (uint32_t i = 0; i < count; ++i) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, buffer, i) != 0 || !self->m_receive)
                    continue;
                self->m_eventUs = jack_frames_to_time(self->m_client, start + event.time);
                self->m_receive(event.buffer, event.size, self->m_context);
            }
            return 0;
        }
        jack_midi_clear_buffer(buffer);
        uint32_t n = 0;
        while (jack_ringbuffer_read_space(self->m_ring) >= sizeof n) {
            jack_ringbuffer_peek(self->m_ring, reinterpret_cast<char *>(&n), sizeof n);
            if (jack_ringbuffer_read_space(self->m_ring) < sizeof n + n)
                break; // the sender is still writing it
            jack_ringbuffer_read_advance(self->m_ring, sizeof n);
            jack_midi_data_t *out = jack_midi_event_reserve(buffer, 0, n);
            if (out)
                jack_ringbuffer_read(self->m_ring, reinterpret_cast<char *>(out), n);
            else
                jack_ringbuffer_read_advance(self->m_ring, n);
        }
        return 0;
    }

    Direction m_direction;
    Receive m_receive;
    void *m_context;
    jack_client_t *m_client = nullptr;
    jack_port_t *m_port = nullptr;
    jack_ringbuffer_t *m_ring = nullptr;
    jack_time_t m_eventUs = 0; // process thread only
};

} // namespace kvx::test
