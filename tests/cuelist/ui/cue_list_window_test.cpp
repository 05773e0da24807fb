// The cue list's windows driven like an operator: keys on the list, clicks on rows and
// buttons, the go-to-cue dialog, the notepad and the small transport windows.
#include "../cue_list_fixture.h"
#include "cuelist/cue_event_lines.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/ui/cue_list_window.h"
#include "cuelist/ui/cue_notes_window.h"
#include "cuelist/ui/go_button_window.h"
#include "cuelist/ui/go_to_cue_dialog.h"
#include "cuelist/ui/transport_panel.h"
#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "show/show_file_writer.h"
#include "support/pixel_contrast.h"
#include "support/recording_control.h"
#include "twenty_cue_show.h"
#include "widgets/pk_button_mod.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace kvx::test {
namespace {

using M = CueListModel;

// Puts a real model, operator and window around the list of the base fixture. Tests send input to
// the widgets and read the result from the list's state, the log lines and the calls that the
// hooks record. Rows count from 1 with the header as row 1, so cue n stands in row n + 1; Qt model
// indexes count from 0 and therefore equal the cue index.
class CueListWindowTest : public CueListFixture
{
public:
    void SetUp() override
    {
        CueListFixture::SetUp();
        // The appearance is set before the window loads, so every test starts with the same font
        // size, visible columns and white background, whatever the defaults are.
        settings().appearance.cuelistsize = 10;
        settings().appearance.colCue = settings().appearance.colLink = 1;
        settings().appearance.colPage = settings().appearance.colMem = 1;
        settings().appearance.cuelistBackground = 0xFFFFFF;
        // This has to be a reference: the functions assigned below must land in the list's own
        // hooks, not in a copy.
        CueListHooks &h = list.hooks();
        for (auto [hook, name] :
             { std::pair { &h.updateComments, "comments" }, std::pair { &h.updateMidi, "midiview" },
               std::pair { &h.updateMsc, "mscview" }, std::pair { &h.updateCommand, "commandview" },
               std::pair { &h.cancelAllFades, "cancelfades" },
               std::pair { &h.stopAllPlayersAndRefresh, "stopplayers" } })
            *hook = [this, name] {
                calls
                    << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(st().selectedCueIndex);
                return true;
            };
        // The answer is read from the member at each call, so a test can start or end a fade
        // halfway through by setting the flag.
        h.anyPlayerFading = [this] {
            return fading;
        };
        window.load(QStringLiteral("show.kvx3"));
        window.resize(600, 500);
        window.show();
        // The click helper aims at row rectangles, which are only meaningful once the window is
        // shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        table()->setFocus();
        // Loading and showing may already have called hooks; tests compare the whole list of
        // calls, so they start from an empty one.
        calls.clear();
    }

    QTableView *table() const { return window.listView(); }

    // Sends a single press or release straight to the table. QTest::keyClick always sends both and
    // cannot set the auto-repeat flag, which the held-key test depends on. Space carries its
    // character as text, as a real key event does.
    void key(QEvent::Type type, Qt::Key k, bool repeat = false)
    {
        const QString text = k == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent e(type, k, Qt::NoModifier, text, repeat);
        QApplication::sendEvent(table(), &e);
    }

    // Takes the row number counted from 1, so clickRow(4) selects cue 3. The row must be scrolled
    // into view first, because visualRect gives a place outside the viewport for a hidden row and
    // the click would miss it.
    void clickRow(int row)
    {
        const QRect r = table()->visualRect(table()->model()->index(row - 1, M::Description));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, r.center());
    }

    // The order of these three matters: the operator is built on the model and the window on both,
    // and destruction runs the other way round, so the window goes first.
    CueListModel rows { list };
    CueListOperator op { list, rows };
    CueListWindow window { list, rows, op };
    bool fading = false;
};

TEST_F(CueListWindowTest, HeldSpaceFiresOneGo)
{
    key(QEvent::KeyPress, Qt::Key_Space);
    for (int i = 0; i < 5; ++i) { // what auto-repeat sends while the key stays down
        key(QEvent::KeyRelease, Qt::Key_Space, true);
        key(QEvent::KeyPress, Qt::Key_Space, true);
    }
    // Only this release lacks the repeat flag, so it is the one that ends the hold. The next full
    // key click then counts as a new GO.
    key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(st().currentCueIndex, 1);
    EXPECT_EQ(logLines(), QStringList { "<GO> 1.00  Cue 1" });
    EXPECT_EQ(window.currentCueBox()->text(), QStringLiteral("1.00"));
    // Row 2 of the list is cue 1, the header being row 1.
    EXPECT_EQ(rows.cell(2, M::Marker), QStringLiteral(">"));

    QTest::keyClick(table(), Qt::Key_Space);
    EXPECT_EQ(st().currentCueIndex, 2);
}

