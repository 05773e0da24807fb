/*
 * Pins the byte layout of BinaryWriter against hand-written hex, then turns BinaryReader on the
 * writer's own output and on malformed bytes. Most checks are table rows: a lambda gets a fresh
 * writer or reader, so an error that sticks to one object cannot leak into the next row. `hex` and
 * `written` supply the expected and the actual bytes. The round trip depends on reads coming in
 * the same order and widths as the writes, since the bytes carry no field names.
 */
#include "platform/binary/binary_reader.h"
#include "platform/binary/binary_writer.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace kvx;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a typo in a row shows up as a
// byte mismatch and not as an error here.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// Runs one lambda against a fresh in-memory writer and returns the bytes. Use it for writes that
// must succeed: a writer error fails the test, yet the bytes still come back to be compared.
template<typename F> QByteArray written(F f)
{
    QByteArray out;
    {
        // The inner scope ends the writer, which was given the address of `out`, before `out` is
        // returned.
        BinaryWriter w(&out);
        f(w);
        EXPECT_TRUE(w.ok()) << w.errorText().toStdString();
    }
    return out;
}

} // namespace

TEST(BinaryWriter, EncodesEachFormLittleEndian)
{
    struct Case
    {
        const char *name;
        std::function<void(BinaryWriter &)> write;
        const char *bytes;
    };
    // Some rows worked out: 1440 is 0x05A0, so the low byte a0 comes first. The euro sign takes
    // one byte, 80, which makes the string count 3 and not the 5 that UTF-8 would need. The long
    // upper bound is a two-byte 3 and then the bound in four bytes. A sized array is a two-byte 1,
    // the count 2 and the lower bound 0, four bytes each; an array never sized is a two-byte zero
    // and nothing more.
    const Case cases[] = {
        { "int16 -1", [](BinaryWriter &w) { w.writeInt16(-1); }, "ffff" },
        { "int16 1440", [](BinaryWriter &w) { w.writeInt16(1440); }, "a005" },
        { "int32", [](BinaryWriter &w) { w.writeInt32(-2); }, "feffffff" },
        { "uint8", [](BinaryWriter &w) { w.writeUInt8(255); }, "ff" },
        { "float", [](BinaryWriter &w) { w.writeFloat(-100.0f); }, "0000c8c2" },
        { "double", [](BinaryWriter &w) { w.writeDouble(1.5); }, "000000000000f83f" },
        { "empty string", [](BinaryWriter &w) { w.writeString(u""); }, "0000" },
        { "string", [](BinaryWriter &w) { w.writeString(u"G\u20ACo"); }, "030047806f" },
        { "fixed text padded", [](BinaryWriter &w) { w.writeFixedText(u"3.5.0", 8); },
          "332e352e30202020" },
        { "fixed text cut", [](BinaryWriter &w) { w.writeFixedText(u"abcdef", 3); }, "616263" },
        { "upper bound", [](BinaryWriter &w) { w.writeUpperBound(0); }, "0000" },
        { "long upper bound", [](BinaryWriter &w) { w.writeLongUpperBound(2); }, "030002000000" },
        { "never sized array", [](BinaryWriter &w) { w.writeArrayHeader(false, 0, 0); }, "0000" },
        { "sized array", [](BinaryWriter &w) { w.writeArrayHeader(true, 2, 0); },
          "01000200000000000000" },
    };
    // Both sides go through toHex so that a mismatch prints as readable digits.
    for (const auto &c : cases)
        EXPECT_EQ(written(c.write).toHex(), hex(c.bytes).toHex()) << c.name;
}

