#include "platform/text/windows_1252.h"

#include <gtest/gtest.h>

using namespace kvx::text;

namespace {

struct CodecCase
{
    char16_t character;
    unsigned char byte;
};

// Every byte of the high half that is not plain Latin-1, the five undefined bytes and the
// edges of the Latin-1 ranges.
const CodecCase kCases[] = {
    { 0x0000, 0x00 }, { 0x0041, 0x41 }, { 0x007F, 0x7F }, { 0x20AC, 0x80 }, { 0x0081, 0x81 },
    { 0x201A, 0x82 }, { 0x0192, 0x83 }, { 0x201E, 0x84 }, { 0x2026, 0x85 }, { 0x2020, 0x86 },
    { 0x2021, 0x87 }, { 0x02C6, 0x88 }, { 0x2030, 0x89 }, { 0x0160, 0x8A }, { 0x2039, 0x8B },
    { 0x0152, 0x8C }, { 0x008D, 0x8D }, { 0x017D, 0x8E }, { 0x008F, 0x8F }, { 0x0090, 0x90 },
    { 0x2018, 0x91 }, { 0x2019, 0x92 }, { 0x201C, 0x93 }, { 0x201D, 0x94 }, { 0x2022, 0x95 },
    { 0x2013, 0x96 }, { 0x2014, 0x97 }, { 0x02DC, 0x98 }, { 0x2122, 0x99 }, { 0x0161, 0x9A },
    { 0x203A, 0x9B }, { 0x0153, 0x9C }, { 0x009D, 0x9D }, { 0x017E, 0x9E }, { 0x0178, 0x9F },
    { 0x00A0, 0xA0 }, { 0x00E9, 0xE9 }, { 0x00FF, 0xFF },
};

} // namespace

TEST(Windows1252, EncodesAndDecodesTheTable)
{
    for (const auto &c : kCases) {
        const QString s(QChar(c.character));
        const QByteArray b(1, char(c.byte));
        EXPECT_EQ(toWindows1252(s), b) << "U+" << std::hex << int(c.character);
        EXPECT_EQ(fromWindows1252(b), s) << "byte " << std::hex << int(c.byte);
    }
}

TEST(Windows1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(toWindows1252(fromWindows1252(all)), all);
}

TEST(Windows1252, UnmappableCharactersBecomeQuestionMarks)
{
    // C1 controls the code page maps elsewhere, CJK, and a surrogate pair (one '?').
    const QString s = QString(QChar(0x0080)) + QChar(0x0099) + QChar(0x4E2D) + QStringLiteral("x")
        + QString::fromUcs4(U"\U0001F3B5") + QChar(0x00E9);
    EXPECT_EQ(toWindows1252(s), QByteArray("???x?\xE9"));
    EXPECT_EQ(windows1252Length(s), 6);
}
