/*
 * Decodes little-endian values from a byte view by moving one position forward through it. Reads
 * check the bytes left before advancing, and a failed check goes through fail(), which keeps the
 * first error and stops later reads from moving on. For variable-length data the count comes
 * first, is checked against what remains, and only then are the bytes copied or decoded.
 */
#include "platform/binary/binary_reader.h"

#include "platform/text/windows_1252.h"

#include <QtEndian>
#include <bit>
#include <cstring>
#include <limits>

namespace kvx {

BinaryReader::BinaryReader(QByteArrayView data)
    : m_data(data)
{
}

// A read that runs out of bytes does not advance, so the position in the text is where the missing
// value starts; for a text with a bad count it is the byte just after the count.
void BinaryReader::fail(BinaryError error, const QString &what)
{
    if (!ok())
        return;
    m_error = error;
    m_errorText = QStringLiteral("%1 at byte %2").arg(what).arg(m_pos);
}

bool BinaryReader::take(void *out, qsizetype size)
{
    if (ok() && size >= 0 && size <= remaining()) {
        if (size > 0)
            std::memcpy(out, m_data.data() + m_pos, std::size_t(size));
        m_pos += size;
        return true;
    }
    if (ok())
        fail(BinaryError::UnexpectedEnd, QStringLiteral("the file ends too early"));
    // Cleared on failure, so the callers that ignore the result still return zero.
    if (size > 0)
        std::memset(out, 0, std::size_t(size));
    return false;
}

bool BinaryReader::canHold(qint64 count, qsizetype minElementBytes) const
{
    if (count < 0)
        return false;
    // Both factors are far below 2^31, so the product cannot overflow 64 bits.
    return count * qint64(minElementBytes) <= qint64(remaining());
}

uint8_t BinaryReader::readUInt8()
{
    uint8_t v = 0;
    take(&v, 1);
    return v;
}

void BinaryReader::readInt16s(int16_t *out, qsizetype count)
{
    if (!take(out, count * 2))
        return;
    // The bytes were copied as stored, so only a big-endian host has to swap them.
    if constexpr (std::endian::native != std::endian::little) {
        for (qsizetype i = 0; i < count; ++i)
            out[i] = qFromLittleEndian(out[i]);
    }
}

void BinaryReader::readFloats(float *out, qsizetype count)
{
    static_assert(sizeof(float) == 4);
    if (!take(out, count * 4))
        return;
    if constexpr (std::endian::native != std::endian::little) {
        // The swap is done on the integer bits, because a float with its bytes reversed is not a
        // meaningful value.
        for (qsizetype i = 0; i < count; ++i)
            out[i] = std::bit_cast<float>(qFromLittleEndian(std::bit_cast<uint32_t>(out[i])));
    }
}

double BinaryReader::readDouble()
{
    uint64_t v = 0;
    take(&v, 8);
    return std::bit_cast<double>(qFromLittleEndian(v));
}

void BinaryReader::readRaw(void *out, qsizetype size)
{
    take(out, size);
}

// Returns a copy that does not depend on the source bytes. If an earlier error stands, fail()
// changes nothing and the result is empty.
QByteArray BinaryReader::readRaw(qsizetype size)
{
    if (!ok() || size < 0 || size > remaining()) {
        fail(BinaryError::UnexpectedEnd, QStringLiteral("the file ends too early"));
        return {};
    }
    QByteArray out(m_data.data() + m_pos, size);
    m_pos += size;
    return out;
}

QByteArray BinaryReader::readByteString()
{
    uint16_t n = 0;
    if (!take(&n, 2))
        return {};
    n = qFromLittleEndian(n);
    if (n == 0)
        return {}; // most Strings of a show are empty
    // Checked here rather than left to readRaw(), so the error names the bad length instead of a
    // plain early end.
    if (n > remaining()) {
        fail(BinaryError::BadCount,
             QStringLiteral("a text of %1 bytes runs past the end of the file").arg(n));
        return {};
    }
    return readRaw(n);
}

QString BinaryReader::readString()
{
    uint16_t n = 0;
    if (!take(&n, 2))
        return {};
    n = qFromLittleEndian(n);
    if (n == 0)
        return {}; // most Strings of a show are empty
    if (n > remaining()) {
        fail(BinaryError::BadCount,
             QStringLiteral("a text of %1 bytes runs past the end of the file").arg(n));
        return {};
    }
    // Decodes straight from the view, without the intermediate copy that readByteString() makes.
    const QString s = text::fromWindows1252(m_data.sliced(m_pos, n));
    m_pos += n;
    return s;
}

QString BinaryReader::readFixedText(int width)
{
    if (!ok() || width < 0 || width > remaining()) {
        fail(BinaryError::UnexpectedEnd, QStringLiteral("the file ends too early"));
        return {};
    }
    const QString s = text::fromWindows1252(m_data.sliced(m_pos, width));
    m_pos += width;
    return s;
}

// A bound of 0 means one element, so an empty array has no valid form here and a stored -1 is an
// error. With minElementBytes 4, a bound of 9 needs 40 more bytes.
int BinaryReader::readUpperBound(qsizetype minElementBytes)
{
    const int16_t u = readInt16();
    if (!ok())
        return -1;
    if (u < 0 || !canHold(qint64(u) + 1, minElementBytes)) {
        fail(BinaryError::BadCount,
             QStringLiteral("an array bound of %1 that the file cannot hold").arg(u));
        return -1;
    }
    return u;
}

int32_t BinaryReader::readLongUpperBound(qsizetype minElementBytes)
{
    const int16_t type = readInt16();
    const int32_t u = readInt32();
    if (!ok())
        return -1;
    if (type != 3) {
        fail(BinaryError::BadFormat, QStringLiteral("a bound of unknown type %1").arg(type));
        return -1;
    }
    // u is widened before 1 is added, as 2147483647 + 1 would overflow 32 bits.
    if (u < 0 || !canHold(qint64(u) + 1, minElementBytes)) {
        fail(BinaryError::BadCount,
             QStringLiteral("an array bound of %1 that the file cannot hold").arg(u));
        return -1;
    }
    return u;
}

// h is filled only after the last check, so a failure returns the same unsized header as 0
// dimensions; ok() tells them apart. A sized array may still have 0 elements.
BinaryReader::ArrayHeader BinaryReader::readArrayHeader(qsizetype minElementBytes)
{
    ArrayHeader h;
    const int16_t dims = readInt16();
    if (!ok() || dims == 0)
        return h;
    if (dims != 1) {
        fail(BinaryError::BadFormat,
             QStringLiteral("an array of %1 dimensions inside a record").arg(dims));
        return h;
    }
    const int32_t count = readInt32();
    const int32_t lower = readInt32();
    if (!ok())
        return h;
    // The last index must fit 32 bits too: lower bound 1 with count 10 ends at 10, while lower
    // bound 2147483647 with count 2 is refused. The sum is made in 64 bits so that the test itself
    // cannot overflow.
    if (count < 0 || !canHold(count, minElementBytes)
        || qint64(lower) + qint64(count) - 1 > std::numeric_limits<int32_t>::max()) {
        fail(BinaryError::BadCount,
             QStringLiteral("an array of %1 elements that the file cannot hold").arg(count));
        return h;
    }
    h.sized = true;
    h.count = count;
    h.lowerBound = lower;
    return h;
}

} // namespace kvx
