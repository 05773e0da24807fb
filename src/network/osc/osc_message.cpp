/*
 * Converts between OSC datagrams and OscMessage values that carry a single argument. parsePacket
 * reads the binary form and parseText the plain text form; both set a type tag that tells which
 * value field counts, and return nothing for input they refuse. addressPart and numericArg read
 * the result, and the encoders build binary messages from header plus one argument, keeping each
 * piece a multiple of four bytes long.
 */
#include "network/osc/osc_message.h"

#include "platform/numeric/numeric.h"
#include "platform/text/windows_1252.h"

#include <bit>
#include <cmath>
#include <string_view>

namespace kvx::osc {

namespace {

uint32_t readBigEndian(const QByteArray &bytes, qsizetype at)
{
    // The caller makes sure that four bytes remain. The cast to uint8_t keeps a byte such as 0xFF
    // from being sign-extended over the others.
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16)
        | (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

void padToFour(QByteArray &buffer)
{
    while (buffer.size() % 4 != 0)
        buffer.append('\0');
}

void appendPaddedText(QByteArray &buffer, const QString &text)
{
    buffer.append(text::toWindows1252(text));
    // The terminator comes before the padding, so "/abc" grows to eight bytes while "/ab" takes
    // exactly four.
    buffer.append('\0');
    padToFour(buffer);
}

void appendBigEndian(QByteArray &buffer, uint32_t bits)
{
    buffer.append(char(bits >> 24));
    buffer.append(char(bits >> 16));
    buffer.append(char(bits >> 8));
    buffer.append(char(bits));
}

QByteArray header(const QString &address, char tag)
{
    QByteArray message;
    appendPaddedText(message, address);
    message.append(',');
    message.append(tag);
    message.append('\0');
    message.append('\0');
    return message;
}

} // namespace

std::optional<OscMessage> parsePacket(const QByteArray &d)
{
    // The scans below stop at this last index, so a missing terminator cannot lead them past the
    // end.
    const qsizetype last = d.size() - 1;
    if (last < 0)
        return std::nullopt;
    OscMessage m;
    qsizetype i = 0;
    while (i < last && d[i] != '\0')
        ++i;
    m.address = text::fromWindows1252(QByteArrayView(d).first(i));
    while (i < last && d[i] != ',')
        ++i;
    if (i >= last)
        return std::nullopt;
    ++i;
    const char tag = d[i];
    // Only the first tag is read. An unsupported one becomes "u" and the message still counts,
    // without a value.
    m.typeTag
        = tag == 'f' || tag == 'i' || tag == 's' ? QString(QLatin1Char(tag)) : QStringLiteral("u");
    ++i;
    while (i < last && d[i] != '\0')
        ++i;
    if (i >= last)
        return std::nullopt;
    // Moves to the next multiple of four beyond the terminator: with "/a" the tags end at 6 and
    // the argument starts at 8; tags ending at 8 would put it at 12.
    i = (i + 4) / 4 * 4;
    if (m.typeTag == QLatin1String("i") || m.typeTag == QLatin1String("f")) {
        if (i + 4 > d.size())
            return std::nullopt;
        const uint32_t bits = readBigEndian(d, i);
        // The low sixteen bits are kept and read as signed, so 65535 arrives as -1.
        if (m.typeTag == QLatin1String("i"))
            m.intValue = int16_t(uint16_t(bits & 0xFFFF));
        else
            m.floatValue = std::bit_cast<float>(bits);
    } else if (m.typeTag == QLatin1String("s")) {
        if (i > last)
            return std::nullopt;
        const qsizetype start = i;
        while (i < last && d[i] != '\0')
            ++i;
        m.stringValue = text::fromWindows1252(QByteArrayView(d).sliced(start, i - start));
    }
    return m;
}

std::optional<OscMessage> parseText(const QByteArray &datagram)
{
    // Only the piece after the first space is the argument: "hello world" yields "hello".
    const QList<QByteArray> pieces = datagram.split(' ');
    OscMessage m;
    m.address = text::fromWindows1252(pieces.first().mid(3));
    if (pieces.size() < 2)
        return m;
    const QByteArray &arg = pieces.at(1);
    const double value = numeric::val(std::string_view(arg.constData(), size_t(arg.size())));
    const double whole = numeric::roundHalfEven(value);
    const float single = float(value);
    // A value of 0 does not show whether a number was sent, so "0" is recognised by its text. "5"
    // becomes an integer, "2.5" and "2.0" become floats because of the point, and "hello" stays a
    // text.
    if (arg == "0" || whole != 0.0 || single != 0.0f) {
        if (!arg.contains('.') && double(single) == whole) {
            const std::optional<int16_t> v = numeric::toInt16(whole);
            // A whole number such as 40000 does not fit and refuses the entire message.
            if (!v)
                return std::nullopt;
            m.typeTag = QStringLiteral("i");
            m.intValue = *v;
        } else if (single != 0.0f) {
            m.typeTag = QStringLiteral("f");
            m.floatValue = single;
        } else {
            m.typeTag = QStringLiteral("u");
        }
    } else {
        m.typeTag = QStringLiteral("s");
        m.stringValue = text::fromWindows1252(arg);
    }
    return m;
}

QString addressPart(const OscMessage &message, int index)
{
    const QStringList parts = message.address.split(QLatin1Char('/'));
    // An absent part and an empty one look the same to the caller.
    return index >= 0 && index < parts.size() ? parts.at(index) : QString();
}

float numericArg(const OscMessage &message)
{
    if (message.typeTag == QLatin1String("i"))
        return float(message.intValue);
    if (message.typeTag == QLatin1String("f"))
        return message.floatValue;
    return 0.0f;
}

QByteArray encodeString(const QString &address, const QString &value)
{
    QByteArray message = header(address, 's');
    appendPaddedText(message, value);
    return message;
}

QByteArray encodeFloat(const QString &address, float value)
{
    QByteArray message = header(address, 'f');
    // The bit pattern is sent unchanged: 1.0 becomes 3F 80 00 00.
    appendBigEndian(message, std::bit_cast<uint32_t>(value));
    return message;
}

QByteArray encodeInteger(const QString &address, int32_t value)
{
    QByteArray message = header(address, 'i');
    appendBigEndian(message, uint32_t(value));
    return message;
}

QString byteArrayToHexStr(const QByteArray &bytes)
{
    // The bytes 1 and 171 give "01 AB".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString byteArrayToAsciiStr(const QByteArray &bytes)
{
    return text::fromWindows1252(bytes);
}

QString byteArrayToString(const QByteArray &bytes)
{
    // Text ends at the first zero byte, or at the end of the array if there is none;
    // byteArrayToAsciiStr converts every byte.
    const qsizetype zero = bytes.indexOf('\0');
    return text::fromWindows1252(zero < 0 ? bytes : bytes.first(zero));
}

} // namespace kvx::osc
