// The program bench itself: the whole program starts on the virtual clock, a key in the cue
// list fires a cue whose sound reaches its bus and the stop keys silence it, menu commands
// run by name as the operator reaches them, and boxes are answered from the script and
// kept.
#include "support/program_bench.h"

#include "app/wiring/cue_list_wiring.h"
#include "cuelist/ui/cue_list_window.h"
#include "platform/timer/virtual_timer_clock.h"
#include "shell/shell_state.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QAction>
#include <QLineEdit>
#include <algorithm>

namespace kvx::test {
namespace {

struct Bench : ProgramBench
{
};

TEST_F(Bench, TheWholeProgramStartsOnTheVirtualClock)
{
    RecordProperty("startup_ms", std::to_string(std::lround(startupMs())));
    // The splash stages' 1.4 s passed on the clock, not on the wall.
    EXPECT_GE(clock().nowMs(), 1400);
    EXPECT_TRUE(KVX().isVisible());
    EXPECT_TRUE(KVX().takesInput());
    EXPECT_TRUE(openWindows().contains(QStringLiteral("Cuelist")))
        << openWindows().join(", ").toStdString();
    EXPECT_EQ(listedCues(), QStringList { "0.00" });
}

// The windows the layout shows are made while the splash's second timer waits, hidden:
// the operator sees them appear when stage three places them, as before.
TEST_F(Bench, TheLayoutsWindowsAreMadeHiddenBeforeStageThreeShowsThem)
{
    const std::vector<StartupStep> &steps = startupSteps();
    // The main window, made ready during the first timer's wait, shows when it fires.
    const auto mainShown = std::find_if(steps.begin(), steps.end(),
                                        [](const StartupStep &s) { return s.mainShown; });
    ASSERT_NE(mainShown, steps.end());
    EXPECT_GE(mainShown->ms, 600);
    EXPECT_FALSE(mainShown->mainTakesInput);
    const auto stageThree = std::find_if(steps.begin(), steps.end(),
                                         [](const StartupStep &s) { return s.mainTakesInput; });
    ASSERT_NE(stageThree, steps.end());
    ASSERT_NE(stageThree, steps.begin());
    const StartupStep &before = *std::prev(stageThree);
    EXPECT_TRUE(before.shown.isEmpty()) << before.shown.join(", ").toStdString();
    // Stage three began 800 ms after stage two, which ends soon after the first 600 ms.
    EXPECT_GE(stageThree->ms, 1400);
    ASSERT_GE(stageThree->shown.size(), 5) << stageThree->shown.join(", ").toStdString();
    // Each was painted once while hidden, so its first paint on screen finds its fonts
    // and text layouts ready.
    for (const QString &caption : stageThree->shown) {
        EXPECT_TRUE(before.built.contains(caption)) << caption.toStdString();
        EXPECT_TRUE(before.paintedHidden.contains(caption)) << caption.toStdString();
    }
    // So are the service windows stage three only loads.
    for (const char *service : { "kvx::SequencePlayersWindow" })
        EXPECT_TRUE(before.built.contains(QLatin1String(service)))
            << service << " in " << before.built.join(", ").toStdString();
}

TEST_F(Bench, SpaceInTheCueListPlaysItsSoundAndThreeEscapesSilenceIt)
{
    ShowData show = benchShow(2);
    chainCues(show, 2);
    addAudioCue(show, 1, tone(QStringLiteral("a.wav"), 3.0), 1, 2);
    ASSERT_TRUE(openShow(show));
    EXPECT_EQ(listedCues(), (QStringList { "0.00", "1.00", "2.00" }));

    ASSERT_TRUE(press(cueListView(), "Space"));
    advance(400);
    EXPECT_EQ(currentCueNumber(), "1.00");
    // Half full scale on bus 2, nothing on bus 1.
    EXPECT_NEAR(peakDb(2, nowMs() - 200), -6.0, 1.0);
    EXPECT_EQ(peakDb(1), kSilenceDb);

    ASSERT_TRUE(press("Cuelist", "Esc, Esc, Esc")); // by its caption this time
    const int64_t stopped = nowMs();
    advance(300);
    EXPECT_EQ(peakDb(2, stopped + 100), kSilenceDb);
}

TEST_F(Bench, CommandsRunByNameOnlyWhereTheOperatorCanReachThem)
{
    const bool expanded = settings().general.expandedView != 0;
    ASSERT_TRUE(command(QStringLiteral("mnuQExpand")));
    EXPECT_EQ(settings().general.expandedView != 0, !expanded);
    EXPECT_EQ(cueListWindow().windowTitle(),
              expanded ? QStringLiteral("Cuelist") : QStringLiteral("Cuelist (Expanded View)"));
    ASSERT_TRUE(command(QStringLiteral("mnuQExpand")));
    EXPECT_EQ(settings().general.expandedView != 0, expanded);

    // No show open: Save is in a disabled menu; an empty recent slot is hidden (whatever
    // shows the tests before opened).
    const std::array<QString, 5> recent = settings().general.recent;
    settings().general.recent[4].clear();
    KVX().recentlistupdate(false);
    declineSaving();
    ASSERT_TRUE(command(QStringLiteral("mnuClose")));
    EXPECT_TRUE(shellState().showFileName.isEmpty());
    const testing::AssertionResult save = command(QStringLiteral("mnuSave"));
    EXPECT_FALSE(save);
    EXPECT_THAT(save.message(), testing::HasSubstr("cannot be clicked"));
    EXPECT_FALSE(command(QStringLiteral("mnuRecentFile(4)")));
    settings().general.recent = recent;
    KVX().recentlistupdate(false);
    EXPECT_FALSE(command(QStringLiteral("mnuNoSuchItem")));
    EXPECT_FALSE(command(QStringLiteral("mnuFile"))); // a menu, not a command
    // A tool-bar button by its key.
    ASSERT_TRUE(newShow());
    ASSERT_TRUE(command(QStringLiteral("TOPSHOW")));
}

TEST_F(Bench, BoxesAreAnsweredFromTheScriptAndKept)
{
    // A changed show is offered for saving; Cancel keeps it; the box is kept as it was shown.
    showData().cueArray[0].description = QStringLiteral("changed");
    prompter().answer(QStringLiteral("Close File"), PromptAnswer::Cancel);
    ASSERT_TRUE(command(QStringLiteral("mnuClose")));
    EXPECT_EQ(shellState().showFileName, newShowFileName());
    ASSERT_EQ(prompter().boxes().size(), 1u);
    const ScriptedPrompter::Box &box = prompter().boxes()[0];
    EXPECT_EQ(box.request.title, "Close File");
    EXPECT_EQ(box.request.text, "Do you want to save newshow.kvx3?");
    EXPECT_EQ(box.request.buttons, PromptButtons::YesNoCancel);
    EXPECT_EQ(box.answer, PromptAnswer::Cancel);
    EXPECT_TRUE(box.scripted);

    // A file dialog answered by its title; an answer by title goes before one for any box.
    prompter().answerNext(PromptAnswer::Yes);
    prompter().answer(QStringLiteral("Close File"), PromptAnswer::No);
    prompter().choosePath(QStringLiteral("Open Show..."), QString()); // Cancel
    ASSERT_TRUE(command(QStringLiteral("mnuOpen")));
    EXPECT_EQ(prompter().boxes().back().answer, PromptAnswer::No);
    ASSERT_EQ(prompter().fileDialogs().size(), 1u);
    EXPECT_EQ(prompter().fileDialogs()[0].title, "Open Show...");
    EXPECT_EQ(prompter().unusedScripts(), 1); // the answer for any box
    EXPECT_EQ(shellState().showFileName, newShowFileName());
}

} // namespace
} // namespace kvx::test
