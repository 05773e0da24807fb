// The "Waveform Viewer" and "Wave Array Diagnostics" windows driven offscreen: opening on
// a sox-made stereo file, clicks and keys on the wave view, the events tab, the close
// that writes the entry back, and the diagnostics rows.
#include "audio/control/player_entry.h"
#include "audio/wave_editor/ui/wave_array_window.h"
#include "audio/wave_editor/ui/wave_editor_window.h"
#include "audio/wave_editor/ui/wave_painter.h"
#include "audio/wave_editor/ui/wave_picture.h"
#include "audio/wave_editor/wave_editor.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "support/pixel_contrast.h"
#include "support/run_program.h"
#include "support/screenshot.h"
#include "widgets/editable_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// Runs the editor window against a real 20-second stereo file that SetUp puts on player 2, column
// 1 of a fresh show. The WaveWindow tests open that entry, act on child widgets looked up by
// object name, then compare three places: the widgets' texts and pictures, the editor's working
// copy, and the entry in the show's table. Edits stay in the working copy until a close is
// accepted, so the table is read before and after close() to tell the two apart. The last test
// needs no audio and builds the diagnostics window straight on an entry table.
class WaveWindow : public ::testing::Test
{
protected:
    // The markers sit on whole seconds so that expected values are easy to derive: start at 1 s,
    // loop from 4 s to 6 s, one event at 8 s. The end marker is not set here.
    void SetUp() override
    {
        wav = dir.filePath(QStringLiteral("stereo.wav"));
        // 20 s at 44100 Hz gives 882000 frames, and the two sines fill one channel each. A fatal
        // failure in SetUp keeps the test body from running without its file.
        ASSERT_TRUE(runProgram(QStringLiteral("sox"),
                               { "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "20",
                                 "sine", "300", "sine", "500" }));
        Startup::initNewProgramShow(show, false);
        show.playerEntries.redim(kShowPlayers, 3);
        PlayerEntry &e = show.playerEntries.entry(2, 1);
        e.fileName = QStringLiteral("stereo.wav");
        e.filePath = wav;
        e.sampleRate = 44100;
        e.startMarker = 44100;
        e.loop1Enabled = 1;
        e.loop1Start = 44100 * 4;
        e.loop1End = 44100 * 6;
        // The first value is the position, 44100 * 8 = 352800 frames, which the spin button test
        // later reads from the grid.
        e.cueEvents[0] = CueEvent { 44100 * 8, 1, 0, 0, 0, -1, {}, -1 };
        // Counting the calls lets a test tell a refused close (none) from a window that gave up on
        // its own (one).
        window.hooks.closed = [this](int) {
            ++closes;
        };
    }
    // ASSERT_NE does not compile in a function that returns a value, so a missing widget is
    // reported by EXPECT_NE together with its name.
    template<typename T> T *child(const char *name)
    {
        T *w = window.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QTemporaryDir dir;
    QString wav;
    ShowData show;
    RecordingPrompter prompter;
    // The order of these members matters: the editor is built on the show and the window on the
    // editor, and destruction runs the other way round.
    WaveEditor editor { show, kShowPlayers };
    WaveEditorWindow window { editor, nullptr };
    int closes = 0;
};

TEST_F(WaveWindow, OpensOnTheEntryAndWritesItBackWhenClosed)
{
    ASSERT_TRUE(window.displayWave(2, 1));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Wave Display - ") + wav);
    // Only the end of the text is compared, since the parts before it hold the path and the file's
    // date.
    EXPECT_TRUE(
        child<QLabel>("fileInfo")
            ->text()
            .endsWith(QStringLiteral("Channels: 2   Samples: 882000   Duration: 00:20.00")));
    auto *tabs = child<QTabWidget>("markerTabs");
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Loop")); // loop 2 is off
    EXPECT_FALSE(tabs->isTabEnabled(2));
    EXPECT_EQ(child<QLineEdit>("startPt")->text(), QStringLiteral("44100"));
    // 44100 frames at 441 frames to the hundredth are 100 hundredths, so 00:01.00.
    EXPECT_EQ(child<QLineEdit>("startTime")->text(), QStringLiteral("00:01.00"));
    EXPECT_EQ(child<QComboBox>("loopType")->currentText(), QStringLiteral("Loop Until Exit"));
    EXPECT_EQ(child<EditableGrid>("gridEvents")->rows(), 1);
    // The view is 800 points wide and the bar counts in tens of points: (1999 - 800) / 10 = 119.9,
    // cut to 119.
    EXPECT_EQ(child<QScrollBar>("hscroll1")->maximum(), 119); // 1999 points
    // Start line at 100 - 0 in the wave view, the loop in white in the overview.
    EXPECT_EQ(window.waveImage().pixelColor(100, 5), QColor(0, 255, 0));
    // The overview squeezes 1999 points into 800 columns, about 2.5 points each. The loop's points
    // 400 to 600 thus cover columns 160 to 240, and column 200 is its middle.
    EXPECT_EQ(window.overviewImage().pixelColor(200, 15), QColor(255, 255, 255));

    // A click at x 300 puts the cursor at 3 s; S on the wave view moves the start there.
    QWidget *wave = child<QWidget>("PicWave");
    QTest::mouseClick(wave, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(child<QLineEdit>("cursorTime")->text(), QStringLiteral("00:03.00"));
    EXPECT_EQ(window.waveImage().pixelColor(300, 150), QColor(255, 255, 0));
    // The view starts at point 0, so column 300 is point 300, and 300 * 441 = 132300 frames.
    QTest::keyClick(wave, Qt::Key_S);
    EXPECT_EQ(child<QLineEdit>("startPt")->text(), QStringLiteral("132300"));
    QTest::mouseClick(child<QPushButton>("buttonAddEvent"), Qt::LeftButton);
    // The event is added at the cursor, which S left at 3 s. Grid rows count from 1, so the new
    // event is row 2.
    EXPECT_EQ(child<EditableGrid>("gridEvents")->rows(), 2);
    EXPECT_EQ(child<EditableGrid>("gridEvents")->cellText(2, QStringLiteral("time")),
              QStringLiteral("00:03.00"));
    // An overview click brings that region into the view.
    QTest::mouseClick(child<QWidget>("PicOverall"), Qt::LeftButton, {}, QPoint(800, 30));
    // Column 800 stands for the file's last point, but the view start is held at 1999 - 800 = 1199
    // so that the view stays full.
    EXPECT_EQ(editor.viewStart, 1199);
    QTest::mouseClick(child<QWidget>("PicOverall"), Qt::LeftButton, {}, QPoint(200, 30));
    child<QTabWidget>("markerTabs")->setCurrentIndex(3);
    saveScreenshot(window, QStringLiteral("waveform_editor.png"));

    // The start shown in the box is already 132300, yet the show's entry keeps 44100 until the
    // close.
    EXPECT_EQ(show.playerEntries.at(2, 1).startMarker, 44100);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(closes, 1);
    const PlayerEntry &back = show.playerEntries.at(2, 1);
    EXPECT_EQ(back.startMarker, 132300);
    EXPECT_EQ(back.cueEvents[1].position, 132300);
    EXPECT_EQ(back.cueEvents[1].enabled, -1);
    // The start is no longer at frame 0, so the entry counts as trimmed; flags are stored as -1
    // for true.
    EXPECT_EQ(back.trimmed, -1);
    EXPECT_TRUE(prompter.messages.empty());
}

// The time rulers over both pictures: each label names its mark once (marks less than a
// second apart show their hundredths), reads on its strip and hides the ticks beneath it.
TEST_F(WaveWindow, TheTimeRulersNameEachMarkOnceAndStandClearOfTheirTicks)
{
    struct Case
    {
        // Twenty seconds put the second label on a whole second, while nine and five put it below
        // one second, where the label needs hundredths.
        const char *seconds; // the file's length
        const char *second; // the overview's second label
    };
    for (const Case &c :
         { Case { "20", "00:02" }, Case { "9", "00:00.90" }, Case { "5", "00:00.80" } }) {
        SCOPED_TRACE(c.seconds);
        // A name for each length gives each round its own audio file and so its own peak file.
        const QString file = dir.filePath(QStringLiteral("%1s.wav").arg(c.seconds));
        ASSERT_TRUE(runProgram(QStringLiteral("sox"),
                               { "-n", "-r", "44100", "-c", "2", "-b", "16", file, "synth",
                                 c.seconds, "sine", "300" }));
        // The other fields carry over between rounds. In the 5 s file the loop end at 6 s and the
        // event at 8 s lie outside and are dropped by the open, which this test does not check.
        show.playerEntries.entry(2, 1).filePath = file;
        ASSERT_TRUE(window.displayWave(2, 1));
        window.show();
        for (const char *name : { "overallTime", "editTime" }) {
            SCOPED_TRACE(name);
            auto *strip = dynamic_cast<WavePicture *>(child<QWidget>(name));
            ASSERT_TRUE(strip);
            QStringList texts;
            for (const WavePicture::Label &l : strip->labels())
                texts << l.text;
            // With too few labels the check for duplicates below would prove little.
            ASSERT_GE(texts.size(), 4);
            EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), texts.size())
                << texts.join(QLatin1Char(' ')).toStdString();
            if (QLatin1String(name) == QLatin1String("overallTime"))
                EXPECT_EQ(texts.value(1), QLatin1String(c.second));
            // The grab shows the widget as painted, labels included, while strip->image() is the
            // picture beneath with its ticks. Comparing the same pixel in both shows what a label
            // covers.
            const QImage shown = strip->grab().toImage();
            std::vector<ShownText> boxes;
            int hidden = 0;
            for (const QRect &r : strip->labelRects()) {
                boxes.push_back({ QString::fromLatin1(name), r });
                // The bottom row of a label's box (under the digits) is its face wherever a
                // tick stands in the strip beneath it.
                for (int x = r.left(); x <= r.right(); ++x)
                    if (strip->image().pixel(x, r.bottom()) == WavePainter::kTimeStripInk) {
                        EXPECT_EQ(shown.pixel(x, r.bottom()), WavePainter::kTimeStripBack) << x;
                        ++hidden;
                    }
            }
            // If no tick ran under a label, the pixel check above would never execute and the test
            // would pass without testing anything.
            EXPECT_GT(hidden, 0) << "ticks run under the labels";
            EXPECT_EQ(unreadableTexts(strip, boxes), QStringList());
        }
        window.close();
    }
}

