#include "platform/audio/audio_device.h"

#include "platform/audio/detail/edit_count.h"
#include "platform/audio/detail/fan_out.h"
#include "platform/audio/detail/level_meter.h"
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
    m_domain.enter();
    // A GO opening its files as the cycle begins starts in it: waited for up to half the
    // cycle, which leaves the other half for the rendering.
    m_starts.awaitAnnounced(std::min<std::chrono::nanoseconds>(
        std::chrono::nanoseconds(int64_t(frames) * 500'000'000 / m_rate), kMaxStartWait));
    // Posted starts begin with this cycle; one whose files stay away a second starts
    // without them.
    m_starts.run(frames, m_rate);
    const detail::SourceList *list = m_sources.load(std::memory_order_seq_cst);
    const detail::FanList *fans = m_fans.load(std::memory_order_seq_cst);
    const uint64_t edits = detail::editCount();
    const int blocks = (frames + kBlockFrames - 1) / kBlockFrames;
    if (m_quietBlocks >= detail::LevelMeter::kSlots && edits == m_quietEdits) {
        // Nothing played, moved or ended for longer than a meter remembers, and nothing
        // changed since: the graph gives silence, and walking it would only touch every
        // bus to say so.
        for (int c = 0; c < m_channels; ++c)
            std::memset(out[c], 0, size_t(frames) * sizeof(float));
        for (int b = 0; b < blocks; ++b)
            m_domain.nextBlock();
        m_domain.leave();
        m_frames.fetch_add(frames, std::memory_order_acq_rel);
        m_cpu.store(m_cpu.load(std::memory_order_relaxed) * 0.9f, std::memory_order_relaxed);
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    float *scratch[kMaxChannels];
    for (int c = 0; c < kMaxChannels; ++c)
        scratch[c] = m_scratch.data() + size_t(c) * kBlockFrames;
    m_domain.clearLive();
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
    // Still while nothing changed from outside either (the count read after the blocks).
    if (m_domain.live() || detail::editCount() != edits) {
        m_quietBlocks = 0;
    } else {
        m_quietBlocks = edits == m_quietEdits ? m_quietBlocks + blocks : blocks;
        m_quietEdits = edits;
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
