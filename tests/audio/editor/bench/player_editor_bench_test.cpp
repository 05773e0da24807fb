// The player editor in the whole program: a wait typed in "Play Wait (s):" and left with Tab
// is in the show that Ctrl+S saves, and so is an event time stepped in the waveform editor
// that its "Waveform" button opens. A track of a CD image (no drive) picked in "Open Audio
// File" is converted to a WAV and plays from the cue.
#include "support/program_bench.h"

#include "app/wiring/cue_list_wiring.h"
#include "cuelist/cue_list.h"
#include "cuelist/ui/cue_list_window.h"
#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "show/startup.h"
#include "support/cd_image.h"
#include "widgets/editable_grid.h"

#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// Drives the program with key presses and mouse clicks, then checks the outcome away from the
// edited widgets: two tests load the saved show file into a fresh ShowData, the third reads the
// live show data and the rendered sound. Each test builds a show with one cue and opens it before
// it looks up windows and child widgets by object name. Dialog answers are queued before the click
// that raises the dialogs.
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
    // Ctrl+A selects the old text, so the typed characters replace it instead of being added to
    // it.
    ASSERT_TRUE(press(wait, "Ctrl+A"));
    for (const char *key : { "2", ".", "5", "Tab" })
        ASSERT_TRUE(press(wait, key));
    EXPECT_FALSE(wait->hasFocus());
    EXPECT_EQ(wait->text(), QStringLiteral("2.5"));
    ASSERT_TRUE(press(QStringLiteral("wavPlayer"), "Ctrl+S"));

    // The file is read into a separate, freshly initialised show, so the value can only have come
    // from the disk. The loader reports success as -1.
    ShowData saved;
    Startup::initNewProgramShow(saved, false);
    ASSERT_EQ(loadShowFile(saved, path(QStringLiteral("show.kvx3"))), -1);
    const int column = saved.cueArray[1].playerColumn;
    ASSERT_GT(column, 0);
    // The box takes seconds and the entry stores milliseconds: 2.5 becomes 2500.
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
    ASSERT_TRUE(playerEditorButton("editWave"));
    QWidget *wave = window(QStringLiteral("waveDisplay"));
    ASSERT_TRUE(wave && wave->isVisible());
    wave->findChild<QTabWidget *>(QStringLiteral("markerTabs"))->setCurrentIndex(3);
    auto *grid = wave->findChild<EditableGrid *>(QStringLiteral("gridEvents"));
    ASSERT_EQ(grid->rows(), 1);
    // The model counts rows from 0, while cellText() below names the same row 1.
    const QRect time = grid->visualRect(grid->model()->index(0, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, time.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, time.center());
    auto *up = wave->findChild<QWidget *>(QStringLiteral("grideventsSpinTime"))
                   ->findChild<QToolButton *>(QStringLiteral("up"));
    ASSERT_TRUE(up && up->isVisible());
    // Each click adds a hundredth of a second, which is 480 frames, so three clicks lead from
    // 48000 to 49440.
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

TEST_F(PlayerEditorBench, ATrackOfACdImagePlaysAfterItsConversion)
{
    // The two tracks carry different tones, so the pitch measured at the end tells which one was
    // converted.
    const QString cue = writeCdImage(folder(), { "440", "880" }, 3);
    ASSERT_FALSE(cue.isEmpty());
    const QString media = path(QStringLiteral("cd media"));
    ASSERT_TRUE(QDir().mkpath(media));
    ShowData show = benchShow(1);
    chainCues(show, 1);
    show.showMediaSettings.mediaLocation = media;
    ASSERT_TRUE(openShow(show));
    QTableView *list = cueListWindow().listView();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 1)).center());
    // The loaded file goes to the selected cue, so the selection must be right before the editor
    // opens.
    ASSERT_EQ(clist().state().selectedCueIndex, 1);
    ASSERT_TRUE(command(QStringLiteral("mnuDsplayer")));

    const QString wav = media + QStringLiteral("/second track.wav");
    // All five answers are queued first, because the whole chain of dialogs runs before
    // mouseClick() below returns.
    prompter().choosePath(QStringLiteral("Open Audio File"), cue);
    prompter().enterText(QStringLiteral("Compact Disc Audio track"),
                         QStringLiteral("Track02.cda   00:03"));
    prompter().answer(QStringLiteral("File Format"), PromptAnswer::Yes);
    prompter().answer(QStringLiteral("Sample Rate Mismatch"), PromptAnswer::Yes);
    prompter().choosePath(QStringLiteral("Choose Filename to Save CD Track as..."), wav);
    for (QToolButton *b : window(QStringLiteral("wavPlayer"))->findChildren<QToolButton *>())
        if (b->toolTip() == QLatin1String("Load Wave File to Player"))
            QTest::mouseClick(b, Qt::LeftButton);
    for (const auto &box : prompter().boxes())
        EXPECT_NE(box.request.icon, PromptIcon::Critical) << box.request.text.toStdString();
    // Only the two questions count as boxes here; the path and text prompts do not show up in
    // titles().
    EXPECT_EQ(prompter().titles(), QStringList({ "File Format", "Sample Rate Mismatch" }));
    const int column = showData().cueArray[1].playerColumn;
    ASSERT_GT(column, 0);
    EXPECT_EQ(showData().playerEntries.at(1, column).filePath, wav);
    EXPECT_EQ(showData().playerEntries.at(1, column).fileName, QStringLiteral("second track.wav"));

    // GO: the second track's 880 Hz, on bus 1.
    ASSERT_TRUE(press(cueListView(), "Space"));
    const int64_t fired = nowMs();
    advance(500);
    EXPECT_EQ(currentCueNumber(), QStringLiteral("1.00"));
    EXPECT_GT(peakDb(1, fired + 100), -30.0);
    const RenderedBus &bus = rendered(1);
    int rising = 0;
    int64_t counted = 0;
    // Frames hold two interleaved samples, so 2 * f is the first channel of frame f and 2 * f - 2
    // the same channel one frame earlier. Counting skips the first 100 ms after GO, and the + 1
    // gives the first frame a predecessor inside that range. At 48000 Hz, a GO 1000 ms after
    // startMs begins the count at frame 52801.
    for (int64_t f = (fired + 100 - bus.startMs) * bus.sampleRate / 1000 + 1; f < bus.frameCount();
         ++f, ++counted)
        rising += bus.frames[size_t(2 * f - 2)] < 0.f && bus.frames[size_t(2 * f)] >= 0.f;
    ASSERT_GT(counted, 0);
    // A sine rises through zero once per period, so crossings per second are its frequency. The
    // tolerance of 20 Hz rules out the 440 Hz track.
    EXPECT_NEAR(rising * double(bus.sampleRate) / double(counted), 880.0, 20.0);
}

} // namespace
} // namespace kvx::test