TEST_F(CueListWindowTest, ThreeEscapesStopInStagesWithTheirLogLines)
{
    cues[1].linkTime = 5;
    list.cueadvance();
    fading = true;
    EXPECT_TRUE(window.linkUpButton()->isEnabled());
    calls.clear();
    // One Escape is one stage. The last log line tells which stage ran, so the calls below must
    // stay in this order: running link, then fade, then playback.
    const auto stage = [this] {
        QTest::keyClick(table(), Qt::Key_Escape);
        return logLines().last();
    };
    EXPECT_EQ(stage(), QStringLiteral("<STOP AUTOLINK>"));
    // Stopping the link puts the full link time back in the box instead of the time that was left.
    EXPECT_EQ(window.linkTimeBox()->text(), QStringLiteral("5s"));
    EXPECT_EQ(stage(), QStringLiteral("<CANCEL FADE>"));
    EXPECT_TRUE(calls.contains(QStringLiteral("cancelfades:1")));
    // With the link stopped and no fade reported any more, the next Escape reaches the playback
    // stage.
    fading = false;
    EXPECT_EQ(stage(), QStringLiteral("<STOP PLAYBACK/ALL NOTES OFF>"));
    EXPECT_TRUE(calls.contains(QStringLiteral("stopplayers:1")));
}

TEST_F(CueListWindowTest, RowClickSelectsTheCueAndRefreshesTheModules)
{
    cues[3].linkTime = 2.5f;
    cues[3].page = QStringLiteral("B");
    clickRow(4);
    EXPECT_EQ(st().selectedCueIndex, 3);
    EXPECT_EQ(window.selectedCueBox()->text(), QStringLiteral("3.00"));
    EXPECT_EQ(window.linkTimeBox()->text(), QStringLiteral("2.5s"));
    EXPECT_EQ(window.statusPanel(1)->text(), QStringLiteral("Cue: 3.00, Page: B"));
    // Comparing the whole list proves the order of the refreshes and that each ran once, with the
    // new cue already selected.
    EXPECT_EQ(calls, (QStringList { "comments:3", "midiview:3", "mscview:3", "commandview:3" }));

    // A click on the header row of the list switches the view, like the menu item.
    QSignalSpy switched(&op, &CueListOperator::expandedViewChanged);
    QTest::mouseClick(table()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(table()->columnViewportPosition(M::Cue) + 5, 5));
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Cuelist (Expanded View)"));
    // Switching the view must keep the selection: model row 3, counted from 0, is still cue 3.
    EXPECT_EQ(table()->selectionModel()->selectedRows().value(0).row(), 3);
}

// Plain Up and Down select like a click, so the windows that follow the cue follow them.
TEST_F(CueListWindowTest, ArrowKeysSelectTheRowLikeAClick)
{
    // Row 3 is cue 2, so Down leads to cue 3 and the two Ups further on to 2 and 1.
    clickRow(3);
    calls.clear();
    QTest::keyClick(table(), Qt::Key_Down);
    EXPECT_EQ(st().selectedCueIndex, 3);
    EXPECT_EQ(window.selectedCueBox()->text(), QStringLiteral("3.00"));
    EXPECT_EQ(calls, (QStringList { "comments:3", "midiview:3", "mscview:3", "commandview:3" }));
    calls.clear();
    QTest::keyClick(table(), Qt::Key_Up);
    QTest::keyClick(table(), Qt::Key_Up);
    EXPECT_EQ(st().selectedCueIndex, 1);
    EXPECT_EQ(calls.filter(QStringLiteral("comments:")),
              (QStringList { "comments:2", "comments:1" }));
    // A selection the program makes (GO's next cue) is not taken for a key move.
    calls.clear();
    // This changes the table's current row just as an arrow key would, but must not refresh the
    // modules.
    list.selectRow(4);
    EXPECT_TRUE(calls.filter(QStringLiteral("comments:")).isEmpty());
}

