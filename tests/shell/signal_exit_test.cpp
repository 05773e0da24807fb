// The real program told to end by SIGTERM, SIGINT or SIGHUP at the moments that once lost
// work or hung it: the first moments of start-up, the device-error box and the "Could not
// open file" box of start-up, an untitled show without a documents folder, a second signal
// during the shut-down, and random moments. Each time it must end on its own with the
// settings written, never replace a good recovery backup by one with less in it, never
// create an empty one. The program runs offscreen with real message boxes, which it
// reports on stderr (KVX_TRACE_PROMPTS) so that the test knows when one is up.
//
// KVX_SIGNAL_ROUNDS sets the number of random rounds (tools/signal_rounds.sh runs 50) and
// prints the longest time from the signal to the end of the program.
#include "fresh_settings.h"
#include "show/show_contents.h"
#include "show/show_file_reader.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using namespace kvx;

namespace {

// Far above the program's own bound (its watchdog ends it 4 s after the first signal): the
// assertion catches a program that does not end, not a slow machine.
constexpr int kEndWaitMs = 30000;
constexpr int kStateWaitMs = 60000;

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A show holding `cues` cues in its running order, its one bus on the first device.
ShowData showWithCues(int cues)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    BusMapping bus;
    bus.busName = QStringLiteral("Out 1");
    bus.deviceNumber = 1;
    show.busMap = { BusMapping {}, bus };
    int previous = 0;
    for (int i = 1; i <= cues; ++i) {
        CueRecord cue;
        cue.cueNumber = QStringLiteral("%1.00").arg(i);
        cue.description = QStringLiteral("cue %1").arg(i);
        cue.prevCue = int16_t(previous);
        cue.nextCue = NO_NEXT_CUE;
        cue.listRow = int16_t(i + 1);
        show.cueArray.push_back(cue);
        show.cueArray[size_t(previous)].nextCue = int16_t(i);
        previous = i;
    }
    return show;
}

void writeShow(int cues, const QString &path)
{
    ShowData show = showWithCues(cues);
    ASSERT_EQ(saveShowFile(show, path), -1);
}

// How much a show file holds; -1 when it is no readable show.
int amountIn(const QString &path)
{
    ShowData show;
    return ShowFileReader(show).readShow(bytesOf(path), false) == ShowFileReader::Result::Loaded
        ? showContentAmount(show)
        : -1;
}

// One run of kvxpro3 in a folder of its own: home, runtime folder, settings file and an
// ALSA configuration whose default device is `pcm` (a null device opens anywhere; a card
// that does not exist gives the start-up's device-error box).
class ProgramRun
{
public:
    explicit ProgramRun(const QString &pcm = QStringLiteral("type null"))
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("home"));
        QDir(m_dir.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(path(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile asound(path(QStringLiteral("home/.asoundrc")));
        if (asound.open(QIODevice::WriteOnly))
            asound.write(QStringLiteral("pcm.!default { %1 }\n").arg(pcm).toUtf8());
    }
    ~ProgramRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString settingsFile() const { return path(QStringLiteral("s.ini")); }
    QString documents() const { return path(QStringLiteral("home/Documents")); }

    // The file-size limit of the program (ulimit -f), in bytes.
    void limitFileSize(rlim_t bytes) { m_fileSizeLimit = bytes; }

    void start(const QStringList &args = {})
    {
        if (m_fileSizeLimit) {
            const rlim_t limit = m_fileSizeLimit;
            m_process.setChildProcessModifier([limit] {
                const rlimit r { limit, limit };
                ::setrlimit(RLIMIT_FSIZE, &r);
            });
        }
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/.config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KVX_SETTINGS_FILE"), settingsFile());
        env.insert(QStringLiteral("KVX_TRACE_PROMPTS"), QStringLiteral("1"));
        env.insert(QStringLiteral("KVX_STARTUP_TIMING"), QStringLiteral("1"));
        // No JACK server is started for the list of devices.
        env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_dir.path());
        m_process.setReadChannel(QProcess::StandardError);
        m_process.start(QStringLiteral(KVX_BINARY_DIR "/src/kvxpro3"), args);
        m_process.waitForStarted(kStateWaitMs);
    }

    pid_t pid() const { return pid_t(m_process.processId()); }

    // Waits until the program says `text` on stderr.
    bool waitFor(const QByteArray &text)
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_err.contains(text) && clock.elapsed() < kStateWaitMs
               && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(200);
            m_err += m_process.readAllStandardError();
        }
        return m_err.contains(text);
    }

    // Waits until the program catches `signal` (from the first lines of main on).
    bool waitUntilCaught(int signal)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kStateWaitMs && m_process.state() == QProcess::Running) {
            QFile status(QStringLiteral("/proc/%1/status").arg(pid()));
            if (status.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : status.readAll().split('\n')) {
                    if (line.startsWith("SigCgt:")
                        && (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1)
                        return true;
                }
            }
            QThread::usleep(500);
        }
        return false;
    }

    void send(int signal) { ::kill(pid(), signal); }

    // Waits for the end; true when the program ended by itself with status 0.
    bool endedCleanly()
    {
        const bool ended = m_process.waitForFinished(kEndWaitMs);
        m_err += m_process.readAllStandardError();
        return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

    QString outcome() const
    {
        return QStringLiteral("exit status %1, code %2; stderr:\n%3")
            .arg(int(m_process.exitStatus()))
            .arg(m_process.exitCode())
            .arg(QString::fromLocal8Bit(m_err));
    }
    const QByteArray &err() const { return m_err; }

    // Every recovery backup in the folder and the documents folder.
    QStringList backups() const
    {
        QStringList found;
        for (const QString &folder : { m_dir.path(), documents() })
            for (const QFileInfo &f : QDir(folder).entryInfoList({ QStringLiteral("*.kvx3bak") }))
                found << f.absoluteFilePath();
        return found;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_err;
    rlim_t m_fileSizeLimit = 0;
};

bool settingsWritten(const QString &file)
{
    return bytesOf(file).contains("KVX Show Control");
}

const char *nameOf(int signal)
{
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
}

} // namespace

