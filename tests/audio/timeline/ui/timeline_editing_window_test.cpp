// The timeline window's editing offscreen: strips showing the entry's level and the audio
// control's mute and meters, a fader drag writing the level, a mouse drag on a clip writing
// the pre-wait, the fade boxes, and Delete left to a focused text box.
#include "audio/control/player_entry.h"
#include "audio/timeline/explorer_model.h"
#include "audio/timeline/timeline_editing.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/timeline_mouse.h"
#include "audio/timeline/ui/explorer_pane.h"
#include "audio/timeline/ui/selected_player_panel.h"
#include "audio/timeline/ui/timeline_adjust_dialog.h"
#include "audio/timeline/ui/timeline_strip_column.h"
#include "audio/timeline/ui/timeline_window.h"
#include "audio/timeline/ui/track_area_drops.h"
#include "audio/timeline/ui/track_strip_widget.h"
#include "platform/timer/virtual_timer_clock.h"
#include "show/player_entry_table.h"
#include "support/run_program.h"
#include "widgets/knob_canvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

using namespace kvx;

namespace {

// QTest sends events to widgets without pressing a real button, so code that asks for the button's
// state gets its answer here. It stays down throughout these tests.
struct HeldMouse : TimelineMouse
{
    bool down = true;
    bool leftButtonDown() const override { return down; }
};

// Each test gets a fresh window over an eight-player table with one clip: player 1 in column 1,
// waiting 1000 ms at -6 dB, shown as cue 2.
class TimelineEditingWindow : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    VirtualTimerClock clock;
    PlayerEntryTable entries;
    // The table is sized before the model receives it, by the comma expression; the model is told
    // the same number of players.
    TimelineModel model { (entries.redim(8, 2), entries), 8 };
    HeldMouse mouse;
    TimelineEditing editing { model, mouse, &clock };
    TimelineWindow *w = nullptr;
    int cleared = 0;

    void SetUp() override
    {
        model.applyTrackTheme(0);
        // Clearing is only counted, and the entry stays in the table. Tests that need a real clear
        // replace this hook.
        editing.commands.services.clearPlayerEntry = [this](int, int, int) {
            ++cleared;
        };
        const QString path = dir.filePath(QStringLiteral("tone.wav"));
        // Four seconds of tone make a clip 400 px wide at 10 ms a pixel, room enough for the
        // drags, fades and trims below.
        ASSERT_TRUE(test::runProgram(
            "sox",
            { "-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", "4", "sine", "440" }));
        PlayerEntry &e = entries.entry(1, 1);
        e.filePath = path;
        e.fileName = QFileInfo(path).fileName();
        e.inUse = -1;
        e.waitTime = 1000;
        e.level() = -6.0f;
        w = new TimelineWindow(model, editing);
        w->resize(1200, 700);
        w->show();
        // The model fills its tracks from the entries first, then the window shows them. The entry
        // above therefore has to be complete by now; later changes need another showCue or a
        // change notice.
        model.showCue(2, 1);
        w->showCueTracks(QStringLiteral(" 2 - Edit"));
    }
    // The window refers to the model and the editing object. TearDown runs before the fixture's
    // members are destroyed, so it is gone before they are.
    void TearDown() override { delete w; }
};

} // namespace

