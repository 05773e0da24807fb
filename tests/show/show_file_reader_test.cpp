/*
 * Tests loading of show files, from raw bytes to a ShowData in memory and the messages put up on
 * the way. The input comes from writing a fixture show to memory and patching bytes at known
 * offsets, or from joining the unchanged first sections to a tail built by hand for an older
 * format. The bytes normally go through a temporary file and loadShowFile; the cut-short and
 * corrupted-byte loops call ShowFileReader directly. Offsets and record sizes follow the writer's
 * layout, so a change of that layout has to be carried into the helpers as well.
 */
#include "show/show_file_reader.h"

#include "platform/binary/binary_writer.h"
#include "platform/ui/prompter.h"
#include "show/player_entry_packing.h"
#include "show/routing_group_list.h"
#include "show/show_file_writer.h"
#include "show/show_record_writer.h"
#include "show_fixture.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace kvx;
using showfile::writeRecord;

namespace {

// Saves the show into memory instead of a file, so that a test can patch the bytes or compare
// them. The returned array outlives the buffer.
QByteArray fileBytes(ShowData &show)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(ShowFileWriter(show).writeShow(buffer));
    return buffer.data();
}

// Writes a list as its highest index followed by its records: three items give 2, an empty list
// gives -1 and nothing after it. The size is made signed before 1 is taken off, because an
// unsigned 0 would wrap.
template<typename T> void writeCounted(BinaryWriter &w, const std::vector<T> &items)
{
    w.writeUpperBound(qsizetype(items.size()) - 1);
    for (const T &item : items)
        writeRecord(w, item);
}

// Sections 33 to 48 of the file a saved show gives.
QByteArray tail1440(const ShowData &s, QByteArray *keywordSection)
{
    // The writes follow the file's order. prefixWithFormat compares the result byte for byte with
    // the end of a real save, so a section moved or missed here shows up there.
    QByteArray tail;
    BinaryWriter w(&tail);
    for (const auto &c : s.netConnectionTable)
        writeRecord(w, c);
    writeCounted(w, s.outputDevices);
    writeCounted(w, s.busMap);
    writeCounted(w, s.routingGroups);
    const auto packed = packedPlayerEntryList(s);
    w.writeInt16(64);
    w.writeLongUpperBound(s.playerEntries.columnUpperBound());
    // The count is not reduced by one as in writeCounted, because an empty element 0 goes in front
    // of the packed entries. Four packed entries give an upper bound of 4 and five stored records,
    // numbered 0 to 4.
    w.writeUpperBound(qsizetype(packed.size()));
    for (const auto &d : s.defaultRouting)
        writeRecord(w, d);
    writeRecord(w, PlayerEntry {});
    // Element 0 closes like the others with player, cue index and column, three 16-bit numbers
    // that are zero here.
    w.writeRaw(QByteArray(6, '\0'));
    for (const auto &p : packed) {
        writeRecord(w, s.playerEntries.at(p.player, p.column));
        w.writeInt16(p.player);
        w.writeInt16(p.cueIndex);
        w.writeInt16(p.column);
    }
    writeRecord(w, s.dsListViewSettings);
    writeRecord(w, s.showMediaSettings);
    writeRecord(w, s.mediaExportSettings);
    writeCounted(w, s.serialRecentMessages);
    writeCounted(w, s.serialFavourites);
    writeCounted(w, s.midiFavourites);
    // The keyword rules go through a buffer of their own so that the caller can learn how many
    // bytes they take; the format-1430 test cuts that many off the end.
    QByteArray keywords;
    BinaryWriter k(&keywords);
    writeCounted(k, s.keywordRules);
    w.writeRaw(keywords);
    if (keywordSection)
        *keywordSection = keywords;
    return tail;
}

