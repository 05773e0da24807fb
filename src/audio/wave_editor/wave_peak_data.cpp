#include "audio/wave_editor/wave_peak_data.h"

#include "audio/engine/audio_file_check.h"
#include "audio/engine/peak_file_writer.h"
#include "audio/engine/peak_scanner.h"
#include "audio/wave_editor/wave_view_math.h"

#include <QDateTime>
#include <QFileInfo>

namespace kvx {

namespace {

int16_t valueAt(const std::vector<int16_t> &v, int32_t p)
{
    return p >= 0 && size_t(p) < v.size() ? v[size_t(p)] : int16_t(0);
}

} // namespace

bool WavePeakData::outdated(const QString &storedDate, const QString &audioPath)
{
    // The writer stores the date in this one text form; compare as date values so that a
    // second form of the same moment would still match.
    const QDateTime stored
        = QDateTime::fromString(storedDate, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QDateTime now = QFileInfo(audioPath).lastModified();
    if (!stored.isValid() || !now.isValid())
        return true;
    return stored.toSecsSinceEpoch() != now.toSecsSinceEpoch();
}

bool WavePeakData::read(const QString &peakPath)
{
    PeakFileData data;
    if (!PeakFile::read(peakPath, data))
        return false;
    m_data = std::move(data);
    return true;
}

WavePeakData::Result WavePeakData::load(const QString &audioPath, PeakProgress *progress)
{
    const QString peakPath = PeakFile::pathFor(audioPath);
    const bool audioThere = AudioFileCheck::isPresent(audioPath);
    // A damaged one is only set aside when there is audio to make it again from.
    PeakFileData found;
    bool haveRead = false;
    if (audioThere) {
        haveRead = PeakFile::readOrSetAside(peakPath, found, m_setAside);
    } else {
        m_setAside = {};
        haveRead = QFileInfo::exists(peakPath) && PeakFile::read(peakPath, found);
    }
    if (haveRead)
        m_data = std::move(found);
    if (haveRead && !outdated(m_data.header.fileDate, audioPath))
        return Result::Read;
    if (!audioThere)
        return haveRead ? Result::Read : Result::NoFile; // an old peak file is all there is
    const int32_t rc = PeakFileWriter::writePeakFile(audioPath, true, progress);
    if (rc == PeakScanner::kCancelled)
        return Result::Cancelled;
    if (rc != 0 || !read(peakPath))
        return Result::WriteFailed;
    return Result::Read;
}

double WavePeakData::overviewScale() const
{
    return WaveViewMath::overviewScale(pointCount());
}

int16_t WavePeakData::top(int trace, int32_t p) const
{
    return valueAt(trace == 2 ? m_data.band2Max : m_data.band1Max, p);
}

int16_t WavePeakData::bottom(int trace, int32_t p) const
{
    return valueAt(trace == 2 ? m_data.band2Min : m_data.band1Min, p);
}

} // namespace kvx
