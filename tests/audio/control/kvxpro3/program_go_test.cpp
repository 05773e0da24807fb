// The program as an operator runs it: kvxpro3 opens a show written by the independent
// generator (cue 1 plays a sox-made tone on bus 1) under a virtual display, with a private
// dummy JACK server as its sound device (driver 1 in a settings file written by the
// program's own settings code). Each of three Space key presses must put the tone on the
// program's JACK ports within one period plus 2 ms, the operations log must show cue 1's
// GO, and quitting must leave no JACK client behind. With the audio mute stored in the
// settings, the same GO stays silent. Every wait is bounded.
//
// KVX_GO_CHECK_DIR keeps the show, settings, tone, log and the program's messages there.
#include "platform/numeric/numeric.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"

#include "../../engine/engine_test_util.h"
#include "../first_samples.h"
#include "../jack_capture.h"
#include "support/program_settings.h"
#include "support/xvfb_program.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <thread>
#include <vector>

using namespace kvx;
using namespace kvx::test;

namespace {

constexpr int kRate = 48000;
constexpr int kPeriod = 256; // the settings' ASIO buffer code 3
constexpr int16_t kPeriodCode = 3;
using Clock = std::chrono::steady_clock;

// The settings file of the run, written the way the program writes its own: the store's
// defaults read, the audio driver switched to JACK, then saved through the settings layer.
bool writeSettings(const QString &path, bool muted)
{
    return writeProgramSettings(path, [muted](Settings &s) {
        useJack(s);
        s.audio.asioBufferSize = kPeriodCode;
        s.audio.sampleRate = float(kRate);
        s.audio.systemMuted = muted ? numeric::kOn : numeric::kOff;
    });
}

// Clients of the server other than its own and the test's.
QStringList jackClients(const QString &server)
{
    const auto out
        = XvfbProgram::runFor(QStringLiteral("jack_lsp"), { QStringLiteral("-s"), server },
                              QProcessEnvironment::systemEnvironment(), 10);
    if (!out)
        return { QStringLiteral("(jack_lsp did not answer)") };
    QStringList clients;
    for (const QString &port : QString::fromUtf8(*out).split(QLatin1Char('\n'))) {
        const QString client = port.section(QLatin1Char(':'), 0, 0).trimmed();
        if (!client.isEmpty() && client != QLatin1String("system")
            && client != QLatin1String("kvxctl-capture") && !clients.contains(client))
            clients << client;
    }
    return clients;
}

} // namespace

class ProgramGo : public testing::Test
{
protected:
    JackTestServer server { 2, kPeriod, kRate, "kvxctl1_" };
    QTemporaryDir temp;
    QString dir;
    std::unique_ptr<JackCapture> capture;
    std::unique_ptr<XvfbProgram> program;
    QByteArray mainWindow;
    // Run on cue 1's file once the show is written, before the program starts.
    std::function<void(const QString &file)> spoil;

