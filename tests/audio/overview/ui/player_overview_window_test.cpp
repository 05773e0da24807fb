// The player overview window driven as the operator does, offscreen: an idle row dragged
// onto another player (Alt copies), what the saved show then holds, the toolbar's view
// buttons, and audio files dropped on the last players.
#include "audio/engine/player_state.h"
#include "audio/overview/player_overview.h"
#include "audio/overview/ui/overview_grid_model.h"
#include "audio/overview/ui/player_overview_window.h"
#include "audio/setup/add_audio_file.h"
#include "audio/setup/player_entry_columns.h"
#include "platform/ui/prompter.h"
#include "show/audio_file_types.h"
#include "show/conversions.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "show/show_file_writer.h"
#include "show/startup.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cmath>

namespace kvx::test {
namespace {

// Sends mouse, drag and drop events to a real window and checks the show, the grids and the
// prompts. The fixture stands in for the main program: the overview's services are lambdas over
// one small show, with edits going through the column and file-adding objects and the refresh
// coming back to the overview. Cue 0 is the header and cue 1 has a single file on player 3. Grid
// rows count from 0 and players from 1, so with every player listed row 2 is player 3. Stored
// entries are checked on a copy that has been written and read back.
class PlayerOverviewWindowTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The settings are global, so they are reset here and again in TearDown to keep one test's
        // changes out of the next.
        settings() = Settings {};
        Startup::initNewProgramShow(show, false);
        show.cueArray.resize(2);
        show.cueArray[1].cueNumber = QStringLiteral("1.00");
        // Links the cues by index: the header leads to cue 1, which ends the list.
        show.cueArray[0].nextCue = 1;
        show.cueArray[1].nextCue = NO_NEXT_CUE;
        column = show.playerEntries.addColumn();
        show.cueArray[1].playerColumn = int16_t(column);
        PlayerEntry &e = show.playerEntries.entry(3, column);
        e.fileName = QStringLiteral("three.wav");
        e.filePath = QStringLiteral("/media/three.wav");
        e.lengthSeconds = 9;
        // These integer flags use -1 for true, as do playing and showAll further down.
        e.inUse = -1;
        // Has to agree with the 64 given to columns below and with the row counts the tests
        // expect.
        players.reset(64);

        OverviewServices &s = overview.services;
        // Reads the member at each call, so a test changes the selected cue just by assigning
        // selectedCue.
        s.selectedCue = [this] {
            return selectedCue;
        };
        s.cueColumn = [this](int cue) {
            return int(show.cueArray[size_t(cue)].playerColumn);
        };
        s.cueNumber = [this](int cue) {
            return show.cueArray[size_t(cue)].cueNumber;
        };
        s.copyEntryToPlayer = [this](int from, int to, int col) {
            return columns.copyEntryToPlayer(from, to, col, true);
        };
        s.clearPlayerEntry = [this](int p, int col, int cue) {
            columns.clearPlayerEntry(p, col, cue);
        };
        s.occupiedPlayersInRange = [this](int cue, int start, int count) {
            return columns.occupiedPlayersInRange(cue, start, count);
        };
        s.addFileToCue = [this](int p, int cue, const QString &path) {
            QString name = QFileInfo(path).fileName();
            QString file = path;
            adder.addFileToCue(p, cue, name, file, 0, true, AudioFileAdder::kAutomaticRouting, 0);
        };
        s.isSupportedAudioType = isSupportedAudioType;
        // Edits go into the show, not into the grid. This refresh is how the rows learn of them.
        s.refreshPlayerDisplays = [this] {
            overview.updateDsList();
        };
        overview.load(show.dsListViewSettings);
        window.resize(520, 420);
        window.show();
    }
    void TearDown() override { settings() = Settings {}; }

