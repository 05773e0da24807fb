// The routing mixer's window driven offscreen as the operator does: 8 buses laid out and
// scrolled, a fader dragged by its knob, a level typed into the box, link and the group
// page, a Stop entry, and a bus-routed entry.
#include "audio/control/player_entry.h"
#include "audio/engine/player_state.h"
#include "audio/routing_mixer/routing_mixer.h"
#include "audio/routing_mixer/strip_arithmetic.h"
#include "audio/routing_mixer/ui/routing_mixer_window.h"
#include "audio/routing_mixer/ui/routing_strips_canvas.h"
#include "show/routing_group_list.h"
#include "show/show_data.h"
#include "support/painted_region.h"
#include "support/pixel_contrast.h"
#include "support/show_buses.h"
#include "widgets/knob_canvas.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace kvx::test {
namespace {

struct RoutingMixerWindowTest : testing::Test
{
    ShowData show;
    RoutingMixer mixer { show };
    std::vector<PlayerState> states = std::vector<PlayerState>(65);
    std::vector<std::tuple<int, int, float>> live;
    std::unique_ptr<RoutingMixerWindow> window;

    void SetUp() override
    {
        show.busMap.assign(1, BusMapping {});
        addOutBuses(show, 8);
        show.routingGroups = { noGroupElement() };
        show.playerEntries.redim(64, 4);
        show.cueArray.resize(4);
        show.cueArray[2].cueNumber = QStringLiteral("2.00");
        show.defaultRouting.assign(65, DefaultRouting {});
        mixer.hooks.busCount = [] {
            return 8;
        };
        mixer.hooks.playerState = [this](int p) {
            return &states[size_t(p)];
        };
        mixer.hooks.setPlayerOutputLevel = [this](int p, int k, float db) {
            live.emplace_back(p, k, db);
        };
        PlayerEntry &e = show.playerEntries.entry(2, 1);
        e.fileName = QStringLiteral("tone.wav");
        e.filePath = QStringLiteral("/m/tone.wav");
        e.routingType = 2;
        e.levels.fill(-100.f);
        e.level() = 0.f;
        window = std::make_unique<RoutingMixerWindow>(mixer);
    }
    void open(int player = 2)
    {
        mixer.showRoutingMixer(player, 1, 2);
        window->rebuild();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    PlayerEntry &entry() { return show.playerEntries.entry(2, 1); }
    // The window's picture, kept in build/screenshots/ to look at.
    void snap(const QString &name)
    {
        QDir().mkpath(QStringLiteral(KVX_BINARY_DIR "/screenshots"));
        EXPECT_TRUE(window->grab().save(QStringLiteral(KVX_BINARY_DIR "/screenshots/") + name));
    }
};

TEST_F(RoutingMixerWindowTest, EightBusesLayOutAndScroll)
{
    open();
    EXPECT_EQ(window->windowTitle(), "WavPlayer Routing Mixer: Cue 2.00 - <No Group>");
    EXPECT_EQ(window->findChild<QWidget *>("routingCanvas")->width(), 832);
    EXPECT_EQ(window->maximumWidth(), 1040);
    EXPECT_EQ(window->minimumWidth(), 208);
    EXPECT_EQ(window->label("playerNameLabel")->text(), "Player 2");
    EXPECT_EQ(window->label("chanFilePlaying")->text(), "tone.wav");
    EXPECT_EQ(window->strips()->panelRect(8), QRect(728, 0, 104, 270));
    const QList<QToolButton *> links
        = window->strips()->findChildren<QToolButton *>(QStringLiteral("buttonLink"));
    ASSERT_EQ(links.size(), 8);
    EXPECT_TRUE(links.last()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->label("noRoutingLabel")->isVisible());
    window->resize(2000, window->height()); // held at the widest useful width
    EXPECT_EQ(window->width(), 1040);
    snap(QStringLiteral("routing_mixer_8_buses.png"));
    window->resize(600, window->height());
    QScrollBar *bar = window->scrollBar();
    EXPECT_EQ(bar->maximum(), 832 - (600 - 208));
    EXPECT_EQ(bar->singleStep(), 104);
    EXPECT_EQ(bar->pageStep(), 416);
    bar->setValue(364);
    EXPECT_EQ(mixer.firstVisiblePanel(), 4);
    EXPECT_EQ(window->findChild<QWidget *>("routingCanvas")->x(), -364);
}

TEST_F(RoutingMixerWindowTest, DragTypeAndLink)
{
    open();
    RoutingStripsCanvas *strips = window->strips();
    const QPoint fader = strips->faderRect(3).topLeft();
    // A press beside the knob does nothing; a drag of the knob moves it and writes.
    QTest::mousePress(strips, Qt::LeftButton, {}, fader + QPoint(1, 150));
    QTest::mouseMove(strips, fader + QPoint(1, 100));
    QTest::mouseRelease(strips, Qt::LeftButton, {}, fader + QPoint(1, 100));
    EXPECT_FLOAT_EQ(entry().levels[3], -100.f);
    QTest::mousePress(strips, Qt::LeftButton, {}, fader + QPoint(14, 134 + 10));
    QTest::mouseMove(strips, fader + QPoint(14, 10));
    QTest::mouseRelease(strips, Qt::LeftButton, {}, fader + QPoint(14, 10));
    EXPECT_EQ(strips->knobPixel(3), 0);
    EXPECT_FLOAT_EQ(entry().levels[3], 0.f);
    EXPECT_EQ(strips->levelText(3), "0.0");
    EXPECT_EQ(live.back(), std::make_tuple(2, 3, 0.f));

    // A double click opens the box; Enter takes the typed level.
    QTest::mouseDClick(strips, Qt::LeftButton, {}, strips->levelRect(5).center());
    QLineEdit *box = window->levelBox(5);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->selectedText(), "-100.0");
    QTest::keyClicks(box, "6");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FLOAT_EQ(entry().levels[5], -6.f);
    EXPECT_EQ(strips->levelText(5), "-6.0");