TEST_F(CueListWindowTest, ColumnsTakeTheirWidthsFromTheFontSize)
{
    EXPECT_EQ(table()->columnWidth(M::Marker), window.twips(220));
    EXPECT_EQ(table()->columnWidth(M::Cue), window.twips(870));
    EXPECT_EQ(table()->columnWidth(M::Link), window.twips(870));
    EXPECT_EQ(table()->columnWidth(M::Page), window.twips(650));
    EXPECT_TRUE(table()->isColumnHidden(M::ArrayPos));
    EXPECT_EQ(table()->columnWidth(M::Time), window.twips(650));
    // Description takes the width the other columns leave. Hiding Link frees its 870 twips, and
    // the second half of the test expects exactly that gain.
    const int description = table()->columnWidth(M::Description);

    settings().appearance.colLink = 0;
    // The changed setting only takes effect when the columns are laid out again.
    window.formResize();
    EXPECT_TRUE(table()->isColumnHidden(M::Link));
    EXPECT_EQ(table()->columnWidth(M::Description), description + window.twips(870));
}

TEST_F(CueListWindowTest, DragAtTheEdgeScrollsOneLinePerTick)
{
    // Sixty cues do not fit in the window, which gives the scroll bar a range. The list is handed
    // the rebuilt array and the rows are written anew before the range is read.
    makeShow(60);
    list.setCueArray(&cues);
    op.updateCuelist();
    QScrollBar *bar = table()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 2);
    // The requests only mark that a scroll is wanted. However many arrive, the tick at 20 ms moves
    // the bar by one line, from 0 to 1.
    for (int i = 0; i < 5; ++i) // the drag-over handler asks many times within one tick
        window.requestDragScroll(false);
    clock.advance(19);
    EXPECT_EQ(bar->value(), 0);
    clock.advance(1);
    EXPECT_EQ(bar->value(), 1);
    // A tick uses up the request, so scrolling goes on only while the drag keeps asking.
    clock.advance(100); // no drag over the edge, no scrolling
    EXPECT_EQ(bar->value(), 1);
    // The argument is the direction: true scrolls up, false down.
    window.requestDragScroll(true);
    clock.advance(20);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(CueListWindowTest, GoButtonFiresTheSelectedCueOnAnyRelease)
{
    // This call takes the cue index, unlike clickRow, which takes the list row.
    list.itemClick(3);
    QTest::mousePress(window.goButton(), Qt::LeftButton);
    // The picture's opacity shows the pressed state: 255 while held, 100 once released.
    EXPECT_EQ(window.goButton()->PictureOpacity(), 255);
    EXPECT_EQ(st().currentCueIndex, 0); // nothing fires on the press
    // The release lands outside the button and still fires, unlike a usual push button, which
    // cancels when the pointer has left it.
    QTest::mouseRelease(window.goButton(), Qt::LeftButton, {}, QPoint(-40, -40));
    EXPECT_EQ(window.goButton()->PictureOpacity(), 100);
    EXPECT_EQ(st().currentCueIndex, 3);

    list.itemClick(5);
    QTest::mouseClick(window.goButton(), Qt::RightButton);
    EXPECT_EQ(st().currentCueIndex, 5);
}

