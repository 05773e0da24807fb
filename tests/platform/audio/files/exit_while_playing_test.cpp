// A program that ends while a file plays: the library's own streams are freed at exit, and
// they still reach the feeder thread, which must outlive them however the two were first
// made. (Use after free shows under the sanitizer builds; a plain build may not crash.)
#include "platform/audio/audio_library.h"
#include "platform/audio/offline_device.h"
#include "sox_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace kvx::audio;

namespace {

// The library is a static made before any file opens, as the program's engine is, so the
// feeder thread is first needed after it.
[[noreturn]] void playAFileAndExit(const QString &wav)
{
    static AudioLibrary lib;
    DeviceId dev = 0;
    if (lib.openOfflineDevice(48000, 2, dev) != AudioError::Ok)
        std::exit(2);
    OfflineDevice *off = lib.offlineDevice(dev);
    off->start();
    Handle h = 0;
    if (lib.createFileStream(wav, dev, h, 0, true, 2000) != AudioError::Ok)
        std::exit(3);
    lib.play(h);
    std::vector<float> out(512 * 2);
    off->render(512, out.data());
    std::exit(0);
}

} // namespace

TEST(ExitWhilePlaying, TheFeederOutlivesTheStreamsFreedAtExit)
{
    const QString wav = kvx::audio::test::soxMade("t48.wav");
    if (wav.isEmpty())
        GTEST_SKIP() << "sox not installed";
    // A fresh process: nothing of the earlier tests made the feeder before the library.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(playAFileAndExit(wav), testing::ExitedWithCode(0), "");
}
