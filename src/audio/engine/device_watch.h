#pragma once
// Keeps an eye on the engine's output devices from the UI thread, through the timer
// service: a device whose render thread has not moved on for kStallMs counts as failed (a
// JACK server that vanished without a shutdown notice), and once the JACK device has
// failed the server is asked for every kPollMs until it answers, when the engine starts
// again on it. It reads the devices' frame counters and never waits on a render thread.
// UI thread only.
#include "platform/audio/audio_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kvx {

class AudioEngine;
class PeriodicTimer;
class TimerService;

class DeviceWatch
{
public:
    static constexpr int kCheckMs = 1000;
    static constexpr int kStallMs = 3000;
    static constexpr int kPollMs = 2000;

    // `reconnect` restarts the engine once the server answers; true when it runs again.
    DeviceWatch(AudioEngine &engine, TimerService *timers, std::function<bool()> reconnect);
    ~DeviceWatch();

    // The engine runs: its devices are watched, nothing is polled.
    void watch();
    // The JACK device failed and is closed: the server is polled until it is back.
    void pollServer();
    // Neither (the engine stopped, or is being restarted).
    void stop();

    bool watching() const;
    bool polling() const;

private:
    struct Seen
    {
        audio::DeviceId device = 0;
        int64_t frames = -1;
        int64_t sinceMs = 0; // when `frames` was first seen
    };
    int64_t nowMs() const;
    void check();
    void poll();

    AudioEngine &m_engine;
    TimerService *m_timers;
    std::function<bool()> m_reconnect;
    std::unique_ptr<PeriodicTimer> m_check;
    std::unique_ptr<PeriodicTimer> m_poll;
    std::vector<Seen> m_seen;
    int64_t m_quietFrames = -1; // of a client that went quiet and is still open
};

} // namespace kvx
