#pragma once
// Another program on the test's JACK server, made on libjack alone (none of the program's
// code): a client "<name>" with a MIDI output "<name>:out" and, when asked, an input
// "<name>:in". It sends what sendInOnePeriod() is given, all in one period, and counts the
// events reaching its input, noting the frame each of the first kStamps arrived at. Its ports are
// registered before it is activated and it ends by closing its client, so that its own libjack
// never edits its port list while active.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace kvx::test {

class RawJackMidiClient
{
public:
    RawJackMidiClient(const std::string &name, const std::string &server, bool withInput = false)
        : m_name(name)
    {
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
    ~RawJackMidiClient() { end(); }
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
    // has not gone yet.
    bool sendInOnePeriod(std::vector<std::vector<uint8_t>> events)
    {
        if (m_armed.load(std::memory_order_acquire))
            return false;
        m_events = std::move(events);
        m_armed.store(true, std::memory_order_release);
        return true;
    }
    int received() const { return m_received.load(std::memory_order_acquire); }
    // The frames (on the server's frame clock) the first received events arrived at.
    std::vector<jack_nframes_t> arrivalFrames() const
    {
        const int n = std::min(received(), kStamps);
        return { m_stamps.begin(), m_stamps.begin() + n };
    }

private:
    static int process(jack_nframes_t frames, void *arg)
    {
        auto *self = static_cast<RawJackMidiClient *>(arg);
        void *out = jack_port_get_buffer(self->m_out, frames);
        jack_midi_clear_buffer(out);
        if (self->m_armed.load(std::memory_order_acquire)) {
            jack_nframes_t at = 0;
            for (const auto &e : self->m_events)
                jack_midi_event_write(out, at++, e.data(), e.size());
            self->m_armed.store(false, std::memory_order_release);
        }
        if (self->m_in) {
            void *in = jack_port_get_buffer(self->m_in, frames);
            const jack_nframes_t start = jack_last_frame_time(self->m_client);
            const int count = int(jack_midi_get_event_count(in));
            const int before = self->m_received.load(std::memory_order_relaxed);
            for (int i = 0; i < count && before + i < kStamps; ++i) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, in, uint32_t(i)) == 0)
                    self->m_stamps[std::size_t(before + i)] = start + event.time;
            }
            self->m_received.fetch_add(count, std::memory_order_acq_rel);
        }
        return 0;
    }

    std::string m_name;
    jack_client_t *m_client = nullptr;
    jack_port_t *m_out = nullptr;
    jack_port_t *m_in = nullptr;
    bool m_ok = false;
    std::vector<std::vector<uint8_t>> m_events;
    std::atomic<bool> m_armed { false };
    static constexpr int kStamps = 64;
    std::array<jack_nframes_t, kStamps> m_stamps {};
    std::atomic<int> m_received { 0 };
};

} // namespace kvx::test
