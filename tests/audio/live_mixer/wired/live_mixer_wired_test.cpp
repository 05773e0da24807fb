// The live mixer as the real start-up wires it: opened from the menu, the audio control's
// refreshes reaching its strips, and OSC from outside (liblo's oscsend) muting a strip with
// the feedback read back by oscdump; channel numbers outside the strips change nothing.
#include "app/wiring/application_startup.h"
#include "app/wiring/live_mixer_wiring.h"
#include "audio/control/audio_control.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/player_state.h"
#include "audio/live_mixer/live_mixer.h"
#include "audio/live_mixer/ui/live_mixer_window.h"
#include "network/network_service.h"
#include "network/osc/osc_link.h"
#include "shell/command_line.h"
#include "shell/ui/main_window.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "support/wired_startup.h"

#include <gtest/gtest.h>

#include <iostream>

#include <QAction>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

namespace kvx::test {
namespace {

quint16 freeUdpPort()
{
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

struct LiveMixerWired : testing::Test
{
    static void SetUpTestSuite()
    {
        static QTemporaryDir dir;
        qputenv("KVX_SETTINGS_FILE", dir.filePath(QStringLiteral("s.ini")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
        ASSERT_TRUE(startWiredProgram(dir.path()));
    }
};

TEST_F(LiveMixerWired, MenuOpensTheMixerAndOscMutesStripThree)
{
    QAction *item = KVX().menuAction(QStringLiteral("mnuDSMixer"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Shift+F7")));
    item->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(liveMixerWindow());
    EXPECT_TRUE(liveMixerWindow()->isVisible());
    EXPECT_EQ(liveMixerWindow()->windowTitle(), QStringLiteral("WavPlayer Live Mixer"));
    EXPECT_EQ(showData().workspaceLayout.playerMixer.visible, -1);
    ASSERT_GE(liveMixer().stripCount(), 3);

    NetworkSettings &n = settings().network;
    n.oscEnable = -1;
    n.oscAllowResponse = -1;
    n.oscFullMixerControl = -1;
    n.oscPort = freeUdpPort();
    n.oscListenAddress = QStringLiteral("127.0.0.1");

    // oscdump listens before the link starts, so no feedback goes out to nobody. Its port is
    // taken once it listens; on a busy machine a freed port can be taken again before
    // oscdump binds it, so a dump that exits is started again on another port.
    QProcess dump;
    const auto listening = [&](quint16 port) {
        return QTest::qWaitFor(
                   [&] {
                       if (dump.state() == QProcess::NotRunning)
                           return true;
                       QUdpSocket probe;
                       return !probe.bind(QHostAddress::Any, port,
                                          QAbstractSocket::DontShareAddress);
                   },
                   15000)
            && dump.state() == QProcess::Running;
    };
    bool dumpReady = false;
    for (int attempt = 0; attempt < 3 && !dumpReady; ++attempt) {
        n.oscPortResponse = freeUdpPort();
        if (n.oscPortResponse == n.oscPort)
            continue;
        dump.start(QStringLiteral("oscdump"),
                   { QStringLiteral("-L"), QString::number(n.oscPortResponse) });
        ASSERT_TRUE(dump.waitForStarted());
        dumpReady = listening(quint16(n.oscPortResponse));
        if (!dumpReady) {
            std::cerr << "oscdump on " << n.oscPortResponse
                      << " is not listening: " << dump.readAllStandardError().toStdString() << "\n";
            dump.kill();
            dump.waitForFinished();
        }
    }
    ASSERT_TRUE(dumpReady);
    ASSERT_TRUE(oscLink().enableOscNet());
    const auto oscsend = [&](const QString &address, const QString &value) {
        QProcess p;
        p.start(QStringLiteral("oscsend"),
                { QStringLiteral("127.0.0.1"), QString::number(n.oscPort), address,
                  QStringLiteral("f"), value });
        ASSERT_TRUE(p.waitForFinished(5000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    PlayerState &three = audioEngine().playerTable().states[3];
    QByteArray heard;
    const auto hear = [&](const char *text) {
        return QTest::qWaitFor(
            [&] {
                heard += dump.readAll();
                return heard.contains(text);
            },
            5000);
    };
    // oscdump may take a moment to bind: the first mute is sent until its feedback shows.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!three.muted)
                oscsend(QStringLiteral("/mixer/setMute/3"), QStringLiteral("1"));
            QTest::qWait(100);
            heard += dump.readAll();
            return heard.contains("/mixer/chanMute/3 f 1");
        },
        10000));
    EXPECT_EQ(three.muted, -1);
    EXPECT_EQ(liveMixer().strip(3).muteShown, -1);
    EXPECT_TRUE(liveMixer().masterMuteShown());
    ASSERT_TRUE(hear("/mixer/masterMute f 1"));

    heard.clear();
    oscsend(QStringLiteral("/mixer/setMute/3"), QStringLiteral("0"));
    ASSERT_TRUE(hear("/mixer/masterMute f 0"));
    EXPECT_EQ(three.muted, 0);
    EXPECT_EQ(liveMixer().strip(3).muteShown, 0);
    EXPECT_EQ(heard.count("/mixer/chanMute/3 f 0"), 1) << heard.toStdString();

    // Channels outside the strips: nothing moves, nothing is heard of them.
    heard.clear();
    const std::vector<PlayerState> &states = audioEngine().playerTable().states;
    for (const char *ch : { "0", "65", "9999" }) {
        oscsend(QStringLiteral("/mixer/setMute/%1").arg(QLatin1String(ch)), QStringLiteral("1"));
        oscsend(QStringLiteral("/mixer/setLevel/%1").arg(QLatin1String(ch)), QStringLiteral("-6"));
    }
    oscsend(QStringLiteral("/mixer/setMute/3"), QStringLiteral("1")); // a marker at the end
    ASSERT_TRUE(hear("/mixer/chanMute/3 f 1"));
    for (const PlayerState &s : states)
        EXPECT_TRUE(&s == &states[3] || !s.muted);
    EXPECT_FALSE(heard.contains("/mixer/chanMute/0")) << heard.toStdString();
    EXPECT_FALSE(heard.contains("/mixer/chanFader/")) << heard.toStdString();
    audioControl().resetAllMutes();
    dump.kill();
    dump.waitForFinished();
    workspace().closeAllWindows();
}

TEST_F(LiveMixerWired, ReopensAtTheStoredPlaceAndWidthWithItsClientHeight)
{
    workspace().openWindow(QStringLiteral("playerMixer"));
    QApplication::processEvents();
    ASSERT_TRUE(liveMixerWindow());
    QWidget *frame = liveMixerWindow()->parentWidget();
    ASSERT_TRUE(frame);
    // A place and width that fit the test screen (800 x 600): a window that opens is kept
    // inside it.
    frame->setGeometry(30, 40, 600, frame->height());
    QApplication::processEvents();
    EXPECT_EQ(liveMixerWindow()->height(), 289);
    const int dpi = frame->logicalDpiX();
    workspace().closeAllWindows();
    QApplication::processEvents();
    EXPECT_FALSE(liveMixerWindow());
    const WindowLayout &stored = showData().workspaceLayout.playerMixer;
    EXPECT_EQ(stored.width, 600 * 1440 / dpi);
    EXPECT_EQ(stored.loaded, 0);

    workspace().openWindow(QStringLiteral("playerMixer"));
    QApplication::processEvents();
    ASSERT_TRUE(liveMixerWindow());
    frame = liveMixerWindow()->parentWidget();
    EXPECT_EQ(frame->geometry().topLeft(), QPoint(30, 40));
    EXPECT_EQ(frame->width(), 600);
    EXPECT_EQ(liveMixerWindow()->height(), 289);
    workspace().closeAllWindows();
}

} // namespace
} // namespace kvx::test
