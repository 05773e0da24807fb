#pragma once
// Volume and pan of one stream: the UI thread sets a value (at once or as a slide over a
// number of frames), the render thread advances it block by block and turns it into
// left/right gains through the curve chosen when the value was set. Fields cross threads
// as relaxed atomics under a sequence lock (odd version while the UI thread writes), so
// the render thread only ever takes a whole command and no lock is taken on either side.
#include "platform/audio/audio_types.h"

#include <atomic>
#include <cstdint>

namespace kvx::audio::detail {

struct StereoGain
{
    float left = 1.f;
    float right = 1.f;
};

class AttributeState
{
    // Read every block, so first (the node keeps them on its first cache line): a count of
    // commands the UI thread gave, and the render thread's note that nothing moves and it
    // took every command up to m_commandsSeen, which lets advance() skip both slots.
    std::atomic<uint32_t> m_commands { 0 };
    uint32_t m_commandsSeen = 0;
    bool m_still = false;
    StereoGain m_lastGain;

public:
    // UI thread.
    void set(Attribute a, float value, Curve curve, int64_t slideFrames);
    // Any thread: the value now (as far as the render thread has advanced it).
    float value(Attribute a) const;
    bool sliding(Attribute a) const;
    // Any thread: the left/right gains of the values now (for a level read off the source).
    StereoGain gain() const;

    // Render thread. Advances both attributes by `frames` and gives the gains at the
    // start and at the end of that span; the gains move over the first frames returned
    // (0 when nothing slides, fewer than `frames` when a slide ends inside the span) and
    // stay after. Real-time safe.
    int advance(int frames, StereoGain &start, StereoGain &end) noexcept
    {
        // Nothing moves and no command came (most sources, most blocks): no call.
        if (m_still && m_commands.load(std::memory_order_acquire) == m_commandsSeen) {
            start = end = m_lastGain;
            return 0;
        }
        return move(frames, start, end);
    }
    // Render thread: true when nothing moves, no command waits and the gains are unity.
    bool stillAtUnity() const noexcept
    {
        return m_still && m_commands.load(std::memory_order_acquire) == m_commandsSeen
            && m_lastGain.left == 1.f && m_lastGain.right == 1.f;
    }

    static float volumeGain(float v, Curve c) noexcept;
    static StereoGain panGain(float p, Curve c) noexcept;
    // The volume gain of a value passed through on a slide (not where one rests).
    static float slideGain(float v, Curve c) noexcept;

private:
    int move(int frames, StereoGain &start, StereoGain &end) noexcept;
    int moveSteps(uint32_t commands, int frames, StereoGain &start, StereoGain &end) noexcept;

    struct Slot
    {
        // Written by the UI thread.
        std::atomic<uint32_t> version { 0 };
        std::atomic<float> target { 0.f };
        std::atomic<int64_t> slide { 0 };
        std::atomic<uint8_t> curve { uint8_t(Curve::Linear) };
        // Render thread's copy; `current` is published for value().
        uint32_t seen = 0;
        float value = 0.f;
        float goal = 0.f;
        int64_t remaining = 0;
        Curve active = Curve::Linear;
        // A slide moves the value by the same amount every frame: taken once per command.
        float perFrame = 0.f;
        // Over a run of blocks of the same length a logarithmic slide's gain changes by the
        // same factor each block: the factor for blocks of `stepFrames` frames.
        int stepFrames = 0;
        float stepGain = 1.f;
        uint32_t stepCount = 0;
        std::atomic<float> current { 0.f };
        std::atomic<uint32_t> applied { 0 };
        void init(float v)
        {
            target.store(v);
            value = goal = v;
            current.store(v);
        }
        // Render thread: picks up a new command, then moves `frames` along.
        [[gnu::always_inline]] inline int step(int frames, float &v0, float &v1) noexcept;
    };
    Slot &slot(Attribute a) { return a == Attribute::Volume ? m_volume : m_pan; }
    const Slot &slot(Attribute a) const { return a == Attribute::Volume ? m_volume : m_pan; }

    Slot m_volume;
    Slot m_pan;
    // Render thread: the gains last computed, reused while nothing moves.
    float m_lastVolume = -1.f;
    float m_lastPan = 2.f;
    Curve m_lastVolumeCurve = Curve::Linear;
    Curve m_lastPanCurve = Curve::Linear;
    float m_lastVolumeGain = 1.f;
    StereoGain m_lastPanGain;

public:
    AttributeState()
    {
        m_volume.init(1.f);
        m_pan.init(0.f);
    }
};

} // namespace kvx::audio::detail
