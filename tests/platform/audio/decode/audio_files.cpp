/*
 * Makes test tones with sox or ffmpeg, and measures what a decoder gives back for them. The tone
 * makers write a sine into the caller's temporary directory and return its path, or a null string
 * when the program fails. Decoding gathers a whole file into one interleaved vector, from which
 * the frequency of one channel and the overall peak can be read and compared with the tone asked
 * for.
 */
#include "audio_files.h"

#include "platform/audio/decode/decoder.h"
#include "support/run_program.h"

#include <cmath>

namespace kvx::test {

QString soxTone(const QTemporaryDir &dir, const QString &name, int rate, int channels,
                const QStringList &formatArgs, double seconds, int freq)
{
    const QString path = dir.filePath(name);
    // In sox, options apply to the file named after them, so the rate, channels and format must
    // stand between the null input and the output path.
    QStringList args { QStringLiteral("-n"), QStringLiteral("-r"), QString::number(rate),
                       QStringLiteral("-c"), QString::number(channels) };
    args << formatArgs << path << QStringLiteral("synth") << QString::number(seconds)
         << QStringLiteral("sine") << QString::number(freq) << QStringLiteral("vol")
         << QStringLiteral("0.5");
    return runProgram(QStringLiteral("sox"), args) ? path : QString();
}

QString ffmpegTone(const QTemporaryDir &dir, const QString &name, int rate, int channels,
                   const QStringList &codecArgs, double seconds, int freq)
{
    const QString path = dir.filePath(name);
    // With -nostdin ffmpeg doesn't read the test's console, and -y overwrites an existing file
    // instead of asking.
    QStringList args { QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                       QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                       QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("sine=frequency=%1:sample_rate=%2:duration=%3")
                           .arg(freq)
                           .arg(rate)
                           .arg(seconds),
                       // The sine source plays at 1/8 of full scale; match sox's 0.5 on
                       // every channel.
                       QStringLiteral("-af"),
                       channels == 1 ? QStringLiteral("volume=4")
                                     : QStringLiteral("volume=4,pan=stereo|c0=c0|c1=c0") };
    args << codecArgs << path;
    return runProgram(QStringLiteral("ffmpeg"), args) ? path : QString();
}

std::vector<float> decodeAll(kvx::audio::Decoder &d)
{
    const int ch = d.info().channels;
    std::vector<float> out;
    std::vector<float> block(size_t(4096 * ch));
    for (;;) {
        // The count is in frames, so n * ch samples are kept and the stale rest of the block is
        // left out after a short read. Zero or a negative count ends the loop.
        const int64_t n = d.read(block.data(), 4096);
        if (n <= 0)
            break;
        out.insert(out.end(), block.begin(), block.begin() + n * ch);
    }
    return out;
}

double toneFrequency(const std::vector<float> &data, int channels, int ch, int rate)
{
    const int64_t frames = int64_t(data.size()) / channels;
    // The first and last fifth are skipped, as codecs may pad or smear the ends: of 48000 frames,
    // 9600 to 38400 are looked at.
    const int64_t from = frames / 5, to = frames - frames / 5;
    int64_t first = -1, last = -1, count = 0;
    for (int64_t i = from + 1; i < to; ++i) {
        // A step from below zero to zero or above happens once per cycle of a sine.
        if (data[size_t((i - 1) * channels + ch)] < 0 && data[size_t(i * channels + ch)] >= 0) {
            if (first < 0)
                first = i;
            last = i;
            ++count;
        }
    }
    if (count < 2)
        return 0;
    // Eleven crossings enclose ten cycles: spread over 480 frames at 48000 Hz they give 10 * 48000
    // / 480 = 1000 Hz. With fewer than two there is no span to divide by, so silence gives 0.
    return double(count - 1) * rate / double(last - first);
}

float peak(const std::vector<float> &data)
{
    float p = 0;
    for (float v : data)
        p = std::max(p, std::fabs(v));
    return p;
}

} // namespace kvx::test