TEST_F(WaveWindow, TheMarkerBoxesOnlyShowTheirMarkers)
{
    // Typing into any of the twelve boxes changes neither the box nor the marker; the
    // arrows move the marker, and never out of the file.
    show.playerEntries.entry(2, 1).loop1Start = 2;
    ASSERT_TRUE(window.displayWave(2, 1));
    child<QTabWidget>("markerTabs")->setCurrentIndex(1);
    // A copy, not a reference: working() hands out the live entry, which would compare equal to
    // itself.
    const PlayerEntry before = editor.working();
    for (const char *name : { "startPt", "endPt", "inPt", "outPt", "in2Pt", "out2Pt", "startTime",
                              "endTime", "inTime", "outTime", "in2Time", "out2Time" }) {
        SCOPED_TRACE(name);
        auto *box = child<QLineEdit>(name);
        const QString shown = box->text();
        box->setFocus();
        // The text looks like a number, so a box that took typing would show it. Return and the
        // loss of focus are the two points at which a line edit reports that editing has finished.
        QTest::keyClicks(box, QStringLiteral("-500"));
        QTest::keyClick(box, Qt::Key_Return);
        box->clearFocus();
        EXPECT_EQ(box->text(), shown);
    }
    EXPECT_EQ(editor.working(), before);
    auto *down = child<QToolButton>("inPtFrameDown");
    // From frame 2 the four clicks give 1, 0, 0, 0, so the last two press against the start of the
    // file.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(editor.working().loop1Start, 0);
    EXPECT_EQ(child<QLineEdit>("inPt")->text(), QStringLiteral("0"));
    ASSERT_TRUE(window.close());
    EXPECT_EQ(show.playerEntries.at(2, 1).loop1Start, 0);
}

