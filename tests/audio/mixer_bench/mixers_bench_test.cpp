// The mixers as the operator meets them in the whole program: RESTORE and OSC's
// "/mixer/restore" give a moved strip its cue's level back, a level sent without a number
// silences it, a muted multi-routed player and an output at -100 dB are silent, and the
// open routing mixer follows the player editor to another player, cue, routing and action.
#include "support/program_bench.h"

#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/live_mixer_wiring.h"
#include "app/wiring/player_editor_wiring.h"
#include "app/wiring/routing_mixer_wiring.h"
#include "audio/editor/player_editor.h"
#include "audio/editor/routing_popup_model.h"
#include "audio/live_mixer/live_mixer.h"
#include "audio/live_mixer/live_mixer_layout.h"
#include "audio/live_mixer/ui/live_mixer_master.h"
#include "audio/live_mixer/ui/live_mixer_strip_area.h"
#include "audio/live_mixer/ui/live_mixer_window.h"
#include "audio/routing_mixer/routing_mixer.h"
#include "audio/routing_mixer/strip_arithmetic.h"
#include "cuelist/cue_list.h"
#include "network/network_service.h"
#include "network/osc/osc_link.h"
#include "network/osc/osc_message.h"
#include "shell/ui/main_window.h"
#include "show/show_data.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace kvx::test {
namespace {

using livemixer::MasterButton;

struct Mixers : ProgramBench
{
    // The live mixer opened from its menu item (Shift+F7).
    LiveMixerWindow *openLiveMixer()
    {
        EXPECT_TRUE(command(QStringLiteral("mnuDSMixer")));
        QCoreApplication::processEvents();
        return liveMixerWindow();
    }
    static void mouse(QWidget *w, QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, {});
        QCoreApplication::sendEvent(w, &e);
    }
    // Strip s's fader knob dragged by the mouse to stand for `db`.
    static void dragFader(LiveMixerWindow *w, int s, float db)
    {
        LiveMixerStripArea *area = w->stripArea();
        const QPoint fader = area->partRect(s, LiveMixerStripArea::Part::Fader).topLeft();
        const QPoint grab = fader + QPoint(24, int(liveMixer().strip(s).knobY) + 10);
        mouse(area, QEvent::MouseButtonPress, grab);
        mouse(area, QEvent::MouseMove, fader + QPoint(24, routingstrips::knobForLevel(db) + 10));
        mouse(area, QEvent::MouseButtonRelease, grab);
    }
    static void click(QWidget *w, QPoint at)
    {
        mouse(w, QEvent::MouseButtonPress, at);
        mouse(w, QEvent::MouseButtonRelease, at);
    }
    // An OSC message as a client sends it: a float, or no argument at all.
    static void osc(const char *address, std::optional<float> value = std::nullopt)
    {
        const QString a = QLatin1String(address);
        QByteArray bytes = a.toLatin1();
        bytes.append(4 - bytes.size() % 4, '\0');
        bytes += QByteArray(",\0\0\0", 4);
        oscLink().dispatch().route(*osc::parsePacket(value ? osc::encodeFloat(a, *value) : bytes));
    }
    // The peak of bus `bus` over the last 100 ms of 300.
    static double settledPeak(int bus)
    {
        advance(300);
        return peakDb(bus, nowMs() - 100);
    }
    // The frame that shows the routing mixer (one closed earlier may wait to be freed).
    static QMdiSubWindow *routingFrame()
    {
        for (QMdiSubWindow *w : KVX().mdiArea()->subWindowList())
            if (w->widget() && w->widget()->objectName() == QLatin1String("routingMixer")
                && w->isVisible())
                return w;
        return nullptr;
    }
};

