/*
 * Tests the import of version-2 show files from end to end, using a file assembled in memory.
 * version2File writes the records one after another and can hand back the byte offsets at which a
 * test may overwrite a value. The import helper saves such bytes to a temporary file, imports it
 * into a new show and gathers the show, the result flag and the prompts. The tests check which
 * format numbers are accepted, how the records come out, that damaged bytes change only the show's
 * format number, and how extreme window sizes convert. Many expectations repeat the builder's
 * values, so the two must be changed together.
 */
#include "show/version2_import.h"

#include "platform/binary/binary_writer.h"
#include "platform/ui/prompter.h"
#include "show/conversions.h"
#include "show/show_file_reader.h"
#include "show/show_file_writer.h"
#include "show_fixture.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <limits>
#include <gtest/gtest.h>

using namespace kvx;

namespace {

QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

// A version-2 show built from the format's description: two cues, player entries in one
// column, three buses, a window layout, a serial slot, a snapshot.
QByteArray version2File(int16_t format, qsizetype *columnCountAt = nullptr,
                        qsizetype *layoutAt = nullptr)
{
    // The optional offsets are taken from b.size() just before the field they point at, so they
    // stay right when something earlier in the file changes length.
    QByteArray b;
    BinaryWriter w(&b);
    // Writes n empty text fields. Leaving one out would shift every field after it.
    auto strings = [&](int n) {
        for (int i = 0; i < n; ++i)
            w.writeString(QString());
    };
    w.writeInt16(format);
    w.writeFixedText(QStringLiteral("2.4.3   "), 8);
    w.writeInt16(0);
    // The format number is written a second time here. The format test overwrites only the first
    // copy, at bytes 0 and 1.
    w.writeInt16(format);
    w.writeInt16(24);
    w.writeInt16(14); // stored value

    // Cues: S S 2 10 S 16 S S 26 S S 4 S 2; the header cue leads to cue 1.
    w.writeUpperBound(1);
    // The bound written above is the last index and not a count: 1 means cues 0 and 1, hence the
    // <= here and in the similar loops below.
    for (int c = 0; c <= 1; ++c) {
        w.writeString(c ? QStringLiteral("1.00") : QString());
        w.writeString(c ? QStringLiteral("Opening") : QString());
        w.writeInt16(0); // linkCue
        w.writeFloat(0.0f);
        // Cue 1 is the last in the chain and carries 999. The damaged-file test overwrites that
        // value with 1, so that the cue leads to itself.
        w.writeInt16(c ? 999 : 1); // nextCue
        w.writeInt16(0);
        w.writeInt16(int16_t(c));
        w.writeString(QString());
        w.writeInt16(0);
        w.writeInt16(int16_t(c)); // midiEvent
        w.writeInt16(int16_t(c)); // playerColumn
        w.writeRaw(zeros(10));
        strings(2);
        w.writeRaw(zeros(12));
        w.writeInt32(0x123456); // colour
        // Eight different bytes show which ones survive: the import is expected to give 01 02 00
        // 00 00 00 07 08, with the middle four cleared.
        w.writeRaw(QByteArray::fromHex("0102030405060708"));
        w.writeInt16(0); // serialSlot
        strings(2);
        w.writeInt16(0);
        w.writeInt16(c ? 7 : 0); // commandSlot
        // Neither this text nor the 99 below may show up in the imported cue, where reservedTextC
        // is expected empty and jumpOverBack 0.
        w.writeString(QStringLiteral("dropped"));
        w.writeInt16(99);
    }
    w.writeUpperBound(0);
    w.writeInt16(0);
    // MIDI events: 2 S 7 S.
    w.writeUpperBound(1);
    for (int e = 0; e <= 1; ++e) {
        w.writeInt16(3);
        w.writeString(e ? QStringLiteral("Note On") : QString());
        w.writeInt16(60);
        w.writeInt16(100);
        w.writeInt16(999); // next
        // A single unsigned byte in this record; the import must give port 255, not -1, and leave
        // spare at 0.
        w.writeUInt8(255);
        w.writeString(QStringLiteral("c"));
    }
    w.writeUpperBound(0);
    w.writeInt16(0);
    w.writeUpperBound(0); // media events: S S 12
    strings(2);
    w.writeRaw(zeros(12));
    w.writeUpperBound(0);
    w.writeInt16(0);

    // Player entries: last column 1, 25 players each.
    if (columnCountAt)
        *columnCountAt = b.size();
    w.writeUpperBound(1);
    // Column is the outer loop, so the file holds all 25 players of column 0 before those of
    // column 1, whereas playerEntries.at takes the player first.
    for (int column = 0; column <= 1; ++column) {
        for (int player = 0; player <= 24; ++player) {
            QByteArray block(38, '\0');
            BinaryWriter bw(&block);
            // Player 3 of column 1 names a file, player 5 of column 1 has only an action, and the
            // rest are all zero. The test uses these three kinds to check inUse.
            const bool file = column == 1 && player == 3;
            w.writeString(file ? QStringLiteral("a.wav") : QString());
            w.writeString(file ? QStringLiteral("C:\\Show") : QString());
            if (file) {
                QByteArray fields;
                BinaryWriter f(&fields);
                f.writeInt16(5); // seconds
                f.writeInt16(1); // minutes
                f.writeInt16(-1); // before pan
                f.writeInt16(-20); // pan
                f.writeInt16(0); // action
                f.writeInt16(0); // fader
                f.writeFloat(2.5f); // fade time
                f.writeInt16(3); // patch
                f.writeInt16(-1); // after routing group
                f.writeInt32(77);
                // The fields above take 24 bytes: six 16-bit values, a 4-byte float, two more
                // 16-bit values and a 32-bit one (12 + 4 + 4 + 4). Fourteen zeros bring the block
                // to its fixed 38.
                block = fields + zeros(38 - int(fields.size()));
            } else if (column == 1 && player == 5) {
                // Offset 8 is the low byte of the action field, since seconds, minutes, before pan
                // and pan take bytes 0 to 7.
                block[8] = 2; // a fade without a file
            }
            w.writeRaw(block);
            w.writeRaw(zeros(34));
            w.writeString(QString());
            w.writeRaw(zeros(136));
        }
    }
    w.writeUpperBound(0);
    w.writeInt16(0);
    // MSC events (long bound): 17, 9 x S, 2 S 2.
    w.writeLongUpperBound(0);
    w.writeRaw(zeros(17));
    strings(9);
    w.writeInt16(999);
    w.writeByteString(QByteArray::fromHex("f07f"));
    w.writeInt16(2);
    w.writeUpperBound(0);
    w.writeInt16(0);
    // Hot buttons: S 8 S 4 S S S 2.
    for (int i = 0; i < 126; ++i) {
        // No bound precedes the 126 buttons, so one more or one fewer would shift the rest of the
        // file.
        w.writeString(i == 22 ? QStringLiteral("Hot") : QString());
        w.writeRaw(zeros(8));
        w.writeString(QString());
        w.writeRaw(zeros(4));
        strings(3);
        w.writeInt16(-1);
    }
    strings(6);
    w.writeRaw(zeros(22));
    w.writeLongUpperBound(0);
    strings(3);
    w.writeRaw(zeros(130 * 4));
    // Four different values reveal a field read from its neighbour's place: the test expects 2, 3
    // and 4 in midiPortBSetting, midiReservedA and cueListenChannel.
    w.writeInt16(1);
    w.writeInt16(2);
    w.writeInt16(3);
    w.writeInt16(4);
    strings(32);
    w.writeRaw(zeros(16 * 8));
    // Buses: S S 2 S 2, the name third.
    w.writeUpperBound(2);
    // Three buses go in, but the imported busMap is expected to hold just the first two.
    for (const char *name : { "FOH", "Mon", "Spare" }) {
        strings(2);
        w.writeInt16(0);
        w.writeString(QString::fromLatin1(name));
        w.writeInt16(0);
    }
    // Window layout, 194 bytes.
    QByteArray layout(194, '\0');
    auto put = [&](int at, int16_t v) {
        // Low byte first: 800 is 0x0320 and is stored as 20 03.
        layout[at] = char(v & 0xFF);
        layout[at + 1] = char((v >> 8) & 0xFF);
    };
    put(0, -1);
    put(8, 100);
    put(10, 50);
    // Width sits after height in the bytes, although left sits before top, so these two offsets
    // are easily swapped.
    put(14, 800);
    put(12, 600);
    // The pair pins down the rounding. Rounding halves up would turn 300.5 into 301 and truncation
    // would turn 201.5 into 201; only halves to even gives the expected 300 and 202.
    const float commentsHeight = 201.5f, commentsWidth = 300.5f;
    std::memcpy(layout.data() + 28, &commentsHeight, 4);
    std::memcpy(layout.data() + 32, &commentsWidth, 4);
    // A nonzero value other than -1, to check that timecode.visible is normalised to -1 and not
    // copied.
    put(86, 5);
    put(84, 11);
    put(82, 22);
    put(146, 33);
    // Not expected to be carried over: midiMonitor.top must keep the value it has in a new show.
    put(148, 44);
    if (layoutAt)
        *layoutAt = b.size();
    w.writeRaw(layout);
    w.writeUpperBound(0); // sequence list: 12 S S 4 S 2
    w.writeRaw(zeros(12));
    strings(2);
    w.writeRaw(zeros(4));
    w.writeString(QString());
    w.writeRaw(zeros(2));
    w.writeUpperBound(0);
    w.writeRaw(zeros(5 * 14));
    w.writeUpperBound(0); // sequence memory: S D()
    w.writeString(QString());
    w.writeArrayHeader(false, 0, 0);
    strings(2 * 2176);
    // Serial slots: slot 0 unsized, slot 1 with two messages.
    w.writeUpperBound(1);
    // A slot is six arrays, and the header's first argument tells whether an array has elements.
    // With none in any of them, slot 0 must come out equal to a default SerialEventSlot.
    for (int i = 0; i < 6; ++i)
        w.writeArrayHeader(false, 0, 0);
    w.writeArrayHeader(true, 2, 0);
    // Element 0 holds marks, port 9 here and the text "zero" below, that must not come through;
    // the message the test expects is at element 1.
    w.writeInt16(9);
    w.writeInt16(3);
    w.writeArrayHeader(true, 2, 0);
    w.writeString(QStringLiteral("zero"));
    w.writeString(QStringLiteral("hello"));
    for (int k = 0; k < 2; ++k) {
        w.writeArrayHeader(true, 2, 0);
        w.writeInt16(-1);
        w.writeInt16(-1);
    }
    w.writeArrayHeader(true, 2, 0);
    w.writeString(QString());
    w.writeString(QStringLiteral("note"));
    w.writeArrayHeader(true, 2, 0);
    w.writeByteString(QByteArray());
    w.writeByteString(QByteArray::fromHex("0d0a"));
    for (int p = 0; p < 4; ++p) { // serial ports: 4 S 20
        w.writeRaw(zeros(4));
        w.writeString(QString());
        w.writeRaw(zeros(20));
    }
    // Numbered from 1, so these land in playerNames[1] to playerNames[24]; entry 25 must keep its
    // value from a new show.
    for (int p = 1; p <= 24; ++p)
        w.writeString(QStringLiteral("Old %1").arg(p));
    for (int t = 0; t < 4; ++t) { // trigger lists: S 14
        w.writeUpperBound(0);
        w.writeString(QString());
        w.writeRaw(zeros(14));
    }
    // Snapshots: 2 4 S S D(S 6 406 1072 S).
    w.writeUpperBound(0);
    w.writeRaw(zeros(6));
    strings(2);
    // One element whose index starts at 1, unlike the serial arrays above, which hold two elements
    // starting at 0.
    w.writeArrayHeader(true, 1, 1);
    w.writeString(QStringLiteral("snap"));
    w.writeRaw(zeros(6 + 406 + 1072));
    w.writeString(QString());
    w.writeUpperBound(0); // command slots: six unsized arrays
    for (int i = 0; i < 6; ++i)
        w.writeArrayHeader(false, 0, 0);
    // Only a 1280 file ends with this table. For 1272 and 1275 the bytes stop here, and the import
    // must leave the show's own network table alone.
    if (format == 1280) {
        for (int n = 0; n < 16; ++n) { // S 4 S 6
            w.writeString(QStringLiteral("192.168.1.%1").arg(n));
            w.writeInt32(9000);
            w.writeString(QStringLiteral("Net %1").arg(n));
            w.writeRaw(zeros(6));
        }
    }
    return b;
}

// The outcome of one import. It owns the show, so references into the show last only as long as
// this object; flag is -1 when the file was imported and 0 when it was refused.
struct Imported
{
    std::unique_ptr<ShowData> show;
    int16_t flag;
    std::vector<MessageRequest> messages;
};

// importVersion2Show takes a path, so the bytes go through a real file, which QTemporaryDir
// deletes when this function returns.
Imported import(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.kvx"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // Closing flushes the buffered bytes; an import before that could meet a shorter file.
    f.close();
    Imported out { test::newShow(), 0, {} };
    // Nothing is handed this object, so creating it is what makes it receive the prompts. It must
    // therefore exist before the import runs.
    RecordingPrompter prompter;
    out.flag = importVersion2Show(*out.show, path);
    out.messages = prompter.messages;
    return out;
}

} // namespace

