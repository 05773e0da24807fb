// The thread checker's suppressions hide only libjack's own accesses: a race planted
// between a JACK process callback and the main thread is still reported under them. Every
// process callback runs above a libjack frame, so a suppression that named the library
// would hide every race in every callback.
#include "jack_server.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <jack/jack.h>
#include <unistd.h>

namespace {

// Both threads write it and nothing orders them: the planted race.
int g_planted = 0;

int plantedProcess(jack_nframes_t, void *)
{
    ++g_planted;
    return 0;
}

// The child's part: a client whose callback races with the main thread for a while.
int runPlantedRace(const char *server)
{
    jack_status_t status;
    jack_client_t *client = jack_client_open(
        "planted", jack_options_t(JackNoStartServer | JackServerName), &status, server);
    if (!client)
        return 2;
    jack_set_process_callback(client, &plantedProcess, nullptr);
    if (jack_activate(client) != 0)
        return 2;
    for (int i = 0; i < 300; ++i) {
        ++g_planted;
        ::usleep(1000);
    }
    jack_client_close(client);
    return 0;
}

} // namespace

TEST(JackThreadChecker, ARaceInAProcessCallbackIsReportedUnderTheSuppressions)
{
    if (const char *server = std::getenv("KVX_PLANTED_RACE_SERVER"))
        ::_exit(runPlantedRace(server));
#if !defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "only the ThreadSanitizer build has suppressions to check";
#else
    auto server = kvx::audio::test::JackServer::startPatiently(48000, 256, 2, "kvxtsan_");
    ASSERT_TRUE(server && server->up());
    const QString suppressions
        = qEnvironmentVariable("KVX_TEST_SOURCE_DIR") + QStringLiteral("/scripts/tsan.supp");
    ASSERT_TRUE(QFile::exists(suppressions)) << suppressions.toStdString();
    QTemporaryDir dir;
    // This program again, as the child: its reports go to files, and it goes on after one.
    const QByteArray options = QByteArrayLiteral("halt_on_error=0:report_signal_unsafe=0:")
        + "suppressions=" + QFile::encodeName(suppressions)
        + ":log_path=" + QFile::encodeName(dir.filePath(QStringLiteral("tsan")));
    const QByteArray before = qgetenv("TSAN_OPTIONS");
    qputenv("TSAN_OPTIONS", options);
    qputenv("KVX_PLANTED_RACE_SERVER", QByteArray::fromStdString(server->name()));
    kvx::test::runProgram(QCoreApplication::applicationFilePath(),
                          { QStringLiteral("--gtest_filter=JackThreadChecker.*") });
    qunsetenv("KVX_PLANTED_RACE_SERVER");
    qputenv("TSAN_OPTIONS", before);
    QByteArray reports;
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            reports += f.readAll();
    }
    EXPECT_TRUE(reports.contains("WARNING: ThreadSanitizer: data race")) << reports.constData();
    EXPECT_TRUE(reports.contains("plantedProcess")) << reports.constData();
#endif
}
