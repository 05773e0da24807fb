// The live mixer window offscreen: the strips a 1000 px window shows, narrow mode's hidden
// parts, a Shift drag of the painted fader with the bounds warning in the caption, and every
// text of a strip and of the master section readable on what it is drawn on.
#include "audio/control/player_entry.h"
#include "audio/engine/player_state.h"
#include "audio/live_mixer/live_mixer.h"
#include "audio/live_mixer/ui/live_mixer_master.h"
#include "audio/live_mixer/ui/live_mixer_strip_area.h"
#include "audio/live_mixer/ui/live_mixer_window.h"
#include "audio/routing_mixer/strip_arithmetic.h"
#include "show/show_data.h"
#include "support/painted_region.h"
#include "support/pixel_contrast.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

using Part = LiveMixerStripArea::Part;

struct LiveMixerWindowTest : testing::Test
{
    ShowData show;
    std::vector<PlayerState> states = std::vector<PlayerState>(65);
    LiveMixer mixer { show };
    std::unique_ptr<LiveMixerWindow> window;

    void SetUp() override
    {
        show.playerEntries.redim(64, 2);
        show.cueArray.resize(3);
        show.cueArray[2].playerColumn = 1;
        show.cueArray[2].cueNumber = QStringLiteral("2.00");
        mixer.hooks.playerStates = [this] {
            return &states;
        };
        mixer.hooks.selectedCue = [] {
            return 2;
        };
        for (const auto &[p, level] : { std::pair(3, -20.f), std::pair(5, -5.f) }) {
            PlayerEntry &e = show.playerEntries.entry(p, 1);
            e.fileName = QStringLiteral("p%1.wav").arg(p);
            e.level() = level;
            e.inUse = -1;
        }
        mixer.load(false, false);
        window = std::make_unique<LiveMixerWindow>(mixer);
        window->resize(1000, 289);
        window->show();
        QCoreApplication::processEvents();
    }
    void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods = {})
    {
        const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, mods);
        QCoreApplication::sendEvent(w, &e);
    }
};

TEST_F(LiveMixerWindowTest, WideWindowShowsStripsOneToTenAndNarrowHidesParts)
{
    LiveMixerStripArea *area = window->stripArea();
    EXPECT_EQ(window->height(), 289);
    EXPECT_EQ(area->width(), 946);
    EXPECT_EQ(mixer.firstVisible(), 1);
    EXPECT_EQ(mixer.lastVisible(), 10);
    EXPECT_EQ(window->scrollBar()->maximum(), 6656 - 946);
    EXPECT_EQ(window->scrollBar()->singleStep(), 104);
    EXPECT_EQ(window->scrollBar()->pageStep(), 832);
    for (Part p : { Part::Pan, Part::Fade, Part::PanText })
        EXPECT_FALSE(area->partRect(1, p).isNull());

    const QRect narrowButton = livemixer::masterButtonRect(livemixer::MasterButton::Narrow);
    QTest::mouseClick(window->master(), Qt::LeftButton, {}, narrowButton.center());
    EXPECT_TRUE(mixer.narrowMode());
    EXPECT_EQ(window->scrollBar()->maximum(), 4032 - 946);
    EXPECT_EQ(mixer.lastVisible(), 16);
    for (Part p : { Part::Pan, Part::Fade, Part::PanText })
        EXPECT_TRUE(area->partRect(1, p).isNull());
    EXPECT_EQ(area->partRect(2, Part::Mute).topLeft(), QPoint(63 + 4, 24));
    // The saved level and cue are not painted in narrow mode.
    const QImage narrow = area->grab().toImage();
    const QRect saved = livemixer::stripParts(false).saved.translated(area->stripRect(3).topLeft());
    bool lightGreen = false;
    for (int y = saved.top(); y <= saved.bottom(); ++y)
        for (int x = saved.left(); x <= std::min(saved.right(), narrow.width() - 1); ++x)
            lightGreen = lightGreen || narrow.pixelColor(x, y) == QColor(128, 255, 128);
    EXPECT_FALSE(lightGreen);
}

TEST_F(LiveMixerWindowTest, ShiftDragOfPaintedFaderShowsBoundsWarningUntilRelease)
{
    LiveMixerStripArea *area = window->stripArea();
    const QPoint fader = area->partRect(3, Part::Fader).topLeft();
    const int knobY = int(mixer.strip(3).knobY);
    const QPoint grab = fader + QPoint(24, knobY + 10);
    mouse(area, QEvent::MouseButtonPress, grab, Qt::ShiftModifier);
    mouse(area, QEvent::MouseMove, fader + QPoint(24, routingstrips::knobForLevel(-10.f) + 10),
          Qt::ShiftModifier);
    EXPECT_NEAR(mixer.strip(3).level, -10.f, 0.5f);
    EXPECT_EQ(mixer.strip(5).level, 0.f);
    EXPECT_EQ(mixer.strip(7).level, -100.f);
    EXPECT_EQ(window->windowTitle(), LiveMixer::boundsCaption());
    // The knob is painted where it now stands.
    const QImage picture = area->grab().toImage();
    const QPoint knobFace = fader + QPoint(14 + 4, int(mixer.strip(3).knobY) + 4);
    EXPECT_GT(picture.pixelColor(knobFace).lightness(), 180);
    mouse(area, QEvent::MouseButtonRelease, grab, Qt::ShiftModifier);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("WavPlayer Live Mixer"));
}

