// The live mixer window offscreen: the strips a 1000 px window shows, narrow mode's hidden
// parts, and a Shift drag of the painted fader with the bounds warning in the caption.
#include "audio/control/player_entry.h"
#include "audio/engine/player_state.h"
#include "audio/live_mixer/live_mixer.h"
#include "audio/live_mixer/ui/live_mixer_master.h"
#include "audio/live_mixer/ui/live_mixer_strip_area.h"
#include "audio/live_mixer/ui/live_mixer_window.h"
#include "audio/routing_mixer/strip_arithmetic.h"
#include "show/show_data.h"

#include <QCoreApplication>
#include <QMouseEvent>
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
