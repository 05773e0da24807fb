// The cue timeline among the program's other windows: Escape in it stops what plays, an
// edit in the waveform editor leaves the track its waveform, a copy to all players redraws
// every track, the dark theme chosen in the settings is followed at once, the editor's lit
// Play caption reads in either theme, and closing the timeline ends its meters and the
// routing mixer opened from one of its strips.
#include "support/program_bench.h"

#include "app/wiring/routing_mixer_wiring.h"
#include "app/wiring/timeline_wiring.h"
#include "app/wiring/wave_editor_wiring.h"
#include "audio/control/audio_control.h"
#include "audio/routing_mixer/routing_mixer.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/ui/timeline_strip_column.h"
#include "audio/timeline/ui/timeline_window.h"
#include "audio/timeline/ui/track_strip_widget.h"
#include "audio/wave_editor/ui/wave_editor_window.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "support/pixel_contrast.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kvx::test {
namespace {

struct TimelineProgram : ProgramBench
{
    // Cue 1.00 with two players of a five-second tone on bus 1, the second 1 s later.
    static ShowData twoTrackShow()
    {
        ShowData show = benchShow(1);
        chainCues(show, 1);
        const QString file = tone(QStringLiteral("track.wav"), 5.0);
        addAudioCue(show, 1, file, 1);
        addAudioCue(show, 1, file, 2).waitTime = 1000.f;
        return show;
    }
    // Opens the timeline on the selected cue as its menu item does.
    static TimelineWindow *openTimeline()
    {
        EXPECT_TRUE(command(QStringLiteral("mnuTimeline")));
        QCoreApplication::processEvents();
        return timelineWindow();
    }
    // Whether track n's picture shows its waveform (RGB(0,0,128) of the first colour set)
    // somewhere in its middle column.
    static bool showsWaveform(TimelineWindow *w, int n)
    {
        const QImage img = w->trackImage(n);
        for (int y = 0; y < img.height(); ++y)
            if ((img.pixel(img.width() / 2, y) & 0xFFFFFFu) == 0x000080u)
                return true;
        return false;
    }
};

TEST_F(TimelineProgram, EscapeInTheFocusedTimelineStopsWhatPlays)
{
    ASSERT_TRUE(openShow(twoTrackShow()));
    TimelineWindow *w = openTimeline();
    ASSERT_TRUE(w);
    ASSERT_TRUE(press("clist", "Space"));
    advance(300);
    ASSERT_GT(peakDb(1, nowMs() - 100), -20.0);
    ASSERT_TRUE(press(w, "Esc, Esc, Esc"));
    const int64_t stopped = nowMs();
    advance(300);
    EXPECT_EQ(peakDb(1, stopped + 100), kSilenceDb);
}

TEST_F(TimelineProgram, AnEditInTheWaveformEditorKeepsTheTracksWaveform)
{
    ASSERT_TRUE(openShow(twoTrackShow()));
    TimelineWindow *w = openTimeline();
    ASSERT_TRUE(w && showsWaveform(w, 1));
    // A double click on the clip opens the editor on it; E at 3 s ends it there.
    const TimelineTrack &t = *timelineModel().track(1);
    const QPoint clip(t.imageLeft + 100, timelineModel().view.trackTop(1) + 20);
    QTest::mouseDClick(w->trackArea(), Qt::LeftButton, Qt::NoModifier, clip);
    WaveEditorWindow &editor = waveEditorWindow();
    ASSERT_TRUE(editor.isVisible());
    QWidget *wave = editor.findChild<QWidget *>(QStringLiteral("PicWave"));
    QTest::mouseClick(wave, Qt::LeftButton, {}, QPoint(300, 100));
    QTest::keyClick(wave, Qt::Key_E);
    ASSERT_TRUE(editor.parentWidget()->close());
    QCoreApplication::processEvents();
    EXPECT_EQ(t.drawWidth, 300);
    EXPECT_TRUE(t.peaksLoaded);
    EXPECT_TRUE(showsWaveform(w, 1));
    EXPECT_EQ(w->trackImage(1).width(), 300);
}

// The editor opened from a clip gives the keyboard back to the timeline when it closes:
// the next Space plays the timeline from its cursor, and no GO moves the current cue.
TEST_F(TimelineProgram, AfterTheEditorClosesSpacePlaysTheTimeline)
{
    ShowData show = twoTrackShow();
    chainCues(show, 2);
    addAudioCue(show, 2, tone(QStringLiteral("next.wav"), 5.0));
    ASSERT_TRUE(openShow(show));
    const QString current = currentCueNumber();
    TimelineWindow *w = openTimeline();
    ASSERT_TRUE(w);
    const TimelineTrack &t = *timelineModel().track(1);
    const QPoint clip(t.imageLeft + 100, timelineModel().view.trackTop(1) + 20);
    ASSERT_TRUE(press(w->trackArea(), Qt::Key_Right)); // working in the timeline
    QTest::mouseDClick(w->trackArea(), Qt::LeftButton, Qt::NoModifier, clip);
    WaveEditorWindow &editor = waveEditorWindow();
    ASSERT_TRUE(editor.isVisible());
    ASSERT_TRUE(editor.parentWidget()->close());
    QCoreApplication::processEvents();
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(w->isAncestorOf(focus)) << focus->metaObject()->className();
    QTest::keyClick(focus, Qt::Key_Space);
    advance(100);
    EXPECT_TRUE(timelineModel().playing());
    EXPECT_EQ(currentCueNumber(), current);
    timelineModel().commandStopPlayback();
}

TEST_F(TimelineProgram, ACopyToAllPlayersSaysSoAndRedrawsEveryTrack)
{
    ASSERT_TRUE(openShow(twoTrackShow()));
    TimelineWindow *w = openTimeline();
    ASSERT_TRUE(w);
    ASSERT_TRUE(displayWaveFromTimeline(1, timelineModel().shownColumn(), 0));
    WaveEditorWindow &editor = waveEditorWindow();
    QWidget *wave = editor.findChild<QWidget *>(QStringLiteral("PicWave"));
    QTest::mouseClick(wave, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::keyClick(wave, Qt::Key_S); // the start at 1 s
    ASSERT_TRUE(command(QStringLiteral("mnuWDCopyStartPoint")));
    const auto copied = prompter().boxesTitled(QStringLiteral("Copy Start Marker"));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].request.text,
              QStringLiteral("Start Marker position copied to all active players in cue where "
                             "possible."));
    ASSERT_TRUE(editor.parentWidget()->close());
    QCoreApplication::processEvents();
    // Both tracks start a second into their file: 400 px of clip each.
    for (int n : { 1, 2 }) {
        SCOPED_TRACE(n);
        EXPECT_EQ(timelineModel().track(n)->startMarkerPx, 100);
        EXPECT_EQ(w->trackImage(n).width(), 400);
    }
}