TEST(Version2Import, FormatNumbersAreAcceptedOrRefusedWithTheirMessages)
{
    struct Case
    {
        int16_t format;
        const char *text; // nullptr: imported
    };
    // 1271 falls just below the first accepted number and 1276 between two accepted ones. Both get
    // the message about an invalid file, not one about an older or later version.
    const Case cases[] = {
        { 1272, nullptr },
        { 1275, nullptr },
        { 1280, nullptr },
        { 1270,
          "Compatibility: Only files created on KVX 2.4.3 and above can be upgraded into "
          "this version!" },
        { 1281,
          "Compatibility: This file was created with a later version of KVX. Please "
          "upgrade this version to read this file." },
        { 1271, "This is not a valid KVX Show Control File!" },
        { 1276, "This is not a valid KVX Show Control File!" },
    };
    for (const Case &c : cases) {
        // A refused case starts from a complete 1272 file, so nothing but the patched number can
        // cause the refusal.
        QByteArray file = version2File(c.text ? 1272 : c.format);
        // 1270 is 0x04F6, so the first two bytes become F6 04. For an accepted format this writes
        // the same value again.
        file[0] = char(c.format & 0xFF);
        file[1] = char(c.format >> 8);
        // The reference is a separate new show, so the comparison below relies on test::newShow
        // giving equal shows on each call.
        const ShowData before = *test::newShow();
        Imported i = import(file);
        // Exactly one prompt is expected either way, because a successful import also raises a
        // warning.
        ASSERT_EQ(i.messages.size(), 1u) << c.format;
        if (!c.text) {
            EXPECT_EQ(i.flag, -1) << c.format;
            EXPECT_EQ(i.messages[0].icon, PromptIcon::Warning);
            EXPECT_EQ(i.messages[0].title, QStringLiteral("Backward Compatibility"));
            EXPECT_EQ(i.show->showFormatNumber, c.format);
            continue;
        }
        EXPECT_EQ(i.flag, 0) << c.format;
        EXPECT_EQ(i.messages[0].icon, PromptIcon::Critical);
        EXPECT_EQ(i.messages[0].title, QStringLiteral("Open Show"));
        EXPECT_EQ(i.messages[0].text, QString::fromLatin1(c.text));
        ShowData expected = before;
        // The format number is the one field a refusal may change.
        expected.showFormatNumber = 0;
        EXPECT_TRUE(*i.show == expected) << c.format;
    }
}