// Sections 1 to 32 (the same in every format) with the format number changed.
QByteArray prefixWithFormat(ShowData &show, int16_t format)
{
    const QByteArray file = fileBytes(show);
    const QByteArray tail = tail1440(show, nullptr);
    // The length of the tail fixes where the prefix ends, so the cut is right only if the file
    // really ends in this tail.
    EXPECT_TRUE(file.endsWith(tail));
    QByteArray prefix = file.left(file.size() - tail.size());
    // The format number stands twice in the file, at bytes 32 and 44, and both copies are changed
    // so that they agree.
    qToLittleEndian(format, prefix.data() + 32);
    qToLittleEndian(format, prefix.data() + 44);
    return prefix;
}

// A player entry in the 33-output form of formats 1370 and 1380 (ASCII texts only).
QByteArray legacyEntry(const PlayerEntry &e)
{
    // Starts from the current record and cuts its five 65-element arrays down to elements 0 to 32.
    // A 4-byte array shrinks from 260 to 132 bytes and a 2-byte one from 130 to 66, so an entry
    // with empty texts goes from 1664 to 1216 bytes.
    QByteArray full;
    BinaryWriter w(&full);
    writeRecord(w, e);
    // Bytes in front of the first array: three texts, each with a 2-byte length, and the fixed
    // members among them. QString::size counts UTF-16 units, which equals the bytes written for
    // ASCII but not in general, hence the limit to such texts.
    const qsizetype base
        = 2 + e.fileName.size() + 2 + e.filePath.size() + 8 + 2 + e.fileDateTime.size() + 2 + 14;
    return full.left(base) + full.mid(base, 132) + full.mid(base + 260, 66)
        + full.mid(base + 390, 132) + full.mid(base + 650, 66) + full.mid(base + 780, 66)
        + full.mid(base + 910);
}

QByteArray legacyDefaultRouting(const DefaultRouting &d)
{
    // The members are written one by one because writeRecord gives the current form, which also
    // has visibilityGroup and dynamic. With an empty name this form takes 14 bytes against 18 for
    // the current one.
    QByteArray out;
    BinaryWriter w(&out);
    w.writeString(d.playerName);
    w.writeInt16(d.fixed);
    w.writeInt16(d.routingType);
    w.writeInt16(d.patch);
    w.writeInt32(d.reserved1);
    w.writeInt16(d.reserved2);
    return out;
}

// What one load leaves behind. It owns the show, so a test can inspect it after the temporary file
// and the prompter are gone.
struct Loaded
{
    std::unique_ptr<ShowData> show;
    ShowFileReader::Result result;
    std::vector<MessageRequest> messages;
};

// Takes the show over and hands it back inside the result, so a caller that wants to compare needs
// a second copy of its own. Without a second argument the bytes are read into a new show.
Loaded load(const QByteArray &bytes, std::unique_ptr<ShowData> into = test::newShow())
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.kvx3"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // Closing flushes the bytes to the file, which loadShowFile is given only by its path.
    f.close();
    // Has to exist before the load starts, since the messages are collected while loadShowFile
    // runs.
    RecordingPrompter prompter;
    Loaded out;
    const int16_t flag = loadShowFile(*into, path);
    // The flag tells only success, as -1, from failure, so a refused signature or format number
    // also appears as ReadError here.
    out.result = flag == -1 ? ShowFileReader::Result::Loaded : ShowFileReader::Result::ReadError;
    out.show = std::move(into);
    out.messages = prompter.messages;
    return out;
}

} // namespace

