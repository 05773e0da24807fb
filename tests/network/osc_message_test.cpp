// The OSC readers and the one-argument writer, byte for byte.
#include "network/osc/osc_message.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// Compares the OSC writers with bytes laid out by hand, and runs the binary and the text reader
// over tables of datagrams. hex() turns spaced hex digits into bytes for both sides. Each
// PacketCase pairs a datagram with the fields it should give, and expectRead compares them, so
// both readers are held to the same message form.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

TEST(OscWriterTest, LaysOutOneArgumentMessages)
{
    // The 17 address characters take three zeros to reach 20 bytes; then come the padded tag ",f"
    // and 1.0f as 3F800000, high byte first.
    EXPECT_EQ(osc::encodeFloat(QStringLiteral("/mixer/chanMute/5"), 1.0f),
              hex("2F 6D 69 78 65 72 2F 63 68 61 6E 4D 75 74 65 2F 35 00 00 00 2C 66 00 00 3F 80 "
                  "00 00"));
    // 19 characters and the terminator fill five words exactly.
    EXPECT_EQ(osc::encodeFloat(QStringLiteral("/mixer/chanFader/12"), 0.5f),
              QByteArray("/mixer/chanFader/12") + hex("00 2C 66 00 00 3F 00 00 00"));
    const QByteArray name
        = osc::encodeString(QStringLiteral("/cuelist/currentName"), QStringLiteral("Twelve chars"));
    // A text that already fills its words still gets a whole word of zeros: 20 + 4 for the
    // address, 4 for the tag and 12 + 4 for the argument make 44.
    EXPECT_EQ(name.size(), 44);
    EXPECT_EQ(name,
              QByteArray("/cuelist/currentName") + hex("00000000 2C730000")
                  + QByteArray("Twelve chars") + hex("00000000"));
    // Even a null string takes one word of zeros, so the reader finds a terminator.
    EXPECT_EQ(osc::encodeString(QStringLiteral("/a"), QString()),
              hex("2F610000 2C730000 00000000"));
    EXPECT_EQ(osc::encodeInteger(QStringLiteral("/a"), -2), hex("2F610000 2C690000 FFFFFFFE"));
}

TEST(OscWriterTest, ByteHelpers)
{
    EXPECT_EQ(osc::byteArrayToHexStr(hex("0A1B2C")), QStringLiteral("0A 1B 2C"));
    EXPECT_EQ(osc::byteArrayToString(QByteArray("ab\0cd", 5)), QStringLiteral("ab"));
    // Byte 80 becomes the euro sign, as in Windows-1252; Latin-1 would give a control character.
    EXPECT_EQ(osc::byteArrayToAsciiStr(QByteArray("a\x80", 2)), QStringLiteral("a\u20AC"));
}

struct PacketCase
{
    const char *name;
    // Held as a QByteArray because binary datagrams contain zeros; those rows pass an explicit
    // length.
    QByteArray datagram;
    bool accepted;
    const char *address;
    const char *tag;
    int intValue;
    float floatValue;
    const char *stringValue;
};

void expectRead(const std::optional<osc::OscMessage> &m, const PacketCase &c)
{
    // A failed ASSERT leaves only this function, so the caller's loop goes on to the next case.
    ASSERT_EQ(m.has_value(), c.accepted) << c.name;
    if (!m)
        return;
    EXPECT_EQ(m->address, QLatin1String(c.address)) << c.name;
    EXPECT_EQ(m->typeTag, QLatin1String(c.tag)) << c.name;
    EXPECT_EQ(m->intValue, c.intValue) << c.name;
    // Exact comparison works because the values used, such as 12.25 and 5.0, have exact binary
    // forms.
    EXPECT_EQ(m->floatValue, c.floatValue) << c.name;
    EXPECT_EQ(m->stringValue, QLatin1String(c.stringValue)) << c.name;
}

TEST(OscReaderTest, ReadsBinaryMessages)
{
    // 70000 is 0x11170, whose low half 0x1170 is 4464; 40000 has its top bit set in 16 bits and
    // reads as 40000 - 65536 = -25536. An absent argument and an unsupported tag both give "u".
    const PacketCase cases[] = {
        { "no argument", QByteArray("/cuelist/go\0,\0\0\0", 16), true, "/cuelist/go", "u", 0, 0,
          "" },
        { "no type tags", QByteArray("/cuelist/go\0", 12), false, "", "", 0, 0, "" },
        { "float", QByteArray("/cuelist/goCue\0\0,f\0\0", 20) + hex("41440000"), true,
          "/cuelist/goCue", "f", 0, 12.25f, "" },
        // Integers keep their low 16 bits.
        { "int 70000", QByteArray("/a\0\0,i\0\0", 8) + hex("00011170"), true, "/a", "i", 4464, 0,
          "" },
        { "int 40000", QByteArray("/a\0\0,i\0\0", 8) + hex("00009C40"), true, "/a", "i", -25536, 0,
          "" },
        { "string", QByteArray("/a\0\0,s\0\0abc\0", 12), true, "/a", "s", 0, 0, "abc" },
        { "float cut short", QByteArray("/a\0\0,f\0\0", 8) + hex("4144"), false, "", "", 0, 0, "" },
        { "string past the end", QByteArray("/a\0\0,s\0\0", 8), false, "", "", 0, 0, "" },
        { "other tag", QByteArray("/a\0\0,T\0\0", 8), true, "/a", "u", 0, 0, "" },
        { "empty", QByteArray(), false, "", "", 0, 0, "" },
        { "comma last", QByteArray("/a\0,", 4), false, "", "", 0, 0, "" },
    };
    for (const PacketCase &c : cases)
        expectRead(osc::parsePacket(c.datagram), c);
}

TEST(OscReaderTest, ReadsTheTextForm)
{
    // The written form picks the type: "5" is an integer, "5.0" a float, yet "0.0" stays text.
    // Unlike the binary reader, this one refuses 70000 instead of cutting it down, and leaves the
    // tag empty when there is no argument.
    const PacketCase cases[] = {
        { "float", "KVX/cuelist/goCue 12.25", true, "/cuelist/goCue", "f", 0, 12.25f, "" },
        { "int", "kvx/cuelist/goCue 5", true, "/cuelist/goCue", "i", 5, 0, "" },
        { "zero", "KVX/a 0", true, "/a", "i", 0, 0, "" },
        { "zero with point", "KVX/a 0.0", true, "/a", "s", 0, 0, "0.0" },
        { "five with point", "KVX/a 5.0", true, "/a", "f", 0, 5.0f, "" },
        { "text", "KVX/a hello there", true, "/a", "s", 0, 0, "hello" },
        { "no argument", "KVX/cuelist/go", true, "/cuelist/go", "", 0, 0, "" },
        { "too big", "KVX/a 70000", false, "", "", 0, 0, "" },
        // A line end stays in the last piece.
        { "line end", "KVX/cuelist/go\r\n", true, "/cuelist/go\r\n", "", 0, 0, "" },
    };
    for (const PacketCase &c : cases)
        expectRead(osc::parseText(c.datagram), c);
}

} // namespace
} // namespace kvx::test