TEST_F(CueListWindowTest, GoToCueDialogFiresTheTypedCueOrSaysItIsMissing)
{
    GoToCueDialog dialog(op);
    dialog.show();
    // Typing "2" is enough to find cue 2.00; the number need not be written with its decimals.
    QTest::keyClicks(dialog.numberBox(), QStringLiteral("2"));
    QTest::keyClick(dialog.numberBox(), Qt::Key_Return);
    EXPECT_EQ(st().currentCueIndex, 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());

    // The second dialog uses its GO button where the first used Return, so both ways of confirming
    // are covered. A missing number gives one message and leaves the current cue at 2.
    GoToCueDialog again(op);
    again.show();
    QTest::keyClicks(again.numberBox(), QStringLiteral("17"));
    QTest::mouseClick(again.goButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Cue not found in cuelist"));
    EXPECT_EQ(st().currentCueIndex, 2);
}

TEST_F(CueListWindowTest, NotesFollowTheSelectedCueAndKeepWhatWasTyped)
{
    CueNotesWindow notes(list, op);
    // This replaces the recording hook, so selecting a cue now really refreshes the notepad.
    // Without it the window would keep showing the previous cue.
    list.hooks().updateComments = [&notes] {
        notes.updateComments();
        return true;
    };
    notes.load(0, 0);
    notes.show();
    cues[2].page = QStringLiteral("B");
    clickRow(3);
    EXPECT_EQ(notes.windowTitle(), QStringLiteral("Notepad - Cue 2.00 Page: B"));
    QTest::keyClicks(notes.textBox(), QStringLiteral("Blackout on the bell"));
    // The text reaches the cue while it is typed; no save or change of cue is needed in between.
    EXPECT_EQ(cues[2].notes, QStringLiteral("Blackout on the bell"));

    clickRow(4);
    EXPECT_TRUE(notes.textBox()->toPlainText().isEmpty());
    clickRow(3);
    EXPECT_EQ(notes.textBox()->toPlainText(), QStringLiteral("Blackout on the bell"));
    // Cue 3 was shown in the same box in the meantime and must not have picked up the text of cue
    // 2.
    EXPECT_EQ(cues[3].notes, QString());

    // Escape while typing notes is one stop stage.
    QTest::keyClick(notes.textBox(), Qt::Key_Escape);
    EXPECT_EQ(logLines().last(), QStringLiteral("<STOP PLAYBACK/ALL NOTES OFF>"));
}

// Notes written by another program keep their CR LF when the cues are only looked at:
// a show opened, every cue selected with the notepad open, and saved is the same file.
TEST_F(CueListWindowTest, SelectingCuesLeavesTheirNotesAsStored)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.kvx3"));
    ASSERT_TRUE(makeTwentyCueShow(path));
    {
        ShowData made;
        // The loader and the writer both return -1 on success.
        ASSERT_EQ(loadShowFile(made, path), -1);
        // The three notes cover a CR LF between lines, an empty line with a closing CR LF, and LF
        // mixed with CR LF. A text box that wrote its own content back would turn all of them into
        // plain LF.
        made.cueArray[0].notes = QStringLiteral("Half hour call\r\nBeginners");
        made.cueArray[3].notes = QStringLiteral("Bell\r\n\r\nthen blackout\r\n");
        made.cueArray[7].notes = QStringLiteral("Door\nslam\r\n");
        ASSERT_EQ(saveShowFile(made, path), -1);
    }
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray stored = original.readAll();
    // Checks that the writer itself keeps CR LF; otherwise the comparison at the end could pass
    // with the line breaks already lost.
    ASSERT_TRUE(stored.contains("Half hour call\r\nBeginners"));

    ShowData show;
    ASSERT_EQ(loadShowFile(show, path), -1);
    // The list and the model must point at the same show, or the rows would describe other cues
    // than the ones being selected.
    list.setCueArray(&show.cueArray);
    rows.setShowData(&show);
    list.resetForNewShow();
    op.restartShow();
    CueNotesWindow notes(list, op);
    list.hooks().updateComments = [&notes] {
        notes.updateComments();
        return true;
    };
    notes.load(0, 0);
    notes.show();
    // What the opened show saves before any cue is selected is what it saves after.
    const QString before = dir.filePath(QStringLiteral("before.kvx3"));
    ASSERT_EQ(saveShowFile(show, before), -1);
    QFile opened(before);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    const QByteArray unselected = opened.readAll();
    EXPECT_TRUE(unselected.contains("Half hour call\r\nBeginners"));
    for (int row = 1; row <= rows.rowCount(); ++row) {
        // A row below the visible part cannot be clicked, so each one is brought into view first.
        table()->scrollTo(rows.index(row - 1, M::Description));
        clickRow(row);
        // Makes sure the click really selected this row's cue; a missed click would leave its
        // notes untested.
        ASSERT_EQ(st().selectedCueIndex, rows.cueIndexOfRow(row));
    }
    clickRow(4);
    // The box shows LF only, although cue 3 still holds CR LF. The stored text therefore cannot be
    // compared with the box to find out whether it was edited.
    EXPECT_EQ(notes.textBox()->toPlainText(), QStringLiteral("Bell\n\nthen blackout\n"));
    const QString resaved = dir.filePath(QStringLiteral("resaved.kvx3"));
    ASSERT_EQ(saveShowFile(show, resaved), -1);
    QFile again(resaved);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Compared as a plain truth value, so a failure does not print two whole show files.
    EXPECT_TRUE(again.readAll() == unselected);

    // Typing is an edit: the box's line breaks are what the cue keeps from then on.
    QTest::keyClick(notes.textBox(), Qt::Key_X);
    // One typed character replaces the whole note by the box's text, so every CR LF of this cue
    // becomes LF, not just the one near the edit.
    EXPECT_EQ(show.cueArray[3].notes, QStringLiteral("Bell\n\nthen blackout\nx"));
    // The local show ends with this test, while the list belongs to the fixture and lives on, so
    // it gets the fixture's cues back.
    list.setCueArray(&cues);
}