// Link off, strip 1 moved from its cue's -2.6 dB to -25.7 dB by the mouse, then REST; moved
// by "/mixer/setLevel/1" without a number (silence), then "/mixer/restore".
TEST_F(Mixers, RestoreAndOscRestoreGiveBackTheCuesLevel)
{
    ShowData show = benchShow(1);
    chainCues(show, 1);
    addAudioCue(show, 1, tone(QStringLiteral("restore.wav"), 20.0)).level() = -2.6f;
    ASSERT_TRUE(openShow(show));
    ASSERT_TRUE(press("clist", "Space"));
    const double cueLevel = settledPeak(1); // the tone's -6 dBFS and the cue's -2.6 dB
    ASSERT_NEAR(cueLevel, -8.6, 0.1);
    LiveMixerWindow *mixer = openLiveMixer();
    ASSERT_TRUE(mixer);
    if (liveMixer().linkOn())
        click(mixer->master(), livemixer::masterButtonRect(MasterButton::Link).center());
    ASSERT_FALSE(liveMixer().linkOn());

    dragFader(mixer, 1, -25.7f);
    const float moved = liveMixer().strip(1).level;
    ASSERT_LT(moved, -20.f);
    EXPECT_NEAR(settledPeak(1), -6.0 + moved, 0.1);
    click(mixer->master(), livemixer::masterButtonRect(MasterButton::Restore).center());
    EXPECT_NEAR(settledPeak(1), cueLevel, 0.1);
    EXPECT_EQ(liveMixer().strip(1).level, -2.6f);

    osc("/mixer/setLevel/1"); // no number: silence, never full level
    EXPECT_EQ(settledPeak(1), kSilenceDb);
    EXPECT_EQ(liveMixer().strip(1).level, -100.f);
    osc("/mixer/restore");
    EXPECT_NEAR(settledPeak(1), cueLevel, 0.1);
}

// The live mixer's CUE makes and fires a fade cue of the live levels, and the players hold
// that cue from then on. Link off, a strip moved after it, REST (or "/mixer/restore") gives
// every player back the level of the fade cue's entry. Link on, the move is written into
// that entry (the show changes), so REST has the moved level to give back.
TEST_F(Mixers, RestoreAfterAMixerCueGivesBackTheLevelsOfTheFadeCue)
{
    ShowData show = benchShow(3);
    chainCues(show, 2);
    const float levels[] = { -3.f, -13.f, -8.f };
    for (int p = 1; p <= 3; ++p)
        addAudioCue(show, 1, tone(QStringLiteral("cue%1.wav").arg(p), 20.0), p, p).level()
            = levels[p - 1];
    ASSERT_TRUE(openShow(show));
    LiveMixerWindow *mixer = openLiveMixer();
    ASSERT_TRUE(mixer);
    const auto link = [mixer](bool on) {
        if (liveMixer().linkOn() != on)
            click(mixer->master(), livemixer::masterButtonRect(MasterButton::Link).center());
    };
    const bool linkBefore = liveMixer().linkOn();
    link(false);
    ASSERT_TRUE(press("clist", "Space"));
    advance(300);
    click(mixer->master(), livemixer::masterButtonRect(MasterButton::CreateCue).center());
    QCoreApplication::processEvents();
    const CueRecord &fadeCue = showData().cueArray.at(size_t(currentCue()));
    ASSERT_EQ(fadeCue.description, "Live Mixer Fade Cue");
    for (int p = 1; p <= 3; ++p)
        ASSERT_NEAR(settledPeak(p), -6.0 + levels[p - 1], 0.1) << "bus " << p;

    for (const bool byOsc : { false, true }) {
        SCOPED_TRACE(byOsc ? "/mixer/restore" : "REST");
        dragFader(mixer, 2, -40.f);
        ASSERT_LT(settledPeak(2), -40.0);
        if (byOsc)
            osc("/mixer/restore");
        else
            click(mixer->master(), livemixer::masterButtonRect(MasterButton::Restore).center());
        for (int p = 1; p <= 3; ++p)
            EXPECT_NEAR(settledPeak(p), -6.0 + levels[p - 1], 0.1) << "bus " << p;
        EXPECT_EQ(liveMixer().strip(2).level, levels[1]);
    }

    link(true);
    ASSERT_TRUE(liveMixer().linkOn());
    dragFader(mixer, 2, -40.f);
    const float moved = liveMixer().strip(2).level;
    const PlayerEntry &held = showData().playerEntries.at(2, fadeCue.playerColumn);
    EXPECT_EQ(held.level(), moved);
    click(mixer->master(), livemixer::masterButtonRect(MasterButton::Restore).center());
    EXPECT_NEAR(settledPeak(2), -6.0 + moved, 0.1);
    link(linkBefore);
}