TEST(BinaryWriter, RefusesWhatTheFormatCannotHold)
{
    struct Case
    {
        const char *name;
        std::function<void(BinaryWriter &)> write;
        BinaryError error;
    };
    // The limits come from the two-byte fields: a text count reaches 65535, so 65536 is the first
    // refused, and a bound is a signed number, so 32767 is the highest.
    const Case cases[] = {
        { "string of 65536 bytes", [](BinaryWriter &w) { w.writeString(QString(65536, u'x')); },
          BinaryError::StringTooLong },
        { "byte string of 70000",
          [](BinaryWriter &w) { w.writeByteString(QByteArray(70000, 'x')); },
          BinaryError::StringTooLong },
        { "bound 32768", [](BinaryWriter &w) { w.writeUpperBound(32768); },
          BinaryError::CountOutOfRange },
        { "negative bound", [](BinaryWriter &w) { w.writeUpperBound(-1); },
          BinaryError::CountOutOfRange },
    };
    for (const auto &c : cases) {
        QByteArray out;
        BinaryWriter w(&out);
        // The context is set before the failure, because the error text is expected to begin with
        // it.
        w.setContext(QStringLiteral("cue 7"));
        w.writeInt16(1);
        c.write(w);
        w.writeInt16(2); // ignored after the failure
        EXPECT_EQ(w.error(), c.error) << c.name;
        EXPECT_TRUE(w.errorText().startsWith(QStringLiteral("cue 7: "))) << c.name;
        // Two bytes remain: the 1 written before the failure. The refused item leaves nothing
        // behind, not even its count, and the 2 after it is dropped.
        EXPECT_EQ(out, hex("0100")) << c.name;
    }
    // The longest text a count can give is still written.
    EXPECT_EQ(written([](BinaryWriter &w) { w.writeString(QString(65535, u'x')); }).size(), 65537);
}

TEST(BinaryWriter, BuffersIntoADeviceAndReportsItsFailure)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        BinaryWriter w(&buffer);
        for (int i = 0; i < 100000; ++i)
            w.writeInt32(i);
        // Flushing comes before the device is looked at, since buffered bytes need not have
        // reached it yet. 100000 numbers of four bytes give 400000.
        EXPECT_TRUE(w.flush());
        EXPECT_EQ(w.bytesWritten(), 400000);
    }
    EXPECT_EQ(buffer.data().size(), 400000);
    BinaryReader r(buffer.data());
    // Skips 399996 bytes to land on the last number. Finding 99999 there shows that nothing was
    // lost or doubled on the way through the buffer.
    r.readRaw(4 * 99999);
    EXPECT_EQ(r.readInt32(), 99999);

    QBuffer readOnly;
    // A QBuffer opened for reading refuses writes, which stands in for a failing device. The error
    // is looked for after flush, when the two bytes have to leave the buffer.
    readOnly.open(QIODevice::ReadOnly);
    BinaryWriter w(&readOnly);
    w.writeInt16(1);
    EXPECT_FALSE(w.flush());
    EXPECT_EQ(w.error(), BinaryError::DeviceWrite);
}

