// The operator's controls: keys and their latches, the three-stage stop, the selection
// steppers, standby, next act, restart, the typed cue number and rebuilding with markers.
#include "cue_list_fixture.h"
#include "cuelist/cue_list_layout.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "platform/rt/go_signal.h"
#include "show/show_data.h"
#include "support/recording_control.h"

namespace kvx::test {
namespace {

using Op = CueListOperator;
using M = CueListModel;

// Puts a row model and an operator on top of the shared cue list and replaces the stop, network
// and save hooks with recorders. Every recorder appends to the same list, so tests can check the
// order of calls as well as their presence.
class OperatorTest : public CueListFixture
{
public:
    void SetUp() override
    {
        CueListFixture::SetUp();
        CueListHooks &h = list.hooks();
        // Makes a hook that logs its name and reports success. The name is kept as a bare pointer,
        // which is fine for string literals but would dangle for a temporary.
        const auto rec = [this](const char *name) {
            return [this, name] {
                calls << QLatin1String(name);
                return true;
            };
        };
        h.anyPlayerFading = [this] {
            return fading;
        };
        // Clearing the flag here matters: anyPlayerFading reads it, so the stop stage after a
        // cancelled fade finds nothing fading and can go on to the full stop.
        h.cancelAllFades = [this] {
            calls << QStringLiteral("cancelfades");
            fading = false;
            return true;
        };
        // The braced list needs one element type, so this loop only takes hooks that all have the
        // same signature. A hook with arguments or another result has to be assigned on its own.
        for (auto [hook, name] :
             { std::pair { &h.stopAllPlayersAndRefresh, "stopplayers" },
               std::pair { &h.stopAllSeq, "stopseq" }, std::pair { &h.allNotesOff, "notesoff" },
               std::pair { &h.sendMmcStop, "mmcstop" },
               std::pair { &h.stopInternalTimecode, "stoptc" },
               std::pair { &h.networkStopCue, "netstop" },
               std::pair { &h.networkRestartCue, "netrestart" },
               std::pair { &h.updateComments, "comments" },
               std::pair { &h.stopAllPlayers, "stopall" }, std::pair { &h.saveAs, "saveas" } })
            *hook = rec(name);
        // The first build gives the cues their rows, which marker() depends on. The record is
        // cleared afterwards so that a test sees only its own calls.
        op.updateCuelist();
        calls.clear();
    }

    // keyDown takes the key by reference and sets it to 0 when it has used it. The local copies
    // give it something to write to, and lastKey then tells whether the key was consumed (0) or
    // passed on.
    void press(int key, int shift = 0)
    {
        int k = key;
        int s = shift;
        op.keyDown(k, s);
        lastKey = k;
    }

    // Reads the marker from the row model, through the cue's current row, so it checks what is
    // displayed rather than the operator's state.
    QString marker(int cue) const { return rows.cell(cues[size_t(cue)].listRow, M::Marker); }

