// Splits of one decode stream playing on two devices whose render threads run at once:
// each device hears every frame in order, never a silent block when the other thread
// holds the decode. The wait for the holder is bounded (about 100 us, so a render thread
// never stalls for a period): a holder the scheduler parks for longer costs the other
// device one block. A loaded test machine can do that, so this program runs alone and a
// run may be repeated; the library must get a clean run within ten.
#include "platform/audio/audio_test_util.h"

#include "platform/audio/audio_library.h"
#include "platform/audio/offline_device.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

using namespace kvx::audio;

namespace {

// The first frame each device got wrong (-1: none). `throughBuses`: as a show routes a
// player, two splits at half level into a bus mixer on each device instead of one split
// played there.
std::array<int, 2> renderOnTwoDevices(bool throughBuses)
{
    constexpr int kFrames = 48000 * 4;
    std::vector<float> ramp(size_t(kFrames) * 2);
    for (int i = 0; i < kFrames; ++i)
        ramp[size_t(2 * i)] = ramp[size_t(2 * i + 1)] = float(i + 1) / float(kFrames);
    AudioLibrary lib;
    Handle source = 0;
    EXPECT_EQ(
        lib.createStream(std::make_unique<MemorySource>(ramp, 2, 48000), kNoSoundDevice, source),
        AudioError::Ok);
    OfflineDevice *devices[2] = {};
    for (auto &d : devices) {
        DeviceId id = 0;
        EXPECT_EQ(lib.openOfflineDevice(48000, 2, id), AudioError::Ok);
        d = lib.offlineDevice(id);
        d->start();
        if (!throughBuses) {
            Handle split = 0;
            EXPECT_EQ(lib.createSplit(source, id, split), AudioError::Ok);
            EXPECT_EQ(lib.play(split), AudioError::Ok);
            continue;
        }
        Handle bus = 0;
        EXPECT_EQ(lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, bus),
                  AudioError::Ok);
        EXPECT_EQ(lib.bindOutput(id, 0, bus), AudioError::Ok);
        for (int k = 0; k < 2; ++k) {
            Handle split = 0;
            EXPECT_EQ(lib.createSplit(source, kNoSoundDevice, split), AudioError::Ok);
            EXPECT_EQ(lib.mixerAdd(bus, split, MixFlag::Matrix), AudioError::Ok);
            EXPECT_EQ(lib.setMatrix(split, { 0.5f, 0.f, 0.f, 0.5f }), AudioError::Ok);
        }
    }
    std::vector<float> out[2];
    out[0].resize(ramp.size());
    out[1].resize(ramp.size());
    // Real devices keep the same pace (within a few periods); so do these two.
    std::atomic<int> blocks[2] = { 0, 0 };
    auto renderAll = [&](int k) {
        for (int done = 0, b = 0; done < kFrames; done += 256, ++b) {
            while (blocks[1 - k].load() + 4 < b)
                std::this_thread::yield();
            devices[k]->render(256, out[k].data() + size_t(done) * 2);
            blocks[k].store(b + 1);
        }
    };
    std::thread other(renderAll, 1);
    renderAll(0);
    other.join();
    std::array<int, 2> firstWrong = { -1, -1 };
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < kFrames && firstWrong[size_t(k)] < 0; ++i) {
            if (out[k][size_t(2 * i)] != ramp[size_t(2 * i)])
                firstWrong[size_t(k)] = i;
        }
    }
    return firstWrong;
}

} // namespace

class MultiDeviceSplits : public ::testing::TestWithParam<bool>
{
};

TEST_P(MultiDeviceSplits, BothDevicesHearEveryFrameWhileRenderingAtOnce)
{
    std::array<int, 2> firstWrong {};
    for (int attempt = 0; attempt < 10; ++attempt) {
        firstWrong = renderOnTwoDevices(GetParam());
        if (firstWrong[0] < 0 && firstWrong[1] < 0)
            break;
    }
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer slows the holder past the bounded wait; here the test looks for
    // races only.
    return;
#endif
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(firstWrong[size_t(k)], -1)
            << "device " << k << " departs at frame " << firstWrong[size_t(k)];
}

INSTANTIATE_TEST_SUITE_P(PlayedOrInBuses, MultiDeviceSplits, ::testing::Bool());