TEST_F(WaveWindow, CopiesToAllPlayersSaySoAndRedrawTheWholeTimelineAtTheClose)
{
    // Pairs each copy command with the message it must show and the value the closed hook must
    // receive afterwards: the opened player, 2, for the loop settings and kWholeTimeline for the
    // start and end markers.
    struct Copy
    {
        void (WaveEditorWindow::*copy)();
        const char *title, *text;
        int closedWith;
    };
    const Copy copies[] = {
        { &WaveEditorWindow::copyLoopSettings, "Copy Loop Settings",
          "Loop Settings copied to all active players in cue where possible.", 2 },
        { &WaveEditorWindow::copyStartMarkers, "Copy Start Marker",
          "Start Marker position copied to all active players in cue where possible.",
          WaveEditorWindow::kWholeTimeline },
        { &WaveEditorWindow::copyEndMarkers, "Copy End Marker",
          "End Marker position copied to all active players in cue where possible.",
          WaveEditorWindow::kWholeTimeline },
    };
    int copied = 0, closedWith = -1;
    window.hooks.entriesCopied = [&copied] {
        ++copied;
    };
    // This replaces the fixture's hook, so closes does not count in this test.
    window.hooks.closed = [&closedWith](int from) {
        closedWith = from;
    };
    for (const Copy &c : copies) {
        SCOPED_TRACE(c.title);
        // Cleared in each round so that the size check below counts one command's messages.
        prompter.messages.clear();
        // Opened from the timeline on player 2's track.
        ASSERT_TRUE(window.displayWaveFromTimeline(2, 1, 0));
        const int before = copied;
        (window.*c.copy)();
        EXPECT_EQ(copied, before + 1);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, QLatin1String(c.title));
        EXPECT_EQ(prompter.messages[0].text, QLatin1String(c.text));
        EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Information);
        // The value for the closed hook is only delivered by the close, so each round must finish
        // with one before it can be compared.
        ASSERT_TRUE(window.close());
        EXPECT_EQ(closedWith, c.closedWith);
    }
}

