// The player editor's window driven as the operator does, offscreen on the virtual clock:
// the fader dragged by its knob, the level box, the action list and the routing pop-up.
#include "audio/control/player_entry.h"
#include "audio/editor/player_actions.h"
#include "audio/editor/player_editor.h"
#include "audio/editor/player_file_assignment.h"
#include "audio/editor/routing_popup_model.h"
#include "audio/editor/ui/player_editor_window.h"
#include "audio/mixing/routing_group.h"
#include "audio/setup/bus_mapping.h"
#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"
#include "show/conversions.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "support/run_program.h"
#include "widgets/knob_canvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace kvx::test {
namespace {

// The knob is copied onto its track through its mask: inside the outline the knob's own
// pixels, around it the track's; the greyed knob swaps only the picture.
TEST(KnobCanvas, MaskedCopyAndLaw)
{
    // The fader's knob starts 2 pixels in from the left and its top edge travels from 0 to 117. A
    // point (x, y) of the knob art therefore lands at (2 + x, knob pixel + y) in the picture.
    const KnobArt art = knobart::playerFader();
    KnobCanvas fader(art, KnobCanvas::Axis::Vertical, QPoint(2, 0), 117);
    fader.setKnobPixel(46);
    const QImage &p = fader.picture();
    EXPECT_EQ(p.pixel(2 + 13, 46 + 5), art.knob.pixel(13, 5)); // grip line
    EXPECT_EQ(p.pixel(2 + 5, 46 + 3), art.knob.pixel(5, 3));
    // x = 1 lies left of the knob's first column, so the track shows through even at the knob's
    // height.
    EXPECT_EQ(p.pixel(1, 50), art.background.pixel(1, 50));
    EXPECT_EQ(p.pixel(2 + 13, 20), art.background.pixel(15, 20)); // above the knob
    fader.setKnobDisabled(true);
    EXPECT_EQ(fader.picture().pixel(2 + 5, 46 + 3), art.disabledKnob.pixel(5, 3));
    // The knob is greyed by now, yet it is still hit in the same places: disabling changes the
    // picture, not the mask.
    EXPECT_TRUE(fader.onKnob(QPoint(2 + 13, 46 + 5)));
    EXPECT_FALSE(fader.onKnob(QPoint(1, 46 + 5)));
    // One pixel above the knob's top edge at 46.
    EXPECT_FALSE(fader.onKnob(QPoint(2 + 13, 45)));

    fader.setLaw(conversions::faderToDb, conversions::dbToFader);
    // Levels and pixels do not convert back exactly: -20 dB is given pixel 46, while the next
    // pixel down already stands for -20.085 dB.
    EXPECT_EQ(fader.pixelFor(-20.f), 46);
    EXPECT_NEAR(fader.levelAt(47), -20.085f, 0.001f);
    // A level below the scale is held at the end of the travel.
    EXPECT_EQ(fader.pixelFor(-200.f), 117);

    KnobCanvas pan(knobart::panKnob(), KnobCanvas::Axis::Horizontal, QPoint(0, 2), 53);
    pan.setKnobPixel(100);
    EXPECT_EQ(pan.knobPixel(), 53);
}

class PlayerEditorWindowTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        settings() = Settings {};
        // With the expanded view on, changes reach the cue list through editExpanded, which the
        // tests count; the last test turns it off to see the compact list's path.
        settings().general.expandedView = -1;
        Startup::initNewProgramShow(show, false);
        show.cueArray.resize(3);
        show.cueArray[2].cueNumber = QStringLiteral("2.00");
        show.cueArray[2].prevCue = 1;
        // Buses are numbered from 1, so two of them need three slots and slot 0 stays unused.
        show.busMap.resize(3);
        show.busMap[1] = { "Main", "", "", 0, "Main L", "Main R" };
        show.busMap[2] = { "Foldback", "", "", 0, "FB L", "FB R" };
        // The cue points at its entries by column number, so the column has to exist before the
        // entry can be filled.
        show.cueArray[2].playerColumn = int16_t(show.playerEntries.addColumn());
        PlayerEntry &e = show.playerEntries.entry(3, show.cueArray[2].playerColumn);
        e.fileName = QStringLiteral("a.wav");
        e.filePath = QStringLiteral("/tmp/a.wav");
        e.inUse = -1;
        e.level() = -20.f;
        e.pan = -20;
        // Picks bus 2, whose name the patch label shows as Foldback.
        e.patch = 2;

