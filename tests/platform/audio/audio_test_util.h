#pragma once
// Sources and helpers shared by the audio library tests.
#include "platform/audio/frame_source.h"
#include "support/run_program.h"

#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

namespace kvx::audio::test {

// `frames` frames of a sine at `hz`, amplitude `amp`, the same on every channel.
inline std::vector<float> sine(int frames, int channels, double hz, float amp = 1.f,
                               int rate = 48000)
{
    std::vector<float> v(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i) {
        const float s = amp * float(std::sin(2.0 * M_PI * hz * i / rate));
        for (int c = 0; c < channels; ++c)
            v[size_t(i * channels + c)] = s;
    }
    return v;
}

inline std::unique_ptr<MemorySource> sineSource(int frames, int channels = 2, double hz = 1000,
                                                float amp = 1.f, int rate = 48000)
{
    return std::make_unique<MemorySource>(sine(frames, channels, hz, amp, rate), channels, rate);
}

// A constant value per channel (handy for exact gain checks).
inline std::unique_ptr<MemorySource> constSource(int frames, std::vector<float> perChannel,
                                                 int rate = 48000)
{
    const int ch = int(perChannel.size());
    std::vector<float> v(size_t(frames) * size_t(ch));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < ch; ++c)
            v[size_t(i * ch + c)] = perChannel[size_t(c)];
    return std::make_unique<MemorySource>(std::move(v), ch, rate);
}

// Peak of channel `c` of interleaved frames [from, to).
inline float peak(const std::vector<float> &v, int channels, int c, int from, int to)
{
    float m = 0.f;
    for (int i = from; i < to; ++i)
        m = std::max(m, std::fabs(v[size_t(i * channels + c)]));
    return m;
}

// Makes `name` in `dir` with sox: `sox -n <format> path synth <synth>`. Empty on failure.
inline QString soxFile(const QTemporaryDir &dir, const QString &name, const QStringList &format,
                       const QStringList &synth)
{
    const QString path = dir.filePath(name);
    const QStringList args = QStringList { "-n" } + format + QStringList { path, "synth" } + synth;
    return kvx::test::runProgram(QStringLiteral("sox"), args) ? path : QString();
}

} // namespace kvx::audio::test