// An event's position edited in its cell: the boxes take no typing; the spin buttons step
// it a frame or a hundredth (441 frames at 44.1 kHz), the other column follows, and the
// working entry and its mark hold the new position, which the close writes back.
TEST_F(WaveWindow, EventPositionsStepByTheirSpinButtonsInTheGrid)
{
    ASSERT_TRUE(window.displayWave(2, 1));
    child<QTabWidget>("markerTabs")->setCurrentIndex(3);
    // isVisible() is true only inside a shown window, and the cell clicks need a laid out grid.
    window.show();
    auto *grid = child<EditableGrid>("gridEvents");
    // Model indexes count from 0 and the grid's columns from 1, hence column - 1; model row 0 is
    // grid row 1.
    const auto edit = [grid](int column) {
        const QRect cell = grid->visualRect(grid->model()->index(0, column - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };
    const auto click = [this](const char *spin, const char *arrow) {
        auto *box = child<QWidget>(spin);
        QTest::mouseClick(box->findChild<QToolButton *>(QLatin1String(arrow)), Qt::LeftButton);
    };
    // Both columns are read as one string, so a single comparison shows that the column not being
    // edited follows.
    const auto cells = [grid] {
        return grid->cellText(1, QStringLiteral("samples")) + QLatin1Char(' ')
            + grid->cellText(1, QStringLiteral("time"));
    };

    edit(2);
    auto *samples = child<QLineEdit>("grideventsTextSamples");
    ASSERT_TRUE(samples->isVisible());
    EXPECT_EQ(samples->text(), QStringLiteral("352800"));
    // The keys go to whichever widget holds the focus, as they would from a keyboard.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9-1"));
    EXPECT_EQ(samples->text(), QStringLiteral("352800"));
    click("grideventsSpinSamples", "up");
    EXPECT_EQ(samples->text(), QStringLiteral("352801"));
    EXPECT_EQ(editor.working().cueEvents[0].position, 352801);
    click("grideventsSpinSamples", "down");
    click("grideventsSpinSamples", "down");
    // 352801 less two frames is 352799. Divided by 441 that is 799.998 hundredths, so the time
    // still reads 00:08.00.
    EXPECT_EQ(cells(), QStringLiteral("352799 00:08.00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(samples->isVisible());
    EXPECT_EQ(editor.working().cueEvents[0].position, 352799);

    // Time: a hundredth up twice; Escape keeps what the spin did.
    edit(3);
    auto *time = child<QLineEdit>("grideventsTextTime");
    ASSERT_TRUE(time->isVisible());
    EXPECT_EQ(time->text(), QStringLiteral("00:08.00"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    EXPECT_EQ(time->text(), QStringLiteral("00:08.00"));
    click("grideventsSpinTime", "up");
    click("grideventsSpinTime", "up");
    EXPECT_EQ(time->text(), QStringLiteral("00:08.02"));
    // 352799 + 2 * 441 = 353681: the time steps add whole hundredths to the exact position and do
    // not snap it to the displayed time.
    EXPECT_EQ(cells(), QStringLiteral("353681 00:08.02"));
    // 353681 / 441 is 801.998, so the mark is rounded to 802 and not cut to 801.
    EXPECT_EQ(editor.eventMarks()[0], 802);
    saveScreenshot(window, QStringLiteral("waveform_editor_event_time.png"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(time->isVisible());
    // Runs queued events first, so that a late undo caused by Escape would show in the cells.
    QCoreApplication::processEvents();
    EXPECT_EQ(cells(), QStringLiteral("353681 00:08.02"));

    ASSERT_TRUE(window.close());
    EXPECT_EQ(show.playerEntries.at(2, 1).cueEvents[0].position, 353681);
}

TEST_F(WaveWindow, ARefusedLoopKeepsTheWindowOpen)
{
    ASSERT_TRUE(window.displayWave(2, 1));
    // Loop 1 is on, and an out point equal to its in point already counts as a loop that cannot be
    // formed.
    editor.working().loop1End = editor.working().loop1Start;
    EXPECT_FALSE(window.close());
    EXPECT_EQ(closes, 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Loop Markers"));
}

TEST_F(WaveWindow, AGoneFileClosesTheWindowWithoutWritingBack)
{
    // The file goes before the first open, so no peak file exists that could stand in for it.
    ASSERT_TRUE(QFile::remove(wav));
    const PlayerEntry before = show.playerEntries.at(2, 1);
    EXPECT_FALSE(window.displayWave(2, 1));
    // The window reports itself closed although displayWave failed, and the one message explains
    // why.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(show.playerEntries.at(2, 1), before);
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// Columns run from 0 to 3, so the grid has four rows and row r shows column r - 1. Player 1 is
// shown first; its entry in column 2 therefore appears in row 3.
TEST(WaveArrayGrid, OneRowPerColumnForTheChosenPlayer)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    show.playerEntries.redim(kShowPlayers, 3);
    show.playerEntries.entry(1, 2).filePath = QStringLiteral("/a/b.wav");
    show.playerEntries.entry(1, 2).levels[0] = -6.5f;
    show.playerEntries.entry(5, 3).action = 2;
    WaveArrayWindow w(show.playerEntries);
    EditableGrid *grid = w.grid();
    EXPECT_EQ(grid->columnCount(), 70);
    ASSERT_EQ(grid->rows(), 4);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(grid->cellText(r, QStringLiteral("ID")), QString::number(r - 1));
    EXPECT_EQ(grid->cellText(3, QStringLiteral("File")), QStringLiteral("/a/b.wav"));
    EXPECT_EQ(grid->cellText(3, QStringLiteral("level0")), QStringLiteral("-6.5"));
    EXPECT_EQ(grid->cellText(1, QStringLiteral("File")), QString());
    w.resize(900, 300);
    saveScreenshot(w, QStringLiteral("wave_array_diagnostics.png"));
    // The list starts at player 1, so index 4 is player 5. Choosing it changes nothing in the grid
    // until the button is clicked.
    w.findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(4);
    EXPECT_EQ(grid->cellText(4, QStringLiteral("Action")), QStringLiteral("0")); // not yet
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(w.shownPlayer(), 5);
    EXPECT_EQ(grid->cellText(4, QStringLiteral("Action")), QStringLiteral("2"));
}

} // namespace
} // namespace kvx::test
