// Volume and matrix changes cross to the render thread whole: a render thread stepping
// while the UI thread keeps writing never sees a new value with an old slide time or
// half of a new matrix.
#include "audio_test_util.h"

#include "platform/audio/detail/attribute_state.h"
#include "platform/audio/detail/decode_node.h"
#include "platform/audio/detail/mix_entry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace kvx::audio;
using namespace kvx::audio::detail;

namespace {

// Runs `write` on this thread and `read` on another until either says stop or time is up.
template<typename W, typename R> void hammer(W write, R read)
{
    std::atomic<bool> stop { false };
    std::thread reader([&] {
        while (!stop.load(std::memory_order_relaxed))
            if (!read())
                stop = true;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    for (uint64_t i = 0; !stop.load(std::memory_order_relaxed); ++i) {
        write(i);
        if ((i & 1023) == 0 && std::chrono::steady_clock::now() > end)
            stop = true;
    }
    reader.join();
}

} // namespace

TEST(WholeSets, AttributeCommandsAreNeverTakenHalfWritten)
{
    // Two commands that differ in every field: value, curve and slide time.
    AttributeState a;
    const float gainA = AttributeState::volumeGain(0.25f, Curve::Linear);
    const float gainB = AttributeState::volumeGain(0.75f, Curve::Logarithmic);
    int torn = 0;
    hammer(
        [&](uint64_t i) {
            if (i & 1)
                a.set(Attribute::Volume, 0.75f, Curve::Logarithmic, 0);
            else
                a.set(Attribute::Volume, 0.25f, Curve::Linear, 0);
        },
        [&] {
            StereoGain s, e;
            a.advance(64, s, e);
            if (e.left != 1.f && e.left != gainA && e.left != gainB)
                ++torn;
            return torn == 0;
        });
    EXPECT_EQ(torn, 0);
}

TEST(WholeSets, MatricesAreNeverTakenHalfWritten)
{
    DecodeNode node(test::constSource(16, { 0.f, 0.f, 0.f, 0.f }));
    MixEntry entry(node, 4, MixFlag::Matrix);
    std::vector<float> ones(16, 1.f), halves(16, 0.5f);
    entry.setMatrix(halves.data(), 0);
    const float *m0 = nullptr, *m1 = nullptr;
    entry.stepMatrix(64, m0, m1);
    int torn = 0;
    hammer([&](uint64_t i) { entry.setMatrix(i & 1 ? ones.data() : halves.data(), 0); },
           [&] {
               const float *m0 = nullptr, *m1 = nullptr;
               entry.stepMatrix(64, m0, m1);
               for (int k = 1; k < 16; ++k)
                   torn += m1[k] != m1[0];
               return torn == 0;
           });
    EXPECT_EQ(torn, 0);
}
