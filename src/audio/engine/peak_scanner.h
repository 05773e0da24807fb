#pragma once
// Turns an audio file into its peak-file overview: the format figures and, per 10 ms
// point, the drawing heights of each channel's lowest and highest value (only every 32nd
// sample of a point is looked at). Runs on whichever thread calls scan() - the peak-file
// writer's worker thread - and can be cancelled from another thread.
#include "audio/engine/peak_file.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace kvx {

namespace audio {
class Decoder;
}

// What the figures of a file are, as the timeline wants them.
struct PeakFileFormat
{
    int32_t sampleRate = 0;
    int32_t totalFrames = 0;
    int32_t framesPerPoint = 0;
    int32_t pointCount = 0; // U: the last point index the arrays hold
};

class PeakScanner
{
public:
    // Result codes besides 0 and the library's error codes for a file that does not open.
    static constexpr int32_t kStageFigures = 1;
    static constexpr int32_t kStageArrays = 2;
    static constexpr int32_t kStageWrite = 4;
    static constexpr int32_t kCancelled = -5;

    // Opens `audioPath` for decoding; 0, or the library's error code.
    int32_t open(const QString &audioPath);
    // Fills the header (with `fileDate`) and sizes the arrays; 0 or kStageFigures.
    int32_t prepare(const QString &fileDate);
    // Fills the header only: enough for format(), with no arrays to clear.
    int32_t measure(const QString &fileDate);
    // Scans the whole file into the arrays. `donePoints` counts the points stored so far;
    // setting `cancel` stops the scan (kCancelled). 0 when it finished.
    int32_t scan(const std::atomic<bool> *cancel = nullptr,
                 std::atomic<int32_t> *donePoints = nullptr);

    const PeakFileData &data() const { return m_data; }
    PeakFileData &data() { return m_data; }
    PeakFileFormat format() const;

    PeakScanner();
    ~PeakScanner();

private:
    std::unique_ptr<audio::Decoder> m_decoder;
    QString m_path;
    PeakFileData m_data;
    int64_t m_totalFrames = 0;
};

} // namespace kvx
