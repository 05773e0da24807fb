/*
 * Tests saving at three levels: the bytes of single records, the choice of player entries to
 * store, and whole files. Saved files are checked at fixed byte offsets and through
 * test::checkShowFile, which gives a JSON summary or, for a file it does not accept, an empty
 * object and an error text. The failure tests first save a good file, then make a later save fail
 * and compare the file on disk with its earlier bytes. Messages are caught by a RecordingPrompter
 * that has to be alive during the save.
 */
#include "show/show_file_writer.h"

#include "platform/binary/binary_writer.h"
#include "platform/ui/prompter.h"
#include "show/player_entry_packing.h"
#include "show/show_record_writer.h"
#include "show_fixture.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kvx;

namespace {

// Gives the bytes of one record without a file around it. ok() is checked so that a record the
// writer refused shows up as such and not just as a wrong size.
template<typename T> QByteArray encoded(const T &record)
{
    QByteArray out;
    BinaryWriter w(&out);
    showfile::writeRecord(w, record);
    EXPECT_TRUE(w.ok());
    return out;
}

// For saves that must succeed: the flag is -1 and no message appears. The prompter lives only for
// this call, so a test that expects messages creates its own afterwards.
QString save(ShowData &show, const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    RecordingPrompter prompter;
    EXPECT_EQ(saveShowFile(show, path), -1);
    EXPECT_TRUE(prompter.messages.empty());
    return path;
}

// An empty summary means the file was not accepted, and the error text then goes into the test
// output. The failed EXPECT does not stop the caller, so callers check for an empty result before
// they look up members.
QJsonObject checked(const QString &path)
{
    QString error;
    const QJsonObject summary = test::checkShowFile(path, &error);
    EXPECT_FALSE(summary.isEmpty()) << error.toStdString();
    return summary;
}

} // namespace

// Each record with its Strings empty has the size the file format gives it.
TEST(ShowRecords, FixedSizesMatchTheFormat)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        qsizetype size;
    };
    // redim takes the highest index, so redim(0) makes one element. An unsized slot is 4 bytes
    // long; with one event it has 12 bytes and the 31 of the event.
    SeqSlot sizedSlot;
    sizedSlot.events.redim(0);
    // An empty text still takes its 2-byte length. Some sizes can be worked out from their parts:
    // WorkspaceLayout is 38 entries of 26 bytes plus 2, which is 990, and RoutingGroup is 2 + 2 +
    // 130 + 260 + 4, which is 398.
    const Case cases[] = {
        { "CueRecord", encoded(CueRecord {}), 82 },
        { "MidiEvent", encoded(MidiEvent {}), 15 },
        { "MediaFileEvent", encoded(MediaFileEvent {}), 16 },
        { "MscEvent", encoded(MscEvent {}), 43 },
        { "HotButton", encoded(HotButton {}), 26 },
        { "HotButtonLayout", encoded(HotButtonLayout {}), 28 },
        { "ClockTriggerEntry", encoded(ClockTriggerEntry {}), 6 },
        { "MidiCueTrigger", encoded(MidiCueTrigger {}), 4 },
        { "MidiDeviceNameTable", encoded(MidiDeviceNameTable {}), 64 },
        { "MidiChannelOption", encoded(MidiChannelOption {}), 8 },
        { "WorkspaceLayout", encoded(WorkspaceLayout {}), 990 },
        { "SeqListEntry", encoded(SeqListEntry {}), 24 },
        { "SeqAssignment", encoded(SeqAssignment {}), 14 },
        { "SeqSlot", encoded(SeqSlot {}), 4 },
        { "SeqSlot with one event", encoded(sizedSlot), 12 + 31 },
        { "SeqEvent", encoded(SeqEvent {}), 31 },
        { "SerialEventSlot", encoded(SerialEventSlot {}), 14 },
        { "SerialPortSettings", encoded(SerialPortSettings {}), 26 },
        { "TriggerListEntry", encoded(TriggerListEntry {}), 16 },
        { "CommandEventSlot", encoded(CommandEventSlot {}), 12 },
        { "NetConnection", encoded(NetConnection {}), 14 },
        { "OutputDevice", encoded(OutputDevice {}), 8 },
        { "BusMapping", encoded(BusMapping {}), 20 },
        { "RoutingGroup", encoded(RoutingGroup {}), 398 },
        { "DefaultRouting", encoded(DefaultRouting {}), 18 },
        { "PlayerEntry", encoded(PlayerEntry {}), 1664 },
        { "CueEvent", encoded(CueEvent {}), 20 },
        { "DsListViewSettings", encoded(DsListViewSettings {}), 40 },
        { "ShowMediaSettings", encoded(ShowMediaSettings {}), 20 },
        { "MediaExportSettings", encoded(MediaExportSettings {}), 24 },
        { "SerialFavourite", encoded(SerialFavourite {}), 14 },
        { "KeywordRule", encoded(KeywordRule {}), 18 },
        { "ShowFileHeader", encoded(ShowFileHeader {}), 16 },
    };
    // EXPECT lets one run list every record whose size is off, where ASSERT would stop at the
    // first.
    for (const auto &c : cases)
        EXPECT_EQ(c.bytes.size(), c.size) << c.name;
}

