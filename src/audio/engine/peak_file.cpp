#include "audio/engine/peak_file.h"

#include "platform/binary/binary_reader.h"
#include "platform/binary/binary_writer.h"

#include "platform/registry/safe_file_save.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>

namespace kvx {

void PeakFileData::sizePoints(int32_t upper)
{
    const size_t n = size_t(std::max(upper, 0)) + 1;
    band1Min.assign(n, 0);
    band1Max.assign(n, 0);
    band2Min.assign(n, 0);
    band2Max.assign(n, 0);
}

namespace PeakFile {

namespace {

constexpr qsizetype kMagicSize = 4;

void writeBand(BinaryWriter &w, int32_t upper, const std::vector<int16_t> &band)
{
    w.writeInt32(upper);
    for (int32_t i = 0; i <= upper; ++i)
        w.writeInt16(size_t(i) < band.size() ? band[size_t(i)] : int16_t(0));
}

bool readBand(BinaryReader &r, int32_t upper, std::vector<int16_t> &band, QString *error)
{
    const int32_t stored = r.readInt32();
    if (!r.ok() || stored != upper) {
        if (error)
            *error = QStringLiteral("point arrays of different sizes");
        return false;
    }
    band.resize(size_t(upper) + 1);
    for (auto &v : band)
        v = r.readInt16();
    return r.ok();
}

} // namespace

QString pathFor(const QString &audioPath)
{
    return audioPath.left(std::max<qsizetype>(0, audioPath.size() - 3)) + QStringLiteral("kpf");
}

QByteArray encode(const PeakFileData &d)
{
    QByteArray out;
    BinaryWriter w(&out);
    const PeakFileHeader &h = d.header;
    w.writeRaw(h.magic.left(kMagicSize).leftJustified(kMagicSize, ' '));
    w.writeInt32(h.sampleRate);
    w.writeInt16(h.bits);
    w.writeInt16(h.channels);
    w.writeInt32(h.rateProduct);
    w.writeInt16(h.samplesPerPoint);
    w.writeInt32(h.totalFrames);
    w.writeString(h.audioPath);
    w.writeString(h.spareText);
    w.writeString(h.fileDate);
    w.writeInt32(h.spareLong);
    w.writeInt16(h.msPerPoint);
    w.writeInt32(h.framesPerPoint);
    w.writeInt32(h.bytesPerFrame);
    w.writeInt32(h.spareTail);
    w.writeInt32(d.lastPointIndex);
    const int32_t upper = d.upperBound();
    writeBand(w, upper, d.band1Min);
    writeBand(w, upper, d.band1Max);
    writeBand(w, upper, d.band2Min);
    writeBand(w, upper, d.band2Max);
    return w.ok() ? out : QByteArray();
}

bool decode(const QByteArray &bytes, PeakFileData &out, QString *error)
{
    BinaryReader r(bytes);
    PeakFileData d;
    PeakFileHeader &h = d.header;
    h.magic = bytes.left(kMagicSize);
    char magic[kMagicSize];
    r.readRaw(magic, kMagicSize);
    h.sampleRate = r.readInt32();
    h.bits = r.readInt16();
    h.channels = r.readInt16();
    h.rateProduct = r.readInt32();
    h.samplesPerPoint = r.readInt16();
    h.totalFrames = r.readInt32();
    h.audioPath = r.readString();
    h.spareText = r.readString();
    h.fileDate = r.readString();
    h.spareLong = r.readInt32();
    h.msPerPoint = r.readInt16();
    h.framesPerPoint = r.readInt32();
    h.bytesPerFrame = r.readInt32();
    h.spareTail = r.readInt32();
    d.lastPointIndex = r.readInt32();
    if (!r.ok()) {
        if (error)
            *error = QStringLiteral("header cut short");
        return false;
    }
    // The first bound decides the sizes; four arrays of it must fit in what is left.
    const qsizetype at = r.position();
    const int32_t upper = r.readInt32();
    if (!r.ok() || upper < 0 || (qint64(upper) + 1) * 2 * 4 + 12 > r.remaining()) {
        if (error)
            *error = QStringLiteral("point count larger than the file");
        return false;
    }
    if (d.lastPointIndex < -1 || d.lastPointIndex > upper) {
        if (error)
            *error = QStringLiteral("last point outside the arrays");
        return false;
    }
    BinaryReader arrays(QByteArrayView(bytes).sliced(at));
    if (!readBand(arrays, upper, d.band1Min, error) || !readBand(arrays, upper, d.band1Max, error)
        || !readBand(arrays, upper, d.band2Min, error)
        || !readBand(arrays, upper, d.band2Max, error)) {
        if (error && error->isEmpty())
            *error = QStringLiteral("point arrays cut short");
        return false;
    }
    out = std::move(d);
    return true;
}

bool read(const QString &peakPath, PeakFileData &out, QString *error)
{
    QFile f(peakPath);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return decode(f.readAll(), out, error);
}

bool write(const QString &peakPath, const PeakFileData &data, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    {
        QFile existing(peakPath);
        if (existing.exists()) {
            if (!existing.open(QIODevice::ReadOnly) || existing.read(kMagicSize) != "KVXP")
                return fail(QStringLiteral("%1 exists and is not a peak file").arg(peakPath));
        }
    }
    const QByteArray bytes = encode(data);
    if (bytes.isEmpty())
        return fail(QStringLiteral("a text is too long for the peak file"));
    QSaveFile f(peakPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return fail(f.errorString());
    return true;
}

QString SetAside::text(bool remade) const
{
    if (keptAs.isEmpty())
        return problem + QStringLiteral(" and could not be set aside: ") + moveError
            + QLatin1Char('.');
    return problem + QStringLiteral(". It was kept as ") + keptAs
        + (remade ? QStringLiteral(" and a new one was made.") : QStringLiteral("."));
}

bool readOrSetAside(const QString &peakPath, PeakFileData &out, SetAside &setAside)
{
    setAside = {};
    if (!QFileInfo::exists(peakPath))
        return false;
    QString why;
    if (read(peakPath, out, &why))
        return true;
    setAside.problem = QStringLiteral("The peak file %1 could not be read (%2)").arg(peakPath, why);
    QString kept = peakPath + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(kept) && n < 1000; ++n)
        kept = peakPath + QStringLiteral(".damaged") + QString::number(n);
    if (::rename(QFile::encodeName(peakPath).constData(), QFile::encodeName(kept).constData()) == 0)
        setAside.keptAs = kept;
    else
        setAside.moveError = SafeFileSave::reasonText(errno);
    return false;
}

} // namespace PeakFile

} // namespace kvx
