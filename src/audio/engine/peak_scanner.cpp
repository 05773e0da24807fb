/*
 * Decodes an audio file front to back and reduces each 10 ms of it to drawing heights. The calls
 * build on each other: open() makes the decoder, prepare() measures the file and sizes the arrays,
 * and scan() fills them from the decoder's current position. The header's frames per point and the
 * arrays' upper bound steer the scan, so both must be set before it starts. format() needs only
 * what measure() leaves behind.
 */
#include "audio/engine/peak_scanner.h"

#include "platform/audio/audio_error.h"
#include "platform/audio/decode/decoder.h"
#include "platform/numeric/numeric.h"

#include <cmath>
#include <limits>
#include <vector>

namespace kvx {

namespace {

// Samples of a point that are looked at: every 32nd.
constexpr int kSampleStride = 32;
// Points decoded per read: enough to keep the decoder's per-call cost low, few enough that
// the block stays in cache while it is scanned.
constexpr int kPointsPerRead = 8;

// Folds the decoder's reasons into the library's error codes; a reason not listed, None included,
// counts as a file that did not open.
audio::AudioError errorOf(audio::DecodeError error)
{
    switch (error) {
    case audio::DecodeError::UnknownFormat:
    case audio::DecodeError::Damaged:
        return audio::AudioError::FileForm;
    case audio::DecodeError::Codec:
        return audio::AudioError::Codec;
    case audio::DecodeError::SampleFormat:
        return audio::AudioError::Format;
    default:
        return audio::AudioError::FileOpen;
    }
}

// A drawing height: base - scale x value, halves to even, kept inside 16 bits (a value
// far beyond full scale, or not a number, must not wrap round).
int16_t height(double base, double scale, float value)
{
    // Subtracting draws positive values above the base line: with base 90 and scale 80, 1.0 gives
    // 10 and -1.0 gives 170. The value 1/32 gives 87.5, a tie, which becomes 88.
    double h = base - scale * double(std::isfinite(value) ? value : 0.f);
    h = std::nearbyint(h);
    h = std::clamp(h, double(std::numeric_limits<int16_t>::min()),
                   double(std::numeric_limits<int16_t>::max()));
    return int16_t(h);
}

} // namespace

PeakScanner::PeakScanner() = default;
PeakScanner::~PeakScanner() = default;

int32_t PeakScanner::open(const QString &audioPath)
{
    audio::DecodeError error = audio::DecodeError::None;
    m_decoder = audio::openDecoder(audioPath, &error);
    m_path = audioPath;
    return m_decoder ? 0 : audio::errorCode(errorOf(error));
}

int32_t PeakScanner::prepare(const QString &fileDate)
{
    if (const int32_t r = measure(fileDate); r != 0)
        return r;
    // 1000 frames at 480 per point give upper bound 2, so three slots: two whole points and the 40
    // frames left over. With 960 frames the third slot stays zero.
    m_data.sizePoints(int32_t(m_totalFrames / m_data.header.framesPerPoint));
    m_data.lastPointIndex = -1;
    return 0;
}

int32_t PeakScanner::measure(const QString &fileDate)
{
    if (!m_decoder)
        return kStageFigures;
    const audio::DecoderInfo &info = m_decoder->info();
    m_totalFrames = info.lengthFrames;
    if (m_totalFrames < 0) {
        // The format does not say: count the frames once.
        std::vector<float> block(size_t(4096) * size_t(info.channels));
        m_totalFrames = 0;
        for (int64_t n; (n = m_decoder->read(block.data(), 4096)) > 0;)
            m_totalFrames += n;
        // Counting used up the stream; without the rewind scan() would find nothing to read.
        if (!m_decoder->seek(0))
            return kStageFigures;
    }
    PeakFileHeader &h = m_data.header;
    h = PeakFileHeader {};
    h.sampleRate = info.sampleRate;
    h.bits = int16_t(info.bits & 0xFF);
    h.channels = int16_t(info.channels);
    h.audioPath = m_path;
    h.fileDate = fileDate;
    h.msPerPoint = 10;
    // 16-bit stereo at 44100 Hz gives 4 bytes per frame and, with the channels counted in again, a
    // rateProduct of 352800.
    h.bytesPerFrame = int32_t(numeric::roundHalfEven(h.bits / 8.0 * h.channels));
    h.rateProduct = h.bytesPerFrame * h.sampleRate * h.channels;
    h.framesPerPoint = int32_t(numeric::roundHalfEven(h.sampleRate / 100.0));
    // Only the header's figure is capped at 32 bits; the arrays are sized from the 64-bit
    // m_totalFrames.
    h.totalFrames = int32_t(std::min<int64_t>(m_totalFrames, INT32_MAX));
    h.samplesPerPoint = int16_t(h.channels * h.framesPerPoint);
    // A rate of 50 Hz or less rounds to 0 frames per point, and prepare() divides by this figure.
    if (h.framesPerPoint <= 0)
        return kStageFigures;
    return 0;
}

int32_t PeakScanner::scan(const std::atomic<bool> *cancel, std::atomic<int32_t> *donePoints)
{
    const PeakFileHeader &h = m_data.header;
    const int channels = h.channels;
    if (!m_decoder || (channels != 1 && channels != 2))
        return 0; // other layouts keep an empty overview
    const int fpp = h.framesPerPoint;
    const int32_t upper = m_data.upperBound();
    // A file shorter than one point has no whole point to draw: it stays empty.
    if (m_totalFrames < fpp)
        return 0;
    std::vector<float> block(size_t(fpp) * kPointsPerRead * size_t(channels));
    int32_t index = -1;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return kCancelled;
        const int64_t got = m_decoder->read(block.data(), int64_t(fpp) * kPointsPerRead);
        if (got <= 0)
            break;
        // The bound on index keeps the writes inside the arrays when the decoder delivers more
        // frames than its stated length.
        for (int64_t first = 0; first < got && index < upper; first += fpp) {
            const int samples = int(std::min<int64_t>(fpp, got - first)) * channels;
            const float *p = block.data() + first * channels;
            // Starting from zero, the lowest value is never above the centre line and the highest
            // never below it.
            float min0 = 0.f, max0 = 0.f, min1 = 0.f, max1 = 0.f;
            // s counts interleaved values, and the even stride keeps p[s] on the first channel of
            // a stereo frame. A 480-frame stereo point has 960 values, so 30 frames are looked at.
            for (int s = 0; s < samples; s += kSampleStride) {
                min0 = std::min(min0, p[s]);
                max0 = std::max(max0, p[s]);
                if (channels == 2) {
                    min1 = std::min(min1, p[s + 1]);
                    max1 = std::max(max1, p[s + 1]);
                }
            }
            ++index;
            const size_t i = size_t(index);
            min0 = std::max(min0, -1.f);
            min1 = std::max(min1, -1.f);
            if (channels == 2) {
                m_data.band1Min[i] = height(90, 80, min0);
                m_data.band1Max[i] = height(90, 80, max0);
                m_data.band2Min[i] = height(270, 80, min1);
                m_data.band2Max[i] = height(270, 80, max1);
            } else {
                m_data.band1Min[i] = height(180, 160, min0);
                m_data.band1Max[i] = height(180, 160, max0);
            }
        }
        m_data.lastPointIndex = index;
        // The counter is for progress display only; its relaxed order does not make the arrays
        // readable from another thread while the scan runs.
        if (donePoints)
            donePoints->store(index + 1, std::memory_order_relaxed);
        // A read that comes back short is taken as the end of the file.
        if (got < int64_t(fpp) * kPointsPerRead)
            break;
    }
    return 0;
}

PeakFileFormat PeakScanner::format() const
{
    PeakFileFormat f;
    f.sampleRate = m_data.header.sampleRate;
    f.totalFrames = m_data.header.totalFrames;
    f.framesPerPoint = m_data.header.framesPerPoint;
    // The arrays' upper bound, sized or not.
    f.pointCount = f.framesPerPoint > 0 ? int32_t(m_totalFrames / f.framesPerPoint) : -1;
    return f;
}

} // namespace kvx
