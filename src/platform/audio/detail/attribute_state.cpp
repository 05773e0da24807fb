#include "platform/audio/detail/attribute_state.h"

#include "platform/audio/detail/edit_count.h"

#include <algorithm>
#include <cmath>

namespace kvx::audio::detail {

namespace {
// The logarithmic curve's 10^(5 (v - 1)) is 2^((v - 1) x this).
constexpr float kLog2Of10Times5 = 16.609640474436812f;
} // namespace

void AttributeState::set(Attribute a, float value, Curve curve, int64_t slideFrames)
{
    Slot &s = slot(a);
    // A sequence lock: odd while writing, so the render thread never takes a half-written
    // command (a new target with the old slide time).
    const uint32_t v = s.version.load(std::memory_order_relaxed);
    s.version.store(v + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    s.target.store(value, std::memory_order_relaxed);
    s.slide.store(std::max<int64_t>(0, slideFrames), std::memory_order_relaxed);
    s.curve.store(uint8_t(curve), std::memory_order_relaxed);
    s.version.store(v + 2, std::memory_order_release);
    m_commands.fetch_add(1, std::memory_order_release);
    countEdit();
}
float AttributeState::value(Attribute a) const
{
    const Slot &s = slot(a);
    // Until the render thread has taken the last command, the caller's own value counts
    // for an immediate set; a pending slide still starts from where playback is.
    if (s.applied.load(std::memory_order_acquire) != s.version.load(std::memory_order_acquire)
        && s.slide.load(std::memory_order_relaxed) == 0)
        return s.target.load(std::memory_order_relaxed);
    return s.current.load(std::memory_order_relaxed);
}

bool AttributeState::sliding(Attribute a) const
{
    const Slot &s = slot(a);
    if (s.applied.load(std::memory_order_acquire) != s.version.load(std::memory_order_acquire))
        return s.slide.load(std::memory_order_relaxed) > 0;
    return s.current.load(std::memory_order_relaxed) != s.target.load(std::memory_order_relaxed);
}

StereoGain AttributeState::gain() const
{
    const float g = volumeGain(value(Attribute::Volume),
                               Curve(m_volume.curve.load(std::memory_order_relaxed)));
    const StereoGain q
        = panGain(value(Attribute::Pan), Curve(m_pan.curve.load(std::memory_order_relaxed)));
    return { g * q.left, g * q.right };
}

int AttributeState::Slot::step(int frames, float &v0, float &v1) noexcept
{
    const uint32_t ver = version.load(std::memory_order_acquire);
    if (ver == seen && remaining == 0) {
        // Holding with no new command (the other attribute of a slide): `current` is
        // already published.
        v0 = v1 = value;
        return 0;
    }
    if (ver != seen && (ver & 1) == 0) {
        const float t = target.load(std::memory_order_relaxed);
        const int64_t sl = slide.load(std::memory_order_relaxed);
        const auto cv = Curve(curve.load(std::memory_order_relaxed));
        std::atomic_thread_fence(std::memory_order_acquire);
        // A command written while these were read: take it next block.
        if (version.load(std::memory_order_relaxed) == ver) {
            seen = ver;
            goal = t;
            active = cv;
            remaining = sl;
            if (sl == 0)
                value = t;
            perFrame = sl > 0 ? float(double(goal - value) / double(sl)) : 0.f;
            stepFrames = 0;
            applied.store(ver, std::memory_order_release);
        }
    }
    v0 = value;
    int moved = 0;
    if (remaining > 0) {
        const int64_t n = std::min<int64_t>(remaining, frames);
        moved = int(n);
        remaining -= n;
        value = remaining == 0 ? goal : value + perFrame * float(n);
    }
    v1 = value;
    current.store(value, std::memory_order_relaxed);
    return moved;
}

float AttributeState::volumeGain(float v, Curve c) noexcept
{
    if (v <= 0.f)
        return 0.f;
    if (c == Curve::Linear)
        return v;
    // 0..1 spans -100 dB..0 dB.
    return std::pow(10.f, (v - 1.f) * 5.f);
}

float AttributeState::slideGain(float v, Curve c) noexcept
{
    if (v <= 0.f || c == Curve::Linear)
        return volumeGain(v, c);
    // 10^(5 (v - 1)) as a power of two: a cheaper call than the power, within a few
    // roundings of it. Where a slide comes to rest the gain is the exact one again.
    return std::exp2((v - 1.f) * kLog2Of10Times5);
}

StereoGain AttributeState::panGain(float p, Curve c) noexcept
{
    p = std::clamp(p, -1.f, 1.f);
    StereoGain g;
    if (c == Curve::Linear) {
        if (p > 0.f)
            g.left = 1.f - p;
        else if (p < 0.f)
            g.right = 1.f + p;
    } else {
        // The other side sits |p| x 100 dB lower; fully panned it is at the floor, and -100 dB
        // is silence, as it is for the volume.
        if (p >= 1.f)
            g.left = 0.f;
        else if (p > 0.f)
            g.left = std::pow(10.f, -5.f * p);
        else if (p <= -1.f)
            g.right = 0.f;
        else if (p < 0.f)
            g.right = std::pow(10.f, 5.f * p);
    }
    return g;
}

int AttributeState::move(int frames, StereoGain &start, StereoGain &end) noexcept
{
    const uint32_t commands = m_commands.load(std::memory_order_acquire);
    // A volume slide carrying on through this whole block (no command came, the pan holds,
    // the gains at its start are the last block's end): most blocks of a fade. Its gain
    // follows from the last block's, as the steps below would give it.
    Slot &vol = m_volume;
    if (commands == m_commandsSeen && vol.remaining > frames && m_pan.remaining == 0
        && vol.value == m_lastVolume && vol.active == m_lastVolumeCurve && m_pan.value == m_lastPan
        && m_pan.active == m_lastPanCurve && m_lastVolumeGain > 0.f) {
        const float v1 = vol.value + vol.perFrame * float(frames);
        float g1;
        if (vol.active == Curve::Linear) {
            g1 = v1 > 0.f ? v1 : 0.f;
        } else if (vol.stepFrames == frames && ((vol.stepCount + 1) & 63) != 0 && v1 > 0.f) {
            ++vol.stepCount;
            g1 = m_lastVolumeGain * vol.stepGain;
        } else {
            return moveSteps(commands, frames, start, end);
        }
        vol.remaining -= frames;
        vol.value = v1;
        vol.current.store(v1, std::memory_order_relaxed);
        start = m_lastGain;
        end = { g1 * m_lastPanGain.left, g1 * m_lastPanGain.right };
        m_lastVolume = v1;
        m_lastGain = end;
        m_lastVolumeGain = g1;
        return frames;
    }
    return moveSteps(commands, frames, start, end);
}

int AttributeState::moveSteps(uint32_t commands, int frames, StereoGain &start,
                              StereoGain &end) noexcept
{
    float v0, v1, p0, p1;
    const int a = m_volume.step(frames, v0, v1);
    const int b = m_pan.step(frames, p0, p1);
    // Still from now on only when nothing slides and no command was left for later (one
    // read half-written is taken next block).
    m_commandsSeen = commands;
    m_still = m_volume.remaining == 0 && m_pan.remaining == 0
        && m_volume.seen == m_volume.version.load(std::memory_order_relaxed)
        && m_pan.seen == m_pan.version.load(std::memory_order_relaxed);
    if (a == 0 && b == 0 && v0 == m_lastVolume && p0 == m_lastPan
        && m_volume.active == m_lastVolumeCurve && m_pan.active == m_lastPanCurve) {
        start = end = m_lastGain;
        return 0;
    }
    // A slide's block starts where the last one ended: its gains are known (a power less).
    const bool volumeKnown = v0 == m_lastVolume && m_volume.active == m_lastVolumeCurve;
    const bool panKnown = p0 == m_lastPan && m_pan.active == m_lastPanCurve;
    const float g0 = volumeKnown ? m_lastVolumeGain : volumeGain(v0, m_volume.active);
    float g1 = g0;
    if (v1 != v0) {
        if (m_volume.remaining == 0) {
            g1 = volumeGain(v1, m_volume.active); // at rest: the exact gain
        } else if (m_volume.active == Curve::Linear || g0 <= 0.f || v1 <= 0.f) {
            g1 = slideGain(v1, m_volume.active);
        } else {
            // The same factor every block of this length: a multiplication instead of a
            // power for most blocks of a slide; every 64th block takes the exact gain again,
            // so the roundings of a long slide never add up.
            Slot &vol = m_volume;
            if (vol.stepFrames != a) {
                vol.stepFrames = a;
                vol.stepGain = std::exp2(vol.perFrame * float(a) * kLog2Of10Times5);
            }
            g1 = (++vol.stepCount & 63) == 0 ? slideGain(v1, vol.active) : g0 * vol.stepGain;
        }
    }
    const StereoGain q0 = panKnown ? m_lastPanGain : panGain(p0, m_pan.active);
    const StereoGain q1 = p1 == p0 ? q0 : panGain(p1, m_pan.active);
    start = { g0 * q0.left, g0 * q0.right };
    end = { g1 * q1.left, g1 * q1.right };
    m_lastVolume = v1;
    m_lastPan = p1;
    m_lastVolumeCurve = m_volume.active;
    m_lastPanCurve = m_pan.active;
    m_lastGain = end;
    m_lastVolumeGain = g1;
    m_lastPanGain = q1;
    (void)frames;
    return std::max(a, b);
}

} // namespace kvx::audio::detail
