// Sequence memory: entries, slots and rows taken, reused and freed as the show expects,
// and indexes from damaged show data that are checked rather than followed.
#include "sequences_fixture.h"

#include "show/show_file_reader.h"
#include "show/show_file_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace kvx::test {
namespace {

using SequenceMemoryTest = SequencesFixture;

TEST_F(SequenceMemoryTest, EntriesAndSlotsAreReusedAndChainedInLoadOrder)
{
    SequenceMemory &m = players->memory();
    EXPECT_EQ(open("a.kms", { { 0, 0x90, 60, 1 } }), 1);
    EXPECT_EQ(open("b.kms", { { 0, 0x90, 61, 1 }, { 2500, 0x80, 61, 0 } }), 2);
    // The chain lists entry numbers by following each entry's next index, and matches the numbers
    // here because nothing has been removed yet.
    EXPECT_EQ(m.chain(), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(show.sequenceList[1].slot, 1);
    EXPECT_EQ(show.sequenceList[2].slot, 2);
    // The length is the time of the last event.
    EXPECT_EQ(show.sequenceList[2].lengthMs, 2500);
    EXPECT_EQ(show.sequenceList[2].tempo, 120);

    // Removing the first entry must move the start of the chain to 2. The entry goes back to its
    // defaults, while its memory slot stays in place under a marker name with its events cut to
    // record 0.
    m.removeSequence(1);
    EXPECT_EQ(m.chain(), (std::vector<int> { 2 }));
    EXPECT_EQ(show.sequenceList[1], SeqListEntry {});
    EXPECT_EQ(show.sequenceMemory[1].name, "#KVX_EMPTY#");
    EXPECT_EQ(show.sequenceMemory[1].events.upperBound(), 0);

    // The freed entry 1 and slot 1 are taken again before either list grows, but the entry joins
    // the chain at its end. Load order is therefore 2, 1 and cannot be read from the entry
    // numbers.
    EXPECT_EQ(open("c.kms", {}), 1);
    EXPECT_EQ(show.sequenceList[1].slot, 1);
    EXPECT_EQ(m.chain(), (std::vector<int> { 2, 1 }));
}

TEST_F(SequenceMemoryTest, AnUnreadableFileAddsAndGrowsNothing)
{
    open("a.kms", { { 0, 0x90, 60, 1 } });
    // Whole copies are compared, so an entry or slot added before the read failed would show as
    // well as a changed one.
    const auto list = show.sequenceList;
    const auto memory = show.sequenceMemory;
    QFile bad(dir.filePath(QStringLiteral("bad.kms")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray::fromHex("0100150000"));
    bad.close();

    EXPECT_EQ(players->memory().openSequence(bad.fileName(), QStringLiteral("bad.kms")), 0);
    EXPECT_EQ(players->memory().openSequence(dir.filePath("missing.kms"), "missing.kms"), 0);
    EXPECT_EQ(show.sequenceList, list);
    EXPECT_EQ(show.sequenceMemory, memory);
}

TEST_F(SequenceMemoryTest, AFailedReadAgainKeepsThePathAndEvents)
{
    const int e = open("a.kms", { { 0, 0x90, 60, 1 } });
    const SeqListEntry before = show.sequenceList[std::size_t(e)];
    const auto events = show.sequenceMemory[1].events;
    EXPECT_FALSE(players->memory().reloadSeq(e, dir.filePath(QStringLiteral("gone.kms"))));
    EXPECT_EQ(show.sequenceList[std::size_t(e)], before);
    EXPECT_EQ(show.sequenceMemory[1].events, events);

    // The same file name in another directory, with one more event, so that path, length and size
    // must all change on a successful reload.
    const QString edited
        = writeKms(QStringLiteral("a.kms"), { { 0, 0x90, 60, 1 }, { 900, 0x80, 60, 0 } },
                   QStringLiteral("edited"));
    EXPECT_TRUE(players->memory().reloadSeq(e, edited));
    EXPECT_EQ(show.sequenceList[std::size_t(e)].filePath, edited);
    EXPECT_EQ(show.sequenceList[std::size_t(e)].lengthMs, 900);
    EXPECT_EQ(show.sequenceList[std::size_t(e)].fileSize, fileBytes(edited).size());
    // A reload keeps the entry number and its place in the chain, so cells that name the entry
    // stay valid.
    EXPECT_EQ(players->memory().chain(), (std::vector<int> { e }));
}

TEST_F(SequenceMemoryTest, RowsAreTakenGivenBackAndReused)
{
    const int a = open("a.kms", { { 0, 0x90, 60, 1 } });
    select(1);
    // The arguments are player, sequence entry, mode and port. The first cell of a cue takes a row
    // for it; clearing its last cell gives the row back and sets the cue's row to 0.
    setCell(2, a, 0);
    EXPECT_EQ(show.cueArray[1].sequenceRow, 1);
    players->removeSeq(2);
    EXPECT_EQ(show.cueArray[1].sequenceRow, 0);
    EXPECT_EQ(show.seqAssignFreeList, (std::vector<int16_t> { 0, 1 }));
    select(2);
    // A stop counts as a cell too, so cue 2 needs a row and gets the freed row 1. The 0 that stays
    // in the free list is not handed out, because row 0 means none.
    players->setPlayerStop(3);
    EXPECT_EQ(show.cueArray[2].sequenceRow, 1);
    EXPECT_EQ(show.seqAssignFreeList.size(), 1u);

    // Rows 2 and 3 for cues 1 and 3; deleting cue 3 zeroes its row, a paste takes it again.
    select(1);
    setCell(1, a, 2, 1);
    select(3);
    setCell(4, a, 0);
    ASSERT_EQ(show.cueArray[3].sequenceRow, 3);
    players->killcue(3);
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(show.seqAssignments(p, 3), SeqAssignment {});
    EXPECT_EQ(show.seqAssignFreeList.back(), 3);
    // Copies the cells of cue 1 (row 2) into a row of cue 3's own, the freed row 3. Sharing row 2
    // would let an edit of one cue change the other.
    players->pasteMidiSeqCue(1, 3);
    EXPECT_EQ(show.cueArray[3].sequenceRow, 3);
    EXPECT_EQ(show.seqAssignments(1, 3), (SeqAssignment { int16_t(a), 1, 2 }));
}

TEST_F(SequenceMemoryTest, DamagedIndexesAreCheckedNotFollowed)
{
    SequenceMemory &m = players->memory();
    open("a.kms", {});
    open("b.kms", {});
    // The walk has to stop at an entry it has already visited, or this loop would never end. What
    // was found up to there is kept.
    show.sequenceList[2].next = 1; // a loop: 1 -> 2 -> 1
    EXPECT_EQ(m.chain(), (std::vector<int> { 1, 2 }));
    show.sequenceList[2].next = 500; // past the list
    EXPECT_EQ(m.chain(), (std::vector<int> { 1, 2 }));
    show.sequenceList[1].slot = 77; // a slot outside memory
    EXPECT_FALSE(m.isLoaded(1));
    EXPECT_EQ(m.events(1), nullptr);
    // The player comes first, then the row. Players run from 1 to 4, so 0 and 5 are refused, and
    // so is row 40, which the table does not have.
    EXPECT_EQ(m.cell(0, 1), nullptr);
    EXPECT_EQ(m.cell(5, 0), nullptr);
    EXPECT_EQ(m.cell(1, 40), nullptr);
    // A row the free list names outside the table is passed over.
    show.seqAssignFreeList = { 0, 300 };
    // 300 is dropped and 0 is not handed out, which leaves no free row; the table grows by row 1
    // instead.
    EXPECT_EQ(m.takeRow(), 1);

    // A cue whose row lies outside the table fires nothing.
    show.cueArray[1].sequenceRow = 999;
    select(1);
    players->cuePlay();
    clock.advance(10);
    EXPECT_TRUE(sent.empty());
}

TEST_F(SequenceMemoryTest, AShowWithTwoSequencesSavesOpensAndSavesIdentically)
{
    const int a = open("a.kms", { { 0, 0x90, 60, 1 }, { 95400, 0x80, 60, 0 } });
    const int b = open("b.kms", { { 10, 0xB0, 7, 100 } });
    select(1);
    setCell(1, a, 0);
    setCell(2, b, 2, 1);
    players->setPlayerStop(3);

    const QString first = dir.filePath(QStringLiteral("first.kvx3"));
    // The save reports success as -1, so its result must not be tested as a truth value.
    ASSERT_EQ(ShowFileWriter(show).saveShowFile(first), -1);
    // The independent show reader walks the sequence sections to the file's end.
    QProcess check;
    // The script is found through KVX_TEST_SOURCE_DIR and needs python3 on the path; without
    // either of them the check below fails.
    check.start(QStringLiteral("python3"),
                { qEnvironmentVariable("KVX_TEST_SOURCE_DIR")
                      + QStringLiteral("/tests/show/show_file_check.py"),
                  first });
    ASSERT_TRUE(check.waitForFinished(30000) && check.exitCode() == 0)
        << check.readAllStandardError().toStdString();
    const QJsonObject summary = QJsonDocument::fromJson(check.readAllStandardOutput()).object();
    EXPECT_EQ(summary.value("sequenceList").toArray().at(2).toArray().at(1).toString(), "b.kms");
    // Slot 0 holds a header entry, so the sequences start at index 1, in line with their slot
    // numbers.
    EXPECT_EQ(summary.value("sequenceMemory").toArray(),
              QJsonArray({ "#EMPTY_HEADER#", "a.kms", "b.kms" }));
    // The three cells set above belong to players 1 to 3 of one cue and share its single row.
    EXPECT_EQ(summary.value("seqAssignmentRows").toInt(), 1);
    // Read into a fresh show, so equal tables can only have come from the file. The second save
    // then compares whatever else the writer puts out, byte for byte.
    ShowData again;
    ASSERT_EQ(ShowFileReader(again).readShow(fileBytes(first)), ShowFileReader::Result::Loaded);
    EXPECT_EQ(again.sequenceList, show.sequenceList);
    EXPECT_EQ(again.sequenceMemory, show.sequenceMemory);
    EXPECT_EQ(again.seqAssignments, show.seqAssignments);
    const QString second = dir.filePath(QStringLiteral("second.kvx3"));
    ASSERT_EQ(ShowFileWriter(again).saveShowFile(second), -1);
    EXPECT_EQ(fileBytes(second), fileBytes(first));
}

} // namespace
} // namespace kvx::test
