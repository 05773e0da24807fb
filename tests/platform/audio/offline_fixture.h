#pragma once
// The offline device opened at 48 kHz stereo and started, with helpers to render and to
// make streams on it: the fixture of the playback tests.
#include "platform/audio/audio_library.h"
#include "platform/audio/offline_device.h"
#include "platform/audio/sync_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kvx::audio::test {

class OfflinePlayback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(lib.openOfflineDevice(48000, 2, dev), AudioError::Ok);
        off = lib.offlineDevice(dev);
        ASSERT_NE(off, nullptr);
        off->start();
    }
    std::vector<float> render(int frames)
    {
        std::vector<float> v(size_t(frames) * 2);
        off->render(frames, v.data());
        return v;
    }
    Handle stream(std::unique_ptr<FrameSource> src)
    {
        Handle h = 0;
        EXPECT_EQ(lib.createStream(std::move(src), dev, h), AudioError::Ok);
        return h;
    }

    AudioLibrary lib;
    DeviceId dev = 0;
    OfflineDevice *off = nullptr;
};

inline void postFrame(SyncContext &c, uint64_t)
{
    c.post(kFirstUserEvent, uint64_t(c.frame()));
}

} // namespace kvx::audio::test
