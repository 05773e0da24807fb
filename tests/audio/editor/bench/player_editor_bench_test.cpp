// The player editor in the whole program: a wait typed in "Play Wait (s):" and left with Tab
// is in the show that Ctrl+S saves, and so is an event time stepped in the waveform editor
// that its "Waveform" button opens.
#include "support/program_bench.h"

#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "show/startup.h"
#include "widgets/editable_grid.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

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

TEST_F(PlayerEditorBench, AnEventTimeSteppedInTheWaveformEditorIsSavedByCtrlS)
{
    ShowData show = benchShow(1);
    chainCues(show, 1);
    PlayerEntry &e = addAudioCue(show, 1, tone(QStringLiteral("events.wav"), 2.0));
    e.cueEvents[0].position = 48000; // at 00:01.00
    e.cueEvents[0].enabled = -1;
    ASSERT_TRUE(openShow(show));
    ASSERT_TRUE(command(QStringLiteral("mnuDsplayer")));
    QTest::mouseClick(
        window(QStringLiteral("wavPlayer"))->findChild<QToolButton *>(QStringLiteral("editWave")),
        Qt::LeftButton);
    QWidget *wave = window(QStringLiteral("waveDisplay"));
    ASSERT_TRUE(wave && wave->isVisible());
    wave->findChild<QTabWidget *>(QStringLiteral("markerTabs"))->setCurrentIndex(3);
    auto *grid = wave->findChild<EditableGrid *>(QStringLiteral("gridEvents"));
    ASSERT_EQ(grid->rows(), 1);
    const QRect time = grid->visualRect(grid->model()->index(0, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, time.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, time.center());
    auto *up = wave->findChild<QWidget *>(QStringLiteral("grideventsSpinTime"))
                   ->findChild<QToolButton *>(QStringLiteral("up"));
    ASSERT_TRUE(up && up->isVisible());
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(up, Qt::LeftButton);
    ASSERT_TRUE(
        press(wave->findChild<QLineEdit *>(QStringLiteral("grideventsTextTime")), "Return"));
    EXPECT_EQ(grid->cellText(1, QStringLiteral("time")), QStringLiteral("00:01.03"));
    ASSERT_TRUE(wave->close());
    ASSERT_TRUE(press(QStringLiteral("clist"), "Ctrl+S"));

    ShowData saved;
    Startup::initNewProgramShow(saved, false);
    ASSERT_EQ(loadShowFile(saved, path(QStringLiteral("show.kvx3"))), -1);
    const int column = saved.cueArray[1].playerColumn;
    ASSERT_GT(column, 0);
    EXPECT_EQ(saved.playerEntries.at(1, column).cueEvents[0].position, 48000 + 3 * 480);
}

} // namespace
} // namespace kvx::test
