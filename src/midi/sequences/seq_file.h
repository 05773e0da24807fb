#pragma once
// The ".kms" sequence file: one sequence's records, version 2, little-endian. Reads take
// only a regular file of a sequence's size and check the record count against it before
// anything is allocated; writes go to a synced temporary file that replaces the old one
// only when complete. UI thread (or any thread but the audio render thread).
#include "midi/sequences/seq_event.h"
#include "platform/containers/dynamic_array.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kvx::seqfile {

// Records 0..20 are the blank record and the header; events start here.
inline constexpr int kFirstEvent = 21;
inline constexpr int kHeaderLast = 20;
inline constexpr int16_t kVersion = 2;
// The smallest record: every number and two empty texts.
inline constexpr int kMinRecordBytes = 31;
// Far above any recording (a million events take 31 MB or more); a larger file is refused
// before it is read.
inline constexpr qint64 kMaxFileBytes = qint64(64) << 20;

// The file's bytes for records 0..upper bound of `events`; empty when a text is too long
// for its count.
QByteArray encode(const DynamicArray<SeqEvent> &events);
// Parses a whole file into `out`; false (and `out` untouched) for a version other than 2,
// a negative count, a count the bytes cannot hold, or a file that ends early. Bytes after
// the last record are ignored.
bool decode(QByteArrayView bytes, DynamicArray<SeqEvent> &out);

// Reads `path` into `out`; false, `out` untouched, on any failure (no regular file, larger
// than kMaxFileBytes, unreadable, or refused by decode()).
bool read(const QString &path, DynamicArray<SeqEvent> &out);
// Writes `events` to `path` through a temporary file; false keeps the old file.
bool write(const QString &path, const DynamicArray<SeqEvent> &events);

// Fills the comments of header records 1..4: "KMS 1", the name, "120", the date text.
// Grows the array to the header's size when it is shorter.
void stampHeader(DynamicArray<SeqEvent> &events, const QString &name, const QString &dateText);
// The system's short date text of today, as the header's record 4 holds it.
QString todayText();

} // namespace kvx::seqfile