TEST_F(CueListWindowTest, TransportButtonsActOnTheLeftButtonOnly)
{
    TransportPanel panel(list, op);
    panel.show();
    // The right button is tried first, while the current cue is still 0, so any reaction to it
    // would be visible.
    QTest::mouseClick(panel.button(2), Qt::RightButton);
    EXPECT_EQ(st().currentCueIndex, 0);
    QTest::mouseClick(panel.button(2), Qt::LeftButton);
    EXPECT_EQ(st().currentCueIndex, 1);
    QTest::mouseClick(panel.button(1), Qt::LeftButton); // back
    EXPECT_EQ(st().currentCueIndex, 0);
    list.itemClick(4);
    QTest::mouseClick(panel.button(5), Qt::LeftButton); // GO selected
    EXPECT_EQ(st().currentCueIndex, 4);
    QTest::mouseClick(panel.button(3), Qt::LeftButton); // stop: one stage
    EXPECT_EQ(logLines().last(), QStringLiteral("<STOP PLAYBACK/ALL NOTES OFF>"));
}

TEST_F(CueListWindowTest, GoWindowOffersToHighlightTheNextCue)
{
    // The answer has to be queued before load, which asks the question.
    prompter.answers = { PromptAnswer::Yes };
    GoButtonWindow go(op);
    go.load();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Simple GO Button"));
    EXPECT_EQ(settings().general.showNextCue, -1);
    go.show();
    // The first press fires cue 1 and highlights 2, and the second fires 2. Without the setting
    // switched on by the answer, the selection would not move on.
    list.itemClick(1);
    // Each press fires the selected cue, which GO moves on to the next one.
    QTest::mouseClick(go.button(), Qt::LeftButton);
    QTest::mouseClick(go.button(), Qt::LeftButton);
    EXPECT_EQ(st().currentCueIndex, 2);
}

// Every GO, back and stop of the list's windows goes through the control face: with a
// recording double in place the list itself does not move.
TEST_F(CueListWindowTest, KeysAndButtonsOfEveryWindowActThroughTheControlFace)
{
    RecordingControl rec;
    op.setControl(&rec);
    GoButtonWindow go(op);
    go.show();
    TransportPanel transport(list, op);
    transport.show();
    CueNotesWindow notes(list, op);
    notes.show();
    // Every call opens a new dialog, since a successful entry closes it.
    const auto typed = [this](const char *number) {
        GoToCueDialog dialog(op);
        dialog.show();
        QTest::keyClicks(dialog.numberBox(), QLatin1String(number));
        QTest::keyClick(dialog.numberBox(), Qt::Key_Return);
    };
    // Each case pairs one operator action with the exact calls the control must receive. Cue 0 is
    // the header, so going to it is expected as a restart of the show and not as "goCue 0".
    const struct
    {
        const char *what;
        std::function<void()> act;
        const char *expected;
    } cases[] = {
        { "Space on the list", [&] { QTest::keyClick(table(), Qt::Key_Space); }, "go" },
        { "Backspace on the list", [&] { QTest::keyClick(table(), Qt::Key_Backspace); }, "back" },
        { "the list's GO button", [&] { QTest::mouseClick(window.goButton(), Qt::LeftButton); },
          "goSelected" },
        { "the GO window", [&] { QTest::mouseClick(go.button(), Qt::LeftButton); }, "goSelected" },
        { "Escape on the GO window", [&] { QTest::keyClick(&go, Qt::Key_Escape); }, "stopStage" },
        { "Escape in the notepad", [&] { QTest::keyClick(notes.textBox(), Qt::Key_Escape); },
          "stopStage" },
        { "transport back", [&] { QTest::mouseClick(transport.button(1), Qt::LeftButton); },
          "back" },
        { "transport GO", [&] { QTest::mouseClick(transport.button(2), Qt::LeftButton); }, "go" },
        { "transport stop", [&] { QTest::mouseClick(transport.button(3), Qt::LeftButton); },
          "stopStage" },
        { "transport GO selected", [&] { QTest::mouseClick(transport.button(5), Qt::LeftButton); },
          "goSelected" },
        { "transport next act", [&] { QTest::mouseClick(transport.button(6), Qt::LeftButton); },
          "nextAct" },
        { "go to cue 3", [&] { typed("3"); }, "goCue 3" },
        { "go to cue 0", [&] { typed("0"); }, "restartShow" },
    };
    for (const auto &c : cases) {
        rec.calls.clear();
        c.act();
        // The calls are joined, so an action that fires twice reads "go; go" and fails, and one
        // that does nothing gives an empty text.
        EXPECT_EQ(rec.calls.join(QStringLiteral("; ")), QLatin1String(c.expected)) << c.what;
    }
    EXPECT_EQ(st().currentCueIndex, 0);
    EXPECT_EQ(st().goHistory, std::vector<int>({ 0 }));
    // The operator outlives the local double, so the pointer is taken out before the double is
    // destroyed.
    op.setControl(nullptr);
}

