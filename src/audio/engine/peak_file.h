#pragma once
// The peak file: the cached waveform overview of one audio file beside it (drawing
// heights of the lowest and highest value of each channel per 10 ms). Its byte layout,
// its name, and reading and writing it safely. Any thread (plain data and file I/O);
// never the render thread.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace kvx {

struct PeakFileHeader
{
    QByteArray magic = QByteArrayLiteral("KVXP"); // 4 bytes
    int32_t sampleRate = 0;
    int16_t bits = 0;
    int16_t channels = 0;
    int32_t rateProduct = 0; // bytesPerFrame x sampleRate x channels
    int16_t samplesPerPoint = 0;
    int32_t totalFrames = 0;
    QString audioPath;
    QString spareText;
    QString fileDate;
    int32_t spareLong = 0;
    int16_t msPerPoint = 10;
    int32_t framesPerPoint = 0;
    int32_t bytesPerFrame = 0;
    int32_t spareTail = 0;

    bool operator==(const PeakFileHeader &) const = default;
};

struct PeakFileData
{
    PeakFileHeader header;
    int32_t lastPointIndex = -1; // points written - 1
    // Points 0..U each (U = totalFrames / framesPerPoint).
    std::vector<int16_t> band1Min;
    std::vector<int16_t> band1Max;
    std::vector<int16_t> band2Min;
    std::vector<int16_t> band2Max;

    int32_t upperBound() const { return int32_t(band1Min.size()) - 1; }
    void sizePoints(int32_t upper);
    bool operator==(const PeakFileData &) const = default;
};

namespace PeakFile {

// A day of audio at 48 kHz takes about 70 MB of points; a larger file is none of ours and
// is refused before it is read.
inline constexpr qint64 kMaxPeakFileBytes = qint64(256) << 20;

// The audio path with its last three characters replaced by "kpf".
QString pathFor(const QString &audioPath);

QByteArray encode(const PeakFileData &data);
// Reads `bytes`; false (with a reason) when a stored count or text length runs past the
// end, or the counts contradict each other. The magic is not required. The arrays `out`
// already holds are reused for their memory; a failed read may leave them empty.
bool decode(const QByteArray &bytes, PeakFileData &out, QString *error = nullptr);
bool read(const QString &peakPath, PeakFileData &out, QString *error = nullptr);

// Writes through a synced temporary file renamed into place, so a full disk keeps the old
// one. An existing file that is not a peak file (does not begin with "KVXP") is left alone
// and the write fails.
bool write(const QString &peakPath, const PeakFileData &data, QString *error = nullptr);

// What became of a file of the peak file's name that did not read as one.
struct SetAside
{
    QString problem; // "The peak file <path> could not be read (<why>)"; empty: none
    QString keptAs; // where it went; empty when it could not be moved
    QString moveError; // why it could not be moved
    // What the operator reads, once a new peak file was made or not.
    QString text(bool remade) const;
};

// Reads the peak file for use. One of that name that is there but does not read is moved
// out of the way to "<name>.damaged" (numbered when that is taken; never deleted: it may
// be somebody's file), so that a new one can be made, and `setAside` says so. False when
// there is nothing usable.
bool readOrSetAside(const QString &peakPath, PeakFileData &out, SetAside &setAside);

} // namespace PeakFile

} // namespace kvx