    QString logText() const
    {
        QFile log(program->logPath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // The show, the settings and the program up on the server, the capture connected to
    // its ports and a key session on its main window. With `connectAtOnce` the capture
    // connects the moment the program's first port appears, as a patchbay would.
    void launch(bool muted, bool connectAtOnce = false)
    {
        if (QStringLiteral(KVX_PROGRAM).isEmpty())
            GTEST_SKIP() << "built without the programs";
        ASSERT_TRUE(server.up());
        const QString keep = qEnvironmentVariable("KVX_GO_CHECK_DIR");
        dir = keep.isEmpty() ? temp.path() : QDir(keep).absolutePath();
        QDir().mkpath(dir);
        for (const char *stale : { "run.info", "operations.log", "program.err" })
            QFile::remove(dir + QLatin1Char('/') + QLatin1String(stale));

        const QString tone = dir + QStringLiteral("/tone.wav");
        ASSERT_TRUE(XvfbProgram::runFor(
            QStringLiteral("sox"),
            { QStringLiteral("-n"), QStringLiteral("-r"), QString::number(kRate),
              QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"),
              tone, QStringLiteral("synth"), QStringLiteral("3"), QStringLiteral("sine"),
              QStringLiteral("500"), QStringLiteral("vol"), QStringLiteral("0.5") }));
        ASSERT_TRUE(XvfbProgram::runFor(
            QStringLiteral("python3"),
            { QStringLiteral(KVX_GO_SHOW_SCRIPT), dir + QStringLiteral("/show.kvx3"), tone }));
        ASSERT_TRUE(writeSettings(dir + QStringLiteral("/settings.ini"), muted));
        if (spoil)
            spoil(tone);

        capture = std::make_unique<JackCapture>(server.name());
        ASSERT_TRUE(capture->client);
        QProcessEnvironment env;
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.qname());
        program = std::make_unique<XvfbProgram>(QStringLiteral(KVX_PROGRAM), dir,
                                                QStringList { QStringLiteral("show.kvx3") }, env);
        ASSERT_TRUE(program->started()) << "xvfb-run did not start the program";
        if (connectAtOnce) {
            const auto deadline = Clock::now() + std::chrono::seconds(60);
            while (capture->programPorts("kvxpro3:") == 0 && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ASSERT_TRUE(capture->connectProgram("kvxpro3:")) << program->errors().toStdString();
        }

        // Up: the start-up has ended, the show is open (its name in the main window's caption)
        // and the engine has joined the server with the show's bus.
        EXPECT_TRUE(XvfbProgram::waitUntil(
            [&] { return program->errors().contains("start-up ended"); }, 60))
            << program->errors().toStdString();
        std::optional<QString> window;
        EXPECT_TRUE(XvfbProgram::waitUntil(
            [&] {
                window = program->xdotool({ QStringLiteral("search"), QStringLiteral("--name"),
                                            QStringLiteral("show.kvx3") });
                return window && !window->isEmpty();
            },
            60))
            << program->errors().toStdString();
        ASSERT_TRUE(window && !window->isEmpty());
        ASSERT_TRUE(
            XvfbProgram::waitUntil([&] { return capture->programPorts("kvxpro3:") >= 2; }, 20))
            << program->errors().toStdString();
        if (!connectAtOnce) {
            ASSERT_TRUE(capture->connectProgram("kvxpro3:"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(capture->firstSound(), -1) << "sound before the GO";

        ASSERT_TRUE(program->startSession());
        mainWindow = window->section(QLatin1Char('\n'), 0, 0).toLatin1();
        ASSERT_TRUE(program->session("windowfocus --sync " + mainWindow));
    }
};

TEST_F(ProgramGo, SpaceKeyPlaysCueOneOnTheJackPortsAndQuitLeavesNoClient)
{
    launch(false);
    if (HasFatalFailure() || IsSkipped())
        return;
    JackCapture &capture = *this->capture;
    XvfbProgram &program = *this->program;
    // The yardstick: a plain client asked to sound at the moment the key goes out. Every
    // press counts, the first above all (it is the one the operator hears); between presses
    // Escape stops the cue and Backspace goes back to the top.
    constexpr int64_t kGoal = kPeriod + kRate * 2 / 1000;
    const bool strict = qEnvironmentVariableIntValue("KVX_GO_TIMING_STRICT") != 0;
    for (int press = 1; press <= 3; ++press) {
        if (press > 1) {
            ASSERT_TRUE(program.session("key --delay 0 Escape BackSpace"));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ASSERT_TRUE(capture.reset());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_EQ(capture.firstSound(), -1) << "Escape did not stop the tone";
        }
        // The program has finished what the start or the last press set going.
        EXPECT_TRUE(program.settled()) << "the program never came to rest";
        capture.refGo = true;
        const auto sent = Clock::now();
        ASSERT_TRUE(program.session("key --delay 0 space"));
        const double keyMs = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        EXPECT_TRUE(XvfbProgram::waitUntil(
            [&] { return capture.firstSound() >= 0 && capture.firstRef.load() >= 0; }, 5))
            << program.errors().toStdString();
        ASSERT_GE(capture.firstSound(), 0) << "no sound on the program's ports";
        const int64_t behind = capture.firstSound() - capture.firstRef.load();
        std::printf("GO %d: key to first sample %lld frames after a plain client asked at the "
                    "key (the key press took %.2f ms to go out; period %d)\n",
                    press, (long long)behind, keyMs, kPeriod);
        // The period goal is a timing goal: a busy machine (xruns, a test beside a build)
        // or a sanitized program misses it without a fault in the program, so it is held
        // where asked for (tools/go_on_jack_check.sh on a quiet machine) and measured by
        // bench/audio_go_path_bench; here the GO has to sound within a second.
        if (strict)
            EXPECT_LE(behind, kGoal) << "press " << press;
        else
            EXPECT_LE(behind, kRate) << "press " << press;
    }

    QFile log(program.logPath());
    ASSERT_TRUE(XvfbProgram::waitUntil([&] { return log.exists(); }, 5));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(lines.contains(QStringLiteral("<GO> 1  "))) << lines.toStdString();

    // Quit while the tone plays: the program ends cleanly and its client leaves the server.
    ASSERT_TRUE(program.quit()) << "the program did not end";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(capture.programPorts(), 0);
    EXPECT_EQ(jackClients(server.qname()), QStringList {});
    // The JACK driver opened cleanly: the start showed no device-failure message.
    const QString errors = program.errors();
    EXPECT_FALSE(errors.contains(QStringLiteral("[ASIO"))
                 || errors.contains(QStringLiteral("[Audio"))
                 || errors.contains(QStringLiteral("Initialization")))
        << errors.toStdString();
    // And the quit left no timer due for the exit to trip over.
    EXPECT_FALSE(errors.contains(QStringLiteral("QObject::startTimer"))) << errors.toStdString();
    server.stop();
}

TEST_F(ProgramGo, AStoredAudioMuteKeepsTheGoSilentOnTheJackPorts)
{
    launch(true);
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_TRUE(program->session("key --delay 0 space"));
    QFile log(program->logPath());
    ASSERT_TRUE(XvfbProgram::waitUntil([&] { return log.exists() && log.size() > 0; }, 5));
    // The cue ran (its GO is logged) and its player plays on the muted buses for a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("<GO> 1  ")));
    EXPECT_EQ(capture->firstSound(), -1) << "the stored mute let sound through";
    ASSERT_TRUE(program->quit()) << "the program did not end";
    server.stop();
}

// GOs by the Space key at random points of the period, cue 1's file a ramp (file frame i
// has the value (i + 1) / 2^20): each GO's first sample on both ports is the file's first
// frame and the samples after it follow on, so no block of a started player was lost.
// Between GOs Escape stops the cue and Backspace goes back to the top. KVX_RAMP_GOS sets
// the count (tools/go_on_jack_check.sh runs 200); a cycle the server dropped (an xrun, any
// client's: the test server is not real-time) is counted apart, as no program can help it.
TEST_F(ProgramGo, RampGosByTheSpaceKeyStartOnTheFilesFirstFrame)
{
    spoil = [](const QString &file) {
        std::vector<float> v(size_t(kRate) * 2 * 2);
        for (size_t i = 0; i < v.size() / 2; ++i)
            v[2 * i] = v[2 * i + 1] = float(i + 1) / float(1 << 20);
        ASSERT_TRUE(writeFloatWav(file, kRate, 2, v));
    };
    launch(false);
    if (HasFatalFailure() || IsSkipped())
        return;
    FirstSamples ramp(server.name(), 2);
    ASSERT_TRUE(ramp.client);
    ASSERT_TRUE(ramp.connect("kvxpro3:"));
    const int count = qEnvironmentVariableIsSet("KVX_RAMP_GOS")
        ? std::max(1, qEnvironmentVariableIntValue("KVX_RAMP_GOS"))
        : 10;
    std::mt19937 random(11);
    int late = 0, lost = 0, lostInXruns = 0;
    for (int go = 0; go < count; ++go) {
        ramp.reset();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 5400));
        const int xrunsBefore = ramp.xruns.load();
        ASSERT_TRUE(program->session("key --delay 0 space"));
        late += !XvfbProgram::waitUntil([&] { return ramp.heardAll(); }, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(60)); // the frames checked after
        bool wrong = false;
        for (int k = 0; k < ramp.inputs; ++k)
            wrong |= std::llround(double(ramp.value[k].load()) * (1 << 20)) != 1
                || ramp.breaks[k].load() != 0 || ramp.frame[k].load() != ramp.frame[0].load();
        if (wrong && ramp.xruns.load() != xrunsBefore)
            ++lostInXruns;
        else if (wrong)
            ++lost;
        ASSERT_TRUE(program->session("key --delay 0 Escape BackSpace"));
        ramp.silentCycles = 0;
        EXPECT_TRUE(XvfbProgram::waitUntil([&] { return ramp.silentCycles.load() >= 2; }, 5))
            << "Escape did not stop the cue";
    }
    std::printf("%d GOs by the Space key: %d not heard, %d with samples lost, %d more in "
                "cycles the server dropped (%d xruns in all)\n",
                count, late, lost, lostInXruns, ramp.xruns.load());
    EXPECT_EQ(late, 0);
    EXPECT_EQ(lost, 0);
    ASSERT_TRUE(program->quit()) << "the program did not end";
    server.stop();
}

// A patchbay that connects to the program's ports the moment they appear keeps its
// connections: the program keeps one JACK client from start-up on (opening the show does
// not close it), and the GO sounds through them.
TEST_F(ProgramGo, ConnectionsMadeAsTheProgramsPortsAppearStay)
{
    launch(false, true);
    if (HasFatalFailure() || IsSkipped())
        return;
    const int early = capture->connections();
    EXPECT_GE(early, 1);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    EXPECT_EQ(capture->connections(), early);
    ASSERT_TRUE(program->session("key --delay 0 space"));
    EXPECT_TRUE(XvfbProgram::waitUntil([&] { return capture->firstSound() >= 0; }, 5))
        << program->errors().toStdString();
    ASSERT_TRUE(program->quit()) << "the program did not end";
    server.stop();
}

// The JACK server killed under the running program: the operator is told once (the box's text
// on stderr through the headless prompter, and a line in the operations log), and the
// program stays up and quits cleanly.
TEST_F(ProgramGo, AKilledJackServerIsReportedOnceUnderTheRunningProgram)
{
    launch(false);
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_TRUE(program->session("key --delay 0 space"));
    ASSERT_TRUE(XvfbProgram::waitUntil([&] { return capture->firstSound() >= 0; }, 5));
    capture.reset(); // its client goes with the server

    server.kill(SIGKILL);
    const QString stopped = QStringLiteral("ASIO Device has stopped.");
    EXPECT_TRUE(XvfbProgram::waitUntil([&] { return logText().contains(stopped); }, 10))
        << program->errors().toStdString();
    EXPECT_TRUE(XvfbProgram::waitUntil([&] { return program->errors().contains(stopped); }, 5));
    // Nothing more is said while the server stays away.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    EXPECT_EQ(logText().count(stopped), 1) << logText().toStdString();
    EXPECT_EQ(program->errors().count(stopped), 1) << program->errors().toStdString();
    ASSERT_TRUE(program->quit()) << "the program did not end";
    EXPECT_EQ(program->exitCode(), 0);
    // Started and stopped again, so the killed server leaves no slot in JACK's registry.
    server.start();
    server.stop();
}

// Bad media under the running program: each is named once in the operations log with the
// file and the reason, at the GO or while it plays, and the program carries on.
TEST_F(ProgramGo, BadMediaAreNamedInTheLog)
{
    struct Case
    {
        const char *what;
        std::function<void(const QString &)> spoil;
        const char *atGo;
    };
    const Case cases[] = {
        { "an empty file", [](const QString &f) { QFile::resize(f, 0); },
          "Audio file could not be played (player 1): " },
        { "a header of 255 channels",
          [](const QString &f) {
              QFile file(f);
              ASSERT_TRUE(file.open(QIODevice::ReadWrite));
              file.seek(22); // channels, then block align at 32
              const char channels[2] = { char(255), 0 };
              file.write(channels, 2);
              file.seek(32);
              file.write(QByteArray(2, '\0'));
          },
          "Audio file could not be played (player 1): " },
        { "a file truncated while it plays", nullptr, "Audio file truncated while playing (" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        spoil = c.spoil;
        launch(false);
        if (HasFatalFailure() || IsSkipped())
            return;
        const QString file = dir + QStringLiteral("/tone.wav");
        ASSERT_TRUE(program->session("key --delay 0 space"));
        if (!c.spoil) {
            ASSERT_TRUE(XvfbProgram::waitUntil([&] { return capture->firstSound() >= 0; }, 5))
                << logText().toStdString() << program->errors().toStdString();
            ASSERT_TRUE(QFile::resize(file, 44 + 4 * kRate / 10));
        }
        EXPECT_TRUE(
            XvfbProgram::waitUntil([&] { return logText().contains(QLatin1String(c.atGo)); }, 10))
            << logText().toStdString() << program->errors().toStdString();
        // Said once, with the file's path.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_EQ(logText().count(QLatin1String(c.atGo)), 1) << logText().toStdString();
        EXPECT_TRUE(logText().contains(file)) << logText().toStdString();
        ASSERT_TRUE(program->quit()) << "the program did not end";
        EXPECT_EQ(program->exitCode(), 0);
        program.reset();
        capture.reset();
    }
    server.stop();
}

// The JACK server killed and started again under the running program: the program joins it
// again by itself, says so once, and the next GO sounds on its new ports.
TEST_F(ProgramGo, AJackServerThatComesBackPlaysTheNextGo)
{
    launch(false);
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_TRUE(program->session("key --delay 0 space"));
    ASSERT_TRUE(XvfbProgram::waitUntil([&] { return capture->firstSound() >= 0; }, 5));
    capture.reset();
    server.kill(SIGKILL);
    ASSERT_TRUE(
        XvfbProgram::waitUntil([&] { return logText().contains("ASIO Device has stopped."); }, 10))
        << program->errors().toStdString();

    server.start();
    const QString back = QStringLiteral("Device is back");
    EXPECT_TRUE(XvfbProgram::waitUntil([&] { return logText().contains(back); }, 30))
        << logText().toStdString() << program->errors().toStdString();
    capture = std::make_unique<JackCapture>(server.name());
    ASSERT_TRUE(capture->client);
    ASSERT_TRUE(XvfbProgram::waitUntil([&] { return capture->programPorts("kvxpro3:") >= 2; }, 20))
        << program->errors().toStdString();
    ASSERT_TRUE(capture->connectProgram("kvxpro3:"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(capture->firstSound(), -1) << "sound before the GO";

    // Back to the top, then GO: cue 1 sounds on the new client.
    ASSERT_TRUE(program->session("key --delay 0 Escape BackSpace"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(program->session("key --delay 0 space"));
    EXPECT_TRUE(XvfbProgram::waitUntil([&] { return capture->firstSound() >= 0; }, 5))
        << logText().toStdString() << program->errors().toStdString();
    EXPECT_EQ(logText().count(back), 1) << logText().toStdString();
    ASSERT_TRUE(program->quit()) << "the program did not end";
    EXPECT_EQ(program->exitCode(), 0);
    server.stop();
}