    QPoint cellCentre(int row)
    {
        // The window is too low for 64 rows, so the row is scrolled into view before its rectangle
        // is taken. The point is in viewport coordinates and holds only until the next scroll.
        window.upperGrid()->scrollTo(window.upperGrid()->model()->index(row, 2));
        return window.cellRect(window.upperGrid(), row).center();
    }
    void drag(int fromRow, int toRow, Qt::KeyboardModifiers modifiers)
    {
        QWidget *viewport = window.upperGrid()->viewport();
        // Both points are worked out before the press. As cellCentre may scroll, the two rows have
        // to fit in view together, or the second call would shift the first row away from its
        // point.
        const QPoint from = cellCentre(fromRow);
        const QPoint to = cellCentre(toRow);
        QTest::mousePress(viewport, Qt::LeftButton, modifiers, from);
        // A move names no button of its own but reports the left one as held, which is what sets a
        // drag apart from plain hovering. The modifiers go along on each event so that Alt is seen
        // throughout.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, to);
    }
    // The show as a save writes it and an open reads it back.
    ShowData saved()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(ShowFileWriter(show).writeShow(buffer));
        // Read into an empty show, so a value the writer left out cannot be covered by the live
        // one.
        ShowData back;
        EXPECT_EQ(ShowFileReader(back).readShow(buffer.data()), ShowFileReader::Result::Loaded);
        return back;
    }
    QString fileOn(const ShowData &s, int player) const
    {
        // Uses the column number held by the show passed in, so it also works on a show that was
        // read back.
        return s.playerEntries.at(player, s.cueArray[1].playerColumn).fileName;
    }
    // Makes a one second mono tone in the temporary folder. The sox program must be installed.
    QString wav(const QString &name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(runProgram(
            "sox",
            { "-n", "-r", "8000", "-c", "1", "-b", "16", path, "synth", "1", "sine", "440" }));
        return path;
    }

    QTemporaryDir dir;
    // Collects prompts in messages and takes replies from answers, so no dialog waits for a
    // person.
    RecordingPrompter prompter;
    // Keep this order of members: columns, adder, overview and window are all built from show, and
    // window also from overview. Destruction runs in reverse, so the window goes before what it
    // displays.
    ShowData show;
    int column = 0;
    int selectedCue = 1;
    PlayerTable players;
    PlayerEntryColumns columns { show, 64 };
    AudioFileAdder adder { show };
    PlayerOverview overview { players, show.playerEntries, show.defaultRouting };
    PlayerOverviewWindow window { overview, show.dsListViewSettings };
};

TEST_F(PlayerOverviewWindowTest, DraggingAnIdleRowMovesOrCopiesTheEntry)
{
    EXPECT_EQ(window.windowTitle(), "WavPlayer File Overview - Cue 1.00");
    EXPECT_EQ(window.upperGrid()->model()->rowCount(), 64);
    EXPECT_EQ(window.upperGrid()->model()->index(2, 2).data().toString(), "three.wav");

    drag(2, 4, {}); // row 3 onto row 5
    ShowData s = saved();
    EXPECT_EQ(fileOn(s, 5), "three.wav");
    EXPECT_TRUE(fileOn(s, 3).isEmpty());
    // The selection follows the entry to its new player.
    EXPECT_EQ(overview.selectedPlayer(), 5);
    EXPECT_EQ(window.upperGrid()->model()->index(4, 2).data().toString(), "three.wav");
    EXPECT_EQ(window.upperGrid()->model()->index(2, 2).data().toString(), "");

    // The entry now sits on player 5, which is row 4. Row 6 is player 7, and after a copy both
    // hold the file.
    drag(4, 6, Qt::AltModifier); // copies
    s = saved();
    EXPECT_EQ(fileOn(s, 5), "three.wav");
    EXPECT_EQ(fileOn(s, 7), "three.wav");

    drag(9, 9, {}); // onto its own row: nothing
    drag(3, 10, {}); // an empty play entry: nothing to move
    s = saved();
    EXPECT_TRUE(fileOn(s, 4).isEmpty());
    EXPECT_TRUE(fileOn(s, 11).isEmpty());
    EXPECT_TRUE(prompter.messages.empty());

    selectedCue = 0; // the header cue takes no audio
    // Row 4 does hold a file, so only the header cue can be what stops this move to player 12.
    drag(4, 11, {});
    s = saved();
    EXPECT_TRUE(fileOn(s, 12).isEmpty());
    EXPECT_EQ(fileOn(s, 5), "three.wav");
}

