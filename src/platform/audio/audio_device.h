#pragma once
// An opened output device: owns a render domain and the list of what plays on it (streams
// made on the device, and decoding streams bound to its output channels), and renders
// them block by block on its own render thread (ALSA thread, JACK callback) or on the
// caller's thread (offline device). UI thread: start/stop and the library's list updates;
// render thread: renderPlanes().
#include "platform/audio/audio_error.h"
#include "platform/audio/audio_types.h"
#include "platform/audio/detail/mix_entry.h"
#include "platform/audio/detail/render_domain.h"
#include "platform/audio/detail/start_queue.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace kvx::audio {
namespace detail {
struct FanList;
}

class AudioDevice
{
public:
    AudioDevice(detail::Reclaimer &reclaimer, int eventFd, int sampleRate, int channels);
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice &) = delete;
    AudioDevice &operator=(const AudioDevice &) = delete;

    virtual std::string name() const = 0;
    // UI thread. The device renders from start() until stop().
    virtual AudioError start() = 0;
    virtual void stop() = 0;
    // False once the device failed (failure() says why), even before stop().
    virtual bool running() const = 0;
    // Frames per render cycle and the output latency in frames.
    virtual int periodFrames() const = 0;
    virtual int latencyFrames() const = 0;

    int sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    // Share of the real time the last render cycles took, in percent (smoothed).
    float cpuLoad() const { return m_cpu.load(std::memory_order_relaxed); }
    // Frames rendered since the device was opened.
    int64_t framesRendered() const { return m_frames.load(std::memory_order_acquire); }

    // Any thread. Why the device stopped on its own; None while it works.
    DeviceFailure failure() const { return m_failure.load(std::memory_order_acquire); }
    // Any thread. Under/overruns the driver reported since the device was opened.
    virtual uint64_t xruns() const { return 0; }
    // Any thread. Records its render thread dropped because the UI thread's queue was full.
    uint64_t droppedEvents() const { return m_domain.dropped(); }
    DeviceCounts counts() const { return { xruns(), droppedEvents(), failure() }; }
    // UI thread (the library): true once per failure, so it is reported exactly once.
    bool takeFailureReport(DeviceFailure &why);
    // Any thread (render thread, driver callback, the UI's watchdog). Keeps the first
    // failure and wakes the UI thread; later ones add nothing. Real-time safe.
    void reportFailure(DeviceFailure why) noexcept;

    detail::RenderDomain &domain() { return m_domain; }
    // What plays on the device; the library replaces the list whole.
    std::atomic<const detail::SourceList *> m_sources { nullptr };
    // Splits rendered player by player into the buses on this device (detail/fan_out.h).
    std::atomic<const detail::FanList *> m_fans { nullptr };
    // Sources posted to start together (detail/start_queue.h); the library posts them.
    detail::StartQueue &starts() { return m_starts; }
    // Longest a cycle waits for a start announced by a GO (StartQueue::awaitAnnounced).
    static constexpr std::chrono::nanoseconds kMaxStartWait = std::chrono::milliseconds(3);

protected:
    // Render thread. Renders `frames` frames (any count) into `out`, channels() planes
    // the caller owns; the planes are overwritten. Real-time safe.
    void renderPlanes(float *const *out, int frames) noexcept;
    // UI thread, when the device is started again.
    void clearFailure();

private:
    const int m_rate;
    const int m_channels;
    detail::RenderDomain m_domain;
    detail::StartQueue m_starts;
    std::vector<float> m_scratch;
    std::atomic<float> m_cpu { 0.f };
    std::atomic<int64_t> m_frames { 0 };
    const int m_eventFd;
    std::atomic<DeviceFailure> m_failure { DeviceFailure::None };
    bool m_failureReported = false; // UI thread
    // Render thread: blocks in a row in which the graph was still (see renderPlanes), and the
    // count of stream changes they saw.
    int m_quietBlocks = 0;
    uint64_t m_quietEdits = ~uint64_t(0);
};

} // namespace kvx::audio