TEST_F(TimelineEditingWindow, StripsShowLevelsMutesAndMeters)
{
    TrackStripWidget *s = w->strips()->strip(1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->levelLabel()->text(), QStringLiteral("-6.0"));
    // knobPixel() counts from 0 while the fader law counts from 1, hence the + 1: -6 dB belongs to
    // position 83.
    EXPECT_EQ(s->fader()->knobPixel() + 1, 83);
    EXPECT_EQ(s->delayLabel()->text(), QStringLiteral("1.00s"));

    // A drag of the knob writes the level into the shown cue's entry.
    KnobCanvas *fader = s->fader();
    // The press lands 5 px into the knob, so the drag takes hold of it. Moving by 12 px brings the
    // knob from 83 to 95, the right end of its travel, which is 0 dB.
    const QPoint knob(83 + 5, 10);
    QTest::mousePress(fader, Qt::LeftButton, Qt::NoModifier, knob);
    QTest::mouseMove(fader, knob + QPoint(12, 0));
    QTest::mouseRelease(fader, Qt::LeftButton, Qt::NoModifier, knob + QPoint(12, 0));
    EXPECT_EQ(s->fader()->knobPixel() + 1, 95);
    EXPECT_FLOAT_EQ(entries.at(1, 1).level(), 0.0f);
    EXPECT_EQ(s->levelLabel()->text(), QStringLiteral("0.0"));

    bool muted = false;
    StripAudio &a = w->strips()->audio;
    a.muted = [&muted](int p) {
        return p == 3 && muted;
    };
    a.toggleMute = [&muted](int) {
        muted = !muted;
    };
    QTest::mousePress(w->strips()->strip(3)->muteLabel(), Qt::LeftButton);
    EXPECT_FALSE(w->strips()->strip(3)->muteShown()); // shown only when told back
    w->strips()->updateMuteState();
    EXPECT_TRUE(w->strips()->strip(3)->muteShown());
    // One muted player is enough for the master mute to show.
    EXPECT_TRUE(w->strips()->masterMuteShown());

    // The result says whether the player is playing; the peaks come back through the references.
    // Only player 1 plays, and a peak of 33000 fills its meter to 62 px.
    a.meterPeaks = [](int p, int &left, int &right) {
        left = right = 33000;
        return p == 1;
    };
    w->strips()->refreshAllMeters();
    EXPECT_EQ(s->meterLeft(), 62);
    // The player still counts as playing but is silent. This matters: a stopped player's meter
    // would empty at once instead of falling step by step.
    a.meterPeaks = [](int p, int &left, int &right) {
        left = right = 0;
        return p == 1;
    };
    int refreshes = 0;
    // The meter falls 4 px a refresh, so 62 px take 16 refreshes, the last one covering the
    // remaining 2. The limit of 100 ends the loop should the meter not fall.
    while (s->meterLeft() > 0 && refreshes < 100) {
        w->strips()->refreshAllMeters();
        ++refreshes;
    }
    EXPECT_EQ(refreshes, 16);
}

TEST_F(TimelineEditingWindow, MouseDragOnTheLowerHalfMovesTheClip)
{
    QWidget *area = w->trackArea();
    const TimelineTrack &t = *model.track(1);
    ASSERT_TRUE(t.imageVisible);
    // Ten pixels above the picture's lower edge. The half matters: a drag in the lower half moves
    // the clip, while a click in the upper half places the cursor.
    const int y = model.view.trackTop(1) + 1 + w->trackImage(1).height() - 10;
    const QPoint from(t.imageLeft + 50, y);
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
    // The pointer travels in steps of 30 px, as a hand would, and the position must follow the
    // whole distance: from pixel 100 by 150 to 250, a wait of 2500 ms. t refers to the live track,
    // so it shows the new start.
    for (int dx = 30; dx <= 150; dx += 30)
        QTest::mouseMove(area, from + QPoint(dx, 0));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, from + QPoint(150, 0));
    EXPECT_EQ(t.clipStart, 250);
    EXPECT_FLOAT_EQ(entries.at(1, 1).waitTime, 2500);
    EXPECT_EQ(w->strips()->strip(1)->delayLabel()->text(), QStringLiteral("2.50s"));
    EXPECT_EQ(model.selectedTrack(), 1);
    EXPECT_EQ(w->selectedPanel()->fileLabel()->text(), QStringLiteral("[1] tone.wav"));
}

TEST_F(TimelineEditingWindow, AClickOnAClipSelectsItAloneAndFillsThePanel)
{
    // Player 2 gets a copy of the first entry under another name, so the panel's text tells which
    // clip is selected. The cue is shown again to bring the new entry onto its track.
    PlayerEntry second = entries.at(1, 1);
    second.fileName = QStringLiteral("second.wav");
    entries.set(2, 1, second);
    model.showCue(2, 1);
    w->showCueTracks(QStringLiteral(" 2 - Edit"));
    QWidget *area = w->trackArea();
    const auto upperHalf = [this](int n) {
        return QPoint(model.track(n)->imageLeft + 100, model.view.trackTop(n) + 20);
    };
    // Reads the picture's background colour at its centre, just between the bands of the two
    // channels, where no waveform is drawn. The mask drops the alpha byte so that plain RGB values
    // can be compared.
    const auto back = [this](int n) {
        const QImage img = w->trackImage(n);
        return img.pixel(img.width() / 2, img.height() / 2 - 1) & 0xFFFFFFu;
    };
    // Both colours are read before anything is selected; they are the reference for the highlight
    // going on and off.
    const uint32_t normal1 = back(1), normal2 = back(2);
    ASSERT_EQ(w->selectedPanel()->fileLabel()->text(), QStringLiteral("<No File Selected>"));

    // A left click in the upper half places the cursor and selects the clip.
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, upperHalf(1));
    EXPECT_EQ(model.selectedTrack(), 1);
    EXPECT_EQ(back(1), 0x000020u); // the highlight back, RGB(0,0,32)
    EXPECT_EQ(w->selectedPanel()->fileLabel()->text(), QStringLiteral("[1] tone.wav"));
    EXPECT_TRUE(w->selectedPanel()->fadeInBox()->isEnabled());
    EXPECT_TRUE(w->selectedPanel()->fadeOutBox()->isEnabled());

    // A right click on another clip leaves that one selected, and only that one.
    editing.editor.showTrackMenu = nullptr;
    QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, upperHalf(2));
    EXPECT_EQ(model.selectedTrack(), 2);
    // Track 1 must be redrawn too when the selection leaves it, or two clips would look selected.
    EXPECT_EQ(back(1), normal1);
    EXPECT_NE(back(2), normal2);
    EXPECT_EQ(w->selectedPanel()->fileLabel()->text(), QStringLiteral("[2] second.wav"));
}