TEST(ShowRecords, MembersLandAtTheirPlaces)
{
    // A serial slot whose one event sends "GO" to port 4 with CR LF.
    SerialEventSlot slot;
    // The slot is a set of parallel arrays in which one index belongs to one event, so they are
    // all sized alike. redim(1) gives elements 0 and 1, and the event sits at 1.
    for (auto *a : { &slot.port, &slot.asciiFormat, &slot.includeCrLf, &slot.messageType })
        a->redim(1);
    slot.data.redim(1);
    slot.comment.redim(1);
    slot.hexData.redim(1);
    slot.port[1] = 4;
    slot.data[1] = QStringLiteral("GO");
    slot.asciiFormat[1] = -1;
    slot.includeCrLf[1] = -1;
    slot.messageType[1] = 1;
    // Each array opens with the same ten bytes, followed by its elements. For port these are 0000
    // and 0400, the unused element 0 and the 4. For data they are a length of 0, then the length
    // 0200 and the two letters as 474f.
    const char *expected = "01000200000000000000"
                           "00000400" // port
                           "01000200000000000000"
                           "00000200474f" // data
                           "01000200000000000000"
                           "0000ffff" // asciiFormat
                           "01000200000000000000"
                           "0000ffff" // includeCrLf
                           "01000200000000000000"
                           "00000000" // comment
                           "01000200000000000000"
                           "00000000" // hexData
                           "01000200000000000000"
                           "00000100"; // messageType
    EXPECT_EQ(encoded(slot).toHex(), QByteArray(expected));

    // The view settings' members at the offsets the overview gives them.
    DsListViewSettings view;
    view.splitRatio = 1.0f;
    view.lockMode = 2;
    view.group4 = -1;
    // group4 ends at byte 17, so element 7 of this byte array falls on byte 25, right before
    // showAll at 26. A marker there shows whether the array has its full length.
    view.reserved2[7] = 0x55;
    view.showAll = -1;
    view.fontSize = 12;
    view.countdown = 1;
    view.reserved3[0] = 0x66;
    const QByteArray v = encoded(view);
    EXPECT_EQ(v.mid(0, 4).toHex(), "0000803f");
    EXPECT_EQ(v.mid(6, 2).toHex(), "0200");
    EXPECT_EQ(v.mid(16, 2).toHex(), "ffff");
    EXPECT_EQ(v.mid(25, 1).toHex(), "55");
    // Three 16-bit members in a row: showAll -1, fontSize 12 and countdown 1.
    EXPECT_EQ(v.mid(26, 6).toHex(), "ffff0c000100");
    EXPECT_EQ(v.mid(32, 1).toHex(), "66");

    // The window layout: 26 bytes an entry, modalOpen last.
    WorkspaceLayout layout;
    // Four different bytes show the byte order: 0x01020304 must come out as 04030201. Entry 37
    // starts at 37 * 26 = 962, so its width is at 974, and it ends at 988, where modalOpen begins.
    layout.entry(37).width = 0x01020304;
    layout.entry(37).loaded = -1;
    layout.modalOpen = -1;
    const QByteArray l = encoded(layout);
    EXPECT_EQ(l.mid(37 * 26 + 12, 4).toHex(), "04030201");
    EXPECT_EQ(l.mid(37 * 26 + 22, 2).toHex(), "ffff");
    EXPECT_EQ(l.mid(988, 2).toHex(), "ffff");

    // A routing group of n characters takes 398 + n bytes; outputLevels after the links.
    RoutingGroup g;
    g.groupName = QStringLiteral("Band");
    g.outputLevels[0] = -100.0f;
    g.nextGroup = 99;
    const QByteArray r = encoded(g);
    EXPECT_EQ(r.size(), 402);
    // The levels begin at byte 138, behind the 2-byte length, the 4 letters, a 2-byte member and
    // 130 bytes of 2-byte elements. As a float -100 is 0xC2C80000, stored low byte first.
    EXPECT_EQ(r.mid(2 + 4 + 2 + 130, 4).toHex(), "0000c8c2");
    // The 65 levels take 260 bytes, so nextGroup is at 398; 99 is 0x63.
    EXPECT_EQ(r.mid(2 + 4 + 2 + 130 + 260, 2).toHex(), "6300");
}