        editor.hooks.selectedCue = [] {
            return 2;
        };
        // Notes the virtual time along with the cue, so a test can tell an immediate refresh from
        // a delayed one.
        editor.hooks.editExpanded = [this](int cue) {
            refreshes.push_back({ cue, clock.nowMs() });
        };
        // The editor knows nothing of the window; this hook is how a change in the entry gets onto
        // the screen.
        editor.displayChanged = [this] {
            window.refresh();
        };
        editor.dsListSelect(3);
        window.resize(420, 360);
        window.show();
        // Comes after the hooks and the player choice, because it looks up the selected cue and
        // fills the window from its entry.
        editor.updateWavPlayer(false, 0);
    }
    void TearDown() override { settings() = Settings {}; }

    const PlayerEntry &entry() const { return editor.shownEntry(); }
    // A drag of the knob from its grip to `knobY`.
    void drag(KnobCanvas *fader, int knobY)
    {
        // The press lands 5 pixels below the knob's top and the move keeps that offset, so the
        // knob's top ends exactly at knobY.
        const QPoint grip(2 + 13, fader->knobPixel() + 5);
        QTest::mousePress(fader, Qt::LeftButton, {}, grip);
        // Built by hand because a drag is recognised by the left button being held during the
        // move, which has to be given in the event's button state.
        QMouseEvent move(QEvent::MouseMove, QPointF(grip.x(), knobY + 5),
                         fader->mapToGlobal(QPointF(grip.x(), knobY + 5)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(fader, &move);
        QTest::mouseRelease(fader, Qt::LeftButton, {}, QPoint(grip.x(), knobY + 5));
    }

    // Time stands still until a test calls advance(), so delays can be checked to the millisecond.
    VirtualTimerClock clock { 1000 };
    ShowData show;
    PlayerEditor editor { show, &clock };
    PlayerFileAssignment files { show, editor };
    // Uses editor and files, so it is declared after them and is destroyed before them.
    PlayerEditorWindow window { editor, files };
    std::vector<std::pair<int, int64_t>> refreshes;
};

TEST_F(PlayerEditorWindowTest, ShowsTheEntry)
{
    EXPECT_EQ(window.windowTitle(), "WavPlayer - Player 3");
    EXPECT_EQ(window.box("faderLevel")->text(), "-20.0");
    EXPECT_EQ(window.label("pan")->text(), "L20");
    EXPECT_EQ(window.label("labelPatch")->text(), "Foldback");
    EXPECT_EQ(window.fader()->knobPixel(), 46);
    EXPECT_EQ(window.box("waveName")->text(), "a.wav");
}

TEST_F(PlayerEditorWindowTest, TenFaderMovesRefreshTheExpandedViewOnce)
{
    KnobCanvas *fader = window.fader();
    for (int i = 1; i <= 10; ++i) {
        drag(fader, 46 + i);
        // 25 ms is well short of the 300 ms refresh delay, so each new move arrives while the last
        // one is still waiting.
        clock.advance(25);
    }
    EXPECT_EQ(fader->knobPixel(), 56);
    EXPECT_EQ(window.box("faderLevel")->text(), QString::number(entry().level(), 'f', 1));
    EXPECT_TRUE(refreshes.empty());
    // The clock also ran on after the tenth drag, so that drag happened 25 ms ago: the loop ends
    // at 1250, the last move was at 1225 and the refresh is due at 1525.
    const int64_t last = clock.nowMs() - 25;
    clock.advance(2000);
    // One refresh for ten moves: every move starts the delay again instead of adding another
    // refresh.
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0], std::make_pair(2, last + 300));
}

