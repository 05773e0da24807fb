// The Cue menu is there whenever the cue list is: a show saved with the list closed opens
// with the list shown, and GO from the menu and its key works.
#include "support/program_bench.h"

#include "shell/ui/main_window.h"

namespace kvx::test {
namespace {

struct CueMenu : ProgramBench
{
};

TEST_F(CueMenu, AShowSavedWithTheListClosedOpensWithItsMenuReachable)
{
    ShowData show = benchShow(1);
    chainCues(show, 1);
    addAudioCue(show, 1, tone(QStringLiteral("menu.wav"), 5.0));
    show.workspaceLayout.clist.visible = 0;
    ASSERT_TRUE(openShow(show));
    EXPECT_TRUE(window(QStringLiteral("clist"))->isVisible());
    ASSERT_TRUE(command(QStringLiteral("mnuSendcue"))); // GO! Next Cue, F12
    advance(200);
    EXPECT_EQ(currentCueNumber(), "1.00");
    EXPECT_GT(peakDb(1, nowMs() - 100), -20.0);
}

} // namespace
} // namespace kvx::test