    // The operator is constructed from the model, so the model has to be declared first. Members
    // are built in this order and destroyed in reverse.
    CueListModel rows { list };
    CueListOperator op { list, rows };
    bool fading = false;
    int lastKey = 0;
};

TEST_F(OperatorTest, HeldSpaceFiresOneGoAndReleaseArmsTheNext)
{
    // Three presses without a release count as one GO, so the show stands on cue 1. Only keyUp
    // opens the latch again, and the next press reaches cue 2.
    press(Op::KeySpace);
    press(Op::KeySpace); // auto-repeat
    press(Op::KeySpace);
    EXPECT_EQ(st().currentCueIndex, 1);
    op.keyUp(Op::KeySpace);
    press(Op::KeySpace, Op::CtrlMask); // modifiers do not matter
    EXPECT_EQ(st().currentCueIndex, 2);

    // The release comes first so that the disabled setting, not the latch, is what stops the next
    // press.
    op.keyUp(Op::KeySpace);
    settings().general.disableSpacebar = -1;
    press(Op::KeySpace);
    EXPECT_EQ(lastKey, 0); // consumed, fires nothing
    EXPECT_EQ(st().currentCueIndex, 2);
    press(Op::KeyBack); // Backspace still steps back
    EXPECT_EQ(st().currentCueIndex, 1);
}

// The GO key is told before anything of its GO runs (the sound device then waits for its
// start), and is over once the key has been handled, whether its GO fired or not.
TEST_F(OperatorTest, GoKeyIsToldBeforeItsGoAndOverOnEveryPath)
{
    RecordingControl control;
    op.setControl(&control);
    list.hooks().goStarting = [&control] {
        // Reads the signal at the moment the GO begins. If it were raised any later, the entry
        // would be "untold" and the comparison would fail.
        control.calls << (rt::g_goSignal.load() != 0 ? QStringLiteral("told")
                                                     : QStringLiteral("untold"));
        return true;
    };
    list.hooks().goFinished = [&control] {
        control.calls << QStringLiteral("over");
        return true;
    };
    const struct
    {
        const char *name;
        bool held, disabled;
        // The hooks write "told" and "over", while "go" comes from the control handed to the
        // operator. It is absent in the two cases where the key press fires nothing.
        const char *calls;
    } cases[] = {
        { "a GO", false, false, "told,go,over" },
        { "the key held", true, false, "told,over" },
        { "the space bar disabled", false, true, "told,over" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Releases the latch left by the previous case, so each case starts with the key up. The
        // held case then adds a press of its own, whose record is cleared before the one being
        // measured.
        op.keyUp(Op::KeySpace);
        settings().general.disableSpacebar = c.disabled ? -1 : 0;
        if (c.held)
            press(Op::KeySpace);
        control.calls.clear();
        press(Op::KeySpace);
        EXPECT_EQ(control.calls.join(QLatin1Char(',')).toStdString(), c.calls);
        // The signal must be back to 0 even when no GO ran, or it would still be up at the next
        // key press.
        EXPECT_EQ(rt::g_goSignal.load(), 0);
    }
    // The control is local to this test while the operator belongs to the fixture and outlives it,
    // so the pointer is withdrawn before the control goes away.
    op.setControl(nullptr);
}

TEST_F(OperatorTest, ThreeEscapesStopAutoLinkThenFadesThenEverything)
{
    settings().midi.stopMMC = -1;
    netMaster = true;
    // Gives each of the first two stages something to stop: a running 5 s countdown and, below, a
    // fade. The record is cleared after the GO so that only the stop's calls are compared.
    cues[1].linkTime = 5;
    list.cueadvance();
    fading = true;
    calls.clear();

    // One call goes through all three stages in turn, where the Escape key takes one stage per
    // press.
    op.hardStop();

    EXPECT_FALSE(list.countdown().isEnabled());
    // With the countdown stopped, the panel goes back to the cue's full link time.
    EXPECT_EQ(list.view().linkTime, QStringLiteral("5s"));
    EXPECT_EQ(
        logLines(),
        (QStringList { "<STOP AUTOLINK>", "<CANCEL FADE>", "<STOP PLAYBACK/ALL NOTES OFF>" }));
    EXPECT_EQ(calls.filter(QStringLiteral("netstop")).size(), 3); // every stage tells slaves
    const QStringList fullStop
        = { "mediastop", "stopplayers", "stopseq", "notesoff", "mmcstop", "stoptc" };
    // Keeps only the full-stop calls, in the order they came. A missing call, a repeated one or a
    // swapped pair all make the comparison fail.
    QStringList seen;
    for (const QString &c : calls)
        if (fullStop.contains(c))
            seen << c;
    EXPECT_EQ(seen, fullStop);
    EXPECT_EQ(st().currentCueIndex, 1); // no stage moves the show

    // With nothing running each Escape is the full stop; a held key stops once.
    calls.clear();
    press(Op::KeyEscape);
    press(Op::KeyEscape);
    EXPECT_EQ(logLines(), QStringList { "<STOP PLAYBACK/ALL NOTES OFF>" });
}

TEST_F(OperatorTest, CtrlArrowsStepTheSelectionAndStandBy)
{
    press(Op::KeyUp, Op::CtrlMask); // header row selected: nothing
    EXPECT_EQ(st().selectedCueIndex, 0);
    EXPECT_FALSE(st().standbyPending);

    press(Op::KeyDown, Op::CtrlMask);
    EXPECT_EQ(lastKey, 0);
    EXPECT_EQ(st().selectedCueIndex, 1);
    // The header takes row 1, so cue 1 sits in row 2. The same key press also puts the newly
    // selected cue on standby.
    EXPECT_EQ(list.view().selectedRow, 2);
    EXPECT_TRUE(st().standbyPending);
    EXPECT_EQ(marker(1), QStringLiteral("!"));

    press(Op::KeyDown, Op::CtrlMask | Op::ShiftMask); // not ours
    // The key comes back unchanged, which leaves it for other handling.
    EXPECT_EQ(lastKey, Op::KeyDown);
    EXPECT_EQ(st().selectedCueIndex, 1);

    list.itemClick(5);
    list.selectRow(cues[5].listRow);
    press(Op::KeyDown, Op::CtrlMask); // last cue: nothing
    EXPECT_EQ(st().selectedCueIndex, 5);
}

TEST_F(OperatorTest, StandbyTogglesAndMovesItsMarker)
{
    list.itemClick(3);
    op.standbyCue();
    EXPECT_EQ(marker(3), QStringLiteral("!"));
    EXPECT_EQ(list.view().statusNext, QStringLiteral("Next Cue: 3.00, Page: "));
    list.itemClick(5);
    op.standbyCue(); // another cue: the old one loses its "!"
    // A removed marker may be an empty or a blank cell, so the text is trimmed before comparing.
    EXPECT_EQ(marker(3).trimmed(), QString());
    EXPECT_EQ(marker(5), QStringLiteral("!"));
    op.standbyCue(); // the same cue again: off
    EXPECT_FALSE(st().standbyPending);
    EXPECT_EQ(marker(5).trimmed(), QString());
    list.cueadvance();
    EXPECT_EQ(st().currentCueIndex, 1); // the normal next-cue rule again

    list.itemClick(1); // the current cue: "!" then ">" again
    op.standbyCue();
    EXPECT_EQ(marker(1), QStringLiteral("!"));
    op.standbyCue();
    EXPECT_EQ(marker(1), QStringLiteral(">"));
}

TEST_F(OperatorTest, RebuildKeepsOrDropsTheStandby)
{
    list.itemClick(2);
    op.standbyCue();
    // Redrawing for a change of view keeps the standby and its "!". The updateCuelist below
    // rebuilds as well but drops both.
    op.changeQView(false);
    EXPECT_EQ(marker(2), QStringLiteral("!"));
    EXPECT_TRUE(st().standbyPending);

    op.updateCuelist();
    EXPECT_FALSE(st().standbyPending);
    // Rows count from 1, so the last one is rowCount() itself.
    for (int r = 1; r <= rows.rowCount(); ++r)
        EXPECT_NE(rows.cell(r, M::Marker), QStringLiteral("!"));
    EXPECT_EQ(marker(0), QStringLiteral(">"));

    // A standby on the current cue shows "!" after a redraw, not ">".
    list.itemClick(0);
    op.standbyCue();
    op.changeQView(false);
    EXPECT_EQ(marker(0), QStringLiteral("!"));

    // A damaged running order is reported, and the save dialog follows.
    cues[3].nextCue = 1;
    op.updateCuelist();
    // Has to stop the test on failure, because the next line reads the first message.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Internal Error"));
    EXPECT_TRUE(calls.contains(QStringLiteral("saveas")));
}

TEST_F(OperatorTest, NextActFiresTheFirstCueOfAnotherAct)
{
    // The name differs from its neighbours only in letter case, and that already makes another
    // act. From cue 1 the search passes cue 2, which is in the same act, and stops at cue 3.
    cues[3].actName = QStringLiteral("act 1"); // letter case counts
    cues[3].jumpOverGo = -1; // and a jumped-over cue can be the target
    st().currentCueIndex = 1;
    op.nextAct();
    EXPECT_EQ(st().currentCueIndex, 3);

    // The index is set directly to place the show without firing anything. Cue 5 is the only later
    // cue and shares cue 4's act, so there is no target.
    st().currentCueIndex = 4;
    op.nextAct(); // every later cue in the same act: nothing
    EXPECT_EQ(st().currentCueIndex, 4);
    st().currentCueIndex = 5;
    op.nextAct(); // the last cue: nothing
    EXPECT_EQ(st().currentCueIndex, 5);
}

TEST_F(OperatorTest, RestartGoesToTheTopAndSelectsTheNextCue)
{
    netMaster = true;
    settings().general.showNextCue = -1;
    cues[1].jumpOverGo = -1;
    // Cue 1 is jumped over, so the two advances land on cues 2 and 3. The restart therefore starts
    // from a show that has moved, with a standby on cue 4.
    list.cueadvance();
    list.cueadvance();
    list.itemClick(4);
    op.standbyCue();
    calls.clear();

    op.restartShow();

    EXPECT_EQ(st().currentCueIndex, 0);
    EXPECT_EQ(st().currentCueRow, 1);
    // Both history entries point at the header again, so none of the cues fired before the restart
    // remain in it.
    EXPECT_EQ(st().goHistory, (std::vector<int> { 0, 0 }));
    EXPECT_FALSE(st().standbyPending);
    EXPECT_EQ(marker(0), QStringLiteral(">"));
    EXPECT_EQ(marker(4).trimmed(), QString());
    EXPECT_EQ(st().selectedCueIndex, 2); // the first cue not jumped over
    EXPECT_EQ(list.view().selectedRow, cues[2].listRow);
    EXPECT_EQ(list.view().currentCue, QStringLiteral("0.00"));
    // The panel names the header although the highlighted row is cue 2: the restart selects the
    // next cue without showing it as a clicked one.
    EXPECT_EQ(list.view().selectedCue, QStringLiteral("0.00"));
    EXPECT_EQ(list.view().linkTime, QStringLiteral("0"));
    EXPECT_EQ(logLines(), QStringList { "<RESTART>" });
    // The slaves hear of it after the local refresh.
    EXPECT_LT(calls.indexOf(QStringLiteral("comments")),
              calls.indexOf(QStringLiteral("netrestart")));

    // With no cue left to advance to, the selection falls back to the header's row.
    for (int i = 1; i <= 5; ++i)
        cues[size_t(i)].jumpOverGo = -1;
    op.restartShow();
    EXPECT_EQ(list.view().selectedRow, 1);
}

TEST_F(OperatorTest, TypedCueNumberGoesStandsByOrRestarts)
{
    EXPECT_EQ(Op::formatCueNumber(QStringLiteral("2")), QStringLiteral("2.00"));
    EXPECT_EQ(op.goTypedCue(QStringLiteral("4")), Op::TypedCueResult::Fired);
    EXPECT_EQ(st().currentCueIndex, 4);

    EXPECT_EQ(op.standbyTypedCue(QStringLiteral("2")), Op::TypedCueResult::Standby);
    EXPECT_TRUE(st().standbyPending);
    EXPECT_EQ(st().standbyCueIndex, 2);

    // Zero means something different in each call: for a standby it just closes, for a GO it
    // restarts the show.
    EXPECT_EQ(op.standbyTypedCue(QStringLiteral("0")), Op::TypedCueResult::Closed);
    EXPECT_EQ(op.goTypedCue(QStringLiteral("0")), Op::TypedCueResult::Restarted);
    EXPECT_EQ(st().currentCueIndex, 0);

    // "9" is a valid number that no cue has, and "x" is no number at all; both end in the same
    // report. Clearing the messages in each round makes the size check count one prompt per
    // attempt.
    for (const char *bad : { "9", "x" }) {
        prompter.messages.clear();
        EXPECT_EQ(op.goTypedCue(QLatin1String(bad)), Op::TypedCueResult::NotFound);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Cue not found in cuelist"));
        EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Critical);
    }
    EXPECT_EQ(st().currentCueIndex, 0);
}

TEST_F(OperatorTest, AddedCueGetsItsRowOrAReport)
{
    CueRecord added = cues[5];
    added.cueNumber = QStringLiteral("6.00");
    // The record must be in the array before the call, since addNewListItem takes its index: the
    // header and five cues fill 0 to 5, so the new one is 6 and its row is 7.
    cues.push_back(added);
    op.addNewListItem(6);
    EXPECT_EQ(rows.rowCount(), 7);
    EXPECT_EQ(rows.rowOfKey(QStringLiteral("Q6.00")), 7);
    EXPECT_TRUE(prompter.messages.empty());

    op.addNewListItem(42); // no such cue
    EXPECT_EQ(rows.rowCount(), 7);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Cuelist"));
    EXPECT_TRUE(
        prompter.messages[0].text.contains(QStringLiteral("Adding new listitem unsuccessful")));
}

TEST_F(OperatorTest, ClickOnAnAudioEventRowPointsThePlayerEditorAtItsPlayer)
{
    ShowData show;
    show.showFileHeader.playerCount = 12;
    // Players count from 1, so 12 players need 13 entries and slot 0 stays unused. Two of them
    // share a name on purpose.
    show.playerNames.assign(13, QString());
    show.playerNames[3] = QStringLiteral("Drums");
    show.playerNames[9] = QStringLiteral("Drums");
    rows.setShowData(&show);
    // Cue 2's event rows as the expanded view writes them.
    rows.setEventRowWriter([](CueListModel &m, int cue) {
        // The writer returns the number of rows it appended, so a cue without events returns 0.
        if (cue != 2)
            return 0;
        const auto event = [&m, cue](const char *text, int64_t colour) {
            M::Row r;
            r.kind = M::RowKind::Event;
            r.cueIndex = cue;
            r.cells[M::Description] = QLatin1String(text);
            r.cells[M::ArrayPos] = QString::number(cue);
            r.textColour = colour;
            m.appendRow(r);
        };
        // The row's colour tells the kinds apart. The first three rows count as audio; the last
        // has the same "Drums" label but colour 0 and must not select a player.
        event("-WAV7: a.wav", 0x0000FF);
        event("-WAV12: b.wav", 0x0000FF);
        event("-Drums: c.wav", 0x96C8FF);
        event("-Drums: d.mid", 0);
        return 4;
    });
    bool engine = true;
    // Captured by reference, so switching the engine off further down takes effect without a new
    // hook.
    list.hooks().audioEngineRunning = [&engine] {
        return engine;
    };
    QList<int> selected;
    list.hooks().dsListSelect = [&selected](int p) {
        selected << p;
        return true;
    };
    settings().general.expandedView = -1;
    op.changeQView(false);
    // Event rows come right after their cue's row, so this is the "-WAV7" row and first + 3 is the
    // last one.
    const int first = cues[2].listRow + 1;

    op.rowClick(first);
    EXPECT_EQ(st().selectedCueIndex, 2); // an event row selects its cue
    // The number is read from the label. 12 equals the player count, so the upper limit is
    // included.
    op.rowClick(first + 1);
    EXPECT_EQ(selected, (QList<int> { 7, 12 }));
    settings().audio.usePlayerNames = -1;
    selected.clear();
    // With names in use, the label is compared with the player names. Both players called "Drums"
    // are selected, 3 and then 9, and the last one stays as the event's player.
    op.rowClick(first + 2);
    EXPECT_EQ(selected, (QList<int> { 3, 9 }));
    EXPECT_EQ(op.selectedEventPlayer(), 9);
    op.rowClick(first + 3); // not an audio colour
    op.rowClick(cues[2].listRow); // the cue row itself
    engine = false;
    op.rowClick(first + 2);
    // None of the last three clicks added a player: wrong colour, not an event row, engine off.
    EXPECT_EQ(selected, (QList<int> { 3, 9 }));
}

TEST(CueListGeometry, HalfAWindowOfRowsBelowTheSelection)
{
    // The target lies 13 rows past the selection. From row 195 that would be 208, beyond the 200
    // rows, so the selection itself is returned.
    EXPECT_EQ(Op::scrollTargetRow(200, 50, 9005, 10), 63);
    EXPECT_EQ(Op::scrollTargetRow(200, 195, 9005, 10), 195);
    EXPECT_EQ(Op::scrollTargetRow(200, 50, 1000, 10), 50); // minimised: an existing row
}

TEST(CueListGeometry, ColumnWidthsFollowTheFontSizeAndSwitches)
{
    AppearanceSettings a;
    a.colCue = a.colLink = a.colTime = a.colPage = a.colMem = 1;
    const CueListLayout all = CueListLayout::compute(9000, 9500, 8880, 10, 3, a);
    // The description column takes what the others leave: 8880 - 220 - 870 - 870 - 1950 - 80 =
    // 4890. The fifth column has no width even with every switch on.
    EXPECT_EQ(all.columns,
              (std::array<int, 8> { 220, 870, 8880 - 220 - 870 - 870 - 650 * 3 - 80, 870, 0, 650,
                                    650, 650 }));
    a.colLink = 0;
    const CueListLayout noLink = CueListLayout::compute(9000, 9500, 8880, 10, 3, a);
    EXPECT_EQ(noLink.columns[M::Link], 0);
    // A hidden column hands its whole width to the description, here 4890 + 870 = 5760.
    EXPECT_EQ(noLink.columns[M::Description], all.columns[M::Description] + 870);
    // Rows that overflow the window leave room for the scroll bar.
    EXPECT_EQ(CueListLayout::compute(9000, 9500, 8880, 10, 300, a).columns[M::Description],
              noLink.columns[M::Description] - 270);
    // Too small: back to the minimum inner width and the height the font needs.
    const CueListLayout small = CueListLayout::compute(3120, 1000, 3000, 10, 3, a);
    // The outer width keeps its 120 over the list width (3120 against 3000), now on top of the
    // minimum of 7485, which gives 7605.
    EXPECT_EQ(small.outerWidth, 120 + 7485);
    EXPECT_EQ(small.listWidth, 7485);
    EXPECT_EQ(small.outerHeight, 2505 + 1000);
}

} // namespace
} // namespace kvx::test
