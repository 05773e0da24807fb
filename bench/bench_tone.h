#pragma once
// The file the mixer benchmarks' players play: 10 s of a quiet stereo sine, 16-bit 48 kHz,
// written by the program's own WAV writer. False when it could not be written.
#include "platform/audio/decode/wav_writer.h"

#include <QString>

#include <cmath>
#include <vector>

namespace kvx::bench {

inline constexpr int kToneRate = 48000;
inline constexpr int kToneSeconds = 10;

inline bool writeTone(const QString &path)
{
    std::vector<float> frames(size_t(kToneRate) * kToneSeconds * 2);
    for (size_t i = 0; i < frames.size() / 2; ++i)
        frames[2 * i] = frames[2 * i + 1] = 0.1f * float(std::sin(double(i) * 0.05));
    audio::WavWriter writer;
    return writer.open(path, kToneRate, 2, audio::WavSampleFormat::Pcm16)
        && writer.write(frames.data(), int64_t(frames.size() / 2)) && writer.close();
}

} // namespace kvx::bench
