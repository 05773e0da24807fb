// "System Audio Level" opens the fader window; a move shows the level and reaches the OSC
// clients (read back with liblo's oscdump), and a level set elsewhere moves the fader.
#include "app/wiring/system_level_wiring.h"
#include "audio/control/audio_control.h"
#include "audio/overview/ui/system_level_window.h"
#include "network/network_service.h"
#include "network/osc/osc_link.h"
#include "platform/ui/prompter.h"
#include "shell/startup_services.h"
#include "shell/window_commands.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"

#include <QHostAddress>
#include <QLineEdit>
#include <QProcess>
#include <QSlider>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

quint16 freeUdpPort()
{
    QUdpSocket s;
    s.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return s.localPort();
}

TEST(SystemLevelWindowTest, MenuOpensTheFaderWhichShowsSendsAndFollowsTheLevel)
{
    RecordingPrompter prompter;
    StartupServices services;
    wireSystemLevel(services);
    wireSystemLevelViews(audioControl());
    NetworkSettings &n = settings().network;
    n.oscEnable = -1;
    n.oscAllowResponse = -1;
    n.oscPort = freeUdpPort();
    n.oscPortResponse = freeUdpPort();
    n.oscListenAddress = QStringLiteral("127.0.0.1");
    ASSERT_TRUE(oscLink().enableOscNet());
    // Feedback goes back to the client that spoke last.
    oscLink().receive("KVX/cuelist/getCurrentname", QHostAddress(QStringLiteral("127.0.0.1")));
    QProcess dump;
    dump.start(QStringLiteral("oscdump"),
               { QStringLiteral("-L"), QString::number(n.oscPortResponse) });
    ASSERT_TRUE(dump.waitForStarted());

    settings().appearance.showsyslevel = 0;
    // What the menu item "System Audio Level" runs.
    for (const WindowCommand &c : windowCommands()) {
        if (QLatin1String(c.item) == QLatin1String("mnuSysLevel")) {
            ASSERT_TRUE(runWindowCommand(workspace(), c, QStringLiteral("System Audio Level")));
        }
    }
    SystemLevelWindow *w = systemLevelWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" System Level"));
    EXPECT_NE(settings().appearance.showsyslevel, 0);
    EXPECT_EQ(w->levelBox()->text(), QStringLiteral("0.0"));

    // oscdump may take a moment to bind: move until the feedback shows.
    QByteArray heard;
    for (int tries = 0; tries < 50 && !heard.contains("/system/masterFader"); ++tries) {
        w->fader()->setValue(tries % 2 ? 79 : 80);
        dump.waitForReadyRead(100);
        heard += dump.readAll();
    }
    EXPECT_TRUE(heard.contains("/system/masterFader f")) << heard.toStdString();
    dump.kill();
    dump.waitForFinished();
    w->fader()->setValue(80);
    EXPECT_EQ(w->levelBox()->text(), QStringLiteral("-41.0"));
    EXPECT_FLOAT_EQ(audioControl().systemLevelDb(), -41.f);

    // Set from elsewhere, the fader follows without sending the level back.
    audioControl().setSystemLevel(-100.f);
    EXPECT_EQ(w->fader()->value(), 100);
    EXPECT_EQ(w->levelBox()->text(), QStringLiteral("-100.0"));

    w->close();
    QTest::qWait(0);
    EXPECT_EQ(settings().appearance.showsyslevel, 0);
    audioControl().setSystemLevel(-10.f); // closed: nothing opens
    EXPECT_FALSE(systemLevelWindow() && systemLevelWindow()->isVisible());
    oscLink().disableOscNet();
}

} // namespace
} // namespace kvx::test
