// Send, re-send and back.
#include "cue_list_fixture.h"

namespace kvx::test {
namespace {

using SendBackTest = CueListFixture;

// Sets one field for each module the tests watch except MIDI, which needs none here: a cue with
// only serialSlot set still reports "midi:2". The playerColumn value is the first number in
// "audio:2:3", the cue index the second.
void giveAllEvents(CueRecord &c)
{
    c.playerColumn = 2;
    c.mediaPlayerEvent = 1;
    c.sequenceRow = 1;
    c.mscEvent = 1;
    c.serialSlot = 1;
    c.commandSlot = 1;
}

TEST_F(SendBackTest, SendFiresEverythingAndMovesNothing)
{
    netMaster = true;
    list.cueadvance(); // current 1
    giveAllEvents(cues[3]);
    // The selection differs from both the current cue 1 and the sent cue 3, so a send that left
    // its temporary selection behind would show up below.
    st().selectedCueIndex = 2;
    calls.clear();

    list.sendOnly(3);

    // Modules see the sent cue as selected; the media call works on the current cue.
    EXPECT_EQ(firedEvents(),
              (QStringList { "audio:2:3", "media:1", "midi:3", "seq:3", "msc:3", "serial:3",
                             "command:3" }));
    EXPECT_EQ(callsOf({ "dataonly", "advance" }), QStringList { "dataonly:Q3.00" });
    EXPECT_EQ(st().currentCueIndex, 1);
    EXPECT_EQ(st().selectedCueIndex, 2);
    // One GO leaves two entries, the starting 0 and the 0 pushed on leaving the header. A send
    // must not add a third.
    EXPECT_EQ(st().goHistory.size(), 2u);
    EXPECT_EQ(list.view().markers.value(cues[1].listRow), ">");
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(SendBackTest, SendIgnoresFailuresAndMissingCues)
{
    cues[2].serialSlot = 1;
    // MIDI goes out before serial, so this shows that a failing module does not keep the later
    // ones from firing.
    failing = { "midi" };
    list.sendOnly(2);
    EXPECT_EQ(firedEvents(), (QStringList { "midi:2", "serial:2" }));
    EXPECT_TRUE(prompter.messages.empty());

    calls.clear();
    deleteCue(4);
    list.sendOnly(4);
    list.sendOnly(-1);
    list.sendOnly(900);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(SendBackTest, ResendAfterHighlightFiresTheSelectedCue)
{
    settings().general.showNextCue = -1;
    cues[2].mediaPlayerEvent = 1;
    list.cueadvance(); // fires 1, highlights 2
    calls.clear();

    list.sendCurrent();

    // The media flag was set on cue 2, but the media call reports the current cue 1, while MIDI
    // reports the selected cue 2.
    EXPECT_EQ(firedEvents(), (QStringList { "media:1", "midi:2" }));
    EXPECT_EQ(logLines(), QStringList { "<SEND> 2.00  Cue 2" });
    EXPECT_EQ(st().currentCueIndex, 1);
    EXPECT_TRUE(callsOf({ "advance", "dataonly" }).isEmpty());
}

TEST_F(SendBackTest, BackWalksTheHistoryToTheHeader)
{
    netMaster = true;
    for (int i = 0; i < 3; ++i)
        list.cueadvance();
    ASSERT_EQ(st().currentCueIndex, 3);
    calls.clear();

    QList<int> currents;
    // The fourth back starts on the header and stays there, yet it still logs and sends. Each pass
    // makes one MIDI and one MSC call, so mid(4) below leaves those of the last two passes.
    for (int i = 0; i < 4; ++i) {
        list.cueback();
        currents << st().currentCueIndex;
    }
    EXPECT_EQ(currents, (QList<int> { 2, 1, 0, 0 }));
    EXPECT_EQ(logLines(),
              (QStringList { "<PREV> 2.00  Cue 2", "<PREV> 1.00  Cue 1", "<PREV> 0.00  ...",
                             "<PREV> 0.00  ..." }));
    // Back re-sends MIDI and MSC only, also for the header, and tells the slaves.
    EXPECT_EQ(callsOf({ "midi", "msc", "audio", "seq", "serial", "command" }).mid(4),
              (QStringList { "midi:0", "msc:0", "midi:0", "msc:0" }));
    EXPECT_EQ(callsOf({ "advance" }).last(), "advance:Q0.00");
    EXPECT_EQ(list.view().markers.keys(), QList<int> { 1 });
    EXPECT_EQ(st().selectedCueIndex, 0);
    EXPECT_FALSE(st().pointerMoving);
}

TEST_F(SendBackTest, BackPassesJumpOverBackCuesAndDropsThem)
{
    for (int i = 0; i < 3; ++i)
        list.cueadvance(); // history 0, 0, 1, 2
    // Back from cue 3 takes 2 off the history, finds it flagged and drops it, then takes 1 and
    // stops there, which leaves 0, 0.
    cues[2].jumpOverBack = -1;
    list.cueback();
    EXPECT_EQ(st().currentCueIndex, 1);
    EXPECT_EQ(st().goHistory, (std::vector<int> { 0, 0 }));
}

TEST_F(SendBackTest, BackWithAnEmptyHistoryGoesToTheHeader)
{
    cues[3].linkTime = 4;
    list.cueadvance();
    list.cueadvance();
    list.cueadvance();
    // With no history left, back cannot know that cue 2 came before, so it falls to the header and
    // ends the link that cue 3 started.
    st().goHistory.clear();
    cues[1].jumpOverBack = -1;

    list.cueback();

    EXPECT_EQ(st().currentCueIndex, 0);
    EXPECT_EQ(list.view().currentCue, "0.00");
    EXPECT_FALSE(list.countdown().isEnabled());
    EXPECT_FALSE(list.view().linkButtonsEnabled);
    EXPECT_EQ(st().linkTarget, 0);
}

TEST_F(SendBackTest, BackShowsTheLinkTimeOfTheCueItReaches)
{
    cues[1].linkTime = 2.5f;
    cues[1].linkCue = 5;
    list.cueadvance(); // 1, counting towards 5
    st().goSelectedPending = true;
    st().goSelectedTarget = 3;
    // Whichever cue this GO reaches, it pushes 1 on the history, and that is the cue back returns
    // to.
    list.cueadvance();
    list.cueback();
    EXPECT_EQ(st().currentCueIndex, 1);
    EXPECT_EQ(list.view().linkTime, "2.5s");
    // Back shows the link time of the cue but does not start counting it again.
    EXPECT_FALSE(list.countdown().isEnabled());
}

TEST_F(SendBackTest, FailingBackReportsAndStops)
{
    list.cueadvance();
    list.cueadvance();
    // Back has already moved and sent MIDI when MSC fails, and the log line would come after it.
    // That is why the index below is 1 while the <PREV> line is absent.
    failing = { "msc" };
    list.cueback();

    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "Cue Return");
    EXPECT_TRUE(prompter.messages[0].text.contains("Module: clist cueback"));
    EXPECT_TRUE(prompter.messages[0].text.contains("Error: Return to Previous cue Failed"));
    EXPECT_EQ(st().currentCueIndex, 1); // the steps done stay done
    EXPECT_FALSE(logLines().contains("<PREV> 1.00  Cue 1"));
    EXPECT_FALSE(st().pointerMoving);
}

} // namespace
} // namespace kvx::test
