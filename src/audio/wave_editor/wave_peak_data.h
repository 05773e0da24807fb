#pragma once
// The peak data the waveform editor draws from: found beside the audio file, made again
// when it is missing or older than the file (with progress and Cancel), then read. UI
// thread (the writer keeps the window responsive while it scans).
#include "audio/engine/peak_file.h"

#include <QString>

#include <cstdint>

namespace kvx {

class PeakProgress;

class WavePeakData
{
public:
    enum class Result { Read, WriteFailed, Cancelled, NoFile };

    // Finds, makes when needed, and reads the peak file of `audioPath`. NoFile: neither the
    // audio file nor a peak file is there, so there is nothing to show.
    Result load(const QString &audioPath, PeakProgress *progress);
    // Reads one peak file as it is; false when it cannot be read.
    bool read(const QString &peakPath);
    // After load(): a damaged peak file found and set aside (problem empty when none).
    const PeakFile::SetAside &setAside() const { return m_setAside; }
    // True when the stored date text does not name the audio file's last change (a text
    // that does not parse counts as changed).
    static bool outdated(const QString &storedDate, const QString &audioPath);

    const PeakFileData &data() const { return m_data; }
    int32_t sampleRate() const { return m_data.header.sampleRate; }
    int16_t bitDepth() const { return m_data.header.bits; }
    int16_t channels() const { return m_data.header.channels; }
    int32_t frames() const { return m_data.header.totalFrames; }
    int32_t framesPerHundredth() const { return m_data.header.framesPerPoint; }
    const QString &audioPath() const { return m_data.header.audioPath; }
    const QString &dateText() const { return m_data.header.fileDate; }
    // The file's point-count field (the last point written), used as n everywhere.
    int32_t pointCount() const { return m_data.lastPointIndex; }
    double overviewScale() const;

    // The bar ends of point p for trace 1 or 2 (0 outside the arrays).
    int16_t top(int trace, int32_t p) const;
    int16_t bottom(int trace, int32_t p) const;

    // For tests and benches: data as if read from a file.
    void assign(PeakFileData data) { m_data = std::move(data); }

private:
    PeakFileData m_data;
    PeakFile::SetAside m_setAside;
};

} // namespace kvx