TEST_F(TimelineEditingWindow, AnEntryChangedElsewhereKeepsItsWaveformAndHandles)
{
    // As the wave editor's close and the player editor tell it: the entry has a new end
    // and a fade-in; the track is refilled and drawn with its waveform and handle.
    PlayerEntry &e = entries.entry(1, 1);
    // The reference writes straight into the table, and the model learns of it only from the
    // notice below. An end at 3 seconds cuts the four-second clip from 400 to 300 px.
    e.endMarker = 3 * 44100;
    e.fadeTime() = 1.0f;
    model.wavPlayerDataChanged(1);
    const TimelineTrack &t = *model.track(1);
    EXPECT_TRUE(t.peaksLoaded);
    EXPECT_EQ(t.drawWidth, 300);
    EXPECT_TRUE(t.fadeInMarkShown);
    const QImage img = w->trackImage(1);
    ASSERT_EQ(img.width(), 300);
    const uint32_t wave = 0x000080u; // track 1's waveform, RGB(0,0,128)
    // A quarter of the height down is the middle of the upper channel's band, so a drawn waveform
    // has to cover this pixel.
    EXPECT_EQ(img.pixel(200, img.height() / 4) & 0xFFFFFFu, wave);
    // A fade of 1 second is 100 px wide, and its handle stands on the last of them, pixel 99.
    EXPECT_EQ(img.pixel(99, img.height() / 2 - 1) & 0xFFFFFFu, wave); // the fade-in handle
}