TEST(ShowFileWriter, NewShowFileHasTheSpecifiedHeaderAndSections)
{
    QTemporaryDir dir;
    auto show = test::newShow();
    const QString path = save(*show, dir, QStringLiteral("a.kvx3"));
    const QByteArray bytes = test::readFile(path);
    ASSERT_GT(bytes.size(), 50);
    EXPECT_EQ(bytes.left(32), QByteArray("KVX_SHOW_CONTROL_QRN_ELECTRONICS"));
    // 1440 is 0x05a0, low byte first. The same number must stand again at byte 44, and
    // prefixWithFormat in the reader's tests changes both.
    EXPECT_EQ(bytes.mid(32, 2).toHex(), "a005");
    // The version text is filled up with spaces to 8 bytes.
    EXPECT_EQ(bytes.mid(34, 8), QByteArray("3.5.0   "));
    EXPECT_EQ(bytes.mid(44, 2).toHex(), "a005");
    EXPECT_EQ(bytes.mid(46, 2).toHex(), "4000");
    // The stored value, 10 for a new show, as a 16-bit number.
    EXPECT_EQ(bytes.mid(48, 2).toHex(), "0a00");
    EXPECT_EQ(bytes.mid(50, 2).toHex(), "0000"); // one cue: the header

    const QJsonObject summary = checked(path);
    ASSERT_FALSE(summary.isEmpty());
    EXPECT_EQ(summary[u"cues"].toArray().size(), 1);
    // The header is the only cue, so there is no running order and nothing to pack.
    EXPECT_EQ(summary[u"storedEntries"].toArray().size(), 0);
    EXPECT_EQ(summary[u"lastColumn"].toInt(), 0);
    EXPECT_EQ(summary[u"netConnections"].toArray().size(), 16);
    EXPECT_EQ(summary[u"seqAssignmentRows"].toInt(), 0);
    // Element 1 of this list is the name of player 64: for the rich show it is Surround, which the
    // reader's tests find at playerNames[64].
    EXPECT_EQ(summary[u"playerNames"].toArray()[1].toString(), QStringLiteral("WAV64"));
    // The packed copy is released after the save.
    EXPECT_EQ(show->storedPlayerEntries.size(), 1u);
}

