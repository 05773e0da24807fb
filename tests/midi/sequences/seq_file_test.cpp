// The ".kms" file: the worked records byte for byte, the checks a reader makes before it
// allocates, and a save that fails keeping the old file.
#include "sequences_fixture.h"

#include <QtEndian>

namespace kvx::test {
namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

TEST(SeqFileTest, OneNoteOnGivesTheWorkedRecordsAfterTheHead)
{
    DynamicArray<SeqEvent> seq = makeSequence({ { 1500, 0x90, 60, 100 } });
    seq[21].kind = 1;
    seq[21].channel = 1;
    const QByteArray bytes = seqfile::encode(seq);

    // The head is a 16-bit version and a 32-bit count, both little-endian. The count is the
    // highest index, not the number of records: 21 means records 0 to 21.
    EXPECT_EQ(bytes.left(6), hex("02 00 15 00 00 00")); // version 2, N = 21
    EXPECT_EQ(bytes.mid(6, 31), QByteArray(31, '\0')); // record 0
    // A record takes 31 bytes plus its text, so the five letters of "KMS 1" make 36. The text's
    // 16-bit length stands at byte 16 of the record, with the characters right behind it.
    const QByteArray record1 = bytes.mid(6 + 31, 36);
    EXPECT_EQ(record1,
              QByteArray(16, '\0') + hex("05 00") + "KMS 1" + QByteArray(11, '\0') + hex("00 00"));
    // The time is stored twice: split as 1 s (01 00) and 500 ms (F4 01), and whole as DC 05 00 00,
    // which is 0x05DC = 1500. The message bytes 90 3C 64 follow it.
    EXPECT_EQ(bytes.right(31),
              hex("00 00 00 00 01 00 F4 01 01 00 01 00 3C 00 64 00 00 00 00 00 00 00 DC 05 00 "
                  "00 90 3C 64 00 00"));

    DynamicArray<SeqEvent> back;
    ASSERT_TRUE(seqfile::decode(bytes, back));
    EXPECT_EQ(back, seq);
}

TEST(SeqFileTest, AnEmptySequenceIsTheHeadAndTwentyOneRecords)
{
    const QByteArray bytes = seqfile::encode(makeSequence({}, QStringLiteral("e.kms")));
    EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 2), 20);
    // 21 records of 31 bytes and the four header texts.
    EXPECT_EQ(bytes.size(), 6 + 21 * 31 + 5 + 5 + 3 + 10);
}

// Every damaged file is refused and the target keeps what it held.
TEST(SeqFileTest, DamagedFilesAreRefusedBeforeAnythingChanges)
{
    const QByteArray good = seqfile::encode(makeSequence({ { 0, 0x90, 60, 1 } }));
    // Overwrites the four count bytes behind the version and leaves the rest intact, so the count
    // alone is what decode has to refuse.
    auto withCount = [&](int32_t n) {
        QByteArray b = good;
        qToLittleEndian<int32_t>(n, b.data() + 2);
        return b;
    };
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        { "version 1", hex("01 00") + good.mid(2) },
        { "version 3", hex("03 00") + good.mid(2) },
        { "negative count", withCount(-1) },
        { "count past the file's size", withCount(1000000) },
        { "huge count", withCount(0x7FFFFFFF) },
        { "ends inside the last record", good.left(good.size() - 1) },
        { "ends inside the head", good.left(4) },
        { "empty", QByteArray() },
    };
    for (const auto &c : cases) {
        // The target starts filled, so a decode that cleared or resized it before finding the
        // damage would be caught.
        DynamicArray<SeqEvent> target = makeSequence({ { 7, 0x80, 1, 2 } });
        const DynamicArray<SeqEvent> before = target;
        EXPECT_FALSE(seqfile::decode(c.bytes, target)) << c.what;
        EXPECT_EQ(target, before) << c.what;
    }

    // Bytes behind the last counted record are ignored, not treated as damage; the count alone
    // decides where the sequence ends.
    DynamicArray<SeqEvent> extra;
    ASSERT_TRUE(seqfile::decode(good + QByteArray("trailing bytes"), extra));
    EXPECT_EQ(extra.upperBound(), 21);
}

TEST(SeqFileTest, AFailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.kms"));
    ASSERT_TRUE(seqfile::write(path, makeSequence({ { 0, 0x90, 60, 1 } })));
    const QByteArray before = fileBytes(path);

    DynamicArray<SeqEvent> tooLong = makeSequence({ { 0, 0x90, 60, 1 } });
    tooLong[21].comment = QString(70000, QLatin1Char('x')); // past a text's 16-bit count
    EXPECT_FALSE(seqfile::write(path, tooLong));
    EXPECT_EQ(fileBytes(path), before);
    // The listing also proves that the failed save left no partial or temporary file beside the
    // old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "keep.kms" });
}

} // namespace
} // namespace kvx::test
