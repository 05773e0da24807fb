// The sequence players: what a cue's row starts and stops, when each event leaves, loops
// without a gap, ports, and a stop that sends nothing. Time is the virtual clock; a stall
// is made by running ticks at chosen times.
#include "sequences_fixture.h"

namespace kvx::test {
namespace {

using SequencePlayersTest = SequencesFixture;

TEST_F(SequencePlayersTest, GoStartsPlaysAndStopsAsTheRowSays)
{
    const int a
        = open("a.kms", { { 0, 0x90, 60, 100 }, { 0, 0x90, 64, 100 }, { 500, 0x80, 60, 0 } });
    const int b = open("b.kms", { { 0, 0xB0, 7, 1 }, { 100000, 0xB0, 7, 2 } });
    select(2);
    setCell(3, b, 0); // player 3 keeps playing b through cue 1
    setCell(2, b, 0, 1);
    players->cuePlay();
    select(1);
    setCell(1, a, 0);
    players->setPlayerStop(2);
    clock.advance(5);
    sent.clear();

    const int64_t go = clock.nowMs();
    players->cuePlay();
    EXPECT_TRUE(players->isPlaying(1));
    EXPECT_FALSE(players->isPlaying(2));
    EXPECT_TRUE(players->isPlaying(3));
    EXPECT_FALSE(players->isPlaying(4));
    clock.advance(600);
    const std::vector<SentMessage> expected {
        { go + 1, 0x90, 60, 100, "A" },
        { go + 1, 0x90, 64, 100, "A" }, // both 0 ms events leave in the first tick
        { go + 500, 0x80, 60, 0, "A" },
    };
    EXPECT_EQ(sent, expected);
    EXPECT_FALSE(players->isPlaying(1)); // its last event has gone
    EXPECT_TRUE(players->isPlaying(3));
}

TEST_F(SequencePlayersTest, ALateTickSendsOneTimePerTickAndKeepsTheSpacing)
{
    const int a = open("a.kms", { { 10, 0x90, 1, 1 }, { 20, 0x90, 2, 1 }, { 40, 0x90, 3, 1 } });
    select(1);
    setCell(1, a, 0, 1);
    double now = 0;
    players->setClock([&now] { return now; });
    players->cuePlay();
    now = 30; // the user-interface thread stalled for 30 ms
    players->tick();
    EXPECT_EQ(sent.size(), 1u);
    now = 31;
    players->tick();
    EXPECT_EQ(sent.size(), 2u);
    now = 39.4; // rounds to 39: not yet due
    players->tick();
    EXPECT_EQ(sent.size(), 2u);
    now = 39.5; // rounds to 40 (halves to even)
    players->tick();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].port, "B");
}

TEST_F(SequencePlayersTest, ALoopStartsAgainRightAfterItsLastEvent)
{
    const int a = open("a.kms", { { 0, 0x90, 60, 1 }, { 100, 0x80, 60, 0 } });
    select(1);
    setCell(1, a, 2);
    const int64_t go = clock.nowMs();
    players->cuePlay();
    clock.advance(350);
    std::vector<int64_t> times;
    for (const SentMessage &m : sent)
        times.push_back(m.atMs - go);
    // Period 100 ms: the restart's 0 ms event leaves at the next tick.
    EXPECT_EQ(times, (std::vector<int64_t> { 1, 100, 101, 200, 201, 300, 301 }));
    EXPECT_EQ(players->rows()[0].name, "a.kms [Loop]");
}

TEST_F(SequencePlayersTest, StoppingSendsNothingAndEmptySequencesStopAtOnce)
{
    const int a = open("a.kms", { { 0, 0x90, 60, 1 }, { 5000, 0x80, 60, 0 } });
    const int e = open("empty.kms", {});
    select(1);
    setCell(1, a, 0);
    setCell(2, e, 0);
    players->cuePlay();
    clock.advance(10);
    EXPECT_EQ(sent.size(), 1u); // the note on only
    EXPECT_FALSE(players->isPlaying(2));
    players->stopAllSeq();
    EXPECT_FALSE(players->isPlaying(1));
    EXPECT_FALSE(players->timersRunning());
    clock.advance(6000);
    EXPECT_EQ(sent.size(), 1u); // no note off
}