TEST(ShowFileReader, ReadsBackWhatWasWritten)
{
    auto original = test::richShow();
    const QByteArray bytes = fileBytes(*original);

    // What packing leaves out comes back empty; the stored value was saved rounded.
    ShowData expected = *original;
    // Player 0 and column 4 are not stored. By player and column the stored entries are (1, 1),
    // (2, 1), (3, 2) and (64, 3), which is also why four allocated entries are expected below.
    expected.playerEntries.clear(0, 1);
    expected.playerEntries.clear(1, 4);
    expected.showStoredValue = 12.0f;

    Loaded l = load(bytes);
    ASSERT_EQ(l.result, ShowFileReader::Result::Loaded);
    EXPECT_TRUE(l.messages.empty());
    EXPECT_TRUE(*l.show == expected);

    // The comparison of whole shows reports only true or false; these checks tell which part
    // differs when it fails.
    EXPECT_EQ(l.show->cueArray, expected.cueArray);
    EXPECT_EQ(l.show->playerEntries.at(64, 3), expected.playerEntries.at(64, 3));
    EXPECT_EQ(l.show->playerNames[64], QStringLiteral("Surround"));
    EXPECT_EQ(l.show->mscEventArray[1].outputString, QByteArray::fromHex("f07f7f02010131320080f7"));
    EXPECT_EQ(l.show->playerEntries.allocatedCount(), 4);

    // Written again, the file is the same.
    EXPECT_EQ(fileBytes(*l.show), bytes);
}

TEST(ShowFileReader, RefusesOtherFilesAndChangesNothing)
{
    auto show = test::newShow();
    const QByteArray good = fileBytes(*show);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *title;
        QString text;
    };
    QByteArray badSignature = good;
    // Byte 5 lies inside the 32-byte signature at the start of the file.
    badSignature[5] = 'X';
    QByteArray format1369 = good;
    // Only the number at byte 32 is changed and the copy at byte 44 still says 1440, so the first
    // one must decide. 1369 and 1441 are the nearest numbers outside 1370 to 1440.
    qToLittleEndian<int16_t>(1369, format1369.data() + 32);
    QByteArray format1441 = good;
    qToLittleEndian<int16_t>(1441, format1441.data() + 32);
    const Case cases[] = {
        { "signature", badSignature, "Open Show",
          QStringLiteral("This is not a valid KVX v3 Show Control File!") },
        { "1369", format1369, "Open Show",
          QStringLiteral("Compatibility: Earlier KVX Show Control Files cannot be loaded into "
                         "this version of KVX!") },
        { "1441", format1441, "Open Show",
          QStringLiteral("Compatibility: This file was created with a later version of KVX. "
                         "Please upgrade this version to read this file.") },
        { "empty file", QByteArray(), "Open Show",
          QStringLiteral("This is not a valid KVX v3 Show Control File!") },
    };
    for (const auto &c : cases) {
        // load takes its show over, so a second, equal fixture show stands for the state before
        // the load.
        auto before = test::richShow();
        Loaded l = load(c.bytes, test::richShow());
        EXPECT_NE(l.result, ShowFileReader::Result::Loaded) << c.name;
        ASSERT_EQ(l.messages.size(), 1u) << c.name;
        EXPECT_EQ(l.messages[0].title, QString::fromLatin1(c.title)) << c.name;
        EXPECT_EQ(l.messages[0].text, c.text) << c.name;
        EXPECT_EQ(l.messages[0].icon, PromptIcon::Critical) << c.name;
        // The format number is the one member a refusal may change: it must be 0 afterwards. The
        // copy gets the same 0, so that the comparison covers everything else.
        EXPECT_EQ(l.show->showFormatNumber, 0) << c.name;
        before->showFormatNumber = 0;
        EXPECT_TRUE(*l.show == *before) << c.name;
    }
}

