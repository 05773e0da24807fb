#pragma once
// Reads the show-file encodings from bytes in memory. It never trusts a count: a count,
// bound or text length that the bytes left cannot hold is an error, never an allocation.
// The first error is kept; after it every read returns a default value, so a caller may
// read a whole record and check once. Any thread but the audio render thread.
#include "platform/binary/binary_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtEndian>
#include <bit>
#include <cstdint>
#include <cstring>

namespace kvx {

class BinaryReader
{
public:
    // `data` must outlive the reader.
    explicit BinaryReader(QByteArrayView data);

    uint8_t readUInt8();
    // The fixed-width reads are inline: a big show file is mostly these.
    int16_t readInt16() { return readLittle<int16_t>(); }
    int32_t readInt32() { return readLittle<int32_t>(); }
    uint32_t readUInt32() { return readLittle<uint32_t>(); }
    float readFloat() { return std::bit_cast<float>(readLittle<uint32_t>()); }
    // `count` values back to back, as the per-output arrays of a player entry are stored.
    void readInt16s(int16_t *out, qsizetype count);
    void readFloats(float *out, qsizetype count);
    double readDouble();
    QByteArray readRaw(qsizetype size);
    // Reads `size` bytes into `out` (zeros on failure).
    void readRaw(void *out, qsizetype size);

    // String: unsigned 16-bit byte count, then Windows-1252 bytes.
    QString readString();
    QByteArray readByteString();
    // `width` bytes of text; the blanks on the right are kept.
    QString readFixedText(int width);

    // 16-bit upper bound u of an array of u + 1 elements, each at least
    // `minElementBytes` long. Returns u, or -1 (and the error) when it is negative or the
    // elements cannot fit in the bytes left.
    int readUpperBound(qsizetype minElementBytes);
    // Long upper bound: type code 3 and a 32-bit bound; checked the same way.
    int32_t readLongUpperBound(qsizetype minElementBytes);

    struct ArrayHeader
    {
        bool sized = false;
        int32_t count = 0;
        int32_t lowerBound = 0;
    };
    // Header of a dynamic array inside a record (0 or 1 dimension), its element count
    // checked against the bytes left.
    ArrayHeader readArrayHeader(qsizetype minElementBytes);

    // True when `count` elements of `minElementBytes` each can still follow.
    bool canHold(qint64 count, qsizetype minElementBytes) const;
    // Records a failure found by the caller (e.g. an index outside a table).
    void fail(BinaryError error, const QString &what);

    bool ok() const { return m_error == BinaryError::None; }
    BinaryError error() const { return m_error; }
    QString errorText() const { return m_errorText; }
    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }

private:
    bool take(void *out, qsizetype size);

    template<typename T> T readLittle()
    {
        T v {};
        if (m_error == BinaryError::None && m_data.size() - m_pos >= qsizetype(sizeof(T))) {
            std::memcpy(&v, m_data.data() + m_pos, sizeof(T));
            m_pos += qsizetype(sizeof(T));
        } else {
            take(&v, qsizetype(sizeof(T))); // records the failure
        }
        return qFromLittleEndian(v);
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    BinaryError m_error = BinaryError::None;
    QString m_errorText;
};

} // namespace kvx
