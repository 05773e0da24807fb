#include "platform/audio/audio_device.h"

#include "platform/audio/detail/fan_out.h"
#include "platform/audio/detail/mixer_node.h"

#include <algorithm>
#include <cstring>

#include <unistd.h>

namespace kvx::audio {

AudioDevice::AudioDevice(detail::Reclaimer &reclaimer, int eventFd, int sampleRate, int channels)
    : m_rate(sampleRate)
    , m_channels(channels)
    , m_domain(reclaimer, eventFd)
    , m_scratch(size_t(kMaxChannels) * kBlockFrames, 0.f)
    , m_eventFd(eventFd)
{
}

AudioDevice::~AudioDevice() = default;

void AudioDevice::reportFailure(DeviceFailure why) noexcept
{
    DeviceFailure expected = DeviceFailure::None;
    if (!m_failure.compare_exchange_strong(expected, why, std::memory_order_acq_rel))
        return;
    if (m_eventFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t r = ::write(m_eventFd, &one, sizeof one);
    }
}

void AudioDevice::clearFailure()
{
    m_failure.store(DeviceFailure::None, std::memory_order_release);
    m_failureReported = false;
}

bool AudioDevice::takeFailureReport(DeviceFailure &why)
{
    why = failure();
    if (why == DeviceFailure::None || m_failureReported)
        return false;
    m_failureReported = true;
    return true;
}

void AudioDevice::renderPlanes(float *const *out, int frames) noexcept
{
    const auto t0 = std::chrono::steady_clock::now();
    float *scratch[kMaxChannels];
    for (int c = 0; c < kMaxChannels; ++c)
        scratch[c] = m_scratch.data() + size_t(c) * kBlockFrames;
    m_domain.enter();
    // Posted starts begin with this cycle; one whose files stay away a second starts
    // without them.
    m_starts.run(frames, m_rate);
    const detail::SourceList *list = m_sources.load(std::memory_order_seq_cst);
    const detail::FanList *fans = m_fans.load(std::memory_order_seq_cst);
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlockFrames, frames - done);
        float *planes[kMaxChannels];
        for (int c = 0; c < m_channels; ++c)
            planes[c] = out[c] + done;
        m_domain.nextBlock();
        // Without fans the first source on each channel writes it (the rest are cleared);
        // fans premix into silent channels.
        uint64_t fresh = m_channels >= 64 ? ~uint64_t(0) : (uint64_t(1) << m_channels) - 1;
        if (fans) {
            for (int c = 0; c < m_channels; ++c)
                std::memset(planes[c], 0, size_t(n) * sizeof(float));
            detail::MixerNode::offerDeviceChannels(m_domain, list, planes);
        }
        detail::renderFans(m_domain, fans, n, scratch);
        detail::MixerNode::mixList(m_domain, list, n, planes, scratch, nullptr,
                                   fans ? nullptr : &fresh);
        done += n;
    }
    m_domain.leave();
    m_frames.fetch_add(frames, std::memory_order_acq_rel);

    const double used
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double real = double(frames) / double(m_rate);
    const float load = float(100.0 * used / real);
    const float prev = m_cpu.load(std::memory_order_relaxed);
    m_cpu.store(prev + (load - prev) * 0.1f, std::memory_order_relaxed);
}

} // namespace kvx::audio
