/*
 * Makes a sine tone in three steps that feed each other: buildToneSamples() computes 16-bit
 * samples, toneBlock() puts a WAVE header before them, and toneFrames() reads such a block back as
 * floats.
 */
#include "audio/tools/tone_block.h"

#include "platform/numeric/numeric.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kvx {

std::vector<int16_t> buildToneSamples(int frequency, float sampleRate)
{
    const double rate = double(sampleRate);
    const int n = numeric::roundToInt(2.0 * rate);
    // At 48000 Hz n is 96000 and the vector holds 96001 entries. The extra one gives i + 1 a place
    // when n is odd.
    std::vector<int16_t> samples(size_t(std::max(n, 0)) + 1, 0);
    const double pi = 4.0 * std::atan(1.0);
    // The index i advances by 2 per stereo frame, hence the doubled rate in the divisor: frame k
    // has i = 2k and the angle 2 pi x frequency x k / rate.
    const double step = 2.0 * pi * (double(frequency) / (2.0 * rate));
    for (int i = 0; i <= n - 1; i += 2) {
        const double s = std::sin(step * i);
        samples[size_t(i)] = int16_t(numeric::roundToInt(kToneLeftPeak * s));
        if (i + 1 <= n)
            samples[size_t(i + 1)] = int16_t(numeric::roundToInt(kToneRightPeak * s));
    }
    return samples;
}

QByteArray toneBlock(const std::vector<int16_t> &samples, float sampleRate)
{
    const uint32_t rate = uint32_t(numeric::roundToInt(double(sampleRate)));
    const uint32_t dataBytes = uint32_t(numeric::roundToInt(double(sampleRate) * 4.0));
    QByteArray block(int(kToneHeaderBytes + dataBytes), '\0');
    char *p = block.data();
    auto u32 = [&p](int at, uint32_t v) {
        qToLittleEndian<quint32>(v, p + at);
    };
    auto u16 = [&p](int at, uint16_t v) {
        qToLittleEndian<quint16>(v, p + at);
    };
    std::memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 + data - 8 is data + 36.
    u32(4, dataBytes + 36);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    u32(16, 16);
    u16(20, 1); // PCM
    u16(22, 2);
    u32(24, rate);
    u32(28, 4 * rate);
    u16(32, 4);
    u16(34, 16);
    std::memcpy(p + 36, "data", 4);
    u32(40, dataBytes);
    // The smaller count prevents reading past a short vector; bytes without a sample stay zero,
    // which is silence.
    const size_t count = std::min(size_t(dataBytes / 2), samples.size());
    for (size_t i = 0; i < count; ++i)
        qToLittleEndian<qint16>(samples[i], p + kToneHeaderBytes + 2 * i);
    return block;
}

std::vector<float> toneFrames(const QByteArray &block)
{
    if (block.size() < kToneHeaderBytes || !block.startsWith("RIFF"))
        return {};
    const char *p = block.constData();
    if (qFromLittleEndian<quint16>(p + 20) != 1 || qFromLittleEndian<quint16>(p + 22) != 2
        || qFromLittleEndian<quint16>(p + 34) != 16)
        return {};
    // The length field is limited to the bytes really present, so a block cut short is not read
    // past its end.
    const qsizetype bytes
        = std::min<qsizetype>(qFromLittleEndian<quint32>(p + 40), block.size() - kToneHeaderBytes);
    // Four bytes make one stereo frame of two floats; an incomplete last frame is dropped.
    std::vector<float> frames(size_t(bytes / 4) * 2);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = float(qFromLittleEndian<qint16>(p + kToneHeaderBytes + 2 * i)) / 32768.f;
    return frames;
}

} // namespace kvx
