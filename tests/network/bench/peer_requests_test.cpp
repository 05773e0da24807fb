// What other machines ask of the whole program: an OSC request that cannot be done holds
// no input up, the remote app's fires wait while incoming triggers are off, a master's
// reload keeps a slave's unsaved cue, and a system level set over OSC is kept like the
// System Level fader's. The peers are sockets on loopback or datagrams handed to the OSC
// input.
#include "support/program_bench.h"

#include "bench_network.h"

#include "network/link/machine_link.h"
#include "network/network_service.h"
#include "network/osc/osc_link.h"
#include "network/osc/osc_message.h"
#include "platform/registry/registry_store.h"
#include "shell/operations_log.h"
#include "shell/output_switches.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"

#include <QFile>
#include <QTcpSocket>

#include <limits>

namespace kvx::test {
namespace {

struct PeerRequests : ProgramBench
{
    // A datagram from an OSC client on the show network.
    static void osc(const QByteArray &datagram)
    {
        oscLink().receive(datagram, QHostAddress(QStringLiteral("127.0.0.2")));
    }
    static QByteArray noArgument(const char *address)
    {
        QByteArray bytes(address);
        bytes.append(4 - bytes.size() % 4, '\0');
        return bytes + QByteArray(",\0\0\0", 4);
    }
    static QStringList loggedSince(qsizetype from) { return operationsLog().lines().mid(from); }
};

// Six "/mixer/createCue" while nothing plays, then "/cuelist/goCue": no box holds the OSC
// input up, one notice tells the operator, the log has each refusal, and the GO fires.
TEST_F(PeerRequests, AnOscRequestThatCannotBeDoneStopsNoOtherInput)
{
    ShowData show = benchShow(1);
    chainCues(show, 3);
    ASSERT_TRUE(openShow(show));
    const qsizetype logged = operationsLog().lines().size();
    for (int i = 0; i < 6; ++i)
        osc(noArgument("/mixer/createCue"));
    osc(osc::encodeFloat(QStringLiteral("/cuelist/goCue"), 2.0f));
    advance(100);
    EXPECT_EQ(currentCueNumber(), QStringLiteral("2.00"));
    EXPECT_TRUE(prompter().boxesTitled(QStringLiteral("Create Mixer Cue")).empty())
        << "a box that holds the OSC input up";
    ASSERT_EQ(prompter().notices().size(), 1u);
    EXPECT_EQ(prompter().notices()[0].request.text,
              QStringLiteral("No Active Mixer Channels to Store!"));
    EXPECT_EQ(loggedSince(logged)
                  .filter(QStringLiteral("Create Mixer Cue: No Active Mixer Channels to Store!"))
                  .size(),
              6);
}

// The remote app fires trigger list 1 (its entry GOes cue 2.00): nothing while incoming
// triggers are off, the GO once they are on again.
TEST_F(PeerRequests, TheRemoteAppFiresNothingWhileIncomingTriggersAreOff)
{
    ShowData show = benchShow(1);
    chainCues(show, 3);
    TriggerListEntry entry;
    entry.title = QStringLiteral("Cue 2");
    entry.cueIndex = 2;
    show.triggerList1 = { TriggerListEntry {}, entry };
    ASSERT_TRUE(openShow(show));
    startBenchRemoteServer();
    QTcpSocket app;
    app.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")),
                      quint16(settings().network.remotePort));
    ASSERT_TRUE(untilArrived([&] { return app.bytesAvailable() > 0; })); // the greeting
    app.readAll();
    app.write("KVX11:0:pw");
    outputSwitches().disableIncomingTriggers();
    app.write("KVX30:1:?");
    ASSERT_TRUE(untilArrived([&] { return app.bytesAvailable() > 0; }));
    EXPECT_EQ(app.readAll(), "KVX21:1:1");
    advance(100);
    EXPECT_EQ(currentCueNumber(), QString());

    outputSwitches().enableIncomingTriggers();
    app.write("KVX30:1:?");
    ASSERT_TRUE(untilArrived([&] { return currentCueNumber() == QStringLiteral("2.00"); }));

    app.abort();
    stopBenchRemoteServer();
}

// A slave with a cue added and not saved gets "KVX6" from its master: the cue stays, the log
// says why, and the master hears it in a chat line.
TEST_F(PeerRequests, AMastersReloadKeepsTheSlavesUnsavedCue)
{
    ShowData show = benchShow(1);
    chainCues(show, 2);
    ASSERT_TRUE(openShow(show));
    ASSERT_TRUE(press(cueListView(), "Down"));
    ASSERT_TRUE(command(QStringLiteral("mnuCopyCue")));
    ASSERT_TRUE(command(QStringLiteral("mnuPasteCue")));
    const QStringList edited = listedCues();
    ASSERT_EQ(edited.size(), 4) << edited.join(u' ').toStdString();

    BenchMaster master;
    ASSERT_TRUE(master.connect());
    QTcpSocket *slave = master.toSlave();
    const qsizetype logged = operationsLog().lines().size();
    slave->write("KVX6");
    ASSERT_TRUE(untilArrived([&] { return slave->bytesAvailable() > 0; }));
    QByteArray heard = slave->readAll();
    EXPECT_TRUE(heard.startsWith("KVX2[")) << heard.toStdString();
    EXPECT_TRUE(heard.endsWith("] Show not reloaded: this machine has unsaved changes\r\n"))
        << heard.toStdString();
    advance(100);
    EXPECT_EQ(listedCues(), edited);
    EXPECT_EQ(loggedSince(logged)
                  .filter(QStringLiteral("Machine link: the show was not reloaded for the master: "
                                         "it has unsaved changes"))
                  .size(),
              1);
}

// "/system/setMasterLevel" is stored as the System Level fader stores its level, so it is
// there after a restart; "/system/masterFader" with an infinity never turns it up to full.
TEST_F(PeerRequests, AnOscSystemLevelIsKeptAndNeverFullByABadNumber)
{
    const float before = settings().audio.systemLevelDb;
    osc(osc::encodeFloat(QStringLiteral("/system/setMasterLevel"), -6.25f));
    EXPECT_EQ(settings().audio.systemLevelDb, -6.25f);
    ASSERT_TRUE(registrycontrols::saveAudioSettings());
    registry::RegistryStore stored(QFile::decodeName(qgetenv("KVX_SETTINGS_FILE")));
    ASSERT_TRUE(stored.load());
    const auto *level
        = stored.value(registrycontrols::sectionKeyPath(registrycontrols::SettingsSection::Audio),
                       QStringLiteral("systemLevel"));
    ASSERT_TRUE(level);
    EXPECT_EQ(qint32(level->dword), -62); // tenths of a dB, halves to even

    osc(osc::encodeFloat(QStringLiteral("/system/masterFader"),
                         std::numeric_limits<float>::infinity()));
    EXPECT_EQ(settings().audio.systemLevelDb, -100.f);
    osc(osc::encodeFloat(QStringLiteral("/system/setMasterLevel"), before));
    registrycontrols::saveAudioSettings();
}

} // namespace
} // namespace kvx::test