TEST_F(PlayerOverviewWindowTest, ToolbarViewButtons)
{
    // Player 4 becomes dynamic and player 6 joins group 2, one player for each of the two view
    // buttons tried below.
    show.defaultRouting[4].dynamic = -1;
    show.defaultRouting[6].visibilityGroup = 2;
    // The rows were built from the earlier routing, so they are redrawn before the buttons are
    // used.
    overview.redrawDsList();
    window.toolbarAction(QStringLiteral("GROUP2"))->trigger();
    EXPECT_FALSE(overview.view.groupShown(2));
    EXPECT_EQ(window.upperGrid()->model()->rowCount(), 63);
    window.toolbarAction(QStringLiteral("SPLITWINDOW"))->trigger();
    EXPECT_TRUE(window.lowerGrid()->isVisible());
    // Of 64 players, number 6 is hidden with its group and the dynamic number 4 has left the upper
    // grid, which leaves 62.
    EXPECT_EQ(window.upperGrid()->model()->rowCount(), 62);
    players.states[4].playing = -1;
    players.states[4].fileName = QStringLiteral("four.wav");
    overview.updateDsList();
    // The lower grid lists the dynamic player now that it is playing. Asserted, because the next
    // line reads its first row.
    ASSERT_EQ(window.lowerGrid()->model()->rowCount(), 1);
    EXPECT_EQ(window.lowerGrid()->model()->index(0, 2).data().toString(), "four.wav [PLAYING]");
    // Saving an image does not create missing folders.
    QDir().mkpath(QStringLiteral(KVX_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(window.grab().save(
        QStringLiteral(KVX_BINARY_DIR "/screenshots/player_overview_split.png")));

    window.toolbarAction(QStringLiteral("COUNTDOWN"))->trigger();
    // Row 2 is still player 3, since the players taken out, 4 and 6, come after it. Being idle, it
    // counts down from its full 9 seconds.
    EXPECT_EQ(window.upperGrid()->model()->index(2, 3).data().toString(), "-00:09");
    window.toolbarAction(QStringLiteral("INCREASEFONT"))->trigger();
    // The font size is in the show's settings at once, before saveViewData is called.
    EXPECT_EQ(show.dsListViewSettings.fontSize, 12);
    EXPECT_EQ(window.upperGrid()->verticalHeader()->defaultSectionSize(), 22);
    window.toolbarAction(QStringLiteral("SHOWALL"))->trigger();
    EXPECT_FALSE(window.lowerGrid()->isVisible());
    EXPECT_EQ(window.upperGrid()->model()->rowCount(), 64);

    overview.saveViewData(show.dsListViewSettings);
    // Showing all overrides the filters without clearing them: the split and the hidden group 2
    // are saved as they were, next to showAll. Note that the split is stored as 1, while the other
    // two flags that are on use -1.
    EXPECT_EQ(show.dsListViewSettings.splitWindow, 1);
    EXPECT_EQ(show.dsListViewSettings.group2, 0);
    EXPECT_EQ(show.dsListViewSettings.countdown, -1);
    EXPECT_EQ(show.dsListViewSettings.showAll, -1);

    bool snapshot = false;
    window.snapshotRequested = [&snapshot] {
        snapshot = true;
    };
    window.toolbarAction(QStringLiteral("SNAPSHOT"))->trigger();
    EXPECT_TRUE(snapshot);
}

TEST_F(PlayerOverviewWindowTest, PositionDragAndTheLiveActionsMenu)
{
    PlayerState &s = players.states[2];
    s.playing = -1;
    s.fileName = QStringLiteral("two.wav");
    s.sampleRate = 48000;
    // The entry begins 4800 frames into its file, 0.1 s at this rate. Runtime positions count from
    // the start of the file, so 10 s into the entry is 4800 + 480000.
    s.startFrames = 4800;
    s.lengthFrames = 48000 * 100;
    // Minutes and seconds repeat the 100 s given in frames and must agree with it. They account
    // for the "01:40" expected below.
    s.lengthMinutes = 1;
    s.lengthSeconds = 40;
    players.runtime[2].position = 4800 + 48000 * 10;
    overview.updateDsList();
    overview.updatePosition();
    std::vector<std::pair<int64_t, int>> starts;
    overview.services.startPlayerEntry = [&](int p, int64_t frames, int mode) {
        EXPECT_EQ(p, 2);
        starts.emplace_back(frames, mode);
    };
    std::vector<QPoint> menus;
    window.contextMenu = [&](const QPoint &at) {
        menus.push_back(at);
    };
    QWidget *viewport = window.upperGrid()->viewport();
    const QRect cell = window.cellRect(window.upperGrid(), 1);

    QTest::mouseClick(viewport, Qt::RightButton, {}, cellCentre(3)); // idle: nothing
    EXPECT_TRUE(menus.empty());
    EXPECT_EQ(overview.selectedPlayer(), 0);
    // Besides opening the menu this selects player 2, which the position drag further down relies
    // on.
    QTest::mouseClick(viewport, Qt::RightButton, {}, cell.center());
    EXPECT_EQ(menus.size(), 1u);
    EXPECT_EQ(overview.selectedPlayer(), 2);

    // A press on the selected playing row's file cell drags its position; left of the
    // cell clamps to the start.
    const QPoint quarter(cell.left() + cell.width() / 4, cell.center().y());
    QTest::mousePress(viewport, Qt::LeftButton, {}, quarter);
    EXPECT_TRUE(overview.row(2).seeking);
    // Taken from the real pixel, because width / 4 drops its remainder. A cell 201 wide gives 50 /
    // 201, or about 24.9 s of the 100 rather than 25.
    const double fraction = double(quarter.x() - cell.left()) / cell.width();
    const QString shown
        = conversions::formatMinSec(std::nearbyint(fraction * s.lengthFrames), 48000)
        + QStringLiteral(" / 01:40");
    // Guards the expected text itself: a quarter of 100 s has to read as twenty-odd seconds.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("00:2"))) << shown.toStdString();
    EXPECT_EQ(window.upperGrid()->model()->index(1, 3).data().toString(), shown);
    // Playback moves on to 50 s while the button is held, and the row must keep the dragged time.
    players.runtime[2].position = 4800 + 48000 * 50;
    overview.updatePosition(); // the drag owns the row
    EXPECT_EQ(window.upperGrid()->model()->index(1, 3).data().toString(), shown);
    const QPoint outside(cell.left() - 40, cell.center().y());
    QMouseEvent move(QEvent::MouseMove, QPointF(outside), viewport->mapToGlobal(QPointF(outside)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, outside);
    // Only the release starts the player; the press and the move just change the text.
    ASSERT_EQ(starts.size(), 1u);
    // Dragged positions count from the start of the entry, so the clamped 0 becomes file frame
    // 4800, not frame 0.
    EXPECT_EQ(starts[0], (std::pair<int64_t, int> { 4800, 0 }));
    EXPECT_FALSE(overview.row(2).seeking);
    EXPECT_TRUE(prompter.messages.empty()); // a playing row is never moved
}

TEST_F(PlayerOverviewWindowTest, FiveFilesDroppedOnPlayer62)
{
    QList<QUrl> urls;
    for (int i = 1; i <= 5; ++i)
        urls << QUrl::fromLocalFile(wav(QStringLiteral("drop%1.wav").arg(i)));
    // The drag events keep a pointer to this object and no copy, so it has to outlive both drops.
    QMimeData data;
    data.setUrls(urls);
    QWidget *viewport = window.upperGrid()->viewport();
    const QPoint at = cellCentre(61);
    auto dropOnce = [&] {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
    };
    // Queued before the drop, because the question is asked while the event is still being
    // handled.
    prompter.answers.push_back(PromptAnswer::No);
    dropOnce();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "KVX Explorer Operation");
    EXPECT_TRUE(prompter.messages[0].text.contains("inserting from player 62 onwards."));
    // Answering No leaves the show untouched.
    EXPECT_TRUE(fileOn(saved(), 62).isEmpty());

    prompter.answers.push_back(PromptAnswer::Yes);
    dropOnce();
    const ShowData s = saved();
    EXPECT_EQ(fileOn(s, 61), "");
    // Files fill upwards from the player dropped on. Players 62 to 64 take three of the five, and
    // the last two have nowhere to go.
    EXPECT_EQ(fileOn(s, 62), "drop1.wav");
    EXPECT_EQ(fileOn(s, 63), "drop2.wav");
    EXPECT_EQ(fileOn(s, 64), "drop3.wav");
    // One question for each drop: the two files that did not fit raise no message of their own.
    EXPECT_EQ(prompter.messages.size(), 2u);

    // A first file that is not audio refuses the whole drop, and so does the header cue.
    QMimeData text;
    // A usable audio file comes second, so the refusal must come from the first. The text file is
    // never created on disk.
    text.setUrls({ QUrl::fromLocalFile(dir.filePath("notes.txt")), urls[0] });
    QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &refused);
    EXPECT_FALSE(refused.isAccepted());
    // The same files were accepted with cue 1 selected, so the cue alone makes the difference.
    selectedCue = 0;
    QDragEnterEvent header(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &header);
    EXPECT_FALSE(header.isAccepted());
}

} // namespace
} // namespace kvx::test