TEST_F(PlayerEditorWindowTest, KnobIsGrabbedOnlyOnItsMask)
{
    KnobCanvas *fader = window.fader();
    // Beside the knob (the track's left edge) and far below it: nothing moves.
    QTest::mousePress(fader, Qt::LeftButton, {}, QPoint(1, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 100), fader->mapToGlobal(QPointF(1, 100)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(fader, &move);
    QTest::mouseRelease(fader, Qt::LeftButton, {}, QPoint(1, 100));
    EXPECT_EQ(fader->knobPixel(), 46);
    EXPECT_FLOAT_EQ(entry().level(), -20.f);
    // Dragged far past the top: held at 0 dB.
    drag(fader, -300);
    EXPECT_FLOAT_EQ(entry().level(), 0.f);
    // A locked fader (Stop) ignores the mouse.
    window.actionList()->setCurrentIndex(playeractions::Stop);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit window.actionList()->activated(playeractions::Stop);
    drag(fader, 100);
    // Still at the top, where the drag before the lock had left it.
    EXPECT_EQ(fader->knobPixel(), 0);
    EXPECT_FALSE(window.box("faderLevel")->isEnabled());
}

TEST_F(PlayerEditorWindowTest, TypedLevelAndRoutingPopup)
{
    QLineEdit *level = window.box("faderLevel");
    level->selectAll();
    // The operator types no sign: 6 is taken as -6 dB.
    QTest::keyClicks(level, "6");
    QTest::keyClick(level, Qt::Key_Return);
    EXPECT_FLOAT_EQ(entry().level(), -6.f);
    EXPECT_EQ(window.fader()->knobPixel(), 14);

    QMenu *menu = window.showRoutingPopup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_NE(menu, nullptr);
    // The submenus are found by object name, so renaming one breaks this lookup.
    QMenu *mono = menu->findChild<QMenu *>("Mono");
    ASSERT_NE(mono, nullptr);
    QStringList captions;
    for (QAction *a : mono->actions())
        captions << a->text();
    ASSERT_EQ(captions, QStringList({ "Main L", "Main R", "FB L", "FB R" }));
    // Outputs are listed left then right for each bus and patches count from 1, so index 3, the
    // right side of bus 2, is stored as patch 4.
    mono->actions()[3]->trigger();
    menu->close();
    EXPECT_EQ(entry().routingType, 1);
    EXPECT_EQ(entry().patch, 4);
    EXPECT_EQ(window.label("labelType")->text(), "MONO");
    EXPECT_EQ(window.label("labelPatch")->text(), "FB R");
    // The clock has not moved since the level was typed, so a refresh still waiting on its delay
    // cannot be the one counted.
    EXPECT_EQ(refreshes.size(), 1u); // a routing pick refreshes at once
}

TEST_F(PlayerEditorWindowTest, TimeBoxesTakeNumbersOnly)
{
    QLineEdit *fade = window.box("fadeTime");
    editor.optionClicked(false, false, true, false);
    fade->setFocus();
    fade->setText(".5");
    // The 1 would make .51 and the x is no digit; neither gets in.
    QTest::keyClicks(fade, "1x");
    EXPECT_EQ(fade->text(), ".5");
    fade->setText("7");
    // Deleting the last digit would leave the box empty. It is given a 0 instead, already selected
    // so that the next digit replaces it.
    QTest::keyClick(fade, Qt::Key_Backspace);
    EXPECT_EQ(fade->text(), "0");
    EXPECT_EQ(fade->selectedText(), "0");
    EXPECT_FLOAT_EQ(entry().fadeTime(), 0.f);
    EXPECT_EQ(entry().autoFollow, 0);

    QLineEdit *wait = window.box("offsetTime");
    wait->setFocus();
    wait->clear();
    // The letter is dropped and the rest is kept, leaving 1.5.
    QTest::keyClicks(wait, "1a.5");
    QTest::keyClick(wait, Qt::Key_Return);
    EXPECT_EQ(wait->text(), "1.5");
    // The wait is shown in seconds but stored in milliseconds, unlike the fade time, which is
    // stored in seconds.
    EXPECT_FLOAT_EQ(entry().waitTime, 1500.f);
    wait->clear();
    QTest::keyClicks(wait, "3");
    QTest::keyClick(wait, Qt::Key_Return);
    // Committing rewrites the text with one decimal.
    EXPECT_EQ(wait->text(), "3.0");
}

// Tab leaves each time box (the wait is committed as it goes); Escape is no typing either.
TEST_F(PlayerEditorWindowTest, TimeBoxesLetTabAndEscapePass)
{
    // A widget has keyboard focus only in the active window, and offscreen no window manager
    // activates it.
    QApplication::setActiveWindow(&window);
    int escapes = 0;
    window.setEscapeHandler([&] { ++escapes; });
    for (const char *name : { "fadeTime", "fadeOutTime", "offsetTime" }) {
        SCOPED_TRACE(name);
        QLineEdit *box = window.box(QString::fromLatin1(name));
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        box->selectAll();
        QTest::keyClicks(box, "2.5");
        // The box must pass Escape on to the window's handler without changing its text; the
        // handler counts one call for each of the three boxes.
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(box->text(), "2.5");
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_FALSE(box->hasFocus());
    }
    EXPECT_EQ(escapes, 3);
    // No Return was pressed, so it was losing the focus to Tab that stored 2.5 s as 2500 ms.
    EXPECT_FLOAT_EQ(entry().waitTime, 2500.f);
    EXPECT_EQ(window.box("offsetTime")->text(), "2.5");
    EXPECT_FLOAT_EQ(entry().fadeTime(), 2.5f);
}

// Each caption is switched with its group of controls, whatever the action; so is the
// routing mixer's button of a Multi entry.
TEST_F(PlayerEditorWindowTest, CaptionsFollowTheirGroups)
{
    // Under Bus or Mono routing the mixer's button stays off whatever the action, so the last
    // check in the loop needs a Multi entry.
    editor.routingPicked(RoutingPopupModel::MultiMenu, 0);
    for (int code = 0; code < playeractions::kActionCount; ++code) {
        SCOPED_TRACE(code);
        editor.actionChosen(code);
        // The expected states come from the same table that describes the actions, so this tests
        // that the widgets follow the table, not that its values are right.
        const ActionControls on = *playeractions::controlsFor(code);
        EXPECT_EQ(window.label("fadeOutLabel")->isEnabled(), on.fileFields);
        EXPECT_EQ(window.label("waitLabel")->isEnabled(), on.fileFields);
        EXPECT_EQ(window.label("outLabel")->isEnabled(), on.routingPatch);
        EXPECT_EQ(window.label("patchLabel")->isEnabled(), on.routingPatch);
        EXPECT_EQ(window.label("fadelabel")->isEnabled(), on.levelBox);
        EXPECT_EQ(window.label("dblabel")->isEnabled(), on.fader);
        EXPECT_EQ(window.label("panlabel")->isEnabled(), on.fader);
        EXPECT_EQ(window.box("offsetTime")->isEnabled(), on.fileFields);
        EXPECT_EQ(window.label("labelPatch")->isEnabled(), on.routingPatch);
        EXPECT_EQ(window.entryButton("multiEdit")->isEnabled(), on.routingPatch);
    }
}

TEST_F(PlayerEditorWindowTest, PanLabelDragsAStepPerMoveAndDoubleClickCentres)
{
    QLabel *pan = window.label("pan");
    const auto moveTo = [pan](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, pan->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(pan, &move);
    };
    QTest::mousePress(pan, Qt::LeftButton, {}, QPoint(5, 5));
    // 194 moves of one step each would take the pan from -20 to -214; it stops at -100.
    for (int y = 6; y < 200; ++y)
        moveTo(QPoint(5, y)); // straight down: towards the left, held at L100
    EXPECT_EQ(pan->text(), "L100");
    moveTo(QPoint(30, 199)); // sideways: one step right
    QTest::mouseRelease(pan, Qt::LeftButton, {}, QPoint(30, 199));
    // The sideways move covers 25 pixels and still counts as one step, from -100 to -99: the step
    // depends on direction, not distance.
    EXPECT_EQ(entry().pan, -99);
    QTest::mouseDClick(pan, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(pan->text(), "<C>");
    EXPECT_EQ(entry().pan, 0);
}

TEST_F(PlayerEditorWindowTest, FileDroppedAsAUrlFromTheFileManager)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("dropped.wav");
    // The drop opens the file to fill the entry, so it has to be real audio.
    ASSERT_TRUE(runProgram(
        "sox", { "-n", "-r", "48000", "-c", "1", "-b", "16", path, "synth", "1", "sine", "440" }));
    QLineEdit *name = window.box("waveName");
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(path) });
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(name, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(name, &drop);
    EXPECT_EQ(entry().fileName, "dropped.wav");
    EXPECT_EQ(name->text(), "dropped.wav");

    QMimeData text;
    // This file is never created; the name alone is enough to refuse it.
    text.setUrls({ QUrl::fromLocalFile(dir.filePath("notes.txt")) });
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(name, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

// The entry buttons act on the shown entry: the editors open only for a Play entry, the
// routing mixer always; Clear empties the entry without a question and, as it was the
// cue's last entry in use, leaves the cue without audio.
TEST_F(PlayerEditorWindowTest, EntryButtonsOpenTheirWindowsAndClearEmptiesTheEntry)
{
    QStringList opened;
    // Kept aside because Clear sets the cue's own column to 0, and the entry is looked up again
    // afterwards.
    const int column = show.cueArray[2].playerColumn;
    editor.hooks.openWaveEditor = [&](int player, int col) {
        opened << QStringLiteral("wave %1/%2").arg(player).arg(col);
    };
    editor.hooks.openExternalEditor = [&](int player, int col) {
        opened << QStringLiteral("external %1/%2").arg(player).arg(col);
    };
    editor.hooks.stopAudition = [&] {
        opened << QStringLiteral("stop");
    };
    editor.hooks.openRoutingMixer = [&](int player, int col, int cue) {
        opened << QStringLiteral("mixer %1/%2/%3").arg(player).arg(col).arg(cue);
    };
    std::vector<int> removedRows;
    editor.hooks.delExpanded = [&](int cue) {
        removedRows.push_back(cue);
    };
    for (const char *name : { "editWave", "openExternal" })
        window.entryButton(QString::fromLatin1(name))->click();
    const QString at = QStringLiteral("3/%1").arg(column);
    // The external editor's button stops the audition before it opens anything; the wave editor's
    // button does not.
    EXPECT_EQ(opened, (QStringList { "wave " + at, "stop", "external " + at }));
    // The routing mixer edits a routing group: off for Bus and Mono, on for Multi.
    QToolButton *mixer = window.entryButton("multiEdit");
    // Multi comes last on purpose: the click after the loop needs the button enabled.
    for (const auto &[submenu, on] : { std::pair { RoutingPopupModel::BusMenu, false },
                                       { RoutingPopupModel::MonoMenu, false },
                                       { RoutingPopupModel::MultiMenu, true } }) {
        editor.routingPicked(submenu, 0);
        EXPECT_EQ(mixer->isEnabled(), on) << submenu;
    }
    opened.clear();
    mixer->click();
    EXPECT_EQ(opened, (QStringList { "mixer " + at + "/2" }));
    opened.clear();

    // With Fade chosen the editors' buttons are off and their handlers do nothing.
    editor.actionChosen(2);
    EXPECT_FALSE(window.entryButton("editWave")->isEnabled());
    // Called directly, since a click on a disabled button would never reach the handlers and would
    // prove nothing about their own check.
    editor.editWave();
    editor.editExternal();
    EXPECT_TRUE(opened.isEmpty());
    editor.actionChosen(0);

    RecordingPrompter prompts;
    window.entryButton("Clear")->click();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(editor.entryShown());
    EXPECT_EQ(window.box("waveName")->text(), "<No File Selected>");
    EXPECT_EQ(show.cueArray[2].playerColumn, 0);
    // The column stays in the table after the cue lets go of it, but its entry has been emptied.
    EXPECT_TRUE(show.playerEntries.at(3, column).fileName.isEmpty());
    EXPECT_EQ(removedRows, std::vector<int> { 2 });
    window.entryButton("Clear")->click(); // on the empty view: nothing
    EXPECT_EQ(removedRows, std::vector<int> { 2 });
}

// Autofollow, Loop All and Disabled show in the cue list at once; Freesync and the control
// group are stored only. The compact list marks an auto-following cue itself.
TEST_F(PlayerEditorWindowTest, OptionsStoreAndRefreshAsEachNeeds)
{
    int autoLinks = 0;
    editor.hooks.showAutoLink = [&] {
        ++autoLinks;
    };
    const struct
    {
        const char *box;
        bool refreshed;
        // A pointer to member lets one loop check four different fields of the entry.
        int16_t PlayerEntry::*field;
    } cases[] = {
        { "Freesync", false, &PlayerEntry::syncPlayer },
        { "Autofollow", true, &PlayerEntry::autoFollow },
        { "Loop All", true, &PlayerEntry::loopAll },
        { "Disabled", true, &PlayerEntry::disabled },
    };
    for (const auto &c : cases) {
        refreshes.clear();
        QCheckBox *box = nullptr;
        // The boxes are picked by their caption, so a changed caption fails the ASSERT below
        // instead of going unnoticed.
        for (QCheckBox *b : window.findChildren<QCheckBox *>())
            if (b->text() == QLatin1String(c.box))
                box = b;
        ASSERT_NE(box, nullptr) << c.box;
        box->click();
        EXPECT_EQ(entry().*c.field, -1) << c.box;
        EXPECT_EQ(refreshes.size(), c.refreshed ? 1u : 0u) << c.box;
        // Longer than the 300 ms the fader's refresh waits, so a delayed refresh would show up by
        // now.
        clock.advance(500); // nothing deferred either
        EXPECT_EQ(refreshes.size(), c.refreshed ? 1u : 0u) << c.box;
    }
    refreshes.clear(); // the control group: stored only
    editor.controlGroupChosen(3);
    clock.advance(500);
    EXPECT_EQ(entry().controlGroup, 3);
    EXPECT_TRUE(refreshes.empty());
    EXPECT_EQ(autoLinks, 0); // the expanded view rebuilds the rows instead

    settings().general.expandedView = 0;
    for (QCheckBox *b : window.findChildren<QCheckBox *>())
        if (b->text() == QLatin1String("Autofollow"))
            b->click();
    EXPECT_EQ(autoLinks, 1);
    // The loop above had switched Autofollow on, so this click switches it off; the compact list's
    // mark is updated for that change too.
    EXPECT_EQ(entry().autoFollow, 0);
}

} // namespace
} // namespace kvx::test
