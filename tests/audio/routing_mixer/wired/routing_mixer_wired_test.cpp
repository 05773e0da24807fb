// The routing mixer as the real start-up wires it: opened through the window registry on
// the player editor's player, re-targeted, the group page refused while it is open and
// reached after the workspace closed every window, re-targeting from the group page back to an
// entry, and the audio control's mute reaching the master strip; the frame of the first
// opening no wider than the panels.
#include "app/wiring/application_startup.h"
#include "app/wiring/routing_mixer_wiring.h"
#include "audio/control/audio_control.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/player_state.h"
#include "audio/routing_mixer/routing_mixer.h"
#include "shell/command_line.h"
#include "shell/ui/main_window.h"
#include "shell/workspace.h"
#include "show/show_data.h"
#include "support/show_buses.h"
#include "support/wired_startup.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

namespace kvx::test {
namespace {

struct RoutingMixerWired : testing::Test
{
    static void SetUpTestSuite()
    {
        static QTemporaryDir dir;
        qputenv("KVX_SETTINGS_FILE", dir.filePath(QStringLiteral("s.ini")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
        ASSERT_TRUE(startWiredProgram(dir.path()));
    }
    static QMdiSubWindow *mixerFrame()
    {
        for (QMdiSubWindow *w : KVX().mdiArea()->subWindowList())
            if (w->widget() && w->widget()->objectName() == QLatin1String("routingMixer")
                && w->isVisible())
                return w;
        return nullptr;
    }
    // The show on `buses` buses, cue 2.00 holding an entry for each player of `routings`
    // (player, routing type), every output at -100 dB.
    static ShowData &cueTwoOn(int buses, std::initializer_list<std::pair<int, int>> routings)
    {
        ShowData &show = showData();
        show.busMap.assign(1, BusMapping {});
        addOutBuses(show, buses);
        audioEngine().busCount = int16_t(buses);
        show.cueArray.resize(4);
        show.cueArray[2].cueNumber = QStringLiteral("2.00");
        show.cueArray[2].playerColumn = int16_t(show.playerEntries.addColumn());
        for (const auto &[player, type] : routings) {
            PlayerEntry &e = show.playerEntries.entry(player, show.cueArray[2].playerColumn);
            e.fileName = QStringLiteral("tone.wav");
            e.filePath = QStringLiteral("/m/tone.wav");
            e.routingType = int16_t(type);
            e.levels.fill(-100.f);
        }
        return show;
    }
    // The frame titles of the MDI area's windows that show the routing mixer.
    static QStringList mixerTitles()
    {
        QStringList titles;
        for (QMdiSubWindow *w : KVX().mdiArea()->subWindowList())
            if (w->widget() && w->widget()->objectName() == QLatin1String("routingMixer")
                && w->isVisible())
                titles << w->windowTitle();
        return titles;
    }
};

TEST_F(RoutingMixerWired, OpenRetargetGroupPageAndMute)
{
    ShowData &show = cueTwoOn(8, { { 1, 2 }, { 3, 0 } });
    showRoutingMixerEntry(2, 1);
    QApplication::processEvents();
    EXPECT_EQ(mixerTitles(), QStringList { "WavPlayer Routing Mixer: Cue 2.00 - <No Group>" });
    EXPECT_EQ(show.workspaceLayout.routingMixer.visible, -1);
    EXPECT_EQ(routingMixer().outputCount(), 16);

    showRoutingMixerEntry(2, 3); // re-targeted in place
    EXPECT_EQ(routingMixer().shownPlayer(), 3);
    EXPECT_FALSE(routingMixer().stripsShown());
    EXPECT_EQ(mixerTitles().size(), 1);

    showRoutingGroupsPage(); // open: nothing
    EXPECT_FALSE(routingMixer().groupsOnly());
    workspace().closeAllWindows();
    QApplication::processEvents();
    EXPECT_TRUE(mixerTitles().isEmpty());
    EXPECT_EQ(show.workspaceLayout.routingMixer.visible, 0);
    showRoutingGroupsPage();
    QApplication::processEvents();
    EXPECT_EQ(mixerTitles(), QStringList { "Routing Groups - <No Group>" });

    // From the group page an entry closes and reopens the window in entry mode.
    showRoutingMixerEntry(2, 1);
    QApplication::processEvents();
    EXPECT_EQ(mixerTitles(), QStringList { "WavPlayer Routing Mixer: Cue 2.00 - <No Group>" });
    EXPECT_FALSE(routingMixer().groupsOnly());

    // The registry opens it too; the audio control's mute is drawn on the master strip.
    workspace().closeAllWindows();
    workspace().openWindow(QStringLiteral("routingMixer"));
    QApplication::processEvents();
    ASSERT_EQ(mixerTitles().size(), 1);
    const int player = routingMixer().shownPlayer();
    ASSERT_GT(player, 0);
    ASSERT_GE(audioControl().playerCount(), player);
    audioControl().mutePlayer(player);
    EXPECT_EQ(routingMixer().strip(0).muted, -1);
    audioControl().unmutePlayer(player);
    EXPECT_EQ(routingMixer().strip(0).muted, 0);
    workspace().closeAllWindows();
}

// Four buses: 624 px of master, group controls and panels. The frame opens no wider than
// that and the operator cannot stretch it wider or narrower than the left section.
TEST_F(RoutingMixerWired, TheFrameIsAsWideAsItsPanelsAtMost)
{
    cueTwoOn(4, { { 1, 2 } });
    showRoutingMixerEntry(2, 1);
    QApplication::processEvents();
    QMdiSubWindow *frame = mixerFrame();
    ASSERT_TRUE(frame);
    const auto client = [&] {
        return frame->contentsRect().width();
    };
    EXPECT_EQ(client(), 624);
    EXPECT_EQ(frame->widget()->width(), 624);
    frame->resize(1500, frame->height());
    QApplication::processEvents();
    EXPECT_EQ(client(), 624);
    frame->resize(60, frame->height());
    QApplication::processEvents();
    EXPECT_EQ(client(), 208);
    workspace().closeAllWindows();
    QApplication::processEvents();
}

} // namespace
} // namespace kvx::test
