#pragma once
// Test audio made at test time by sox and ffmpeg, and small analysis helpers.
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace kvx::audio {
class Decoder;
}

namespace kvx::test {

// Runs sox: `sox -n -r rate -c channels <format args> path synth seconds sine freq vol 0.5`.
// Returns the path, or an empty string when sox failed.
QString soxTone(const QTemporaryDir &dir, const QString &name, int rate, int channels,
                const QStringList &formatArgs, double seconds = 1.0, int freq = 1000);

// Runs ffmpeg on a sine source; `codecArgs` picks the encoder. Empty on failure.
QString ffmpegTone(const QTemporaryDir &dir, const QString &name, int rate, int channels,
                   const QStringList &codecArgs, double seconds = 1.0, int freq = 1000);

std::vector<float> decodeAll(kvx::audio::Decoder &d);

// Frequency of channel `ch` from its rising zero crossings, over the middle of the data.
double toneFrequency(const std::vector<float> &data, int channels, int ch, int rate);

float peak(const std::vector<float> &data);

} // namespace kvx::test