TEST_F(TimelineEditingWindow, ATypedFadeMovesItsHandle)
{
    // The click selects the clip, which fills and enables the fade boxes; the highlight colours
    // checked below depend on it as well.
    QTest::mouseClick(w->trackArea(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(model.track(1)->imageLeft + 100, model.view.trackTop(1) + 20));
    ASSERT_EQ(model.selectedTrack(), 1);
    QLineEdit *fadeIn = w->selectedPanel()->fadeInBox();
    fadeIn->setText(QStringLiteral("1"));
    // setText() alone changes just the text; Return commits it. The typed 1 is in seconds and
    // becomes 100 px.
    QTest::keyClick(fadeIn, Qt::Key_Return);
    ASSERT_EQ(model.track(1)->fadeInEnd, 100);
    // The handle's line stands at the fade's end, between the two channels' bands.
    const QImage img = w->trackImage(1);
    const int between = img.height() / 2 - 1;
    EXPECT_EQ(img.pixel(99, between) & 0xFFFFFFu, 0xC0C0FFu); // the highlight wave colour
    // Further right, at pixel 120, the highlight background shows again, so the pixel at 99 is the
    // handle's line and not a filled area.
    EXPECT_EQ(img.pixel(120, between) & 0xFFFFFFu, 0x000020u);
}

TEST_F(TimelineEditingWindow, SpaceAndEscapeActWhereverTheFocusIs)
{
    // The stub reports the start itself, because the model counts as playing only once it is told;
    // without that the second Space would start again instead of stopping.
    model.services.playFromCursor = [this](int, int64_t, int) {
        model.playbackStarted();
    };
    int stops = 0;
    w->escapePressed = [&stops] {
        ++stops;
    };
    model.selectTrack(1);
    QLineEdit *fadeOut = w->selectedPanel()->fadeOutBox();
    const QString before = fadeOut->text();
    // Typed into a fade box, Space plays and stops, and Escape stops the cue list, before
    // the box sees either.
    QTest::keyClick(fadeOut, Qt::Key_Space);
    EXPECT_TRUE(model.playing());
    QTest::keyClick(fadeOut, Qt::Key_Space);
    EXPECT_FALSE(model.playing());
    // Escape is sent once to the box and once to the window, and both must reach the same hook:
    // two stops.
    QTest::keyClick(fadeOut, Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(stops, 2);
    // Unchanged text proves that the spaces were taken before the line edit could insert them.
    EXPECT_EQ(fadeOut->text(), before);
}

TEST_F(TimelineEditingWindow, FadeBoxesAndDeleteWithATextBoxFocused)
{
    model.selectTrack(1);
    w->selectedPanel()->showSelectedPlayer(1);
    QLineEdit *fadeIn = w->selectedPanel()->fadeInBox();
    ASSERT_TRUE(fadeIn->isEnabled());
    w->activateWindow();
    fadeIn->setFocus();
    // A widget has the keyboard focus only within the active window, so the window is made active
    // here; the Delete check further down depends on the box really having it.
    QApplication::setActiveWindow(w);
    fadeIn->selectAll();
    // The letter is dropped while typing and the rest stays, leaving 1.5. On Return that is 1.5 s
    // in the entry and 150 px on the track.
    QTest::keyClicks(fadeIn, QStringLiteral("1a.5"));
    EXPECT_EQ(fadeIn->text(), QStringLiteral("1.5"));
    QTest::keyClick(fadeIn, Qt::Key_Return);
    EXPECT_FLOAT_EQ(entries.at(1, 1).fadeTime(), 1.5f);
    EXPECT_EQ(model.track(1)->fadeInEnd, 150);

    // Delete corrects the box while it has the focus; the player stays.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    fadeIn->setFocus();
    // The key goes to the window, not to the box, so it is the window's own handling that has to
    // notice the focused text box and leave the player alone.
    QApplication::sendEvent(w, &del);
    EXPECT_EQ(cleared, 0);
    w->setFocus();
    fadeIn->clearFocus();
    // The same key with no text box focused deletes the selected player, here by one call to the
    // counting hook.
    QApplication::sendEvent(w, &del);
    EXPECT_EQ(cleared, 1);
}

namespace {

// Sends a drag-over and a drop of `mime` at `at` of the track area; whether each was taken.
std::pair<bool, bool> dropOn(QWidget *area, QPoint at, QMimeData &mime,
                             Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Qt takes moves and drops only on the widget a drag entered.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, mods);
    QApplication::sendEvent(area, &enter);
    QDragMoveEvent over(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, mods);
    QApplication::sendEvent(area, &over);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, mods);
    // The drop is sent even if the move was refused, so that the drop's own check is tested as
    // well and not just the one made while hovering.
    QApplication::sendEvent(area, &drop);
    return { over.isAccepted(), drop.isAccepted() };
}

} // namespace