TEST(ShowFileWriter, RichShowIsReadByTheIndependentReader)
{
    QTemporaryDir dir;
    auto show = test::richShow();
    const QString path = save(*show, dir, QStringLiteral("rich.kvx3"));
    const QJsonObject s = checked(path);
    ASSERT_FALSE(s.isEmpty());

    EXPECT_EQ(s[u"header"].toObject()[u"storedValue"].toInt(), 12);
    EXPECT_EQ(s[u"cues"].toArray().size(), 6);
    // The accented letter and the euro sign lie outside ASCII, so this checks how text is
    // converted and not just that bytes are copied.
    EXPECT_EQ(s[u"cues"].toArray()[4].toObject()[u"description"].toString(),
              QStringLiteral("Caf\u00e9 \u20ac"));
    EXPECT_EQ(s[u"cueNextCue"].toArray()[5].toInt(), 997);
    EXPECT_EQ(s[u"midiKinds"].toArray()[1].toString(), QStringLiteral("Program Change"));
    EXPECT_EQ(s[u"mscOutput"].toArray()[1].toString(), QStringLiteral("f07f7f02010131320080f7"));
    EXPECT_EQ(s[u"sequenceMemory"].toArray()[1].toString(), QStringLiteral("intro.kms"));
    EXPECT_EQ(s[u"seqAssignmentRows"].toInt(), 1);
    EXPECT_EQ(s[u"lastColumn"].toInt(), 4);
    EXPECT_EQ(s[u"busMap"].toArray()[1].toString(), QStringLiteral("Out 1"));
    EXPECT_EQ(s[u"playerNames"].toArray()[1].toString(), QStringLiteral("Surround"));
    EXPECT_EQ(s[u"keywordRules"].toArray()[1].toString(), QStringLiteral("rain"));
    EXPECT_EQ(s[u"mediaLocation"].toString(), QStringLiteral("/shows/media"));

    // Running order only, players 1..64, stop entries without a file kept.
    const QJsonArray stored = s[u"storedEntries"].toArray();
    // Player, cue and column in the order they are stored: by cue along the running order, then by
    // player. Column 4 exists, as lastColumn shows, but no stored entry uses it.
    const std::vector<std::array<int, 3>> expected
        = { { 1, 1, 1 }, { 2, 1, 1 }, { 3, 2, 2 }, { 64, 4, 3 } };
    // Has to stop the test on a wrong count, since the loop uses positions in stored to index
    // expected.
    ASSERT_EQ(stored.size(), qsizetype(expected.size()));
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QJsonObject e = stored[i].toObject();
        EXPECT_EQ(e[u"player"].toInt(), expected[std::size_t(i)][0]) << i;
        EXPECT_EQ(e[u"cue"].toInt(), expected[std::size_t(i)][1]) << i;
        EXPECT_EQ(e[u"column"].toInt(), expected[std::size_t(i)][2]) << i;
    }
    EXPECT_EQ(stored[3].toObject()[u"file"].toString(), QStringLiteral("caf\u00e9.wav"));
}

TEST(ShowFileWriter, TheIndependentReaderNoticesAWrongLength)
{
    QTemporaryDir dir;
    auto show = test::richShow();
    const QString path = save(*show, dir, QStringLiteral("rich.kvx3"));
    const QByteArray bytes = test::readFile(path);
    // One byte missing and one byte too many. The sound bytes were read before the loop, so the
    // second round does not build on the first.
    for (const QByteArray &bad : { bytes.chopped(1), bytes + QByteArray(1, '\0') }) {
        QFile f(path);
        // WriteOnly empties the file when it opens it, so nothing of its earlier content is left
        // behind the new bytes.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bad);
        f.close();
        QString error;
        EXPECT_TRUE(test::checkShowFile(path, &error).isEmpty());
        EXPECT_TRUE(error.contains(QStringLiteral("not a valid format-1440 show file")))
            << error.toStdString();
    }
}

// The bytes may depend neither on the file's name nor on anything the first save leaves behind in
// the show.
TEST(ShowFileWriter, TwoSavesAreByteIdentical)
{
    QTemporaryDir dir;
    auto show = test::richShow();
    const QString a = save(*show, dir, QStringLiteral("a.kvx3"));
    const QString b = save(*show, dir, QStringLiteral("b.kvx3"));
    EXPECT_EQ(test::readFile(a), test::readFile(b));
}

