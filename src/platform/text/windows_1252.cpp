/*
 * Converts between UTF-16 text and single bytes through one table for 0x80 to 0x9F; all other byte
 * values equal their character codes. The encoder, the check and the length count must agree on
 * what becomes '?' and on surrogate pairs.
 */
#include "platform/text/windows_1252.h"

#include <array>

namespace kvx::text {
namespace {

// Characters of bytes 0x80..0x9F; the undefined five map to the C1 control of their value.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

char encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // The table index is the byte's offset from 0x80: the euro sign 0x20AC is entry 0 and gives
    // byte 0x80.
    for (int i = 0; i < int(kHighTable.size()); ++i) {
        if (kHighTable[std::size_t(i)] == c)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray toWindows1252(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode())) {
            // One '?' for the whole pair; a lone surrogate falls through to encodeChar() and gives
            // one as well.
            out.append('?');
            ++i;
            continue;
        }
        out.append(encodeChar(c));
    }
    return out;
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighTable[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

bool isWindows1252(QStringView text)
{
    for (const QChar c : text) {
        // A real '?' in the text is no loss, so it is excluded before the substitute is looked
        // for.
        if (c != QLatin1Char('?') && encodeChar(c.unicode()) == '?')
            return false;
    }
    return true;
}

qsizetype windows1252Length(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Must pair surrogates exactly as toWindows1252() does, or the count would differ from the
        // bytes it makes.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

} // namespace kvx::text
