// The set-up on a private JACK server: driver "ASIO" lists the server's pairs; four buses,
// bus 2 removed, CLOSE asks and tells in order, the engine's ports come back, the settings
// file holds the Audio values and the saved show, read by the independent reader, has every
// routing moved as the bus list did.
#include "audio/engine/audio_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "audio/setup/audio_setup.h"
#include "audio/setup/engine_setup_services.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include "../../engine/engine_test_util.h"
#include "support/show_buses.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvx;
using test::JackTestServer;

namespace {

// Drives the set-up against a real JACK server and reads the outcome from outside the program:
// ports through jack_lsp, the saved show through a Python script. The first test fills a show with
// bus, mono and multi routings, notes the ports, removes a bus, closes the set-up and compares
// ports, settings and show with values worked out by hand. The second opens the set-up around a
// server that starts late. Both write through a reference to the shared settings, so each sets the
// driver type it needs before startAudioSystem().
QJsonObject readShow(const QString &path)
{
    QProcess p;
    p.start(
        QStringLiteral("python3"),
        { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")), path });
    // A python3 that won't start, a run over 60 seconds and a non-zero exit all end up here. The
    // empty object then stops the caller at its first array size assertion.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Keeps the order in which jack_lsp prints the ports, so two results are equal only if no port was
// added, lost, renamed or listed elsewhere.
QStringList jackPorts(const JackTestServer &server)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The client finds its server through the environment: the first variable selects the private
    // server instead of the default one, the second keeps the JACK library from starting a server
    // when none answers.
    env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.qname());
    env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("jack_lsp"), {});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(SetupOnJack, RemovingBusTwoOfFourMovesTheShowAndTheEngineComesBack)
{
    JackTestServer server(8);
    ASSERT_TRUE(server.up());
    RecordingPrompter prompter;
    ShowData show;
    Startup::initNewProgramShow(show, false);
    AudioSettings &stored = settings().audio;
    stored.driverType = 1;
    stored.asioDevice = 0;
    stored.sampleRate = 48000;
    stored.asioBufferSize = 3;
    AudioEngine engine(show);
    engine.asio().setServerName(server.qname());
    engine.startAudioSystem(stored); // empties the bus map
    // Has to follow startAudioSystem(), which would otherwise wipe these four buses.
    test::addOutBuses(show, 4);
    // Entries of cue column 1: bus 2, 3, 4; mono on outputs 3 (bus 2 L) and 6 (bus 3 R);
    // a multi entry whose outputs name their bus.
    show.playerEntries.redim(kShowPlayers, 1);
    CueRecord cue;
    cue.cueNumber = QStringLiteral("1.00");
    cue.nextCue = NO_NEXT_CUE;
    cue.playerColumn = 1;
    show.cueArray.resize(1);
    // Index 0 is the head of the cue chain, so the record pushed next lands at index 1, where this
    // link points.
    show.cueArray[0].nextCue = 1;
    show.cueArray.push_back(cue);
    const struct
    {
        // The last number is the patch expected after bus 2 is gone. Entries of the removed bus go
        // to bus 1 and higher buses move up one: mono 3 (bus 2 left) becomes 1, mono 6 (bus 3
        // right) becomes 4, which is bus 2 right.
        int type, patch, after;
    } entries[] = { { 0, 2, 1 }, { 0, 3, 2 }, { 0, 4, 3 }, { 1, 3, 1 }, { 1, 6, 4 } };
    for (int i = 0; i < 5; ++i) {
        PlayerEntry &e = show.playerEntries.entry(i + 1, 1);
        e.fileName = QStringLiteral("f%1.wav").arg(i);
        e.routingType = int16_t(entries[i].type);
        e.patch = int16_t(entries[i].patch);
    }
    PlayerEntry &multi = show.playerEntries.entry(6, 1);
    multi.fileName = QStringLiteral("multi.wav");
    multi.routingType = 2;
    // Integer division pairs the outputs: k = 3 and 4 both give 2, so both sides of bus 2 get -2.
    // A different level for each bus shows later which bus ended up where.
    for (int k = 1; k <= 8; ++k)
        multi.levels[std::size_t(k)] = -float((k + 1) / 2); // bus b at -b dB
    show.defaultRouting[1].patch = 3;
    show.keywordRules.resize(2);
    show.keywordRules[1].keyword = QStringLiteral("drum");
    show.keywordRules[1].routingType = 1;
    // Output 8 is the right side of bus 4. Bus 4 becomes bus 3, whose right side is output 6, the
    // value expected in the file.
    show.keywordRules[1].patch = 8;

    engine.active().activeDriverType = 1;
    engine.active().activeAsioDevice = 0;
    engine.restartAudioSystem();
    ASSERT_EQ(engine.audioEngineRunning, -1);
    // Taken while the engine runs and before the set-up touches it, as the reference for the ports
    // after close().
    const QStringList before = jackPorts(server);

    AudioSetup setup(show, stored, engineSetupServices(engine));
    setup.load();
    // value(1) gives an empty string when the list is too short, so a missing device fails the
    // check instead of reading out of range.
    EXPECT_TRUE(setup.deviceItems().value(1).contains(server.qname()));
    // Eight outputs make four pairs, and the names start at index 1, hence at least five. The
    // assertion also guards the index below.
    ASSERT_GE(setup.outputNames().size(), 5);
    EXPECT_EQ(setup.outputNames()[1], QStringLiteral("system:playback_1 + system:playback_2"));
    setup.buses().removeBus(2);
    // The answer must be queued before close() asks. Yes lets routings follow their buses; with No
    // they would keep their old numbers.
    prompter.answers = { PromptAnswer::Yes };
    ASSERT_TRUE(setup.close());

    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Bus Mapping"));
    EXPECT_EQ(prompter.messages[1].title, QStringLiteral("Bus Removed"));
    EXPECT_EQ(engine.audioEngineRunning, -1);
    EXPECT_EQ(jackPorts(server), before);
    QFile saved(qEnvironmentVariable("KVX_SETTINGS_FILE"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray ini = saved.readAll();
    EXPECT_TRUE(ini.contains("asioBufferSize")) << ini.toStdString();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("moved.kvx3"));
    ASSERT_EQ(saveShowFile(show, path), -1);
    const QJsonObject file = readShow(path);
    const QJsonArray buses = file[u"busMap"].toArray();
    // Slot 0 is not a bus, so four elements mean three remaining buses, and index 2 is bus 2.
    ASSERT_EQ(buses.size(), 4);
    EXPECT_EQ(buses[2].toString(), QStringLiteral("Out 2")); // the former bus 3, renamed
    const QJsonArray routing = file[u"entryRouting"].toArray();
    ASSERT_EQ(routing.size(), 6);
    for (const QJsonValue &v : routing) {
        const QJsonObject e = v.toObject();
        // Records are matched by their player number, not by their position in the array.
        const int player = e[u"player"].toInt();
        if (player <= 5) {
            EXPECT_EQ(e[u"patch"].toInt(), entries[player - 1].after) << "player " << player;
            continue;
        }
        const QJsonArray levels = e[u"levels"].toArray();
        // Outputs 1 and 2 keep bus 1, 3 and 4 now carry former bus 3, 5 and 6 former bus 4.
        // Outputs 7 and 8 have no bus any more and drop to -100.
        const double want[] = { -1, -1, -3, -3, -4, -4, -100, -100 };
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(levels[k].toDouble(), want[k]) << "output " << k + 1;
    }
    // This routing named bus 3, which is now bus 2.
    EXPECT_EQ(file[u"defaultRouting"].toArray()[1].toObject()[u"patch"].toInt(), 2);
    EXPECT_EQ(file[u"keywordRuleRecords"].toArray()[1].toObject()[u"patch"].toInt(), 6);
    engine.shutdownAudioSystem();
}

// A JACK server started after the program: the set-up window offers it, named after the
// server, when it opens and on Refresh, and its pairs are there to choose.
TEST(SetupOnJack, AServerStartedAfterTheProgramIsOfferedUnderItsName)
{
    JackTestServer server(4);
    // Shows that the server can run at all, so the list without it below is due to the stop.
    ASSERT_TRUE(server.up());
    server.stop(); // not running when the program starts
    RecordingPrompter prompter;
    ShowData show;
    Startup::initNewProgramShow(show, false);
    AudioSettings &stored = settings().audio;
    stored.driverType = 0;
    AudioEngine engine(show);
    engine.asio().setServerName(server.qname());
    engine.startAudioSystem(stored);

    const QString jack = QStringLiteral("JACK (%1)").arg(server.qname());
    AudioSetup setup(show, stored, engineSetupServices(engine));
    setup.load();
    setup.setDriver(1);
    EXPECT_EQ(setup.deviceItems(), QStringList { QStringLiteral("<No Device>") });
    ASSERT_TRUE(server.start());
    setup.refreshDevices();
    EXPECT_EQ(setup.deviceItems(), QStringList({ QStringLiteral("<No Device>"), jack }));
    // Counts rows of the device list, where row 0 is "<No Device>".
    setup.setDevice(1);
    // Four outputs make two pairs, again with names from index 1.
    ASSERT_GE(setup.outputNames().size(), 3);
    EXPECT_EQ(setup.outputNames()[1], QStringLiteral("system:playback_1 + system:playback_2"));

    // A window opened now lists it at once.
    AudioSetup opened(show, stored, engineSetupServices(engine));
    opened.load();
    opened.setDriver(1);
    EXPECT_EQ(opened.deviceItems().value(1), jack);
}