// A multi-routed player on bus 1, its bus 2 outputs at -100 dB: bus 2 is silent, and so is
// bus 1 once the strip's M mutes it.
TEST_F(Mixers, MuteAndTheFloorAreSilenceOnAMultiRoutedPlayer)
{
    ShowData show = benchShow(2);
    chainCues(show, 1);
    PlayerEntry &e = addAudioCue(show, 1, tone(QStringLiteral("multi.wav"), 20.0));
    e.routingType = 2;
    e.levels.fill(-100.f);
    e.level() = 0.f;
    e.levels[1] = e.levels[2] = 0.f;
    ASSERT_TRUE(openShow(show));
    ASSERT_TRUE(press("clist", "Space"));
    EXPECT_NEAR(settledPeak(1), -6.0, 0.1);
    EXPECT_EQ(peakDb(2, nowMs() - 100), kSilenceDb);
    LiveMixerWindow *mixer = openLiveMixer();
    ASSERT_TRUE(mixer);
    click(mixer->stripArea(),
          mixer->stripArea()->partRect(1, LiveMixerStripArea::Part::Mute).center());
    EXPECT_EQ(settledPeak(1), kSilenceDb);
    EXPECT_EQ(peakDb(2, nowMs() - 100), kSilenceDb);
}

// The player editor's Routing Mixer button opens the mixer on its entry; the editor's player
// box, the cue list's selection, a routing pick and the action list then take it along.
TEST_F(Mixers, TheOpenRoutingMixerFollowsThePlayerEditor)
{
    ShowData show = benchShow(2);
    chainCues(show, 2);
    const QString file = tone(QStringLiteral("route.wav"), 1.0);
    for (int cue : { 1, 2 })
        for (int player : { 1, 3 }) {
            PlayerEntry &e = addAudioCue(show, cue, file, player);
            e.routingType = 2;
            e.levels.fill(-100.f);
            e.levels[1] = float(-player - cue);
        }
    ASSERT_TRUE(openShow(show));
    ASSERT_EQ(clist().state().selectedCueIndex, 1);
    ASSERT_TRUE(command(QStringLiteral("mnuDsplayer")));
    QWidget *editor = window(QStringLiteral("wavPlayer"));
    ASSERT_TRUE(editor);
    auto *routing = editor->findChild<QToolButton *>(QStringLiteral("multiEdit"));
    ASSERT_TRUE(routing);
    QTest::mouseClick(routing, Qt::LeftButton);
    QCoreApplication::processEvents();
    RoutingMixer &mixer = routingMixer();
    ASSERT_TRUE(mixer.isOpen());
    ASSERT_EQ(mixer.shownPlayer(), 1);
    EXPECT_EQ(mixer.strip(1).level, -2.f);

    editor->findChild<QSpinBox *>()->setValue(3); // another player
    EXPECT_EQ(mixer.shownPlayer(), 3);
    EXPECT_EQ(mixer.strip(1).level, -4.f);
    EXPECT_TRUE(mixer.strip(0).label.endsWith(QLatin1Char('3')))
        << mixer.strip(0).label.toStdString();
    ASSERT_TRUE(press("clist", "Down")); // another cue
    EXPECT_EQ(mixer.shownCue(), 2);
    EXPECT_EQ(mixer.strip(1).level, -5.f);
    EXPECT_EQ(routingFrame()->windowTitle(), "WavPlayer Routing Mixer: Cue 2.00 - <No Group>");
    playerEditor().routingPicked(RoutingPopupModel::BusMenu, 1); // another routing
    EXPECT_FALSE(mixer.stripsShown());
    playerEditor().routingPicked(RoutingPopupModel::MultiMenu, 0);
    EXPECT_TRUE(mixer.stripsShown());
    ASSERT_TRUE(press(editor->findChild<QComboBox *>(), "Down")); // Stop: another action
    EXPECT_EQ(mixer.fileLabel(), "-STOP-");
    EXPECT_FALSE(mixer.stripsShown());
}

} // namespace
} // namespace kvx::test
