/*
 * Turns a sequence's records into bytes and back, and passes those bytes to the guarded read and
 * the replacing save. encode and decode must agree on order: version, last index, then the
 * records. Failure shows as empty bytes or false, never as a partly filled result.
 */
#include "midi/sequences/seq_file.h"

#include "platform/binary/binary_reader.h"
#include "platform/binary/binary_writer.h"
#include "platform/registry/guarded_file_read.h"
#include "platform/registry/safe_file_save.h"
#include "show/show_record_reader.h"
#include "show/show_record_writer.h"

#include <QDate>
#include <QLocale>

namespace kvx::seqfile {

QByteArray encode(const DynamicArray<SeqEvent> &events)
{
    QByteArray bytes;
    // Six bytes for the version and the last index, then the least each record takes; longer texts
    // make the buffer grow.
    bytes.reserve(6 + qsizetype(events.count()) * kMinRecordBytes);
    BinaryWriter w(&bytes);
    w.writeInt16(kVersion);
    // The last index is stored, not the count: 24 records store 23, and decode adds the one back
    // for its size check.
    w.writeInt32(events.count() - 1);
    for (const SeqEvent &e : events.items())
        showfile::writeRecord(w, e);
    if (!w.flush())
        return {};
    return bytes;
}

bool decode(QByteArrayView bytes, DynamicArray<SeqEvent> &out)
{
    BinaryReader r(bytes);
    if (r.readInt16() != kVersion)
        return false;
    const int32_t upper = r.readInt32();
    // Refused before the array exists: a count that is negative or that the file's size
    // cannot hold would otherwise ask for memory the file never fills.
    if (!r.ok() || upper < 0 || !r.canHold(qint64(upper) + 1, kMinRecordBytes))
        return false;
    // Filled apart from the caller's array, so a record that fails halfway costs only this copy.
    DynamicArray<SeqEvent> events;
    events.redim(upper);
    for (SeqEvent &e : events.items()) {
        showfile::readRecord(r, e);
        if (!r.ok())
            return false;
    }
    out = std::move(events);
    return true;
}

bool read(const QString &path, DynamicArray<SeqEvent> &out)
{
    QByteArray bytes;
    QString why;
    return readGuardedFile(path, kMaxFileBytes, QStringLiteral("sequence file"), bytes, why)
        && decode(bytes, out);
}

bool write(const QString &path, const DynamicArray<SeqEvent> &events)
{
    const QByteArray bytes = encode(events);
    // Even an empty sequence encodes to six bytes, so no bytes can only mean that encoding failed,
    // and the save is not attempted.
    return !bytes.isEmpty() && SafeFileSave::saveBytes(path, bytes);
}

void stampHeader(DynamicArray<SeqEvent> &events, const QString &name, const QString &dateText)
{
    // Without this, a short array would have no records 1..4 to write to; growing it keeps the
    // records already there.
    if (events.upperBound() < kHeaderLast)
        events.redimPreserve(kHeaderLast);
    events[1].comment = QStringLiteral("KMS 1");
    events[2].comment = name;
    events[3].comment = QStringLiteral("120");
    events[4].comment = dateText;
}

QString todayText()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

} // namespace kvx::seqfile