TEST(SignalExit, SignalInTheFirstMomentsIsActedOnAndKeepsTheStoredSettings)
{
    for (int signal : { SIGTERM, SIGINT, SIGHUP }) {
        SCOPED_TRACE(nameOf(signal));
        ProgramRun run;
        test::writeSettingsFile(run.settingsFile(),
                                [](Settings &s) { s.general.goDebounce = 321; });
        run.start();
        // As soon as main has caught it: before the application object and the settings.
        ASSERT_TRUE(run.waitUntilCaught(signal)) << run.outcome().toStdString();
        run.send(signal);
        EXPECT_TRUE(run.endedCleanly()) << run.outcome().toStdString();
        EXPECT_TRUE(run.err().contains("received; saving and ending"))
            << run.outcome().toStdString();
        // The settings are read before they are written: the stored ones stay.
        EXPECT_TRUE(bytesOf(run.settingsFile()).contains("\"goDebounce\"=dword:00000141"))
            << bytesOf(run.settingsFile()).constData();
        EXPECT_TRUE(run.backups().isEmpty()) << run.backups().join(' ').toStdString();
    }
}

TEST(SignalExit, SignalDuringTheDeviceErrorBoxEndsWithoutCrashOrBackup)
{
    ProgramRun run(QStringLiteral("type hw card 99"));
    run.start();
    ASSERT_TRUE(run.waitFor("message box up: [KVX DirectSound]")) << run.outcome().toStdString();
    run.send(SIGTERM);
    EXPECT_TRUE(run.endedCleanly()) << run.outcome().toStdString();
    EXPECT_TRUE(settingsWritten(run.settingsFile()));
    EXPECT_FALSE(run.err().contains("does not have the size")) << run.outcome().toStdString();
    EXPECT_TRUE(run.backups().isEmpty()) << run.backups().join(' ').toStdString();
}

TEST(SignalExit, SignalDuringADamagedShowsBoxKeepsTheGoodBackup)
{
    ProgramRun run;
    const QString show = run.path(QStringLiteral("show.kvx3"));
    const QString backup = run.path(QStringLiteral("show.kvx3bak"));
    writeShow(5, backup);
    writeShow(5, show);
    const QByteArray whole = bytesOf(show);
    QFile damaged(show);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(whole.left(whole.size() / 2));
    damaged.close();
    const QByteArray good = bytesOf(backup);

    run.start({ show });
    ASSERT_TRUE(run.waitFor("message box up: [File Error]")) << run.outcome().toStdString();
    run.send(SIGTERM);
    EXPECT_TRUE(run.endedCleanly()) << run.outcome().toStdString();
    EXPECT_EQ(bytesOf(backup), good);
    EXPECT_TRUE(settingsWritten(run.settingsFile()));
    EXPECT_EQ(run.backups(), QStringList { backup });
}

TEST(SignalExit, SignalWithAnUntitledShowAndNoDocumentsFolderEnds)
{
    for (int signal : { SIGTERM, SIGINT, SIGHUP }) {
        SCOPED_TRACE(nameOf(signal));
        ProgramRun run;
        run.start();
        ASSERT_TRUE(run.waitFor("start-up ended")) << run.outcome().toStdString();
        ASSERT_FALSE(QFileInfo::exists(run.documents()));
        run.send(signal);
        EXPECT_TRUE(run.endedCleanly()) << run.outcome().toStdString();
        EXPECT_TRUE(settingsWritten(run.settingsFile()));
        // A new show the operator put nothing into needs no backup.
        EXPECT_TRUE(run.backups().isEmpty()) << run.backups().join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(run.documents()));
    }
}