    // Linked, the partner follows a drag to the same knob position.
    QTest::mousePress(window->button("buttonLink"), Qt::LeftButton); // bus 1
    EXPECT_EQ(entry().outputFlags[2], -1);
    const QPoint left = strips->faderRect(1).topLeft();
    QTest::mousePress(strips, Qt::LeftButton, {}, left + QPoint(14, 134 + 10));
    QTest::mouseMove(strips, left + QPoint(14, 60));
    QTest::mouseRelease(strips, Qt::LeftButton, {}, left + QPoint(14, 60));
    EXPECT_EQ(strips->knobPixel(2), strips->knobPixel(1));
    EXPECT_FLOAT_EQ(entry().levels[2], entry().levels[1]);
    EXPECT_GT(entry().levels[1], -100.f);
}

// An edit of a shown group lights Revert at once (its face turns orange), and Revert puts
// the strips back and greys it again.
TEST_F(RoutingMixerWindowTest, EditOfAShownGroupLightsRevert)
{
    RoutingGroup strings = noGroupElement();
    strings.groupName = QStringLiteral("Strings");
    strings.nextGroup = 99;
    strings.prevGroup = 0;
    strings.outputLevels[1] = strings.outputLevels[2] = -6.f;
    show.routingGroups[0].nextGroup = 1;
    show.routingGroups.push_back(strings);
    entry().routingGroup = 1;
    open();
    QToolButton *revert = window->button("revertButton");
    const auto face = [&] {
        const QImage picture = revert->grab().toImage();
        return faceColourIn(picture, picture.rect());
    };
    const QColor idle = face();
    RoutingStripsCanvas *strips = window->strips();
    const QPoint fader = strips->faderRect(1).topLeft();
    const int knob = strips->knobPixel(1);
    QTest::mousePress(strips, Qt::LeftButton, {}, fader + QPoint(14, knob + 10));
    QTest::mouseMove(strips, fader + QPoint(14, knob + 40));
    QTest::mouseRelease(strips, Qt::LeftButton, {}, fader + QPoint(14, knob + 40));
    ASSERT_LT(show.routingGroups[1].outputLevels[1], -6.f);
    ASSERT_TRUE(mixer.revertLit());
    const QColor lit = face();
    EXPECT_GT(lit.red() - lit.blue(), 100) << lit.name().toStdString(); // orange, not grey
    QTest::mouseClick(revert, Qt::LeftButton);
    EXPECT_FLOAT_EQ(show.routingGroups[1].outputLevels[1], -6.f);
    EXPECT_EQ(strips->levelText(1), "-6.0");
    EXPECT_EQ(face(), idle);
}

// The master strip's and the group panel's texts read on the window's face in each colour an
// entry gives them: an empty play entry's dark green, a stop's red, the group's dim blink.
TEST_F(RoutingMixerWindowTest, EveryTextReadsOnItsFace)
{
    const auto check = [&](const char *what) {
        QCoreApplication::processEvents();
        const QImage picture = window->grab().toImage();
        for (const char *name : { "chanFilePlaying", "cueNumber", "playerNameLabel", "chanDBLevel",
                                  "chanPanLabel", "groupName" }) {
            QLabel *l = window->label(QLatin1String(name));
            ASSERT_TRUE(l) << name;
            if (!l->isVisible() || l->text().isEmpty())
                continue;
            const QRect r(l->mapTo(window.get(), QPoint(0, 0)), l->size());
            EXPECT_GE(textContrastIn(picture, r.adjusted(1, 1, -1, -1)), 4.5)
                << what << " " << name;
        }
        // An output's level text, drawn on the bus panels.
        RoutingStripsCanvas *strips = window->strips();
        if (strips->isVisible() && !strips->levelText(1).isEmpty()) {
            const QRect level = strips->levelRect(1);
            const QRect r(strips->mapTo(window.get(), level.topLeft()), level.size());
            EXPECT_GE(textContrastIn(picture, r.adjusted(1, 1, -1, -1)), 4.5)
                << what << " output level";
        }
    };
    entry().filePath.clear();
    entry().fileName.clear();
    open();
    ASSERT_EQ(window->label("chanFilePlaying")->text(), "<No File>");
    check("no file");
    entry().action = 1;
    mixer.showRoutingMixer(2, 1, 2);
    ASSERT_EQ(window->label("chanFilePlaying")->text(), "-STOP-");
    check("stop");
    // The dim phase of a pending group pick.
    RoutingGroup strings = noGroupElement();
    strings.groupName = QStringLiteral("Strings");
    strings.nextGroup = 99;
    show.routingGroups[0].nextGroup = 1;
    show.routingGroups.push_back(strings);
    entry().action = 0;
    entry().filePath = QStringLiteral("/m/tone.wav");
    mixer.showRoutingMixer(2, 1, 2);
    mixer.groupMenuClick(QStringLiteral("Strings"));
    mixer.nameTimerTick();
    if (mixer.groupLabelBright())
        mixer.nameTimerTick();
    ASSERT_FALSE(mixer.groupLabelBright());
    check("group pick");
}

// A Shift move over every output repaints the level texts and knobs it moved in one paint of
// the bus panels, and nothing around them: no bus name is painted again.
TEST_F(RoutingMixerWindowTest, AShiftMoveRepaintsOnlyWhatItMoved)
{
    for (int k = 1; k <= 16; ++k)
        entry().levels[size_t(k)] = -float(k);
    open();
    PaintedRegion painted;
    RoutingStripsCanvas *strips = window->strips();
    strips->installEventFilter(&painted);
    QCoreApplication::processEvents();
    painted.paints = 0;
    painted.region = QRegion();
    std::vector<int> knobs;
    for (int k = 1; k <= 16; ++k)
        knobs.push_back(strips->knobPixel(k));
    mixer.pressOutput(1, true);
    mixer.moveOutput(1, strips->knobPixel(1) + 20);
    mixer.releaseOutput(1);
    QCoreApplication::processEvents();
    EXPECT_LT(entry().levels[16], -16.f); // every output moved
    EXPECT_EQ(painted.paints, 1);
    for (int k = 1; k <= 16; ++k) {
        EXPECT_TRUE((QRegion(strips->levelRect(k)) - painted.region).isEmpty()) << k;
        if (strips->knobPixel(k) != knobs[size_t(k - 1)]) {
            EXPECT_TRUE(painted.region.intersects(strips->faderRect(k))) << k;
        }
    }
    for (int b = 1; b <= 8; ++b) {
        const QRect panel = strips->panelRect(b);
        EXPECT_FALSE(painted.region.intersects(QRect(panel.left(), 0, panel.width(), 20))) << b;
    }
}

// A window narrower than its panels draws a move only where it shows; the panels scrolled in
// afterwards show the knobs, level texts and link faces as they now are.
TEST_F(RoutingMixerWindowTest, PanelsOutOfViewCatchUpWhenScrolledIn)
{
    for (int k = 1; k <= 16; ++k)
        entry().levels[size_t(k)] = -float(k);
    open();
    window->resize(600, window->height()); // panels 1-4 in view
    QCoreApplication::processEvents();
    PaintedRegion painted;
    RoutingStripsCanvas *strips = window->strips();
    strips->installEventFilter(&painted);
    mixer.pressOutput(1, true);
    mixer.moveOutput(1, strips->knobPixel(1) + 20);
    mixer.releaseOutput(1);
    mixer.toggleLink(8);
    QCoreApplication::processEvents();
    EXPECT_FALSE(painted.region.isEmpty());
    for (int b = 5; b <= 8; ++b)
        EXPECT_FALSE(painted.region.intersects(strips->panelRect(b))) << b;
    strips->removeEventFilter(&painted);
    for (int value : { window->scrollBar()->maximum(), 0 }) {
        window->scrollBar()->setValue(value);
        for (int k = 1; k <= 16; ++k) {
            if (!strips->panelRect((k + 1) / 2)
                     .translated(strips->pos())
                     .intersects(QRect(0, 0, 600 - 208, 270)))
                continue;
            EXPECT_EQ(strips->knobPixel(k), mixer.strip(k).knobY) << k;
            EXPECT_EQ(strips->levelText(k), routingstrips::levelText(mixer.strip(k).level)) << k;
        }
    }
    window->scrollBar()->setValue(window->scrollBar()->maximum());
    const QList<QToolButton *> links
        = strips->findChildren<QToolButton *>(QStringLiteral("buttonLink"));
    ASSERT_EQ(links.size(), 8);
    EXPECT_TRUE(links.last()->property("lit").toBool());
    EXPECT_EQ(mixer.strip(16).linked != 0, true);
}

TEST_F(RoutingMixerWindowTest, StopAndBusRoutedEntriesHideTheStrips)
{
    entry().action = 1;
    open();
    EXPECT_EQ(window->label("chanFilePlaying")->text(), "-STOP-");
    EXPECT_EQ(mixer.fileLabelColour(), 0xFF0000u);
    EXPECT_EQ(window->label("chanFilePlaying")->palette().color(QPalette::WindowText).hslHue(),
              0); // red, lightened until it reads
    EXPECT_FALSE(window->masterFader()->isVisible());
    EXPECT_FALSE(window->findChild<QWidget *>("slideCanvas")->isVisible());
    snap(QStringLiteral("routing_mixer_stop_entry.png"));
    entry().action = 0;
    entry().routingType = 0;
    mixer.showRoutingMixer(2, 1, 2);
    EXPECT_TRUE(window->masterFader()->isVisible());
    EXPECT_FALSE(window->findChild<QWidget *>("routingControls")->isVisible());
    QLabel *none = window->label("noRoutingLabel");
    EXPECT_TRUE(none->isVisible());
    EXPECT_EQ(none->text(), "Routing Type does not use Routing Mixer or empty Player");
    EXPECT_EQ(none->x(), (window->width() - 104) / 2 + 104 - none->width() / 2);
    snap(QStringLiteral("routing_mixer_bus_routed.png"));
}

TEST_F(RoutingMixerWindowTest, GroupPageCreatesGroupsWithoutTheEntry)
{
    const PlayerEntry before = entry();
    mixer.showRoutingGroups();
    window->rebuild();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->windowTitle(), "Routing Groups - <No Group>");
    EXPECT_FALSE(window->findChild<QWidget *>("routingChannel")->isVisible());
    EXPECT_EQ(window->maximumWidth(), 832 + 104);
    window->resize(400, window->height());
    window->scrollBar()->setValue(window->scrollBar()->maximum());
    EXPECT_EQ(mixer.lastVisiblePanel(), 9);
    snap(QStringLiteral("routing_mixer_group_page.png"));
    QTest::mousePress(window->button("createButton"), Qt::LeftButton);
    QLineEdit *name = window->nameBox();
    ASSERT_TRUE(name->isVisible());
    EXPECT_EQ(name->selectedText(), "New Group");
    QTest::keyClicks(name, "Strings");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(window->windowTitle(), "Routing Groups - Strings");
    ASSERT_EQ(show.routingGroups.size(), 2u);
    EXPECT_EQ(show.routingGroups[1].groupName, "Strings");
    QTest::mouseDClick(window->strips(), Qt::LeftButton, {},
                       window->strips()->levelRect(1).center());
    QTest::keyClicks(window->levelBox(1), "-12");
    QTest::keyClick(window->levelBox(1), Qt::Key_Return);
    EXPECT_FLOAT_EQ(show.routingGroups[1].outputLevels[1], -12.f);
    EXPECT_EQ(entry(), before);
    EXPECT_TRUE(live.empty());
}

} // namespace
} // namespace kvx::test

