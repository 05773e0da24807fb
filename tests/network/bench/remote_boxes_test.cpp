// A remote app that keeps reporting a failed sync gets one "Remote Device" box at a time,
// shown as a notice that blocks no window, the rest in the operations log; meanwhile Space
// in the cue list still fires GO. The app is a socket on loopback talking to the program's
// own remote-app server.
#include "support/program_bench.h"

#include "bench_network.h"

#include "shell/operations_log.h"
#include "show/settings/settings.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace kvx::test {
namespace {

struct RemoteBoxes : ProgramBench
{
};

TEST_F(RemoteBoxes, SyncFailuresGiveOneBoxAndSpaceStillFires)
{
    ShowData show = benchShow(1);
    chainCues(show, 3);
    ASSERT_TRUE(openShow(show));

    RemoteServer &server = startBenchRemoteServer();
    int handled = 0;
    const QMetaObject::Connection counting
        = QObject::connect(&server, &RemoteServer::messageHandled, [&] { ++handled; });
    QTcpSocket app;
    app.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")),
                      quint16(settings().network.remotePort));
    ASSERT_TRUE(untilArrived([&] { return app.bytesAvailable() > 0; })); // the greeting
    const auto send = [&](const QByteArray &message) {
        const int before = handled;
        app.write(message);
        return untilArrived([&] { return handled > before; });
    };
    ASSERT_TRUE(send("KVX11:0:pw"));
    const qsizetype logged = operationsLog().lines().size();
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(send("KVX40:0:?")) << i;

    EXPECT_TRUE(prompter().boxesTitled(QStringLiteral("Remote Device")).empty())
        << "a box that holds the program up";
    ASSERT_EQ(prompter().notices().size(), 1u);
    EXPECT_EQ(prompter().notices()[0].request.text, QStringLiteral("Remote Device Sync Fail!"));
    EXPECT_TRUE(prompter().notices()[0].open);
    EXPECT_EQ(operationsLog()
                  .lines()
                  .mid(logged)
                  .filter(QStringLiteral("Remote Device Sync Fail!"))
                  .size(),
              24);

    ASSERT_TRUE(press(QStringLiteral("clist"), "Space"));
    advance(100);
    EXPECT_EQ(currentCueNumber(), QStringLiteral("1.00"));

    QObject::disconnect(counting);
    app.abort();
    stopBenchRemoteServer();
}

} // namespace
} // namespace kvx::test
