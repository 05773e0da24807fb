// The player editor in the whole program: a wait typed in "Play Wait (s):" and left with Tab
// is in the show that Ctrl+S saves.
#include "support/program_bench.h"

#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "show/startup.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

struct PlayerEditorBench : ProgramBench
{
};

TEST_F(PlayerEditorBench, AWaitLeftWithTabIsSavedByCtrlS)
{
    ShowData show = benchShow(1);
    chainCues(show, 1);
    addAudioCue(show, 1, tone(QStringLiteral("wait.wav"), 1.0));
    ASSERT_TRUE(openShow(show));
    ASSERT_TRUE(command(QStringLiteral("mnuDsplayer")));
    QWidget *editor = window(QStringLiteral("wavPlayer"));
    ASSERT_TRUE(editor);
    auto *wait = editor->findChild<QLineEdit *>(QStringLiteral("offsetTime"));
    ASSERT_TRUE(wait);
    ASSERT_TRUE(press(wait, "Ctrl+A"));
    for (const char *key : { "2", ".", "5", "Tab" })
        ASSERT_TRUE(press(wait, key));
    EXPECT_FALSE(wait->hasFocus());
    EXPECT_EQ(wait->text(), QStringLiteral("2.5"));
    ASSERT_TRUE(press(QStringLiteral("wavPlayer"), "Ctrl+S"));

    ShowData saved;
    Startup::initNewProgramShow(saved, false);
    ASSERT_EQ(loadShowFile(saved, path(QStringLiteral("show.kvx3"))), -1);
    const int column = saved.cueArray[1].playerColumn;
    ASSERT_GT(column, 0);
    EXPECT_FLOAT_EQ(saved.playerEntries.at(1, column).waitTime, 2500.f);
}

} // namespace
} // namespace kvx::test
