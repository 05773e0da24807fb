// The sequence manager's logic: the list after opening files, refusals with their messages,
// removal of a sequence a cue uses, and cue mode.
#include "sequences_fixture.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace kvx::test {
namespace {

using SequenceManagerTest = SequencesFixture;

TEST_F(SequenceManagerTest, OpeningFilesListsTitleTempoSizeAndDate)
{
    const QString a = writeKms(QStringLiteral("a.kms"), { { 0, 0x90, 60, 1 } });
    const QString b = writeKms(QStringLiteral("b.kms"), { { 0, 0x90, 60, 1 }, { 9, 0x80, 60, 0 } });
    // Dates of last change far apart, so a listed date cannot be the time of reading.
    const QDateTime changed[] = { QDateTime(QDate(2031, 3, 4), QTime(5, 6)),
                                  QDateTime(QDate(2029, 11, 12), QTime(13, 14)) };
    for (int i = 0; i < 2; ++i) {
        // setFileTime works on an open file, and ReadWrite opens it without truncating, so the
        // size checked below is still that of the written sequence.
        QFile f(i == 0 ? a : b);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(changed[i], QFileDevice::FileModificationTime));
    }
    // The first file goes through the button and its file dialog, which answers with this path;
    // the second is opened directly. Both ways must fill the list alike.
    prompts.paths = { a };
    manager->opensequenceBut();
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(prompts.fileDialogs[0].title, "Open KVX MIDI Sequence");
    EXPECT_EQ(manager->openSequence(b, QStringLiteral("b.kms")), 2);

    const auto &rows = manager->rows();
    ASSERT_EQ(rows.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const QString path = i == 0 ? a : b;
        EXPECT_EQ(rows[std::size_t(i)].title, QFileInfo(path).fileName());
        EXPECT_EQ(rows[std::size_t(i)].tempo, "120");
        EXPECT_EQ(rows[std::size_t(i)].size, QString::number(QFileInfo(path).size()));
        EXPECT_EQ(rows[std::size_t(i)].modified,
                  QLocale::system().toString(changed[i], QLocale::ShortFormat));
        // Entries count from 1 while the rows count from 0, so row 0 shows entry 1.
        EXPECT_EQ(rows[std::size_t(i)].arrayIndex, QString::number(i + 1));
    }
    EXPECT_EQ(manager->totalText(), "2");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(SequenceManagerTest, RefusalsAndTheirMessages)
{
    manager->openSequence(writeKms(QStringLiteral("a.kms"), {}), QStringLiteral("a.kms"));
    // Same file name in another directory: the first case below shows that the title is compared,
    // not the path.
    const QString other = writeKms(QStringLiteral("a.kms"), {}, QStringLiteral("other"));
    QFile bad(dir.filePath(QStringLiteral("bad.kms")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Version 3, and one byte short of the six-byte head, so the reader refuses it.
    bad.write(QByteArray::fromHex("0300150000"));
    bad.close();
    const struct
    {
        QString path;
        QString title;
        int entry;
        const char *message;
    } cases[] = {
        { other, "a.kms", 0, "A Sequence with that name is already loaded into memory!" },
        { bad.fileName(), "bad.kms", 0, "Cannot open file or copy buffer to Memory!" },
        { other, "A.kms", 2, nullptr }, // case counts
    };
    for (const auto &c : cases) {
        // Cleared for each case, so the message found belongs to this open alone. The last case
        // gets entry 2, which also shows that the two refusals before it used up no entry.
        prompts.messages.clear();
        EXPECT_EQ(manager->openSequence(c.path, c.title), c.entry) << c.title.toStdString();
        if (c.message) {
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].text, QLatin1String(c.message));
        } else {
            EXPECT_TRUE(prompts.messages.empty());
        }
    }
    EXPECT_EQ(manager->rows().size(), 2u);
}

TEST_F(SequenceManagerTest, ASequenceACueUsesIsNotRemoved)
{
    const int a = manager->openSequence(writeKms(QStringLiteral("a.kms"), {}), "a.kms");
    // The cell is written for the selected cue, so this makes player 2 of cue 1 the one reference
    // to the sequence.
    select(1);
    setCell(2, a, 0);
    manager->deleteSequence(0); // the default answer is Yes
    // The question comes before the check for use: a Yes is still answered with the refusal, and
    // the row stays in the list.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, "Are you sure you wish to remove a.kms?");
    EXPECT_EQ(prompts.messages[1].text,
              "This sequence is used in the current show. Cannot remove from memory until all "
              "references to this are removed!");
    EXPECT_EQ(manager->rows().size(), 1u);

    // Clears player 2's cell in the selected cue. With the last reference gone, the same call now
    // removes the sequence; its argument is the list row, not the entry number.
    players->removeSeq(2);
    manager->deleteSequence(0);
    EXPECT_TRUE(manager->rows().empty());
}

TEST_F(SequenceManagerTest, CueModeAddsAndRemovesThePlayersSequence)
{
    const int a = manager->openSequence(writeKms(QStringLiteral("a.kms"), {}), "a.kms");
    // Stored as "1.5" but shown with two decimals, hence "Cue 1.50" in the question below.
    show.cueArray[1].cueNumber = QStringLiteral("1.5");
    select(1);
    int closes = 0;
    QObject::connect(manager.get(), &SequenceManager::closeRequested, [&closes] { ++closes; });

    // Enters cue mode for player 3 of cue 1. The cell is still empty, so the current sequence
    // reads "----" and remSeq returns without asking.
    manager->addSeqToCue(3, 1);
    EXPECT_EQ(manager->curSeq(), "----");
    EXPECT_EQ(manager->windowHeight(), SequenceManager::kCueHeight);
    manager->remSeq(); // nothing to remove
    EXPECT_TRUE(prompts.messages.empty());
    // Puts the sequence of list row 0 into the player's cell and asks the window to close, once.
    // The mode is entered afresh below, and this time the title is found.
    manager->addToSeq(0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(show.seqAssignments(3, show.cueArray[1].sequenceRow).sequence, a);

    manager->addSeqToCue(3, 1);
    EXPECT_EQ(manager->curSeq(), "a.kms");
    manager->remSeq();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "Are you sure you wish to remove sequence a.kms from Cue 1.50?");
    // Row 0 means that the cue has no row. The removed sequence was the cue's one cell, so its
    // whole row is given back.
    EXPECT_EQ(show.cueArray[1].sequenceRow, 0);
}

TEST_F(SequenceManagerTest, TheTempoColumnNarrowsFromFifteenRows)
{
    for (int i = 1; i <= 15; ++i) {
        const QString name = QStringLiteral("s%1.kms").arg(i);
        manager->openSequence(writeKms(name, {}), name);
        // Checked after each open to pin the switch itself: 14 rows still give 1200, the 15th
        // gives 980.
        EXPECT_EQ(manager->tempoColumnWidth(), i < 15 ? 1200 : 980) << i;
    }
}

} // namespace
} // namespace kvx::test
