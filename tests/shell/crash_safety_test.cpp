// Ending the program from outside: kill -9 at random moments of a save and of the backup
// never leaves a torn file, and SIGTERM to the real program writes the settings and a
// recovery backup before it exits.
#include "show_session.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

using namespace kvx;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the save loop in `mode` and kills it at random moments, `rounds` times. Returns
// the number of rounds where the file was neither the old nor the new content.
int tornRounds(const QString &mode, const QString &file, int rounds)
{
    QTemporaryDir dir;
    int torn = 0;
    for (int round = 0; round < rounds; ++round) {
        QProcess loop;
        loop.start(QStringLiteral(KVX_BINARY_DIR "/tests/shell/kvx-save-loop"),
                   { dir.path(), mode });
        if (!loop.waitForReadyRead(20000)) {
            ADD_FAILURE() << "save loop did not start";
            return rounds;
        }
        QThread::usleep(QRandomGenerator::global()->bounded(0, 40000));
        ::kill(pid_t(loop.processId()), SIGKILL);
        loop.waitForFinished(10000);
        const QByteArray now = bytesOf(dir.filePath(file));
        if (now != bytesOf(dir.filePath("a.ref")) && now != bytesOf(dir.filePath("b.ref")))
            ++torn;
    }
    return torn;
}

} // namespace

TEST(CrashSafety, KillDuringSaveLeavesOldOrNewShow)
{
    EXPECT_EQ(tornRounds(QStringLiteral("save"), QStringLiteral("show.kvx3"), 100), 0);
}

TEST(CrashSafety, KillDuringBackupLeavesOldOrNewBackup)
{
    EXPECT_EQ(tornRounds(QStringLiteral("backup"), QStringLiteral("show.kvx3bak"), 100), 0);
}

TEST(CrashSafety, TermSignalWritesSettingsAndRecoveryBackup)
{
    test::ShowSession s;
    ASSERT_EQ(s.saveAs(QStringLiteral("live.kvx3")), ShowCommands::SaveResult::Saved);
    QTemporaryDir run;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", run.path());
    env.insert("KVX_SETTINGS_FILE", run.filePath("s.ini"));
    env.insert("KVX_HEADLESS_PROMPTER", "1");
    env.insert("KVX_STARTUP_TIMING", "1");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KVX_BINARY_DIR "/src/kvxpro3"),
                  { s.path(QStringLiteral("live.kvx3")) });
    program.setReadChannel(QProcess::StandardError);
    QByteArray err;
    while (!err.contains("start-up ended") && program.waitForReadyRead(20000))
        err += program.readAllStandardError();
    ASSERT_TRUE(err.contains("start-up ended")) << err.toStdString();
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString ini = QString::fromUtf8(bytesOf(run.filePath("s.ini")));
    EXPECT_TRUE(ini.contains(s.path(QStringLiteral("live.kvx3")))) << ini.toStdString();
    ShowData backup;
    EXPECT_TRUE(loadShowFile(backup, s.path(QStringLiteral("live.kvx3bak"))));
}