TEST(SignalExit, SecondSignalDuringTheShutDownWaitsForTheFirst)
{
    ProgramRun run;
    const QString show = run.path(QStringLiteral("show.kvx3"));
    writeShow(7, show);
    run.start({ show });
    ASSERT_TRUE(run.waitFor("start-up ended")) << run.outcome().toStdString();
    run.send(SIGTERM);
    run.send(SIGHUP);
    EXPECT_TRUE(run.endedCleanly()) << run.outcome().toStdString();
    EXPECT_EQ(amountIn(run.path(QStringLiteral("show.kvx3bak"))), 7);
    EXPECT_TRUE(settingsWritten(run.settingsFile()));
    EXPECT_EQ(run.err().count("received; saving and ending"), 1) << run.outcome().toStdString();
}

TEST(SignalExit, BackupBeyondTheFileSizeLimitFailsWithItsReasonAndTheProgramEnds)
{
    ProgramRun run;
    const QString show = run.path(QStringLiteral("show.kvx3"));
    writeShow(7, show);
    // Room for the settings (a few kB), not for the show.
    constexpr rlim_t kLimit = 16384;
    ASSERT_GT(QFileInfo(show).size(), qint64(kLimit));
    run.limitFileSize(kLimit);
    run.start({ show });
    ASSERT_TRUE(run.waitFor("start-up ended")) << run.outcome().toStdString();
    run.send(SIGTERM);
    EXPECT_TRUE(run.endedCleanly()) << run.outcome().toStdString();
    EXPECT_TRUE(run.err().contains("larger than the file system or the file-size limit allows"))
        << run.outcome().toStdString();
    EXPECT_TRUE(run.backups().isEmpty()) << run.backups().join(' ').toStdString();
    EXPECT_TRUE(settingsWritten(run.settingsFile()));
}

TEST(SignalExit, RandomMomentsNeverLoseABackup)
{
    const int rounds = qEnvironmentVariableIsSet("KVX_SIGNAL_ROUNDS")
        ? qEnvironmentVariableIntValue("KVX_SIGNAL_ROUNDS")
        : 4;
    QRandomGenerator random(quint32(QDateTime::currentMSecsSinceEpoch()));
    qint64 longestEndMs = 0;
    int acted = 0;
    for (int round = 0; round < rounds; ++round) {
        ProgramRun run;
        enum Kind { NewShow, GoodShow, DamagedShow } kind = Kind(random.bounded(3));
        const int signal = std::array { SIGTERM, SIGINT, SIGHUP }[random.bounded(3)];
        const int delayMs = random.bounded(4000);
        const bool second = random.bounded(2) == 1;
        const QString what = QStringLiteral("round %1: %2 show, %3 after %4 ms%5")
                                 .arg(round)
                                 .arg(std::array { "new", "good", "damaged" }[kind])
                                 .arg(QLatin1String(nameOf(signal)))
                                 .arg(delayMs)
                                 .arg(second ? QStringLiteral(", then a second") : QString());
        SCOPED_TRACE(what.toStdString());
        const QString show = run.path(QStringLiteral("show.kvx3"));
        const QString backup = run.path(QStringLiteral("show.kvx3bak"));
        QStringList args;
        if (kind != NewShow) {
            // A good backup holding more, or less, than the show beside it.
            writeShow(random.bounded(2) ? 6 : 1, backup);
            writeShow(3, show);
            if (kind == DamagedShow) {
                const QByteArray whole = bytesOf(show);
                QFile f(show);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(whole.left(whole.size() / 2));
            }
            args << show;
        }
        const int before = amountIn(backup);
        run.start(args);
        // Moments are counted from the point where main catches the signal; the dynamic
        // loader's time before it is no moment of the program's.
        ASSERT_TRUE(run.waitUntilCaught(signal)) << run.outcome().toStdString();
        QThread::msleep(ulong(delayMs));
        QElapsedTimer ending;
        ending.start();
        run.send(signal);
        if (second) {
            QThread::msleep(ulong(random.bounded(300)));
            run.send(random.bounded(2) ? SIGTERM : SIGINT);
        }
        EXPECT_TRUE(run.endedCleanly()) << run.outcome().toStdString();
        longestEndMs = std::max(longestEndMs, ending.elapsed());
        acted += run.err().contains("received; saving and ending") ? 1 : 0;
        EXPECT_TRUE(settingsWritten(run.settingsFile())) << run.outcome().toStdString();
        if (kind != NewShow)
            EXPECT_GE(amountIn(backup), before) << "the good backup was replaced by less";
        for (const QString &b : run.backups())
            EXPECT_GT(amountIn(b), 0) << "empty or unreadable backup " << b.toStdString();
    }
    std::printf("%d rounds, %d acted on by the program; longest time from the signal to the "
                "end: %lld ms\n",
                rounds, acted, static_cast<long long>(longestEndMs));
}
