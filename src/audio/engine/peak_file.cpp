#include "audio/engine/peak_file.h"

#include "platform/binary/binary_reader.h"
#include "platform/binary/binary_writer.h"

#include "platform/registry/guarded_file_read.h"
#include "platform/registry/safe_file_save.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <bit>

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
    // In one piece: value by value the reading took thirty times as long as the file's
    // bytes took to arrive.
    r.readInt16s(band.data(), qsizetype(band.size()));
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

namespace {

// The header and the writer's last point index.
bool readHead(BinaryReader &r, const QByteArray &bytes, PeakFileData &d, QString *error)
{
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
    return true;
}

// The first bound decides the sizes; four arrays of it must fit in what is left after it.
bool boundFits(int32_t upper, qint64 bytesLeft, const PeakFileData &d, QString *error)
{
    if (upper < 0 || (qint64(upper) + 1) * 2 * 4 + 12 > bytesLeft) {
        if (error)
            *error = QStringLiteral("point count larger than the file");
        return false;
    }
    if (d.lastPointIndex < -1 || d.lastPointIndex > upper) {
        if (error)
            *error = QStringLiteral("last point outside the arrays");
        return false;
    }
    return true;
}

// The caller's arrays are written over in place: a view re-reading its peak files then
// neither clears nor maps fresh memory for each.
void takeArrays(PeakFileData &d, PeakFileData &out)
{
    d.band1Min.swap(out.band1Min);
    d.band1Max.swap(out.band1Max);
    d.band2Min.swap(out.band2Min);
    d.band2Max.swap(out.band2Max);
}

// The header and the first array bound of a file of `fileBytes` bytes that begins with
// `bytes`; `at` is where the bound stands.
bool readHeadAndBound(const QByteArray &bytes, qint64 fileBytes, PeakFileData &d, qsizetype &at,
                      int32_t &upper, QString *error)
{
    BinaryReader r(bytes);
    if (!readHead(r, bytes, d, error))
        return false;
    at = r.position();
    upper = r.readInt32();
    if (!r.ok())
        upper = -1;
    return boundFits(upper, fileBytes - at - 4, d, error);
}

bool arraysCutShort(QString *error)
{
    if (error && error->isEmpty())
        *error = QStringLiteral("point arrays cut short");
    return false;
}

} // namespace

bool decode(const QByteArray &bytes, PeakFileData &out, QString *error)
{
    PeakFileData d;
    takeArrays(d, out);
    qsizetype at = 0;
    int32_t upper = 0;
    if (!readHeadAndBound(bytes, bytes.size(), d, at, upper, error))
        return false;
    BinaryReader arrays(QByteArrayView(bytes).sliced(at));
    if (!readBand(arrays, upper, d.band1Min, error) || !readBand(arrays, upper, d.band1Max, error)
        || !readBand(arrays, upper, d.band2Min, error)
        || !readBand(arrays, upper, d.band2Max, error))
        return arraysCutShort(error);
    out = std::move(d);
    return true;
}

bool read(const QString &peakPath, PeakFileData &out, QString *error)
{
    QFile f;
    QString why;
    if (!openGuardedFile(peakPath, kMaxPeakFileBytes, QStringLiteral("peak file"), f, why)) {
        if (error)
            *error = why;
        return false;
    }
    // The header (its three texts are at most 64 KiB each) comes into a buffer kept from
    // one file to the next; the arrays of a larger file go from the file straight into
    // their place, with no copy between. Of a larger file a small piece is read first,
    // where a header of everyday texts ends: the arrays' bytes are then read once, not
    // also into the buffer.
    constexpr qint64 kHeadBytes = 256 * 1024;
    constexpr qint64 kFirstPieceBytes = 16 * 1024;
    thread_local QByteArray head;
    const qint64 size = f.size();
    // Reads on to `bytes` of the file in all; false when the file will not be read.
    const auto readHeadTo = [&](qint64 bytes) {
        const qsizetype have = head.size();
        head.resize(qsizetype(std::clamp<qint64>(bytes, have, kHeadBytes)));
        const qint64 got = f.read(head.data() + have, head.size() - have);
        if (got < 0) {
            if (error)
                *error = f.errorString();
            return false;
        }
        head.resize(have + qsizetype(got));
        return true;
    };
    head.resize(0);
    if (!readHeadTo(size <= kHeadBytes ? size : kFirstPieceBytes))
        return false;
    PeakFileData d;
    qsizetype at = 0;
    int32_t upper = 0;
    if (size <= kHeadBytes || head.size() < kFirstPieceBytes
        || !readHeadAndBound(head, size, d, at, upper, nullptr)) {
        // Longer texts, or something wrong: judged on the whole buffer.
        if (size > kHeadBytes && !readHeadTo(kHeadBytes))
            return false;
        if (size <= kHeadBytes || head.size() < kHeadBytes)
            return decode(head, out, error);
        d = PeakFileData();
        if (!readHeadAndBound(head, size, d, at, upper, error))
            return false;
    }
    takeArrays(d, out);
    if (!f.seek(at))
        return arraysCutShort(error);
    for (std::vector<int16_t> *band : { &d.band1Min, &d.band1Max, &d.band2Min, &d.band2Max }) {
        int32_t stored = 0;
        if (f.read(reinterpret_cast<char *>(&stored), 4) != 4
            || qFromLittleEndian(stored) != upper) {
            if (error)
                *error = QStringLiteral("point arrays of different sizes");
            return false;
        }
        band->resize(size_t(upper) + 1);
        const qint64 bytes = qint64(band->size()) * 2;
        if (f.read(reinterpret_cast<char *>(band->data()), bytes) != bytes)
            return arraysCutShort(error);
        if constexpr (std::endian::native != std::endian::little) {
            for (int16_t &v : *band)
                v = qFromLittleEndian(v);
        }
    }
    out = std::move(d);
    return true;
}

bool write(const QString &peakPath, const PeakFileData &data, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (QFileInfo::exists(peakPath)) {
        QFile existing;
        QString why;
        if (!openGuardedFile(peakPath, kAnyFileSize, QString(), existing, why)
            || existing.read(kMagicSize) != "KVXP")
            return fail(QStringLiteral("%1 exists and is not a peak file").arg(peakPath));
    }
    const QByteArray bytes = encode(data);
    if (bytes.isEmpty())
        return fail(QStringLiteral("a text is too long for the peak file"));
    QString why;
    if (!SafeFileSave::saveBytes(peakPath, bytes, &why))
        return fail(why);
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