TEST_F(TimelineEditingWindow, FilesAndClipsDroppedOnTracks)
{
    std::vector<std::pair<int, int>> added; // player, wait
    TrackDropServices &d = editing.drops.services;
    // An empty text means that no player in the range is occupied, so the drop goes ahead without
    // a question.
    d.occupiedPlayersInRange = [](int, int, int) {
        return QString();
    };
    // In place of the file adder: it notes the player and wait it was given and fills the entry
    // from player 1's, so the track has a valid file to draw.
    d.addFileToCue = [this, &added](int player, int, QString &, QString &path, int waitMs) {
        added.emplace_back(player, waitMs);
        PlayerEntry &e = entries.entry(player, 1);
        e = entries.at(1, 1);
        e.filePath = path;
        e.waitTime = float(waitMs);
    };
    QWidget *area = w->trackArea();
    const int row3 = model.view.trackTop(3) + 20;

    QMimeData text;
    text.setUrls({ QUrl::fromLocalFile(QStringLiteral("/m/notes.txt")),
                   QUrl::fromLocalFile(entries.at(1, 1).filePath) });
    // The text file comes first, so the whole list is refused, both while hovering and on the
    // drop, despite the WAV behind it.
    EXPECT_EQ(dropOn(area, QPoint(300, row3), text), std::make_pair(false, false));
    EXPECT_TRUE(added.empty());

    QMimeData wav;
    wav.setUrls({ QUrl::fromLocalFile(entries.at(1, 1).filePath),
                  QUrl::fromLocalFile(entries.at(1, 1).filePath) });
    EXPECT_EQ(dropOn(area, QPoint(300, row3), wav), std::make_pair(true, true));
    // The view is not scrolled here, so x = 300 means 3000 ms. The two files go to players 3 and 4
    // with the same wait.
    const std::vector<std::pair<int, int>> expected { { 3, 3000 }, { 4, 3000 } };
    EXPECT_EQ(added, expected);
    EXPECT_TRUE(model.track(4)->hasData);
    EXPECT_EQ(w->strips()->strip(4)->delayLabel()->text(), QStringLiteral("3.00s"));

    // A clip dragged with Shift: refused over a track with data, moved onto an empty one.
    editing.commands.services.copyEntryToPlayer = [this](int from, int to, int column) {
        entries.set(to, column, entries.at(from, column));
        return 0;
    };
    editing.commands.services.clearPlayerEntry = [this](int player, int column, int) {
        entries.clear(player, column);
    };
    editing.editor.setTrackDragMode(ClipEditor::kShift);
    QMimeData clip;
    // The data of a clip drag is the player number of the dragged clip, as text.
    clip.setData(QLatin1String(TrackAreaDrops::kClipMime), "1");
    // Track 4 was filled by the file drop above, so it already refuses the clip while it hovers.
    EXPECT_FALSE(dropOn(area, QPoint(300, model.view.trackTop(4) + 20), clip).first);
    EXPECT_EQ(dropOn(area, QPoint(600, model.view.trackTop(6) + 20), clip),
              std::make_pair(true, true));
    EXPECT_TRUE(entries.at(1, 1).filePath.isEmpty());
    // The drop at x = 600 would mean 6000 ms, but with Shift the position is ignored and the clip
    // keeps its 1000 ms.
    EXPECT_FLOAT_EQ(entries.at(6, 1).waitTime, 1000); // its start unchanged
    EXPECT_EQ(editing.editor.trackDragMode(), 0);
}

TEST_F(TimelineEditingWindow, ExplorerOpensAtTheFolderSelectedLast)
{
    ExplorerPane *pane = w->explorer();
    ASSERT_TRUE(pane);
    ASSERT_GE(pane->tree()->topLevelItemCount(), 1);
    EXPECT_EQ(pane->tree()->topLevelItem(0)->text(0), QStringLiteral("/"));
    // The folder is kept in static state shared by every window of the process. The pane was
    // already filled when the window was made, so it has to be initialised again to read the new
    // value.
    ExplorerModel::lastFolder() = dir.path();
    pane->initWinExplorer();
    ASSERT_TRUE(pane->tree()->currentItem());
    // The temporary folder holds just the tone from SetUp, so exactly one file is listed.
    ASSERT_EQ(pane->list()->count(), 1);
    EXPECT_EQ(pane->list()->item(0)->text(), QStringLiteral("tone.wav"));
    // The shared folder is reset at the end, since the temporary directory is deleted with this
    // fixture and later windows would otherwise try to open it.
    ExplorerModel::lastFolder().clear();
}

TEST_F(TimelineEditingWindow, AdjustDialogDefaultsAndOk)
{
    // The cursor is placed before the dialog is made, which then shows its time: 300 px are 3
    // seconds.
    model.view.setCursorFromPixel(300);
    TimelineAdjustDialog dialog(model, editing.commands, w);
    using A = MultitrackAdjust::Action;
    EXPECT_TRUE(dialog.option(A::FileStart)->isChecked());
    EXPECT_TRUE(dialog.moveToOriginBox()->isChecked());
    EXPECT_EQ(dialog.positionLabel()->text(), QStringLiteral("00:03.00"));
    EXPECT_TRUE(dialog.playerBox(64)->isChecked());
    // Moving to the origin does not apply to the file end, so the box is disabled. Its tick is
    // kept, and the user's choice is still there when the option is changed back.
    dialog.option(A::FileEnd)->setChecked(true);
    EXPECT_FALSE(dialog.moveToOriginBox()->isEnabled());
    EXPECT_TRUE(dialog.moveToOriginBox()->isChecked()); // its tick stays
    dialog.option(A::WaitTime)->setChecked(true);
    // Everything is ticked by default, so all boxes are cleared first and player 1 alone takes
    // part.
    dialog.selectAll(false);
    dialog.playerBox(1)->setChecked(true);
    // OK applies the adjustment at once: the wait goes from 1000 ms to the cursor's 3000.
    dialog.accept();
    EXPECT_FLOAT_EQ(entries.at(1, 1).waitTime, 3000);
}
