/*
 * Encodes values as little-endian bytes and sends them all through put(), which either appends to
 * a byte array or gathers them in a buffer for a device. flush() empties that buffer when it would
 * overflow, on request and at destruction. Values that do not fit the format are refused before
 * any of their bytes are written, and the first error turns later writes into no-ops.
 */
#include "platform/binary/binary_writer.h"

#include "platform/text/windows_1252.h"

#include <QIODevice>
#include <QtEndian>
#include <bit>
#include <cstring>
#include <limits>

namespace kvx {
namespace {
constexpr qsizetype kBufferSize = 64 * 1024;
}

BinaryWriter::BinaryWriter(QIODevice *device)
    : m_device(device)
    , m_buffer(new char[kBufferSize])
{
}

// m_device and m_buffer stay null in this mode; put() returns before touching them, and flush()
// has nothing to do.
BinaryWriter::BinaryWriter(QByteArray *target)
    : m_target(target)
{
}

// An error in this last flush can no longer be seen, so a caller that needs the result calls
// flush() itself first. The device must still be alive here.
BinaryWriter::~BinaryWriter()
{
    flush();
}

void BinaryWriter::put(const void *data, qsizetype size)
{
    if (!ok() || size <= 0)
        return;
    // Counted on acceptance, so the total includes bytes still in the buffer and can run ahead of
    // the device.
    m_written += size;
    if (m_target) {
        m_target->append(static_cast<const char *>(data), size);
        return;
    }
    // Most values are a few bytes: copy them into the buffer, and pass big blocks on whole.
    if (m_buffered + size > kBufferSize) {
        // Earlier bytes must go out first to keep the order. With 65000 bytes buffered, 1000 more
        // would pass 65536, so the buffer is emptied and the 1000 then go into it; only a block
        // larger than the whole buffer goes directly to the device.
        if (!flush())
            return;
        if (size > kBufferSize) {
            if (m_device->write(static_cast<const char *>(data), size) != size)
                fail(BinaryError::DeviceWrite, m_device->errorString());
            return;
        }
    }
    std::memcpy(m_buffer.get() + m_buffered, data, std::size_t(size));
    m_buffered += size;
}

bool BinaryWriter::flush()
{
    if (m_device && ok() && m_buffered > 0) {
        const qint64 n = m_device->write(m_buffer.get(), m_buffered);
        // A short write counts as a failure; the rest is not retried.
        if (n != m_buffered)
            fail(BinaryError::DeviceWrite, m_device->errorString());
        m_buffered = 0;
    }
    return ok();
}

void BinaryWriter::fail(BinaryError error, const QString &what)
{
    if (!ok())
        return;
    m_error = error;
    // The context is joined in now, so a later setContext() does not alter the text. Bytes still
    // buffered are dropped and do not reach the device.
    m_errorText = m_context.isEmpty() ? what : m_context + QStringLiteral(": ") + what;
    m_buffered = 0;
}

void BinaryWriter::writeUInt8(uint8_t value)
{
    put(&value, 1);
}

void BinaryWriter::writeInt16(int16_t value)
{
    const int16_t le = qToLittleEndian(value);
    put(&le, 2);
}

void BinaryWriter::writeInt32(int32_t value)
{
    const int32_t le = qToLittleEndian(value);
    put(&le, 4);
}

void BinaryWriter::writeUInt32(uint32_t value)
{
    const uint32_t le = qToLittleEndian(value);
    put(&le, 4);
}

void BinaryWriter::writeFloat(float value)
{
    writeUInt32(std::bit_cast<uint32_t>(value));
}

void BinaryWriter::writeDouble(double value)
{
    const uint64_t le = qToLittleEndian(std::bit_cast<uint64_t>(value));
    put(&le, 8);
}

void BinaryWriter::writeRaw(QByteArrayView bytes)
{
    put(bytes.data(), bytes.size());
}

void BinaryWriter::writeString(QStringView text)
{
    if (text.isEmpty()) {
        writeInt16(0);
        return;
    }
    // The length limit applies to the encoded bytes, so it is checked after the conversion.
    writeByteString(text::toWindows1252(text));
}

void BinaryWriter::writeByteString(QByteArrayView bytes)
{
    if (bytes.size() > std::numeric_limits<uint16_t>::max()) {
        fail(BinaryError::StringTooLong,
             QStringLiteral("a text of %1 bytes is longer than the 65535 bytes a show file "
                            "can store")
                 .arg(bytes.size()));
        return;
    }
    const uint16_t le = qToLittleEndian(uint16_t(bytes.size()));
    put(&le, 2);
    put(bytes.data(), bytes.size());
}

void BinaryWriter::writeFixedText(QStringView text, int width)
{
    // Cutting first avoids converting text that cannot fit, and the final cut holds the width
    // whatever length the conversion gives. "AB" with width 5 becomes "AB" and three blanks.
    QByteArray bytes = text::toWindows1252(text.left(width));
    if (bytes.size() < width)
        bytes.append(width - bytes.size(), ' ');
    writeRaw(bytes.left(width));
}

// The bound is the element count less one: 10 elements are written as 9. An empty array would need
// -1 and is refused.
void BinaryWriter::writeUpperBound(qsizetype upper)
{
    if (upper < 0 || upper > std::numeric_limits<int16_t>::max()) {
        fail(BinaryError::CountOutOfRange,
             QStringLiteral("an array bound of %1 does not fit the show file").arg(upper));
        return;
    }
    writeInt16(int16_t(upper));
}

void BinaryWriter::writeLongUpperBound(qsizetype upper)
{
    if (upper < 0 || upper > std::numeric_limits<int32_t>::max()) {
        fail(BinaryError::CountOutOfRange,
             QStringLiteral("an array bound of %1 does not fit the show file").arg(upper));
        return;
    }
    writeInt16(3);
    writeInt32(int32_t(upper));
}

// An unsized array takes 2 bytes, while a sized one takes 10 even with 0 elements, so a reader can
// tell the two apart.
void BinaryWriter::writeArrayHeader(bool sized, qsizetype count, int32_t lowerBound)
{
    if (!sized) {
        writeInt16(0);
        return;
    }
    if (count < 0 || count > std::numeric_limits<int32_t>::max()) {
        fail(BinaryError::CountOutOfRange,
             QStringLiteral("an array of %1 elements does not fit the show file").arg(count));
        return;
    }
    writeInt16(1);
    writeInt32(int32_t(count));
    writeInt32(lowerBound);
}

} // namespace kvx