TEST(PlayerEntryPacking, FollowsTheRunningOrder)
{
    auto show = test::richShow();
    ShowData &s = *show;

    // A column shared by two cues is stored once for each.
    s.cueArray[3].playerColumn = 1;
    auto list = packedPlayerEntryList(s);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[3].cueIndex, 3);
    EXPECT_EQ(list[3].column, 1);

    // An empty running order stores nothing, however many columns there are.
    s.cueArray[0].nextCue = NO_NEXT_CUE;
    EXPECT_TRUE(packedPlayerEntryList(s).empty());

    // A damaged chain (a loop back into itself, an index outside the array) ends the walk.
    s.cueArray[0].nextCue = 1;
    // Cue 2 now leads back to cue 1. The two entries of cue 1 and the one of cue 2 are taken once,
    // which makes 3; with the index 1234 the walk also ends after cue 2.
    s.cueArray[2].nextCue = 1;
    EXPECT_EQ(packedPlayerEntryList(s).size(), 3u);
    s.cueArray[2].nextCue = 1234;
    EXPECT_EQ(packedPlayerEntryList(s).size(), 3u);

    // The copying form keeps an empty element 0 in front.
    s.cueArray[2].nextCue = 3;
    packPlayerEntries(s);
    ASSERT_EQ(s.storedPlayerEntries.size(), 7u);
    EXPECT_EQ(s.storedPlayerEntries[0], StoredPlayerEntry {});
    EXPECT_EQ(s.storedPlayerEntries[1].entry.fileName, QStringLiteral("rain.wav"));
}

TEST(ShowFileWriter, FailedSaveKeepsTheOldFileAndReportsIt)
{
    QTemporaryDir dir;
    auto show = test::richShow();
    const QString path = save(*show, dir, QStringLiteral("show.kvx3"));
    const QByteArray before = test::readFile(path);

    // A text too long for its 16-bit count is refused, naming where it is.
    show->cueArray[2].notes = QString(70000, u'n');
    RecordingPrompter prompter;
    EXPECT_EQ(saveShowFile(*show, path), 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("File Error"));
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Critical);
    EXPECT_TRUE(prompter.messages[0].text.startsWith(
        QStringLiteral("Save operation was unsuccesful\ncue 2.00: a text of 70000 bytes")))
        << prompter.messages[0].text.toStdString();
    EXPECT_EQ(test::readFile(path), before);
    // The old file must be the only one in the folder, so a failed save may not leave a partial
    // file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("show.kvx3") });
    // The packed copy is cut back to element 0 after a failure as well.
    EXPECT_EQ(show->storedPlayerEntries.size(), 1u);

    // A table of the wrong size names the table.
    show->cueArray[2].notes.clear();
    show->netConnectionTable.pop_back();
    EXPECT_EQ(saveShowFile(*show, path), 0);
    // The prompter keeps the messages of all three saves, so the count grows by one each time and
    // the newest is the last.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text,
              QStringLiteral("Save operation was unsuccesful\nnetwork connections does not have "
                             "the size the show file needs"));
    EXPECT_EQ(test::readFile(path), before);

    // A folder that does not exist.
    show->netConnectionTable.emplace_back();
    EXPECT_EQ(saveShowFile(*show, dir.filePath(QStringLiteral("missing/show.kvx3"))), 0);
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(prompter.messages[2].text,
              QStringLiteral("Save operation was unsuccesful\nThe folder does not exist (while "
                             "creating the file)."));
}

TEST(ShowFileWriter, ReadOnlyFolderKeepsTheOldFile)
{
    // The permission bits do not hold root back, so the save would succeed and the checks below
    // would fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    QTemporaryDir dir;
    auto show = test::newShow();
    const QString path = save(*show, dir, QStringLiteral("show.kvx3"));
    const QByteArray before = test::readFile(path);
    // Without the write bit no new file can be created in the folder, although show.kvx3 itself
    // stays writable. The execute bit is kept so that the file can still be reached by its path.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Makes the new content differ from the old; without it an overwritten file could pass the
    // comparison at the end.
    show->cueArray[0].description = QStringLiteral("changed");
    RecordingPrompter prompter;
    EXPECT_EQ(saveShowFile(*show, path), 0);
    // Comes before the ASSERT, which can leave the test early: QTemporaryDir needs the write
    // permission to remove the folder's content.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Save operation was unsuccesful\nNo permission to write there "
                             "(while creating the file)."));
    EXPECT_EQ(test::readFile(path), before);
}