TEST(ShowFileReader, DamagedFilesFailWholeAndReportThePath)
{
    auto rich = test::richShow();
    const QByteArray good = fileBytes(*rich);

    // Cut short anywhere: the load fails and the show in memory stays as it was.
    for (qsizetype cut = 34; cut < good.size(); cut += 211) {
        ShowData s = *test::newShow();
        ShowFileReader reader(s);
        EXPECT_EQ(reader.readShow(good.left(cut)), ShowFileReader::Result::ReadError) << cut;
        // The format number is set aside on both sides; the rest must still match a new show.
        s.showFormatNumber = 0;
        ShowData fresh = *test::newShow();
        fresh.showFormatNumber = 0;
        EXPECT_TRUE(s == fresh) << cut;
    }

    // A count far beyond the bytes left is refused before anything is sized from it.
    QByteArray hugeCues = good;
    // Byte 50 holds the highest cue index, so 32767 announces 32768 cues. At 82 bytes or more each
    // they would need over 2.6 million bytes.
    qToLittleEndian<int16_t>(32767, hugeCues.data() + 50);
    Loaded l = load(hugeCues);
    EXPECT_EQ(l.result, ShowFileReader::Result::ReadError);
    ASSERT_EQ(l.messages.size(), 1u);
    EXPECT_EQ(l.messages[0].title, QStringLiteral("File Error"));
    // The slash is the start of the absolute path. The folder has a temporary name, so only this
    // start and the file name are compared.
    EXPECT_TRUE(l.messages[0].text.startsWith(QStringLiteral("Could not open file /")));
    // The path, then on a line of its own what is wrong.
    EXPECT_TRUE(
        l.messages[0].text.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral("show.kvx3")));
    EXPECT_FALSE(l.messages[0].text.section(QLatin1Char('\n'), 1).isEmpty());

    // A stored entry for player 65 lies outside the table. The last stored entry is
    // player 64's; its player number sits 6 bytes before the sections that follow it.
    QByteArray after;
    {
        // Only the length of these sections is used, as the distance from the end of the file back
        // to the last stored entry. A section left out here would make the offset below wrong.
        BinaryWriter w(&after);
        writeRecord(w, rich->dsListViewSettings);
        writeRecord(w, rich->showMediaSettings);
        writeRecord(w, rich->mediaExportSettings);
        writeCounted(w, rich->serialRecentMessages);
        writeCounted(w, rich->serialFavourites);
        writeCounted(w, rich->midiFavourites);
        writeCounted(w, rich->keywordRules);
    }
    QByteArray player65 = good;
    // A stored entry ends in player, cue index and column at 2 bytes each, so the player number
    // begins 6 bytes before the end of the entry.
    const qsizetype playerAt = good.size() - after.size() - 6;
    // Guards the computed offset: if 64 were not found here, the patch would hit some other member
    // and a failed load would prove nothing about the player number.
    ASSERT_EQ(qFromLittleEndian<int16_t>(player65.constData() + playerAt), 64);
    qToLittleEndian<int16_t>(65, player65.data() + playerAt);
    EXPECT_EQ(load(player65).result, ShowFileReader::Result::ReadError);
}

TEST(ShowFileReader, StoredValueOutsideItsRangeGivesTen)
{
    // The accepted range is 8 to 18, and both limits are tried with their outer neighbours: 8 and
    // 18 are kept, 7 and 19 become 10.
    for (auto [stored, expected] : std::vector<std::pair<int16_t, float>> {
             { 7, 10.0f }, { 8, 8.0f }, { 18, 18.0f }, { 19, 10.0f } }) {
        auto show = test::newShow();
        QByteArray bytes = fileBytes(*show);
        // qToLittleEndian writes as many bytes as its argument's type has. The int16_t in the pair
        // keeps it to bytes 48 and 49; an int would run into the highest cue index at byte 50.
        qToLittleEndian(stored, bytes.data() + 48);
        Loaded l = load(bytes);
        ASSERT_EQ(l.result, ShowFileReader::Result::Loaded);
        EXPECT_EQ(l.show->showStoredValue, expected) << stored;
    }
}

