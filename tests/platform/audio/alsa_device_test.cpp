// ALSA: the device list, and the `null` PCM opened, played on while the UI thread changes
// the mix, and closed.
#include "audio_test_util.h"

#include "platform/audio/alsa_device.h"
#include "platform/audio/audio_library.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace kvx::audio;

TEST(AlsaDevice, ListsDefaultFirst)
{
    const auto devices = AlsaDevice::list();
    // The test stops here on an empty list, because the checks below index its first entry.
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices[0].driver, "default");
    EXPECT_TRUE(devices[0].isDefault);
    // Counting over the whole list shows that the default entry stands at the front and isn't
    // repeated further down.
    EXPECT_EQ(std::count_if(devices.begin(), devices.end(),
                            [](const DeviceInfo &d) { return d.driver == "default"; }),
              1);
}

// Plays a long sine on the null PCM while this thread slides the volume, moves the pan and makes
// and frees short streams, until the sine has advanced far enough. The source holds 480000 frames,
// a hundred times the 4800 waited for, so the wait needs only its beginning.
TEST(AlsaDevice, NullPcmOpensPlaysAndCloses)
{
    AudioLibrary lib;
    DeviceId dev = 0;
    ASSERT_EQ(lib.openAlsaDevice("null", 48000, dev, 256), AudioError::Ok);
    AudioDevice *d = lib.device(dev);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->channels(), 2);
    EXPECT_GE(d->periodFrames(), 32);
    Handle h = 0;
    ASSERT_EQ(lib.createStream(kvx::audio::test::sineSource(48000 * 10), dev, h), AudioError::Ok);
    ASSERT_EQ(d->start(), AudioError::Ok);
    ASSERT_EQ(lib.play(h), AudioError::Ok);

    // The UI thread keeps changing the mix while the device's thread renders.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Each pass refreshes this from the library, and the loop ends at 4800 frames, which is 100 ms
    // of sound at 48000 Hz. The deadline keeps a device that never advances from hanging the test;
    // the check after the loop then fails.
    int64_t pos = 0;
    for (int i = 0; pos < 4800 && std::chrono::steady_clock::now() < deadline; ++i) {
        lib.slideAttribute(h, Attribute::Volume, (i % 2) ? 1.f : 0.5f, 20);
        // The pan cycles through -0.5, 0 and 0.5 as i % 3 goes through 0, 1 and 2, so it changes
        // on every pass.
        lib.setAttribute(h, Attribute::Pan, (i % 3) * 0.5f - 0.5f);
        Handle extra = 0;
        // A stream of 100 frames is created, started and freed within one pass, so the set of
        // streams changes while the device renders, not just their attributes.
        lib.createStream(kvx::audio::test::constSource(100, { 0.1f, 0.1f }), dev, extra);
        lib.play(extra);
        lib.freeStream(extra);
        lib.processEvents();
        lib.position(h, pos);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(pos, 4800);
    EXPECT_GT(d->framesRendered(), 0);
    EXPECT_EQ(lib.closeDevice(dev), AudioError::Ok);
    // The sine was never freed by hand: closing its device is what makes the handle invalid.
    EXPECT_FALSE(lib.valid(h));
    EXPECT_EQ(lib.openAlsaDevice("no-such-pcm-kvx", 48000, dev), AudioError::Device);
}