TEST(BinaryReader, ReadsBackWhatTheWriterWrote)
{
    const QByteArray bytes = written([](BinaryWriter &w) {
        w.writeInt16(-3);
        w.writeInt32(123456789);
        w.writeUInt32(0xDEADBEEF);
        w.writeUInt8(7);
        w.writeFloat(0.25f);
        w.writeDouble(-2.5);
        w.writeString(u"Caf\u00E9 \u20AC");
        w.writeByteString(QByteArray("\xF0\x7F\xF7", 3));
        w.writeFixedText(u"ab", 4);
        // An upper bound counts from zero, so 1 announces two records, and the two int16 values
        // after it are those records. Without them the reader would refuse the bound as more than
        // the bytes can hold.
        w.writeUpperBound(1);
        w.writeInt16(0);
        w.writeInt16(0);
        w.writeLongUpperBound(0);
        w.writeInt16(9);
        w.writeArrayHeader(true, 1, 5);
        w.writeInt16(4);
        w.writeArrayHeader(false, 0, 0);
    });
    BinaryReader r(bytes);
    EXPECT_EQ(r.readInt16(), -3);
    EXPECT_EQ(r.readInt32(), 123456789);
    EXPECT_EQ(r.readUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(r.readUInt8(), 7);
    EXPECT_EQ(r.readFloat(), 0.25f);
    EXPECT_EQ(r.readDouble(), -2.5);
    EXPECT_EQ(r.readString(), QStringLiteral(u"Caf\u00E9 \u20AC"));
    EXPECT_EQ(r.readByteString(), QByteArray("\xF0\x7F\xF7", 3));
    // Padding is kept on reading; a caller who wants "ab" has to trim it.
    EXPECT_EQ(r.readFixedText(4), QStringLiteral("ab  "));
    EXPECT_EQ(r.readUpperBound(2), 1);
    r.readInt16();
    r.readInt16();
    EXPECT_EQ(r.readLongUpperBound(2), 0);
    r.readInt16();
    // The argument is the size of one element in bytes, which the reader weighs against what is
    // left before it accepts the count.
    const auto h = r.readArrayHeader(2);
    EXPECT_TRUE(h.sized);
    EXPECT_EQ(h.count, 1);
    EXPECT_EQ(h.lowerBound, 5);
    r.readInt16();
    EXPECT_FALSE(r.readArrayHeader(2).sized);
    EXPECT_TRUE(r.ok());
    // Reaching the end exactly shows that the reads took up as many bytes as the writes produced.
    EXPECT_TRUE(r.atEnd());
}

TEST(BinaryReader, NeverTrustsACount)
{
    struct Case
    {
        const char *name;
        const char *bytes;
        std::function<void(BinaryReader &)> read;
        BinaryError error;
    };
    // Three kinds of error are told apart. BadCount is a count that was read but is negative or
    // larger than the rest can hold: ffff claims 65535 bytes where two follow. BadFormat is a
    // wrong leading number, and UnexpectedEnd a fixed-size read that runs out. The long bound
    // 7fffffff is also the largest int32, so adding one to get the record count needs a wider
    // type.
    const Case cases[] = {
        { "string longer than the rest", "ffff4142", [](BinaryReader &r) { r.readString(); },
          BinaryError::BadCount },
        { "byte string longer than the rest", "0300aa", [](BinaryReader &r) { r.readByteString(); },
          BinaryError::BadCount },
        { "bound of 32767 records of 82 bytes", "ff7f0000",
          [](BinaryReader &r) { r.readUpperBound(82); }, BinaryError::BadCount },
        { "negative bound", "ffff", [](BinaryReader &r) { r.readUpperBound(2); },
          BinaryError::BadCount },
        { "long bound of two billion", "0300ffffff7f",
          [](BinaryReader &r) { r.readLongUpperBound(1); }, BinaryError::BadCount },
        { "long bound of wrong type", "020000000000",
          [](BinaryReader &r) { r.readLongUpperBound(1); }, BinaryError::BadFormat },
        { "array of huge count", "0100ffffff7f00000000",
          [](BinaryReader &r) { r.readArrayHeader(2); }, BinaryError::BadCount },
        { "array of negative count", "0100ffffffff00000000",
          [](BinaryReader &r) { r.readArrayHeader(2); }, BinaryError::BadCount },
        { "array of two dimensions", "0200", [](BinaryReader &r) { r.readArrayHeader(2); },
          BinaryError::BadFormat },
        { "int32 past the end", "0102", [](BinaryReader &r) { r.readInt32(); },
          BinaryError::UnexpectedEnd },
        { "fixed text past the end", "41", [](BinaryReader &r) { r.readFixedText(32); },
          BinaryError::UnexpectedEnd },
    };
    for (const auto &c : cases) {
        const QByteArray bytes = hex(c.bytes);
        BinaryReader r(bytes);
        c.read(r);
        EXPECT_EQ(r.error(), c.error) << c.name;
        // Sticky: later reads give defaults.
        EXPECT_EQ(r.readInt16(), 0) << c.name;
        EXPECT_TRUE(r.readString().isEmpty()) << c.name;
        EXPECT_FALSE(r.errorText().isEmpty()) << c.name;
    }
    // A bound the bytes can hold exactly is accepted.
    const QByteArray exact = hex("010001000200");
    BinaryReader r(exact);
    // Bound 1 means two records of two bytes, and exactly four bytes follow. A check that was off
    // by one would refuse this.
    EXPECT_EQ(r.readUpperBound(2), 1);
    EXPECT_TRUE(r.ok());
}