TEST(ShowFileReader, Format1430GetsItsViewAndMediaDefaultsAfterTheWarning)
{
    auto show = test::richShow();
    show->showStoredValue = 14.0f;
    QByteArray keywords;
    const QByteArray prefix = prefixWithFormat(*show, 1430);
    QByteArray tail = tail1440(*show, &keywords);
    // Format 1430 ends before the keyword rules, so that section is taken off again.
    tail.chop(keywords.size());

    auto into = test::newShow();
    // With no keyword section in the file, the rules already in memory are left alone; this one
    // must still be at index 1 after the load.
    into->keywordRules.push_back(KeywordRule { QStringLiteral("kept"), {}, 0, 0, 0, 0, {} });
    QByteArray seenLocation;
    RecordingPrompter prompter;
    // Runs while the message is up, in the middle of loadShowFile, and copies what the show holds
    // at that moment. This is why the test calls loadShowFile itself: load would take the show
    // away and use a prompter of its own.
    prompter.onMessage = [&](const MessageRequest &) {
        seenLocation = into->showMediaSettings.mediaLocation.toUtf8();
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.kvx3"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(prefix + tail);
    f.close();
    ASSERT_EQ(loadShowFile(*into, path), -1);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Backward Compatibility"));
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Warning);
    // The file's settings were read, and replaced only after the warning was dismissed.
    EXPECT_EQ(seenLocation, QByteArray("/shows/media"));
    const ShowData &s = *into;
    // The show keeps the number of the format it was read from; it is not raised to 1440.
    EXPECT_EQ(s.showFormatNumber, 1430);
    EXPECT_EQ(s.dsListViewSettings.group4, -1);
    EXPECT_EQ(s.dsListViewSettings.fontSize, 14);
    EXPECT_EQ(s.dsListViewSettings.splitRatio, 0.7f);
    EXPECT_TRUE(s.showMediaSettings.mediaLocation.isEmpty());
    EXPECT_EQ(s.showMediaSettings.convertFilesOnCopy, -1);
    EXPECT_EQ(s.showMediaSettings.valid, 0);
    // The export settings are not among those replaced by defaults.
    EXPECT_EQ(s.mediaExportSettings.exportCustomFolder2, QStringLiteral("Band"));
    ASSERT_EQ(s.keywordRules.size(), 2u);
    EXPECT_EQ(s.keywordRules[1].keyword, QStringLiteral("kept"));
    EXPECT_EQ(s.playerEntries.allocatedCount(), 4);
}

TEST(ShowFileReader, Format1400FillsTheNewRoutingMembersWithZero)
{
    auto show = test::richShow();
    // A value other than zero in an element past the first shows that the shorter records are read
    // with the right length, as five of them come before this one.
    show->defaultRouting[5].fixed = -1;
    const QByteArray prefix = prefixWithFormat(*show, 1400);
    QByteArray tail;
    BinaryWriter w(&tail);
    for (const auto &c : show->netConnectionTable)
        writeRecord(w, c);
    writeCounted(w, show->outputDevices);
    writeCounted(w, show->busMap);
    writeCounted(w, show->routingGroups);
    w.writeInt16(64);
    w.writeLongUpperBound(4);
    // The highest index is 1: the empty element 0 and one real entry.
    w.writeUpperBound(1);
    for (const auto &d : show->defaultRouting)
        w.writeRaw(legacyDefaultRouting(d));
    writeRecord(w, PlayerEntry {});
    w.writeRaw(QByteArray(6, '\0'));
    writeRecord(w, show->playerEntries.at(1, 1));
    // Player 1, cue 1 and column 1 of the entry just written.
    for (int16_t v : { 1, 1, 1 })
        w.writeInt16(v);
    w.writeRaw(QByteArray(100, '\x7f')); // bytes after the last section are not read

    Loaded l = load(prefix + tail);
    ASSERT_EQ(l.result, ShowFileReader::Result::Loaded);
    const ShowData &s = *l.show;
    EXPECT_EQ(s.defaultRouting[5].fixed, -1);
    // This member and dynamic are not in the old record, so the load has to supply the 0.
    EXPECT_EQ(s.defaultRouting[5].visibilityGroup, 0);
    EXPECT_EQ(s.defaultRouting[5].dynamic, 0);
    EXPECT_EQ(s.playerNames[64], QStringLiteral("Surround"));
    EXPECT_EQ(s.playerEntries.columnUpperBound(), 4);
    EXPECT_EQ(s.playerEntries.at(1, 1).fileName, QStringLiteral("rain.wav"));
    // The empty element 0 must not take up an entry in the table.
    EXPECT_EQ(s.playerEntries.allocatedCount(), 1);
}

