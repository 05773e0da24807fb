// A device whose graph has been still (nothing playing, moving or ending) renders silence
// without walking its buses: whatever comes after a long silence is heard on its first
// block, as it would be on a device that never stopped looking, and the buses' meters and
// slides are where they would be.
#include "offline_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kvx::audio;

namespace {

constexpr int kStillRate = 48000;
constexpr int kIdleBlocks = 600; // far longer than a meter remembers

std::unique_ptr<FrameSource> steadyLevel(float v, int frames = kStillRate)
{
    return std::make_unique<MemorySource>(std::vector<float>(size_t(frames) * 2, v), 2, kStillRate,
                                          true);
}

class StillDevice : public test::OfflinePlayback
{
public:
    // For the cases' steps.
    using OfflinePlayback::dev;
    using OfflinePlayback::lib;
    Handle bus = 0;

protected:
    void SetUp() override
    {
        OfflinePlayback::SetUp();
        ASSERT_EQ(lib.createMixer(kStillRate, 2, MixerFlag::NonStop, kNoSoundDevice, bus),
                  AudioError::Ok);
        ASSERT_EQ(lib.bindOutput(dev, 0, bus), AudioError::Ok);
    }
    Handle source(float v)
    {
        Handle h = 0;
        EXPECT_EQ(lib.createStream(steadyLevel(v), kNoSoundDevice, h), AudioError::Ok);
        return h;
    }
    void idle()
    {
        for (int b = 0; b < kIdleBlocks; ++b)
            off->render(256);
        lib.processEvents();
    }
};

} // namespace

// Each way sound comes back, done after the device has been still for a long while: the very
// next block carries it.
TEST_F(StillDevice, WhatComesAfterALongSilenceIsHeardOnItsFirstBlock)
{
    struct Case
    {
        const char *label;
        std::function<void(StillDevice &, Handle)> before; // while silent (h made, not heard)
        std::function<void(StillDevice &, Handle)> after; // what brings it in
    };
    const Case cases[] = {
        { "a paused source unpaused",
          [](StillDevice &t, Handle h) { t.lib.mixerAdd(t.bus, h, MixFlag::Paused); },
          [](StillDevice &t, Handle h) {
              t.lib.mixerSetFlags(h, 0, MixFlag::Paused);
          } },
        { "a stopped source played",
          [](StillDevice &t, Handle h) {
              t.lib.mixerAdd(t.bus, h, 0);
              t.lib.stop(h);
          },
          [](StillDevice &t, Handle h) {
              t.lib.play(h);
          } },
        { "a playing source added to the bus", [](StillDevice &, Handle) {},
          [](StillDevice &t, Handle h) {
              t.lib.mixerAdd(t.bus, h, 0);
          } },
        { "a split added to the bus", [](StillDevice &, Handle) {},
          [](StillDevice &t, Handle h) {
              Handle s = 0;
              t.lib.createSplit(h, kNoSoundDevice, s);
              t.lib.mixerAdd(t.bus, s, MixFlag::Matrix);
          } },
        { "a stream bound to the device's own channels", [](StillDevice &, Handle) {},
          [](StillDevice &t, Handle h) {
              t.lib.bindOutput(t.dev, 0, h);
          } },
        { "a start posted together",
          [](StillDevice &t, Handle h) { t.lib.mixerAdd(t.bus, h, MixFlag::Paused); },
          [](StillDevice &t, Handle h) {
              t.lib.playTogether({ h });
          } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const Handle h = source(0.5f);
        c.before(*this, h);
        idle();
        EXPECT_EQ(test::peak(render(256), 2, 0, 0, 256), 0.f);
        c.after(*this, h);
        const std::vector<float> v = render(256);
        EXPECT_EQ(v[0], 0.5f);
        EXPECT_EQ(v[2 * 255 + 1], 0.5f);
        lib.freeStream(h);
        lib.processEvents();
        idle();
    }
}

// What the bus showed while it sounded is gone from its meter, and a slide it was given while
// silent went on: a source added once it is over is heard at its end value.
TEST_F(StillDevice, ABusMeterEmptiesAndItsSlideGoesOnWhileNothingPlays)
{
    const Handle h = source(0.8f);
    ASSERT_EQ(lib.mixerAdd(bus, h, 0), AudioError::Ok);
    render(4800);
    float left = 0.f, right = 0.f;
    ASSERT_EQ(lib.level(bus, 0.5f, left, right), AudioError::Ok);
    EXPECT_EQ(left, 0.8f);
    lib.stop(h);
    idle();
    ASSERT_EQ(lib.level(bus, 0.5f, left, right), AudioError::Ok);
    EXPECT_EQ(left, 0.f);
    EXPECT_EQ(right, 0.f);

    // Two seconds down to half, four seconds of nothing playing, then the source again.
    ASSERT_EQ(lib.slideAttribute(bus, Attribute::Volume, 0.5f, 2000), AudioError::Ok);
    render(4 * kStillRate);
    lib.play(h);
    const std::vector<float> v = render(256);
    float volume = 0.f;
    ASSERT_EQ(lib.attribute(bus, Attribute::Volume, volume), AudioError::Ok);
    EXPECT_EQ(volume, 0.5f);
    EXPECT_FALSE(lib.sliding(bus, Attribute::Volume));
    EXPECT_FLOAT_EQ(v[0], 0.4f); // linear volume
}