TEST_F(SequencePlayersTest, ReplacingOrShrinkingASequenceStopsItsPlayers)
{
    const int a = open("a.kms", { { 0, 0x90, 60, 1 }, { 50, 0x90, 61, 1 }, { 90, 0x90, 62, 1 } });
    select(1);
    setCell(1, a, 0);
    players->cuePlay();
    clock.advance(10);
    // Records vanish under a playing player: the next send finds the real end.
    show.sequenceMemory[1].events.redimPreserve(21);
    clock.advance(100);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_FALSE(players->isPlaying(1));

    players->cuePlay();
    const QString edited
        = writeKms(QStringLiteral("a.kms"), { { 0, 0x80, 60, 0 } }, QStringLiteral("edited"));
    EXPECT_TRUE(manager->reloadSeq(a, edited));
    EXPECT_FALSE(players->isPlaying(1));
}

TEST_F(SequencePlayersTest, RowsShowCellsLengthsAndPlayingPlayers)
{
    const int a = open("long.kms", { { 0, 0x90, 60, 1 }, { 95400, 0x80, 60, 0 } });
    select(2);
    setCell(1, a, 0);
    players->setPlayerStop(2);
    players->updateSeqView();
    EXPECT_EQ(players->caption(), "MIDI Sequence Players - Cue 2.00");
    const auto &rows = players->rows();
    EXPECT_EQ(rows[0].name, "long.kms");
    EXPECT_EQ(rows[0].timeText, "00:00 / 01:35");
    EXPECT_EQ(rows[0].timeColour, SeqPlayerRowView::kTimeIdle);
    EXPECT_TRUE(rows[0].editEnabled);
    EXPECT_EQ(rows[1].name, "-- STOP --");
    EXPECT_FALSE(rows[1].editEnabled);
    EXPECT_EQ(rows[1].timeText, "00:0 / 00:0");
    EXPECT_EQ(rows[2], SeqPlayerRowView {});

    players->cuePlay();
    clock.advance(12345);
    EXPECT_TRUE(rows[0].playing);
    EXPECT_EQ(rows[0].nameText, SeqPlayerRowView::kPlayingText);
    EXPECT_EQ(rows[0].nameBack, SeqPlayerRowView::kPlayingBack);
    EXPECT_EQ(rows[0].editCaption, "Stop");
    EXPECT_FALSE(rows[0].portEnabled);
    EXPECT_TRUE(rows[0].timeText.endsWith(" / 95.4")) << rows[0].timeText.toStdString();

    // Another cue without sequences: idle rows empty, the playing row kept.
    select(3);
    players->updateSeqView();
    EXPECT_EQ(players->caption(), "MIDI Sequence Players - Cue 3.00");
    EXPECT_TRUE(rows[0].playing);
    EXPECT_EQ(rows[1], SeqPlayerRowView {});

    players->seqEditBut(0); // the Stop button
    EXPECT_FALSE(players->isPlaying(1));
    EXPECT_EQ(rows[0], SeqPlayerRowView {});
}

TEST_F(SequencePlayersTest, CellEditsOfTheSelectedCue)
{
    const int a = open("a.kms", {});
    select(1);
    players->seqAction(2, 1); // Stop on player 3 takes a row
    EXPECT_EQ(show.cueArray[1].sequenceRow, 1);
    EXPECT_EQ(show.seqAssignments(3, 1), (SeqAssignment { 0, 0, 1 }));
    EXPECT_EQ(players->rows()[2].name, "-- STOP --");
    players->seqAction(2, 0); // Play again clears it and gives the row back
    EXPECT_EQ(show.cueArray[1].sequenceRow, 0);

    setCell(2, a, 0);
    players->cueDelete(QStringLiteral("3")); // empty cell: nothing
    EXPECT_EQ(show.seqAssignments(2, 1).sequence, a);
    players->cueDelete(QStringLiteral("2"));
    EXPECT_EQ(show.cueArray[1].sequenceRow, 0);

    select(0);
    players->seqAdd(0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Cannot add data to default header cue!");
    EXPECT_EQ(prompts.messages[0].title, "MIDI Sequence");
}

} // namespace
} // namespace kvx::test
