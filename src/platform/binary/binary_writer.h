#pragma once
// Writes the show-file encodings, little-endian and packed, into a device or a byte array.
// The first failure is kept (later writes do nothing) so a caller checks once at the end.
// Used on the UI thread (or any thread owning the device); not on the render thread.
#include "platform/binary/binary_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>

class QIODevice;

namespace kvx {

class BinaryWriter
{
public:
    // Writes into `device` through an internal buffer; flush() or the destructor empties it.
    explicit BinaryWriter(QIODevice *device);
    // Appends to `target`.
    explicit BinaryWriter(QByteArray *target);
    ~BinaryWriter();

    BinaryWriter(const BinaryWriter &) = delete;
    BinaryWriter &operator=(const BinaryWriter &) = delete;

    void writeUInt8(uint8_t value);
    void writeInt16(int16_t value);
    void writeInt32(int32_t value);
    void writeUInt32(uint32_t value);
    void writeFloat(float value);
    void writeDouble(double value);
    void writeRaw(QByteArrayView bytes);

    // String: unsigned 16-bit byte count, then the Windows-1252 bytes. A text longer than
    // 65,535 bytes is refused (StringTooLong) rather than written with a wrapped count.
    void writeString(QStringView text);
    // The same form for a member that holds raw bytes.
    void writeByteString(QByteArrayView bytes);
    // Exactly `width` bytes: the text cut or padded on the right with blanks, no count.
    void writeFixedText(QStringView text, int width);

    // 16-bit upper bound (an array 0..upper follows).
    void writeUpperBound(qsizetype upper);
    // Long upper bound: type code 3, then the bound as a 32-bit integer.
    void writeLongUpperBound(qsizetype upper);
    // Header of a dynamic array inside a record: 0 dimensions when never sized, else
    // 1 dimension with its element count and lower bound.
    void writeArrayHeader(bool sized, qsizetype count, int32_t lowerBound);

    // Passes the buffered bytes to the device; false once anything failed.
    bool flush();

    bool ok() const { return m_error == BinaryError::None; }
    BinaryError error() const { return m_error; }
    // Short description of the failure, naming the context it happened in.
    QString errorText() const { return m_errorText; }
    qint64 bytesWritten() const { return m_written; }

    // Names what is being written, for the error text ("cue 12", "hot buttons" ...).
    void setContext(const QString &context) { m_context = context; }

private:
    void put(const void *data, qsizetype size);
    void fail(BinaryError error, const QString &what);

    QIODevice *m_device = nullptr;
    QByteArray *m_target = nullptr;
    std::unique_ptr<char[]> m_buffer; // device mode: bytes not yet passed on
    qsizetype m_buffered = 0;
    qint64 m_written = 0;
    BinaryError m_error = BinaryError::None;
    QString m_errorText;
    QString m_context;
};

} // namespace kvx