TEST(Version2Import, RecordsAreConvertedIntoTheCurrentOnes)
{
    Imported i = import(version2File(1272));
    ASSERT_EQ(i.flag, -1);
    const ShowData &s = *i.show;
    EXPECT_EQ(s.showStoredValue, 14.0f);

    ASSERT_EQ(s.cueArray.size(), 2u);
    const CueRecord &cue = s.cueArray[1];
    EXPECT_EQ(cue.cueNumber, QStringLiteral("1.00"));
    EXPECT_EQ(cue.colour, 0x123456);
    EXPECT_EQ(cue.commandSlot, 7);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(cue.reservedA.data()), 8),
              QByteArray::fromHex("0102000000000708"));
    EXPECT_EQ(cue.reservedTextC, QString());
    EXPECT_EQ(cue.jumpOverBack, 0);
    ASSERT_EQ(s.midiEvents.size(), 2u);
    EXPECT_EQ(s.midiEvents[1].kind, QStringLiteral("Note On"));
    EXPECT_EQ(s.midiEvents[1].port, 255);
    EXPECT_EQ(s.midiEvents[1].spare, 0);
    ASSERT_EQ(s.mscEventArray.size(), 1u);
    EXPECT_EQ(s.mscEventArray[0].eventType, 2);
    EXPECT_EQ(s.mscEventArray[0].outputString, QByteArray::fromHex("f07f"));
    EXPECT_EQ(s.hotButtons.items()[22].caption, QStringLiteral("Hot"));
    EXPECT_EQ(s.hotButtons.items()[22].dataOnly, -1);
    EXPECT_EQ(s.midiPortBSetting, 2);
    EXPECT_EQ(s.midiReservedA, 3);
    EXPECT_EQ(s.cueListenChannel, 4);

    // Player entries: players 0 to 64 by the file's columns.
    EXPECT_EQ(s.playerEntries.playerUpperBound(), 64);
    EXPECT_EQ(s.playerEntries.columnUpperBound(), 1);
    // A reference into the imported show. It is used again at the end to compare the entry with
    // its reloaded copy, so the show must stay alive and unchanged until then.
    const PlayerEntry &e = s.playerEntries.at(3, 1);
    EXPECT_EQ(e.fileName, QStringLiteral("a.wav"));
    EXPECT_EQ(e.filePath, QStringLiteral("C:\\Show"));
    EXPECT_EQ(e.lengthSeconds, 5);
    EXPECT_EQ(e.lengthMinutes, 1);
    EXPECT_EQ(e.loopAll, -1);
    EXPECT_EQ(e.pan, -20);
    EXPECT_EQ(e.level(), conversions::faderToDb(0.0f));
    EXPECT_EQ(e.fadeTime(), 2.5f);
    EXPECT_EQ(e.patch, 4);
    EXPECT_EQ(e.autoFollow, -1);
    EXPECT_EQ(e.reserved1, 77u);
    EXPECT_EQ(e.inUse, -1);
    EXPECT_EQ(e.routingType, 0);
    EXPECT_EQ(s.playerEntries.at(5, 1).inUse, -1); // a fade without a file
    EXPECT_EQ(s.playerEntries.at(4, 1).inUse, 0);
    // Every entry of players 0 to 24 is converted (the patch number moves up by one);
    // players 25 to 64 stay empty.
    EXPECT_EQ(s.playerEntries.allocatedCount(), 2 * 25);
    EXPECT_EQ(s.playerEntries.at(25, 1), PlayerEntry {});
    EXPECT_EQ(s.playerEntries.at(64, 0), PlayerEntry {});

    // Names, buses, layout, serial slots.
    EXPECT_EQ(s.playerNames[24], QStringLiteral("Old 24"));
    EXPECT_EQ(s.defaultRouting[1].playerName, QStringLiteral("Old 1"));
    EXPECT_EQ(s.playerNames[25], test::newShow()->playerNames[25]);
    ASSERT_EQ(s.busMap.size(), 2u);
    EXPECT_EQ(s.busMap[0].busName, QStringLiteral("FOH"));
    EXPECT_EQ(s.busMap[0].leftName, QStringLiteral("FOH L"));
    EXPECT_EQ(s.busMap[0].rightName, QStringLiteral("FOH R"));
    EXPECT_EQ(s.busMap[0].outputName, QStringLiteral("Primary Sound Driver"));
    EXPECT_EQ(s.busMap[0].deviceNumber, 1);
    EXPECT_EQ(s.busMap[0].mapped, -1);
    EXPECT_EQ(s.busMap[1].busName, QStringLiteral("Mon"));
    const WorkspaceLayout &l = s.workspaceLayout;
    EXPECT_EQ(l.clist.visible, -1);
    EXPECT_EQ(l.clist.left, 100);
    EXPECT_EQ(l.clist.top, 50);
    EXPECT_EQ(l.clist.width, 800);
    EXPECT_EQ(l.clist.height, 600);
    EXPECT_EQ(l.Comments.width, 300); // halves to even
    EXPECT_EQ(l.Comments.height, 202);
    EXPECT_EQ(l.timecode.visible, -1);
    EXPECT_EQ(l.timecode.left, 11);
    EXPECT_EQ(l.timecode.top, 22);
    EXPECT_EQ(l.midiMonitor.left, 33);
    EXPECT_EQ(l.midiMonitor.top, test::newShow()->workspaceLayout.midiMonitor.top);
    ASSERT_EQ(s.serialEventArray.size(), 2u);
    EXPECT_EQ(s.serialEventArray[0], SerialEventSlot {});
    const SerialEventSlot &slot = s.serialEventArray[1];
    ASSERT_EQ(slot.data.upperBound(), 1);
    EXPECT_EQ(slot.data[0], QString()); // element 0 is not carried
    EXPECT_EQ(slot.port[0], 0);
    EXPECT_EQ(slot.data[1], QStringLiteral("hello"));
    EXPECT_EQ(slot.port[1], 3);
    EXPECT_EQ(slot.comment[1], QStringLiteral("note"));
    EXPECT_EQ(slot.hexData[1], QByteArray::fromHex("0d0a"));
    ASSERT_EQ(slot.messageType.upperBound(), 1);
    EXPECT_EQ(slot.messageType[1], 0);

    // The network table is kept from 1272/1275 and replaced by 1280.
    EXPECT_EQ(s.netConnectionTable, test::newShow()->netConnectionTable);
    Imported i1280 = import(version2File(1280));
    ASSERT_EQ(i1280.flag, -1);
    EXPECT_EQ(i1280.show->netConnectionTable[15].address, QStringLiteral("192.168.1.15"));

    // The imported show saves as a current show that reads back.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("old.kvx3"));
    ASSERT_EQ(saveShowFile(*i.show, out), -1);
    QString error;
    EXPECT_FALSE(test::checkShowFile(out, &error).isEmpty()) << error.toStdString();
    auto back = test::newShow();
    RecordingPrompter quiet;
    EXPECT_EQ(loadShowFile(*back, out), -1);
    EXPECT_EQ(back->playerEntries.at(3, 1), e);
}

