// Running a cue's system commands, what each command reaches, and the upkeep of the
// command slots (free-slot rule, delete, free, paste).
#include "triggers_fixture.h"

#include "triggers/system_command_table.h"

#include <QCoreApplication>

#include <functional>
#include <utility>
#include <vector>

namespace kvx {
namespace {

using SystemCommandRun = test::TriggersFixture;

// Every hooked command records its call and arguments.
void recordAll(SystemCommandHooks &h, QStringList &calls)
{
    // The recorder keeps a reference to the call list and the bare pointer of the name, so the
    // list must outlive the hooks, and the names must be string literals.
    auto rec = [&calls](const char *name) {
        return [&calls, name] {
            calls << QLatin1String(name);
            return true;
        };
    };
    // As above for hooks with one number, which follows the name after a space: a fade of 10 is
    // recorded as "fadeAll 10".
    auto recInt = [&calls](const char *name) {
        return [&calls, name](int v) {
            calls << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(v);
            return true;
        };
    };
    h.restartShow = rec("restart");
    h.stopEverything = rec("stopEverything");
    h.stopMidiSequences = rec("stopSeq");
    h.stopAllPlayers = rec("stopAll");
    h.pauseAllPlayers = rec("pauseAll");
    h.resumeAllPlayers = rec("resumeAll");
    h.fadeAllPlayers = recInt("fadeAll");
    h.muteAudioOutput = rec("muteOutput");
    h.muteSystem = rec("muteSystem");
    h.unmuteAudioOutput = rec("unmuteOutput");
    h.unmuteSystem = rec("unmuteSystem");
    h.disableIncomingTriggers = rec("triggersOff");
    h.enableIncomingTriggers = rec("triggersOn");
    h.disableMidiOutput = rec("midiOff");
    h.enableMidiOutput = rec("midiOn");
    h.disableNetOutput = rec("netOff");
    h.enableNetOutput = rec("netOn");
    h.setTimecodeSource = recInt("source");
    h.setInternalTime = [&calls](int a, int b, int c, int d) {
        calls << QStringLiteral("setINT %1 %2 %3 %4").arg(a).arg(b).arg(c).arg(d);
        return true;
    };
    h.startInternalTimer = rec("startINT");
    h.stopInternalTimer = rec("stopINT");
    h.joyDisable = rec("joyOff");
    h.joyEnable = rec("joyOn");
    h.lockSystem = rec("lock");
    h.showHotPage = recInt("hotPage");
    h.saveOperationsLog = rec("saveLog");
    // With the timeline reported as hidden, STP must not get as far as timelineStartPlayback; if
    // it did, "timeline" would turn up in the calls.
    h.timelineVisible = [] {
        return false;
    };
    h.timelineStartPlayback = rec("timeline");
    // The close is reported from inside the hook, so the check is already over when the hook
    // returns and nothing after a VSI has to wait. Tests of the waiting replace this hook with one
    // that keeps the callback.
    h.validateShow = [&calls](const std::function<void()> &closed) {
        calls << QStringLiteral("validate");
        closed();
        return true;
    };
    h.preloadPlayerEntry = [&calls](int col, int cue) {
        calls << QStringLiteral("preload %1 %2").arg(col).arg(cue);
        return true;
    };
    h.startPlayerEntryAt = [&calls](int m, int s, int hs, int col, int cue) {
        calls << QStringLiteral("startAt %1 %2 %3 %4 %5").arg(m).arg(s).arg(hs).arg(col).arg(cue);
        return true;
    };
    h.enablePlayerEntry = [&calls](int p, int cue) {
        calls << QStringLiteral("enable %1 %2").arg(p).arg(cue);
        return true;
    };
    h.disablePlayerEntry = [&calls](int p, int cue) {
        calls << QStringLiteral("disable %1 %2").arg(p).arg(cue);
        return true;
    };
}

// The table drives each code straight through executeSystemCommand, without a cue or a slot, and
// compares the complete list of recorded calls. An unexpected extra call therefore fails as surely
// as a lacking one.
TEST_F(SystemCommandRun, EachCodeReachesItsOperationWithItsArguments)
{
    recordAll(commands.hooks(), calls);
    // The preload and start commands name only a cue; the player column is looked up in that cue.
    // Cue 4 with column 7 turns PBP 4 into "preload 7 4".
    show.cueArray[4].playerColumn = 7;
    struct Case
    {
        const char *code;
        // Numbers left out of the braces are zero, so { 10 } passes 10, 0, 0, 0.
        std::array<int, 4> ints;
        QStringList expected;
    };
    // The rows share one fixture and run from top to bottom, so settings changed by one row are
    // still there for the next. GHP is tried inside its page range with 3 and outside it with 0
    // and 6, which must reach nothing.
    const Case cases[] = {
        { "RMC", {}, { "restart" } },
        { "SAP", {}, { "stopAll" } },
        { "PAP", {}, { "pauseAll" } },
        { "RAP", {}, { "resumeAll" } },
        { "FAA", { 10 }, { "fadeAll 10" } },
        { "MAA", {}, { "muteOutput", "muteSystem" } },
        { "UMA", {}, { "unmuteOutput", "unmuteSystem" } },
        { "DIM", {}, { "triggersOff" } },
        { "EIM", {}, { "triggersOn" } },
        { "MTC", {}, { "source 0" } },
        { "INT", {}, { "source 1" } },
        { "CLK", {}, { "source 2" } },
        { "SIP", { 25, 1, 2, 3 }, { "setINT 25 1 2 3" } },
        { "SIT", {}, { "startINT" } },
        { "PIT", {}, { "stopINT" } },
        { "DGC", {}, { "joyOff" } },
        { "EGC", {}, { "joyOn" } },
        { "LKS", {}, { "lock" } },
        { "GHP", { 3 }, { "hotPage 3" } },
        { "GHP", { 0 }, {} },
        { "GHP", { 6 }, {} },
        { "SSO", {}, { "saveLog" } },
        { "SAA", {}, { "stopEverything" } },
        { "SMS", {}, { "stopSeq" } },
        { "PBP", { 4 }, { "preload 7 4" } },
        { "PBP", { 3 }, {} }, // a cue without audio
        { "SPP", { 1, 30, 50, 4 }, { "startAt 1 30 50 7 4" } },
        { "SPP", { 1, 30, 50, 99 }, {} }, // outside the cue array
        { "STP", {}, {} }, // the timeline is not shown
        { "EWP", { 2, 4 }, { "enable 2 4" } },
        { "DWP", { 2, 4 }, { "disable 2 4" } },
        { "VSI", {}, { "validate" } },
        { "DMO", {}, { "midiOff" } },
        { "EMO", {}, { "midiOn" } },
        { "DSO", {}, { "netOff" } },
        { "ESO", {}, { "netOn" } },
        { "XYZ", {}, {} },
        { "", {}, {} },
    };
    for (const Case &c : cases) {
        calls.clear();
        commands.executeSystemCommand(QLatin1String(c.code), c.ints[0], c.ints[1], c.ints[2],
                                      c.ints[3], QString());
        EXPECT_EQ(calls, c.expected) << c.code;
    }
    // VSI has run and its close was reported at once, so the window's flag is back at -1.
    EXPECT_EQ(show.workspaceLayout.validatemedia.visible, -1);
    EXPECT_EQ(settings().general.joyControl, -1); // EGC ran after DGC
}

TEST_F(SystemCommandRun, CommandsOnTheProgramItself)
{
    // The operations log, the auto-link and the trigger lists act for real.
    commands.executeSystemCommand(QStringLiteral("WSO"), 0, 0, 0, 0, {});
    EXPECT_TRUE(log.logShowOperations());
    // The whole line is compared, time included, so this holds only while the fixture's log clock
    // stands at 20:00:00.
    commands.executeSystemCommand(QStringLiteral("AUT"), 0, 0, 0, 0, QStringLiteral("Act two"));
    EXPECT_EQ(log.lines().last(), QStringLiteral("20:00:00  Act two"));

    // GTL fires entry 1 (cue 3), then the marker steps over the mark in entry 2 and rests on entry
    // 3. RTL takes it back to 1, and ATM with list 2 and mark 1 puts it behind the first mark, on
    // 3 again.
    setList(2, { cueEntry(3), command(TriggerLists::kMark), cueEntry(5) });
    commands.executeSystemCommand(QStringLiteral("GTL"), 2, 0, 0, 0, {});
    EXPECT_EQ(fired, std::vector<int> { 3 });
    EXPECT_EQ(lists.marker(2), 3);
    commands.executeSystemCommand(QStringLiteral("RTL"), 0, 0, 0, 0, {});
    EXPECT_EQ(lists.marker(2), 1);
    commands.executeSystemCommand(QStringLiteral("ATM"), 2, 1, 0, 0, {});
    EXPECT_EQ(lists.marker(2), 3);
    // There are four lists; a number past them fires nothing, so the count stays at the one cue
    // from before.
    commands.executeSystemCommand(QStringLiteral("GTL"), 5, 0, 0, 0, {});
    EXPECT_EQ(fired.size(), 1u);

    commands.executeSystemCommand(QStringLiteral("DCR"), 0, 0, 0, 0, {});
    EXPECT_TRUE(lists.regionDefeat());
    commands.executeSystemCommand(QStringLiteral("ECR"), 0, 0, 0, 0, {});
    EXPECT_FALSE(lists.regionDefeat());

    // The link time makes the GO on cue 2 leave a link pending. The assertion after it makes sure
    // that SCA has something to cancel.
    show.cueArray[2].linkTime = 5;
    goTo(2);
    ASSERT_NE(list.state().linkTarget, 0);
    commands.executeSystemCommand(QStringLiteral("SCA"), 0, 0, 0, 0, {});
    EXPECT_EQ(list.state().linkTarget, 0);
}

TEST_F(SystemCommandRun, AGoRunsTheCurrentCuesCommandsInOrder)
{
    recordAll(commands.hooks(), calls);
    ASSERT_TRUE(add(2, "SAP"));
    ASSERT_TRUE(add(2, "FAA", { QStringLiteral("4") }));
    ASSERT_TRUE(add(2, "RMC"));
    // Adding events may leave records of its own, so the list is emptied before the GO that is
    // measured.
    calls.clear();
    goTo(2);
    // The fixture also writes other notes into the list, such as "standby:1", so runs started by a
    // GO are compared through commandCalls().
    EXPECT_EQ(commandCalls(), QStringList({ "stopAll", "fadeAll 4", "restart" }));

    // A send runs the selected cue's commands without moving the GO position.
    calls.clear();
    list.sendOnly(2);
    EXPECT_EQ(commandCalls(), QStringList({ "stopAll", "fadeAll 4", "restart" }));
    EXPECT_EQ(list.state().currentCueIndex, 2);

    // A cue without commands runs nothing.
    calls.clear();
    goTo(3);
    EXPECT_TRUE(commandCalls().isEmpty());
}

TEST_F(SystemCommandRun, AnEventFreedWhileAnEarlierOneWaitsIsSkipped)
{
    recordAll(commands.hooks(), calls);
    ASSERT_TRUE(add(2, "LKS"));
    ASSERT_TRUE(add(2, "SAP"));
    ASSERT_TRUE(add(2, "PAP"));
    // While the lock window waits, the operator deletes the cue (its slot is freed).
    commands.hooks().lockSystem = [this] {
        calls << QStringLiteral("lock");
        // killcue takes a slot number, not a cue number. The slot goes away while the run is still
        // inside its first event, so the run has to look at the slot again before SAP and PAP
        // instead of relying on what it found at the start.
        commands.killcue(slotOf(2));
        return true;
    };
    commands.runCommandsOfCue(2);
    EXPECT_EQ(calls, QStringList { "lock" });
}

// The lock stands after "LKS" returns: the rest of the cue waits for the unlock, cues held
// meanwhile go on in the order they were held, one fired by a held command's cue waits
// before the rest of the run that fired it, and a run that locks again waits once more.
TEST_F(SystemCommandRun, ALockHoldsTheRestOfItsRunUntilTheUnlock)
{
    recordAll(commands.hooks(), calls);
    bool locked = false;
    commands.hooks().lockSystem = [&] {
        calls << QStringLiteral("lock");
        locked = true;
        return true;
    };
    // recordAll sets no such hook. Here the flag set by LKS lets the run see, once the command has
    // returned, that it must hold its remaining events.
    commands.hooks().systemLocked = [&] {
        return locked;
    };
    // The flag has to drop before the notice is given: systemUnlocked() asks for the lock state
    // and releases nothing while it still stands.
    auto unlock = [&] {
        locked = false;
        commands.systemUnlocked();
    };
    ASSERT_TRUE(add(2, "LKS"));
    ASSERT_TRUE(add(2, "SAP"));
    ASSERT_TRUE(add(2, "LKS"));
    ASSERT_TRUE(add(2, "PAP"));
    // Cue 4 fires list 1, whose only entry is cue 5, so cue 5 runs nested inside cue 4's first
    // command. This gives two held runs from one GO: FAA of cue 5 and RAP of cue 4.
    ASSERT_TRUE(add(4, "GTL", { QStringLiteral("1") }));
    ASSERT_TRUE(add(4, "RAP"));
    ASSERT_TRUE(add(5, "LKS"));
    ASSERT_TRUE(add(5, "FAA", { QStringLiteral("3") }));
    setList(1, { cueEntry(5) });
    calls.clear();

    goTo(2);
    EXPECT_EQ(commandCalls(), QStringList { "lock" });
    // A trigger under the lock: cue 4's list fires cue 5, whose own lock holds both.
    goTo(4);
    // GTL was carried out although the lock from cue 2 stood, and the nested GO moved the position
    // on from 4 to 5.
    EXPECT_EQ(list.state().currentCueIndex, 5);
    EXPECT_EQ(commandCalls(), QStringList({ "lock", "lock" }));
    commands.systemUnlocked(); // still locked: nothing goes on
    EXPECT_EQ(commandCalls(), QStringList({ "lock", "lock" }));

    calls.clear();
    unlock();
    // Cue 2 was held first and goes on first: SAP runs, then its second LKS sets the flag again.
    // The runs of cues 5 and 4 stay held, and PAP joins the queue behind them.
    EXPECT_EQ(commandCalls(), QStringList({ "stopAll", "lock" })); // cue 2 locks again
    calls.clear();
    unlock();
    // The nested cue 5 finishes before the rest of cue 4 that fired it, and PAP of cue 2 comes
    // last because it was held again only after those two.
    EXPECT_EQ(commandCalls(), QStringList({ "fadeAll 3", "resumeAll", "pauseAll" }));
    EXPECT_FALSE(commands.holdsCommands());

    // A show replaced under the lock drops what waited.
    goTo(2);
    // Without a held run here, the empty result after the unlock would prove nothing.
    ASSERT_TRUE(commands.holdsCommands());
    list.resetForNewShow();
    calls.clear();
    unlock();
    EXPECT_TRUE(commandCalls().isEmpty());
}

// "Validate Show Integrity" returns with the check's window open: the rest of its cue waits
// for the close, a second VSI meanwhile joins the open check, a lock standing at the close
// holds the runs until the unlock too, and a check that could not open holds nothing.
TEST_F(SystemCommandRun, AMediaCheckHoldsTheRestOfItsRunUntilItsWindowCloses)
{
    recordAll(commands.hooks(), calls);
    // The close callbacks are kept here, so the test decides when a check's window closes.
    std::vector<std::function<void()>> open;
    bool opens = true;
    commands.hooks().validateShow = [&](std::function<void()> closed) {
        calls << QStringLiteral("validate");
        // A check that fails to open neither keeps nor calls its callback; the false result alone
        // must tell the run to go on.
        if (opens)
            open.push_back(std::move(closed));
        return opens;
    };
    bool locked = false;
    commands.hooks().systemLocked = [&] {
        return locked;
    };
    auto close = [&] {
        // The list is swapped for an empty one before the callbacks run, so a callback that leads
        // to a new check can add to it without disturbing the loop. Events are processed
        // afterwards so that queued work is done before the results are compared.
        for (const std::function<void()> &closed : std::exchange(open, {}))
            closed();
        QCoreApplication::processEvents();
    };
    ASSERT_TRUE(add(2, "VSI"));
    ASSERT_TRUE(add(2, "SAP"));
    ASSERT_TRUE(add(3, "VSI"));
    ASSERT_TRUE(add(3, "PAP"));
    calls.clear();

    goTo(2);
    goTo(3);
    // Both cues call the hook, and both SAP and PAP are held, one run behind each VSI.
    EXPECT_EQ(commandCalls(), QStringList({ "validate", "validate" }));
    // A turn of the event loop must not release the runs by itself; only the close may.
    QCoreApplication::processEvents();
    EXPECT_EQ(commandCalls(), QStringList({ "validate", "validate" }));
    EXPECT_EQ(show.workspaceLayout.validatemedia.visible, 0) << "marked before it closed";
    locked = true; // a lock stands when the check closes
    close();
    // The flag follows the window and not the lock: it returns to -1 at the close, while the held
    // runs still wait for the second condition.
    EXPECT_EQ(show.workspaceLayout.validatemedia.visible, -1);
    EXPECT_EQ(commandCalls(), QStringList({ "validate", "validate" }));
    locked = false;
    commands.systemUnlocked();
    EXPECT_EQ(commandCalls(), QStringList({ "validate", "validate", "stopAll", "pauseAll" }));
    EXPECT_FALSE(commands.holdsCommands());

    calls.clear();
    // Set by hand to 0, so that the -1 below must come from the failed check and cannot be left
    // over from the close before.
    show.workspaceLayout.validatemedia.visible = 0;
    opens = false;
    goTo(2);
    EXPECT_EQ(commandCalls(), QStringList({ "validate", "stopAll" }));
    EXPECT_EQ(show.workspaceLayout.validatemedia.visible, -1);
}

// Four kinds of failure or success follow each other in one cue: a hook that throws, one that
// returns false, one that is not set, and one that works.
TEST_F(SystemCommandRun, AFailingStepDoesNotStopTheRun)
{
    recordAll(commands.hooks(), calls);
    // MAA has two halves, and "muteSystem" is still expected after this throw. The exception must
    // therefore be caught around the single hook, not around the whole command.
    commands.hooks().muteAudioOutput = []() -> bool {
        throw std::runtime_error("no device");
    };
    commands.hooks().stopAllPlayers = [] {
        return false;
    };
    commands.hooks().joyDisable = {};
    ASSERT_TRUE(add(1, "MAA"));
    ASSERT_TRUE(add(1, "SAP"));
    ASSERT_TRUE(add(1, "DGC"));
    ASSERT_TRUE(add(1, "RMC"));
    // Starting from -1 shows that DGC writes the setting to 0 even when it has no hook to call.
    settings().general.joyControl = -1;
    commands.runCommandsOfCue(1);
    EXPECT_EQ(calls, QStringList({ "muteSystem", "restart" }));
    EXPECT_EQ(settings().general.joyControl, 0);
}

// --- slot upkeep ----------------------------------------------------------------------------

using SlotUpkeep = test::TriggersFixture;

TEST_F(SlotUpkeep, FreeSlotsAreReusedLowestFirstAndTheArrayGrowsByOne)
{
    ASSERT_TRUE(add(1, "SAP"));
    ASSERT_TRUE(add(2, "SAP"));
    ASSERT_TRUE(add(3, "SAP"));
    // Slots count from 1, and 0 stands for "no slot". That is why three cues make an array of
    // four.
    EXPECT_EQ(slotOf(1), 1);
    EXPECT_EQ(slotOf(3), 3);
    ASSERT_EQ(show.commandEventArray.size(), 4u);

    // Deleting a cue frees its slot; the array keeps its length.
    commands.killcue(slotOf(2));
    // A cue without commands has slot 0, so killing 0 must leave the array alone.
    commands.killcue(0);
    EXPECT_TRUE(SystemCommands::isFree(show.commandEventArray[2]));
    EXPECT_EQ(show.commandEventArray.size(), 4u);

    // Deleting the only event of a cue frees its slot too.
    selected = 1;
    // The editor works on the cue in selected. With its last event gone the cue also loses its
    // slot number, which reads 0 below.
    ASSERT_TRUE(editor.deleteEvent(1));
    EXPECT_EQ(slotOf(1), 0);
    EXPECT_TRUE(SystemCommands::isFree(show.commandEventArray[1]));

    ASSERT_TRUE(add(5, "PAP"));
    // Slots 1 and 2 are free now. Cue 5 takes 1, cue 6 takes 2, and only cue 7 finds none free and
    // extends the array from 4 to 5, getting slot 4.
    EXPECT_EQ(slotOf(5), 1);
    ASSERT_TRUE(add(6, "PAP"));
    EXPECT_EQ(slotOf(6), 2);
    ASSERT_TRUE(add(7, "PAP"));
    EXPECT_EQ(slotOf(7), 4);
    EXPECT_EQ(show.commandEventArray.size(), 5u);
}

TEST_F(SlotUpkeep, DeletingAnEventMovesAllSixFieldsTogether)
{
    ASSERT_TRUE(add(1, "FAA", { QStringLiteral("1") }));
    ASSERT_TRUE(add(1, "AUT", {}, QStringLiteral("two")));
    ASSERT_TRUE(add(
        1, "SIP",
        { QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6") }));
    selected = 1;
    ASSERT_TRUE(editor.deleteEvent(2));
    // Events are numbered from 1, so an upper bound of 2 means two events. SIP has moved from
    // place 3 to 2 with its fourth number, 6, and with its own placeholder text; "two" there would
    // mean that the strings had stayed behind.
    const CommandEventSlot &s = show.commandEventArray[size_t(slotOf(1))];
    EXPECT_EQ(s.code.upperBound(), 2);
    EXPECT_EQ(s.dataString.upperBound(), 2);
    EXPECT_EQ(s.code[2], QStringLiteral("SIP"));
    EXPECT_EQ(s.int4[2], 6);
    EXPECT_EQ(s.dataString[2], QStringLiteral("<Enter Data>"));
    EXPECT_EQ(editor.eventRows(),
              QStringList({ "Fade Out All Audio", "Set Internal Time 03:04:05.06" }));

    // Out-of-range event numbers and cues change nothing.
    const ShowData before = show;
    // Two events are left, so 0 and 3 lie just outside the valid numbers on either side.
    EXPECT_FALSE(editor.deleteEvent(0));
    EXPECT_FALSE(editor.deleteEvent(3));
    EXPECT_FALSE(commands.deleteEventOfCue(99, 1));
    EXPECT_FALSE(commands.deleteEventOfCue(4, 1)); // no slot
    EXPECT_TRUE(show.commandEventArray == before.commandEventArray);
}

TEST_F(SlotUpkeep, ExpandedViewDeleteFindsTheEventFromTheRows)
{
    ASSERT_TRUE(add(2, "SAP"));
    ASSERT_TRUE(add(2, "PAP"));
    ASSERT_TRUE(add(2, "RAP"));
    int refreshed = 0;
    commands.hooks().delExpanded = [&refreshed] {
        ++refreshed;
        return true;
    };
    using R = SystemCommands::ListRow;
    const std::vector<R> rows {
        { "0.00", "..." },
        { "1.00", "Cue 1" },
        { "", "-MIDI: note" },
        { "2.00", "Cue 2" },
        { "", "-CMD: Stop All Audio Players" },
        { "", "-CMD: Pause All Audio Players" },
        { "", "-CMD: Resume All Audio Players" },
    };
    // Row numbers count from 1, unlike the vector's indexes: row 6 is the "Pause" line. Counting
    // the command lines from the "2.00" header down to it gives event 2.
    EXPECT_EQ(SystemCommands::eventNumberOfRow(rows, 6), 2);
    ASSERT_TRUE(commands.deleteQEvent(rows, 6, 2));
    EXPECT_EQ(commands.eventTexts(2),
              QStringList({ "Stop All Audio Players", "Resume All Audio Players" }));
    EXPECT_EQ(refreshed, 1);
    // There are seven rows, so 9 lies past the end and 0 before the first.
    EXPECT_FALSE(commands.deleteQEvent(rows, 9, 2));
    EXPECT_FALSE(commands.deleteQEvent(rows, 0, 2));
}

TEST_F(SlotUpkeep, PasteGivesTheNewCueItsOwnCopy)
{
    // The five cues take slots 1 to 5. Freeing those of cues 2 and 5 leaves two gaps, so the paste
    // can show that it picks the lower one.
    for (int cue = 1; cue <= 5; ++cue)
        ASSERT_TRUE(add(cue, "GHP", { QStringLiteral("2") }));
    for (int cue : { 2, 5 }) {
        commands.killcue(slotOf(cue));
        // The cue's own slot number is cleared as well, so that it no longer points at a slot
        // another cue may take.
        show.cueArray[size_t(cue)].commandSlot = 0;
    }

    EXPECT_EQ(commands.pasteSysCommandCue(1, 8), 0);
    EXPECT_EQ(slotOf(8), 2);
    EXPECT_EQ(show.commandEventArray[2], show.commandEventArray[1]);
    selected = 8;
    CommandFields f;
    ASSERT_TRUE(editor.showEvent(1, f));
    // The edit goes to the selected cue 8 only. Had the paste shared slot 1, the text of cue 1
    // would change to page 5 too.
    ASSERT_TRUE(editor.beginEdit(1));
    f.ints[0] = QStringLiteral("5");
    ASSERT_TRUE(editor.applyEdit(f));
    EXPECT_EQ(commands.eventTexts(8), QStringList { "Go to Hot Cues Page 5" });
    EXPECT_EQ(commands.eventTexts(1), QStringList { "Go to Hot Cues Page 2" });

    // A cue without commands pastes nothing.
    const size_t size = show.commandEventArray.size();
    // Slot 5 is still free at this point, yet cue 9 must not be given it, because cue 7 has
    // nothing to copy.
    commands.pasteSysCommandCue(7, 9);
    EXPECT_EQ(slotOf(9), 0);
    EXPECT_EQ(show.commandEventArray.size(), size);
}

} // namespace
} // namespace kvx