TEST(ShowFileReader, Format1380IsConvertedToTheCurrentTables)
{
    auto show = test::richShow();
    show->netConnectionTable[1].address = QStringLiteral("10.1.1.2");
    show->netConnectionTable[1].reconnect = -1;
    // Saved as -1 but expected back as 0, while the address and reconnect are kept.
    show->netConnectionTable[1].isOpen = -1;
    const QByteArray prefix = prefixWithFormat(*show, 1380);

    // This entry must come through the change from 33 to 65 outputs whole. levels[32] is the last
    // element the old arrays have, so a conversion that stopped one short would lose it.
    PlayerEntry looped;
    looped.fileName = QStringLiteral("loop.wav");
    looped.loop1Enabled = -1;
    looped.loop1Start = 4800;
    looped.loop1End = 96000;
    looped.levels[32] = -3.0f;
    looped.fadeTimes[0] = 2.0f;
    looped.cueEvents[1].label = QStringLiteral("ev");
    looped.reserved7 = 9;

    QByteArray tail;
    BinaryWriter w(&tail);
    // This format holds four connections; elements 4 to 15 have to be filled in by the load.
    for (int n = 0; n < 4; ++n)
        writeRecord(w, show->netConnectionTable[std::size_t(n)]);
    writeCounted(w, show->outputDevices);
    writeCounted(w, show->busMap);
    w.writeUpperBound(0);
    RoutingGroup none = show->routingGroups[0];
    none.outputLevels[5] = -12.0f;
    QByteArray group;
    BinaryWriter gw(&group);
    writeRecord(gw, none);
    // Length of the part before the group's arrays: a 2-byte text length, the name and one 2-byte
    // member. Behind it 65 2-byte elements shrink from 130 to 66 bytes and 65 levels from 260 to
    // 132; the links start at n + 390.
    const qsizetype n = 2 + none.groupName.size() + 2;
    w.writeRaw(group.left(n + 66) + group.mid(n + 130, 132) + group.mid(n + 390));
    w.writeLongUpperBound(1);
    // This format has the whole table in place of a packed list, with the player running fastest:
    // 2 columns of 33 players give 66 entries, and only player 7 in column 1 is not empty.
    for (int column = 0; column <= 1; ++column) {
        for (int player = 0; player <= 32; ++player)
            w.writeRaw(legacyEntry(column == 1 && player == 7 ? looped : PlayerEntry {}));
    }
    // The default routings come after the player entries here, whereas tail1440 puts them before.
    for (int p = 0; p <= 32; ++p) {
        DefaultRouting d;
        d.playerName = QStringLiteral("Old%1").arg(p);
        d.patch = 2;
        w.writeRaw(legacyDefaultRouting(d));
    }

    Loaded l = load(prefix + tail);
    ASSERT_EQ(l.result, ShowFileReader::Result::Loaded);
    ASSERT_EQ(l.messages.size(), 1u);
    const ShowData &s = *l.show;
    EXPECT_EQ(s.playerEntries.at(7, 1), looped);
    // The 65 empty entries of the file must not take up space in the table.
    EXPECT_EQ(s.playerEntries.allocatedCount(), 1);
    EXPECT_EQ(s.routingGroups[0].outputLevels[5], -12.0f);
    EXPECT_EQ(s.routingGroups[0].outputLevels[40], -100.0f); // off, as a free output
    // Routings from this format get visibility group 1, where format 1400 gives 0.
    EXPECT_EQ(s.defaultRouting[32].visibilityGroup, 1);
    EXPECT_EQ(s.defaultRouting[32].dynamic, 0);
    EXPECT_EQ(s.playerNames[32], QStringLiteral("Old32"));
    // The file names players 0 to 32 only, so from 33 on the numbered names are expected.
    EXPECT_EQ(s.playerNames[33], QStringLiteral("WAV33"));
    EXPECT_EQ(s.playerNames[64], QStringLiteral("WAV64"));
    EXPECT_EQ(s.netConnectionTable[1].address, QStringLiteral("10.1.1.2"));
    EXPECT_EQ(s.netConnectionTable[1].reconnect, -1);
    EXPECT_EQ(s.netConnectionTable[1].isOpen, 0);
    // The numbers start at 1 within each kind: element 4 is Telnet 5, element 8 is UDP 1 and
    // element 15 is UDP 8.
    EXPECT_EQ(s.netConnectionTable[4].name, QStringLiteral("Telnet 5"));
    EXPECT_EQ(s.netConnectionTable[4].port, 23);
    EXPECT_EQ(s.netConnectionTable[8].name, QStringLiteral("UDP 1"));
    EXPECT_EQ(s.netConnectionTable[15].name, QStringLiteral("UDP 8"));
    EXPECT_EQ(s.netConnectionTable[15].address, QStringLiteral("0.0.0.0"));
}