TEST(AlsaDevice, FailedRecoveryReportsTheDeviceStoppedOnce)
{
    // ALSA's own file plugin writing into /dev/full: every write fails with EIO, which
    // no recovery mends.
    AudioLibrary lib;
    DeviceId dev = 0;
    ASSERT_EQ(lib.openAlsaDevice("file:FILE=/dev/full,FORMAT=raw", 48000, dev, 256),
              AudioError::Ok);
    AudioDevice *d = lib.device(dev);
    ASSERT_EQ(d->start(), AudioError::Ok);
    std::vector<UiEvent> failures;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (failures.empty() && std::chrono::steady_clock::now() < deadline) {
        // Events reach the test only through this call, so it is repeated until the failure turns
        // up. Events of other kinds are passed over here.
        lib.processEvents([&](const UiEvent &e) {
            if (e.kind == LibraryEvent::DeviceFailed)
                failures.push_back(e);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // This last drain keeps events of every kind, so a second failure report still in the queue
    // would push the count past the single one expected.
    lib.processEvents([&](const UiEvent &e) { failures.push_back(e); });
    ASSERT_EQ(failures.size(), 1u);
    // A device failure carries the device's id as its handle and the reason as its value, which
    // has to be cast back to DeviceFailure.
    EXPECT_EQ(failures[0].handle, uint32_t(dev));
    EXPECT_EQ(DeviceFailure(failures[0].value), DeviceFailure::RecoveryFailed);
    EXPECT_FALSE(d->running());
    EXPECT_GE(d->counts().xruns, 1u);
    EXPECT_EQ(d->counts().failure, DeviceFailure::RecoveryFailed);
    // Starting again tries afresh (and fails again, reported again).
    ASSERT_EQ(d->start(), AudioError::Ok);
    EXPECT_EQ(lib.closeDevice(dev), AudioError::Ok);
}

namespace {
// Filled by keepMessage. Qt takes its message handler as a plain function pointer, which can't
// capture a local list, so the list lives at namespace scope.
QStringList g_logged;
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_logged << text;
}
} // namespace

TEST(AlsaDevice, PeriodAndBufferReachThePcmAndRealTimeIsAskedFor)
{
    struct Case
    {
        // A buffer of 0 leaves the size to the device, which is expected to take three periods:
        // 256 gives 768. A size that is given is expected back unchanged, as 2048 is for a period
        // of 512.
        int period, buffer, expectPeriod, expectBuffer;
    };
    for (const Case c : { Case { 256, 0, 256, 768 }, Case { 512, 2048, 512, 2048 },
                          Case { 128, 1024, 128, 1024 } }) {
        SCOPED_TRACE(c.period);
        AudioLibrary lib;
        DeviceId dev = 0;
        ASSERT_EQ(lib.openAlsaDevice("null", 48000, dev, c.period, c.buffer), AudioError::Ok);
        // The library hands out the base type, while realtime() is asked of the ALSA device below.
        // The cast gives null if the device is of another kind.
        auto *alsa = dynamic_cast<AlsaDevice *>(lib.device(dev));
        ASSERT_NE(alsa, nullptr);
        EXPECT_EQ(alsa->periodFrames(), c.expectPeriod);
        EXPECT_EQ(alsa->latencyFrames(), c.expectBuffer);

        // The list outlives each case, so it is emptied first; otherwise the previous case's line
        // would be counted too. The handler is in place only around start(), which keeps messages
        // from the open and the close out of the count.
        g_logged.clear();
        const QtMessageHandler old = qInstallMessageHandler(keepMessage);
        ASSERT_EQ(alsa->start(), AudioError::Ok);
        qInstallMessageHandler(old);
        // Granted or refused, the log says which.
        const QString expected
            = alsa->realtime() ? "real-time priority" : "real-time scheduling refused";
        EXPECT_EQ(g_logged.filter(expected).size(), 1) << g_logged.join('\n').toStdString();
        lib.closeDevice(dev);
    }
}

// The start-up sets its device up while the splash waits: only an open with the same
// arguments takes that PCM over, and it plays; any other open or a drop closes it.
TEST(AlsaDevice, APcmSetUpAheadIsTakenOverOnlyByTheSameOpen)
{
    struct Case
    {
        const char *what;
        std::string pcm;
        int rate, period, buffer;
        bool takenOver;
    };
    // The first case repeats the arguments of the open made ahead, and each later one changes a
    // single argument, so a refusal can be put down to that argument alone.
    for (const Case &c :
         { Case { "the same open", "null", 48000, 480, 0, true },
           Case { "another period", "null", 48000, 256, 0, false },
           Case { "another buffer", "null", 48000, 480, 1920, false },
           Case { "another rate", "null", 44100, 480, 0, false },
           Case { "another PCM", "file:FILE=/dev/null,FORMAT=raw", 48000, 480, 0, false } }) {
        SCOPED_TRACE(c.what);
        AudioLibrary lib;
        // The call is static, so the PCM set up ahead belongs to no library object. The buffer
        // size is left out here, and an open that passes 0 for it still counts as the same.
        AudioLibrary::openAlsaDeviceAhead("null", 48000, 480);
        ASSERT_TRUE(AlsaDevice::aheadWaiting());
        DeviceId dev = 0;
        ASSERT_EQ(lib.openAlsaDevice(c.pcm, c.rate, dev, c.period, c.buffer), AudioError::Ok);
        auto *alsa = dynamic_cast<AlsaDevice *>(lib.device(dev));
        ASSERT_NE(alsa, nullptr);
        EXPECT_EQ(alsa->openedAhead(), c.takenOver);
        // Nothing waits any longer in either case: the PCM was taken over or it was closed. The
        // next case relies on this to start with none.
        EXPECT_FALSE(AlsaDevice::aheadWaiting());
        EXPECT_EQ(alsa->periodFrames(), c.period);
        ASSERT_EQ(alsa->start(), AudioError::Ok);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Rendering starts on the device's own thread, so the first frames are polled for, up to
        // the deadline.
        while (alsa->framesRendered() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_GT(alsa->framesRendered(), 0);
        lib.closeDevice(dev);
    }

    AudioLibrary::openAlsaDeviceAhead("null", 48000, 480);
    AudioLibrary::dropAlsaDeviceAhead();
    EXPECT_FALSE(AlsaDevice::aheadWaiting());
    // A PCM that does not open leaves nothing and says nothing; the open after it reports,
    // and ALSA's own words on it are printed once, by that open.
    testing::internal::CaptureStderr();
    // ALSA's library prints its errors to stderr by itself, hence the capture around this call.
    // Reading the captured text also ends the capture, so the open below needs one of its own.
    AudioLibrary::openAlsaDeviceAhead("no-such-pcm-kvx", 48000, 480);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(AlsaDevice::aheadWaiting());
    AudioLibrary lib;
    DeviceId dev = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(lib.openAlsaDevice("no-such-pcm-kvx", 48000, dev, 480), AudioError::Device);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no-such-pcm-kvx"), std::string::npos);
}