TEST_F(TimelineProgram, TheDarkThemeChosenInTheSettingsIsFollowedAtOnce)
{
    ASSERT_TRUE(openShow(twoTrackShow()));
    TimelineWindow *w = openTimeline();
    ASSERT_TRUE(w);
    const auto lane = [w] {
        // Below the clip of track 1, in its row.
        const QImage shot = w->trackArea()->grab().toImage();
        return shot.pixelColor(5, timelineModel().view.trackPitch - 2);
    };
    const bool dark = settings().appearance.darkTheme != 0;
    EXPECT_EQ(lane(), dark ? QColor(48, 48, 48) : QColor(215, 220, 222));
    // Tools > Settings, the Dark Theme box flipped, OK.
    QTimer::singleShot(0, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible()) {
                dialog->findChild<QCheckBox *>(QStringLiteral("checkDarkTheme"))->click();
                dialog->findChild<QPushButton *>(QStringLiteral("OK"))->click();
            }
    });
    ASSERT_TRUE(command(QStringLiteral("mnuSettings")));
    QCoreApplication::processEvents();
    ASSERT_EQ(settings().appearance.darkTheme != 0, !dark);
    EXPECT_EQ(lane(), dark ? QColor(215, 220, 222) : QColor(48, 48, 48));
}

TEST_F(TimelineProgram, TheEditorsLitPlayCaptionReadsInBothThemes)
{
    ASSERT_TRUE(openShow(twoTrackShow()));
    const int16_t before = settings().appearance.darkTheme;
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        settings().appearance.darkTheme = dark ? -1 : 0;
        KVX().updateColours();
        ASSERT_TRUE(displayWave(1, showData().cueArray[1].playerColumn));
        WaveEditorWindow &editor = waveEditorWindow();
        auto *play = editor.findChild<QPushButton *>(QStringLiteral("play"));
        ASSERT_TRUE(play);
        play->click(); // plays, and the button lights
        advance(100);
        ASSERT_FALSE(play->styleSheet().isEmpty());
        const QImage shot = play->grab().toImage();
        EXPECT_GE(textContrastIn(shot, shot.rect()), kReadableContrast);
        play->click();
        ASSERT_TRUE(editor.parentWidget()->close());
    }
    settings().appearance.darkTheme = before;
    KVX().updateColours();
}

TEST_F(TimelineProgram, ClosingTheTimelineEndsItsMetersAndItsRoutingMixer)
{
    ASSERT_TRUE(openShow(twoTrackShow()));
    TimelineWindow *w = openTimeline();
    ASSERT_TRUE(w);
    AudioViewHooks &views = audioControl().views;
    EXPECT_TRUE(views.timelineReady());
    // The routing label of track 1's strip opens the routing mixer on its player.
    QTest::mousePress(w->strips()->strip(1)->routingButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(routingMixer().isOpen());
    ASSERT_TRUE(w->parentWidget()->close());
    QCoreApplication::processEvents();
    EXPECT_FALSE(views.timelineReady());
    EXPECT_FALSE(routingMixer().isOpen());
}

} // namespace
} // namespace kvx::test