// A 20-cue show written by the Python show generator, read by the show reader and driven
// through three GOs; the picture is kept in the build folder for a look.
TEST_F(CueListWindowTest, TwentyCueShowFromTheGenerator)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("twenty.kvx3"));
    ASSERT_TRUE(makeTwentyCueShow(path));
    ShowData show;
    ASSERT_EQ(loadShowFile(show, path), -1); // read
    list.setCueArray(&show.cueArray);
    rows.setShowData(&show);
    // Set before the restart, so that all three GOs move the highlight to the next cue.
    settings().general.showNextCue = -1;
    list.resetForNewShow();
    op.restartShow();
    // Twenty cues and the header row.
    ASSERT_EQ(rows.rowCount(), 21);

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(table(), Qt::Key_Space);
    EXPECT_EQ(rows.cell(4, M::Marker), QStringLiteral(">"));
    // The marker stands on cue 3 in row 4, counted from 1, while the selection is model row 4,
    // counted from 0, which is cue 4.
    EXPECT_EQ(table()->selectionModel()->selectedRows().value(0).row(), 4); // cue 4 is next
    EXPECT_EQ(window.statusPanel(3)->text(), QStringLiteral("Next Cue: 4.00, Page: 2"));
    // Model rows count from 0, so these are cues 5, 11 and 16 themselves.
    for (int jumped : { 5, 11, 16 })
        EXPECT_EQ(rows.data(rows.index(jumped, M::Cue), M::TextColourRole).toLongLong(),
                  M::kJumpOverGrey);
    EXPECT_EQ(rows.cell(4, M::Time), QStringLiteral("2.5s"));
    EXPECT_EQ(rows.cell(7, M::Link), QStringLiteral("8.00"));

    window.resize(700, 720);
    // Lets the resize and its layout take effect before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QStringLiteral(KVX_BINARY_DIR "/cuelist_twenty_cues.png")));
    list.setCueArray(&cues);
}

// The event rows' colours are the light theme's; on the faces of either theme each kind's
// text reads, its hue kept.
TEST_F(CueListWindowTest, EventRowsReadInEitherTheme)
{
    const uint32_t kinds[]
        = { eventcolour::kSerial,      eventcolour::kMidi,    eventcolour::kMsc,
            eventcolour::kMediaPlayer, eventcolour::kTrigger, eventcolour::kCommand };
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        settings().appearance.darkTheme = dark ? -1 : 0;
        window.updateColours(); // the list is written again
        // The rows appended below start at this model index. It is read in each pass because the
        // rewrite has dropped the rows added for the other theme.
        const int first = rows.rowCount();
        for (const uint32_t colour : kinds) {
            M::Row r;
            r.kind = M::RowKind::Event;
            // All kinds get the same text, so the measured contrast differs only by colour.
            r.cells[M::Description] = QStringLiteral("-MID: Note On 60 Vel: 100 Desk");
            r.textColour = colour;
            r.key = QStringLiteral("EV%1").arg(colour);
            ASSERT_TRUE(rows.appendRow(r));
        }
        for (int i = 0; i < int(std::size(kinds)); ++i) {
            const QModelIndex cell = table()->model()->index(first + i, M::Description);
            // Asks for the colour the view paints with, which may be lighter or darker than the
            // stored one as long as its hue stays within 2 degrees.
            const QColor shown = table()->model()->data(cell, Qt::ForegroundRole).value<QColor>();
            EXPECT_NEAR(shown.hslHue(), QColor(QRgb(kinds[i])).hslHue(), 2) << i;
            // The contrast is measured on a picture of the viewport, so the row has to be inside
            // it.
            table()->scrollTo(cell);
            const QImage picture = table()->viewport()->grab().toImage();
            EXPECT_GE(textContrastIn(picture, table()->visualRect(cell)), kReadableContrast) << i;
        }
    }
}

} // namespace
} // namespace kvx::test