TEST(ShowFileReader, SurvivesCorruptedBytes)
{
    auto rich = test::richShow();
    const QByteArray good = fileBytes(*rich);
    // A fixed seed makes every run damage the same bytes, so a failing round can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        // A linear congruential step that wraps at 32 bits. The lowest bits of such a generator
        // repeat after short periods, so eight of them are shifted out.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        QByteArray bad = good;
        // Up to four bytes change in a round. Adding 34 to the position keeps the signature and
        // the format number intact, so the damage falls on the sections behind them.
        for (int flips = 0; flips < 4; ++flips)
            bad[qsizetype(next() % uint32_t(bad.size() - 34)) + 34] = char(next() & 0xFF);
        ShowData s = *test::newShow();
        ShowFileReader reader(s);
        const auto result = reader.readShow(bad);
        // Either outcome is right for a damaged file, since a changed byte may sit in a text or a
        // level and still load.
        EXPECT_TRUE(result == ShowFileReader::Result::Loaded
                    || result == ShowFileReader::Result::ReadError)
            << round;
        if (result == ShowFileReader::Result::Loaded) {
            // Whatever was read can be written again.
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            ShowFileWriter(s).writeShow(buffer);
        }
    }
}

TEST(ShowFileReader, DamagedRoutingGroupListsAreRepairedOrRefused)
{
    // Groups 1..3 in use; the list order is 0, 2, 1, 3 until a fault is put in.
    const auto showWithGroups = [](int count) {
        auto show = test::newShow();
        // Group 0 is already in the new show, so the loop adds slots 1 to count - 1. Slots above 3
        // are free and have no name; the case of 120 slots needs them to pass the limit of 99.
        for (int g = 1; g < count; ++g) {
            RoutingGroup group = freeRoutingGroup();
            group.inUse = g <= 3 ? -1 : 0;
            group.groupName = g <= 3 ? QStringLiteral("G%1").arg(g) : QString();
            show->routingGroups.push_back(group);
        }
        return show;
    };
    const struct
    {
        const char *fault;
        std::function<void(std::vector<RoutingGroup> &)> damage;
        int count;
        bool loads;
        // Chain expected after the load. A slot cut off by a bad link is still expected: with
        // g[1].nextGroup at 150 the links end after 0, 2, 1, and 3 must come back behind them. A
        // slot not in use drops out, which gives 0, 2, 3.
        std::vector<int16_t> order;
    } cases[] = {
        { "sound", [](auto &) {}, 4, true, { 0, 2, 1, 3 } },
        { "cycle", [](auto &g) { g[3].nextGroup = 2; }, 4, true, { 0, 2, 1, 3 } },
        { "index 150", [](auto &g) { g[1].nextGroup = 150; }, 4, true, { 0, 2, 1, 3 } },
        { "negative link", [](auto &g) { g[2].nextGroup = -7; }, 4, true, { 0, 2, 1, 3 } },
        { "free slot on the chain", [](auto &g) { g[1].inUse = 0; }, 4, true, { 0, 2, 3 } },
        { "prev out of range", [](auto &g) { g[3].prevGroup = 400; }, 4, true, { 0, 2, 1, 3 } },
        { "too many slots", [](auto &) {}, 120, false, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        auto show = showWithGroups(c.count);
        std::vector<RoutingGroup> &g = show->routingGroups;
        // Slot 2 comes before slot 1, so a load that merely listed the slots by index would give
        // 0, 1, 2, 3 and fail.
        g[0].nextGroup = 2;
        g[2].nextGroup = 1;
        g[1].nextGroup = 3;
        g[3].nextGroup = GROUP_LIST_END;
        g[2].prevGroup = 0;
        g[1].prevGroup = 2;
        g[3].prevGroup = 1;
        // The fault is put in after the links are set and before the save, so it reaches the
        // reader through the file.
        c.damage(g);
        Loaded l = load(fileBytes(*show));
        ASSERT_EQ(l.result == ShowFileReader::Result::Loaded, c.loads);
        if (!c.loads) {
            ASSERT_EQ(l.messages.size(), 1u);
            EXPECT_EQ(l.messages[0].icon, PromptIcon::Critical);
            EXPECT_TRUE(l.messages[0].text.contains(
                QStringLiteral("\nThe routing groups are damaged: a routing group list of 120 "
                               "slots (at most 99).")))
                << l.messages[0].text.toStdString();
            continue;
        }
        const std::vector<RoutingGroup> &read = l.show->routingGroups;
        std::vector<int16_t> order = routingGroupChain(read);
        EXPECT_EQ(order, c.order);
        // The order above comes from the chain, so the backward links are checked against it: each
        // slot must point to the one before it.
        for (std::size_t k = 1; k < order.size(); ++k)
            EXPECT_EQ(read[std::size_t(order[k])].prevGroup, order[k - 1]);
        // A repair is reported, a sound list is not.
        EXPECT_EQ(l.messages.empty(), std::string(c.fault) == "sound") << l.messages.size();
    }

    // A damaged name length: the refusal says what is wrong, and the show is unchanged.
    const struct
    {
        // Stored in place of the true length 12. 0xFFF0 is 65520, more than the file has left; 14
        // takes in two bytes of what follows the name, and 10 leaves two of its letters over.
        uint16_t length;
        const char *reason;
    } lengths[] = {
        { 0xFFF0,
          "The routing groups are damaged: a text of 65520 bytes runs past the end of "
          "the file at byte " },
        { 12 + 2,
          "The routing groups are damaged: the name of routing group 1 does not end "
          "where its stored length says." },
        { 12 - 2,
          "The routing groups are damaged: the name of routing group 1 does not end "
          "where its stored length says." },
    };
    for (const auto &damaged : lengths) {
        SCOPED_TRACE(damaged.length);
        auto show = showWithGroups(2);
        show->routingGroups[1].groupName = QStringLiteral("ZZLONGNAMEZZ");
        QByteArray bytes = fileBytes(*show);
        const qsizetype at = bytes.indexOf("ZZLONGNAMEZZ");
        // indexOf gives -1 when the text is not found. The check also keeps the 2-byte length in
        // front of the name inside the array.
        ASSERT_GT(at, 2);
        qToLittleEndian<uint16_t>(damaged.length, bytes.data() + at - 2);
        Loaded l = load(bytes);
        EXPECT_EQ(l.result, ShowFileReader::Result::ReadError);
        // The file holds two groups; one is what the new show had before the load.
        EXPECT_EQ(l.show->routingGroups.size(), 1u);
        ASSERT_EQ(l.messages.size(), 1u);
        EXPECT_TRUE(l.messages[0].text.startsWith(QStringLiteral("Could not open file /")));
        EXPECT_TRUE(l.messages[0]
                        .text.section(QLatin1Char('\n'), 1)
                        .startsWith(QLatin1String(damaged.reason)))
            << l.messages[0].text.toStdString();
    }
}
