#pragma once
// A driver-1 engine on an offline device (one stereo pair per bus) with players, files
// made by sox or written sample by sample, and a render loop that drains the syncs'
// records and runs the GUI tick between blocks, as the program's timers would.
#include "audio/control/player_entry.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/audio_file_check.h"
#include "audio/engine/engine_players.h"
#include "audio/engine/wave_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/offline_device.h"
#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"

#include "engine_test_util.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace kvx::test {

inline constexpr int kRate = 48000;

struct PlayerFixture : ::testing::Test
{
    QTemporaryDir dir;
    ShowData show;
    VirtualTimerClock clock; // the engine's GUI and fade timers run when it is stepped
    AudioEngine engine { show, &clock };
    RecordingPrompter prompter;
    EnginePlayers &players = engine.players();
    std::vector<float> out; // every rendered frame, all channels
    int channels = 0;
    int ticks = 0; // GUI ticks run

    // Buses 1..n on pairs 1..n of an offline device.
    void startBuses(int n, int block = 256)
    {
        show.busMap.assign(1, BusMapping {});
        for (int p = 1; p <= n; ++p) {
            BusMapping b;
            b.busName = QStringLiteral("Bus %1").arg(p);
            b.deviceNumber = int16_t(p);
            show.busMap.push_back(b);
        }
        engine.active().activeDriverType = 1;
        ASSERT_EQ(engine.asio().startOffline(kRate, n, block), -1);
        channels = 2 * n;
    }
    // Driver 0: buses 1..n each on an output device of its own, offline.
    void startDevices(int n, int block = 256)
    {
        std::vector<audio::DeviceInfo> list;
        show.busMap.assign(1, BusMapping {});
        for (int d = 1; d <= n; ++d) {
            list.push_back({ "Offline " + std::to_string(d), "null" });
            BusMapping b;
            b.deviceNumber = int16_t(d);
            show.busMap.push_back(b);
        }
        engine.wave().setDeviceLister([list] { return list; });
        engine.active().activeDriverType = 0;
        engine.wave().initLibrary();
        engine.wave().setupDevices();
        ASSERT_EQ(engine.wave().openOfflineDevices(kRate, block), -1);
        channels = 2 * n;
    }
    bool windows() { return engine.active().activeDriverType == 0; }
    // Renders `n` frames of every device into `buf`, bus b on channels 2b - 2 and 2b - 1.
    void renderDevices(int n, float *buf)
    {
        if (!windows()) {
            device().render(n, buf);
            return;
        }
        std::vector<float> pair(size_t(n) * 2);
        for (int d = 1; d <= channels / 2; ++d) {
            engine.library().offlineDevice(engine.wave().libraryDevice(d))->render(n, pair.data());
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 2; ++c)
                    buf[size_t(i * channels + 2 * (d - 1) + c)] = pair[size_t(2 * i + c)];
        }
    }
    audio::OfflineDevice &device()
    {
        return *engine.library().offlineDevice(engine.asio().libraryDevice());
    }
    PlayerState &state(int p) { return engine.playerTable().states[size_t(p)]; }
    PlayerRuntime &runtime(int p) { return engine.playerTable().runtime[size_t(p)]; }

    QString sox(const QString &name, const QStringList &synth, int rate = kRate, int ch = 2)
    {
        const QString path = dir.filePath(name);
        QStringList args {
            "-n", "-r", QString::number(rate), "-c", QString::number(ch), "-b", "16", path, "synth"
        };
        args += synth;
        EXPECT_TRUE(runProgram("sox", args)) << name.toStdString();
        return path;
    }
    // Stereo float file whose frame i holds (i + 1) / 2^20 on both sides: the rendered
    // value tells which file frame played.
    QString ramp(const QString &name, int frames)
    {
        std::vector<float> v(size_t(frames) * 2);
        for (int i = 0; i < frames; ++i)
            v[size_t(2 * i)] = v[size_t(2 * i + 1)] = float(i + 1) / float(1 << 20);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFloatWav(path, kRate, 2, v));
        return path;
    }
    static PlayerEntry entry(const QString &path, int16_t bus = 1)
    {
        PlayerEntry e;
        e.fileName = QFileInfo(path).fileName();
        e.filePath = path;
        e.fileDateTime = AudioFileCheck::fileDateText(path);
        e.routingType = 0;
        e.patch = bus;
        return e;
    }
    // Opens and prepares as a play action does (fade-in flag set).
    bool prepare(int p, PlayerEntry &e, int column = 1)
    {
        return players.asioOpenFile(e, state(p), p) == 0
            && players.asioPrepareBuffer(0, state(p), e, p, column, true, false) == 0;
    }
    // Renders `frames` in blocks of `step`, draining records and ticking the GUI after each.
    void render(int64_t frames, int step = 1440, bool drain = true)
    {
        std::vector<float> buf;
        while (frames > 0) {
            const int n = int(std::min<int64_t>(frames, step));
            buf.assign(size_t(n) * size_t(channels), 0.f);
            renderDevices(n, buf.data());
            out.insert(out.end(), buf.begin(), buf.end());
            frames -= n;
            if (drain) {
                engine.pumpEvents();
                players.guiTick();
            }
            feed();
            ++ticks;
        }
    }
    // The feeder keeps up with real time; offline it is given that time.
    void feed()
    {
        for (const auto *list :
             { &engine.asio().handles().asioDecodeStreams, &engine.wave().handles().decodeStreams })
            for (audio::Handle h : *list)
                if (h)
                    engine.library().prepare(h, 1000);
    }
    int64_t frames() const { return channels ? int64_t(out.size()) / channels : 0; }
    float sample(int64_t frame, int channel) const
    {
        return out[size_t(frame * channels + channel)];
    }
    // Frames of channel `ch` above `threshold`, and the first of them (-1: none).
    int64_t soundingFrames(int ch, float threshold = 1e-7f) const
    {
        int64_t n = 0;
        for (int64_t i = 0; i < frames(); ++i)
            n += std::fabs(sample(i, ch)) > threshold;
        return n;
    }
    int64_t firstSounding(int ch, float threshold = 1e-7f, int64_t from = 0) const
    {
        for (int64_t i = from; i < frames(); ++i)
            if (std::fabs(sample(i, ch)) > threshold)
                return i;
        return -1;
    }
    float peak(int ch, int64_t from = 0, int64_t to = -1) const
    {
        float p = 0;
        for (int64_t i = from; i < (to < 0 ? frames() : to); ++i)
            p = std::max(p, std::fabs(sample(i, ch)));
        return p;
    }
    // File frame the ramp played at output frame `i` (-1: silence).
    int64_t rampFrame(int64_t i, int ch = 0) const
    {
        return std::llround(double(sample(i, ch)) * (1 << 20)) - 1;
    }
};

} // namespace kvx::test