namespace kvx::test {
namespace {

// The meter test bar lies out of sight below the client area. A new value lights output 1's
// meter at value x 10 of 33000; moving its thumb lights every output meter and both master
// meters, and letting it go is a new value again; falling levels sink by the meters' fall
// step.
TEST_F(RoutingMixerWindowTest, TheHiddenTestBarDrivesTheMeters)
{
    open();
    auto *bar = window->findChild<QScrollBar *>(QStringLiteral("HScroll2"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 3300);
    EXPECT_GE(bar->y(), window->height()); // below what the window shows
    const auto heights = [this] {
        std::vector<int> h { window->meterHeight(-1), window->meterHeight(-2) };
        for (int k = 1; k <= 4; ++k)
            h.push_back(window->meterHeight(k));
        return h;
    };

    bar->setValue(1650); // half scale: 83 of 166 pixels
    EXPECT_EQ(heights(), (std::vector<int> { 0, 0, 83, 0, 0, 0 }));
    bar->setSliderDown(true);
    bar->setSliderPosition(3300);
    bar->setSliderDown(false);
    EXPECT_EQ(heights(), (std::vector<int> { 166, 166, 166, 166, 166, 166 }));
    bar->setSliderDown(true);
    bar->setSliderPosition(0);
    bar->setSliderDown(false);
    EXPECT_EQ(heights(), (std::vector<int> { 162, 162, 158, 162, 162, 162 }));
}

} // namespace
} // namespace kvx::test