// Each state a strip can show (empty, a stored play, stop, pause, resume, cancel loop and a
// fade entry, a live player, the bounds warning's red) in both widths: every label reads at
// 4.5:1 or better.
TEST_F(LiveMixerWindowTest, EveryTextReadsOnItsFace)
{
    const int actions[][2] = { { 6, 1 }, { 7, 3 }, { 8, 4 }, { 9, 5 }, { 10, 2 } };
    for (const auto &[p, action] : actions) {
        PlayerEntry &e = show.playerEntries.entry(p, 1);
        e.action = int16_t(action);
        e.level() = -10.f;
        e.inUse = -1;
    }
    PlayerState &live = states[2];
    live.playing = -1;
    live.cueIndex = 2;
    live.level() = -3.f;
    live.fileName = QStringLiteral("live.wav");
    mixer.updatePlayerMixerAll(0);
    LiveMixerStripArea *area = window->stripArea();
    const auto check = [&](const char *what) {
        QCoreApplication::processEvents();
        const QImage picture = area->grab().toImage();
        const bool narrow = mixer.narrowMode();
        const livemixer::StripParts parts = livemixer::stripParts(narrow);
        for (int s = 1; s <= 10; ++s) {
            for (QRect r : { parts.name, parts.file, parts.current, parts.saved, parts.cue,
                             parts.panText, parts.mute, parts.solo, parts.fade }) {
                if (narrow
                    && (r == parts.saved || r == parts.cue || r == parts.panText
                        || r == parts.fade))
                    continue;
                // The saved level and cue lie beside the fader: only their text is measured.
                if (!narrow && r.intersects(parts.fader))
                    r.setRight(parts.fader.left() - 1);
                const QPoint at = r.topLeft();
                r.translate(area->stripRect(s).topLeft());
                const double contrast = textContrastIn(picture, r);
                // One colour only: nothing is written there.
                if (contrast > 1.0)
                    EXPECT_GE(contrast, 4.5)
                        << what << ": strip " << s << " at " << at.x() << "," << at.y();
            }
        }
    };
    check("wide");
    // The picture, kept in build/screenshots/ to look at.
    QDir().mkpath(QStringLiteral(KVX_BINARY_DIR "/screenshots"));
    area->grab().save(QStringLiteral(KVX_BINARY_DIR "/screenshots/live_mixer_strip_states.png"));
    // Strip 5 pinned at 0 dB by a Shift drag: the bound strips' levels turn red.
    const int knob = int(mixer.strip(3).knobY);
    mixer.pressFader(3, 20, knob + 5, true);
    mixer.moveFader(3, 20, routingstrips::knobForLevel(-10.f) + 5);
    ASSERT_EQ(mixer.caption(), LiveMixer::boundsCaption());
    check("bounds warning");
    mixer.releaseFader(3);
    mixer.showNarrow();
    check("narrow");

    const QImage master = window->master()->grab().toImage();
    for (int b = 0; b < livemixer::kMasterButtons; ++b) {
        const QRect r = livemixer::masterButtonRect(livemixer::MasterButton(b));
        EXPECT_GE(textContrastIn(master, r), 4.5) << "master button " << b;
    }
}

// What a move repaints: the fader and level text of the strips it changed, not whole strips,
// and nothing of a strip it left as it was (one that was off when a Shift grab began).
TEST_F(LiveMixerWindowTest, AMoveRepaintsOnlyThePartsItChanged)
{
    LiveMixerStripArea *area = window->stripArea();
    PaintedRegion painted;
    area->installEventFilter(&painted);
    QCoreApplication::processEvents();
    const livemixer::StripParts parts = livemixer::stripParts(false);
    const auto movedParts = [&](int s) {
        const QPoint o = area->stripRect(s).topLeft();
        return QRegion(parts.fader.translated(o)) + parts.current.translated(o);
    };
    const auto move = [&](bool shift) {
        painted.region = QRegion();
        const int knob = int(mixer.strip(3).knobY);
        mixer.pressFader(3, 20, knob + 5, shift);
        mixer.moveFader(3, 20, knob + 15);
        mixer.releaseFader(3);
        QCoreApplication::processEvents();
    };
    move(false);
    EXPECT_FALSE(painted.region.isEmpty());
    EXPECT_EQ(painted.region - movedParts(3), QRegion());
    move(true); // strip 5 moves with it; strips 1, 2, 4, 6... were off and stay so
    EXPECT_EQ(painted.region - movedParts(3) - movedParts(5), QRegion());
    EXPECT_TRUE(painted.region.intersects(movedParts(5)));
    area->removeEventFilter(&painted);
}

TEST_F(LiveMixerWindowTest, EscRunsOneStageOfTheStop)
{
    int stops = 0;
    mixer.hooks.stopEverything = [&] {
        ++stops;
    };
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QTest::keyClick(window.get(), Qt::Key_A);
    EXPECT_EQ(stops, 1);
}

} // namespace
} // namespace kvx::test