TEST(Version2Import, DamagedFilesChangeNothing)
{
    qsizetype columnsAt = 0;
    const QByteArray good = version2File(1280, &columnsAt);
    std::vector<QByteArray> bad;
    // The first cut keeps only the format number, and the later ones fall every 211 bytes, so they
    // end inside many different records. The loop stops short of the full size, so every piece
    // really is truncated.
    for (qsizetype cut = 2; cut < good.size(); cut += 211)
        bad.push_back(good.left(cut));
    for (const char *count : { "ff7f", "ffff" }) { // 32767 columns, a negative bound
        QByteArray huge = good;
        // Two bytes replace two, so the rest of the file keeps its place and only the bound is
        // wrong.
        huge.replace(columnsAt, 2, QByteArray::fromHex(count));
        bad.push_back(huge);
    }
    QByteArray looped = good; // cue 1 leads back to itself
    // Text is stored one byte per character, so the 7 bytes of the title, 2 of linkCue and 4 of
    // the float lead to cue 1's nextCue, where the bytes 1 and 0 replace the 999.
    const qsizetype nextCueAt = good.indexOf(QByteArray("Opening")) + 7 + 2 + 4;
    looped[nextCueAt] = 1;
    looped[nextCueAt + 1] = 0;
    bad.push_back(looped);
    for (const QByteArray &bytes : bad) {
        auto show = test::newShow();
        const ShowData before = *show;
        // Reading the bytes directly gives access to the Result value, so the test can insist on
        // ReadError, which the plain flag of importVersion2Show would not tell.
        Version2Import importer(*show);
        EXPECT_EQ(importer.readShow(bytes), Version2Import::Result::ReadError) << bytes.size();
        ShowData expected = before;
        expected.showFormatNumber = 0;
        EXPECT_TRUE(*show == expected) << bytes.size();
    }
}

TEST(Version2Import, WindowSizesOutsideTheIntegerRangeAreClamped)
{
    // Found by fuzzing: a huge or NaN float in the layout made the conversion undefined.
    struct Case
    {
        float height;
        int32_t expected;
    };
    const Case cases[] = { { 1.27726e+25f, std::numeric_limits<int32_t>::max() },
                           { -3e20f, std::numeric_limits<int32_t>::min() },
                           { std::numeric_limits<float>::quiet_NaN(), 0 },
                           { 2.5f, 2 } };
    for (const Case &c : cases) {
        qsizetype layoutAt = 0;
        QByteArray file = version2File(1272, nullptr, &layoutAt);
        // Offset 28 of the layout holds Comments.height. Copying the raw bytes puts the exact
        // float there, NaN included, and leaves the width at 32 as it was.
        std::memcpy(file.data() + layoutAt + 28, &c.height, 4);
        Imported i = import(file);
        ASSERT_EQ(i.flag, -1);
        EXPECT_EQ(i.show->workspaceLayout.Comments.height, c.expected) << c.height;
    }
}
