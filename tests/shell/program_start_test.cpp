// The real program: the single-copy rule (lock file, recovery after a crash, a second
// kvxpro3 refused or allowed) and the last show missing at start.
#include "fresh_settings.h"
#include "shell/instance_lock.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace kvx;

namespace {

// A kvxpro3 run without a display, its lock and settings in `dir`; with `picture` it
// quits once started.
QProcess *startProgram(const QTemporaryDir &dir, QObject *owner, bool picture = false,
                       const QStringList &commandLine = {})
{
    // The owner deletes the process object, and QProcess kills a program still running when it is
    // deleted. The tests declare the owner after the folder, so the programs are gone before their
    // folder is removed.
    auto *p = new QProcess(owner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The lock is placed in this folder, so two runs with the same dir compete for it, while a
    // copy the user has running isn't touched.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("KVX_SETTINGS_FILE"), dir.filePath(QStringLiteral("s.ini")));
    // Makes the program write its messages to standard error as "[title] text", where the tests
    // look for them, and not wait for a click.
    env.insert(QStringLiteral("KVX_HEADLESS_PROMPTER"), QStringLiteral("1"));
    p->setProcessEnvironment(env);
    QStringList args = commandLine;
    if (picture)
        args << QStringLiteral("--screenshot-after-start") << dir.filePath(QStringLiteral("s.png"));
    // Returns without waiting for the program to come up, so each caller has to wait for what it
    // needs.
    p->start(QStringLiteral(KVX_BINARY_DIR "/src/kvxpro3"), args);
    return p;
}

} // namespace

TEST(InstanceLock, HeldLockRefusesOthersUntilReleased)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kvxpro3.lock"));
    // Held by pointer so that the lock can be given up in the middle of the test by destroying its
    // object.
    auto first = std::make_unique<InstanceLock>(path);
    ASSERT_TRUE(first->acquire());
    EXPECT_TRUE(first->acquire()); // taking it again is harmless
    // The refusal holds between two objects of one process too, not just between two programs.
    InstanceLock second(path);
    EXPECT_FALSE(second.acquire());
    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST(InstanceLock, DefaultPathIsInTheRuntimeFolder)
{
    QTemporaryDir dir;
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    // The variable is read when defaultPath() is called, so it has to be set first. It belongs to
    // the whole test process and is therefore put back afterwards.
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    EXPECT_EQ(InstanceLock::defaultPath(), dir.filePath(QStringLiteral("kvxpro3.lock")));
    qputenv("XDG_RUNTIME_DIR", old);
}

TEST(InstanceLock, SecondProgramIsRefusedAndCrashedLockIsRecovered)
{
    QTemporaryDir dir;
    const QString lockPath = dir.filePath(QStringLiteral("kvxpro3.lock"));
    QObject owner;
    QProcess *first = startProgram(dir, &owner);
    ASSERT_TRUE(first->waitForStarted(10000));
    // A started process doesn't hold the lock yet. Without this wait the second copy could get
    // there first and the roles would be swapped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(lockPath); }, 15000));

    QProcess *second = startProgram(dir, &owner);
    // The refused copy has to end by itself, since it wasn't told to quit.
    ASSERT_TRUE(second->waitForFinished(15000));
    const QString err = QString::fromLocal8Bit(second->readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("[KVX Load Error] KVX already running!")))
        << err.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);

    // A copy that dies without tidying up leaves its lock; the next start takes it over.
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    // Makes sure the killed program really left its lock file; otherwise taking the lock below
    // would prove nothing about recovery.
    ASSERT_TRUE(QFileInfo::exists(lockPath));
    InstanceLock next(lockPath);
    EXPECT_TRUE(next.acquire());
}

TEST(ProgramStart, SecondCopyRunsWhenAllowed)
{
    QTemporaryDir dir;
    // Written before either copy starts, as both read the permission from this file.
    test::writeSettingsFile(dir.filePath(QStringLiteral("s.ini")),
                            [](Settings &s) { s.general.allowMultipleInstances = -1; });
    const QString lockPath = dir.filePath(QStringLiteral("kvxpro3.lock"));
    QObject owner;
    QProcess *first = startProgram(dir, &owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(lockPath); }, 15000));

    // Only the second copy takes a picture and quits. The first goes on running, so the two
    // overlap.
    QProcess *second = startProgram(dir, &owner, true);
    ASSERT_TRUE(second->waitForFinished(20000));
    const QString err = QString::fromLocal8Bit(second->readAllStandardError());
    EXPECT_FALSE(err.contains(QStringLiteral("already running"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("start-up ended"))) << err.toStdString();
    // The picture can only come from the second copy, which shows that it got through its whole
    // start-up.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("s.png"))));
    first->kill();
    first->waitForFinished(10000);
}

TEST(ProgramStart, MissingLastShowIsReported)
{
    QTemporaryDir dir;
    test::writeSettingsFile(dir.filePath(QStringLiteral("s.ini")), [&](Settings &s) {
        // The file is never created. Together with recentopen at -1 this makes the program look
        // for a show that isn't there.
        s.general.recent[1] = dir.filePath(QStringLiteral("gone.kvx3"));
        s.general.recentopen = -1;
    });
    QObject owner;
    QProcess *p = startProgram(dir, &owner, true);
    ASSERT_TRUE(p->waitForFinished(20000));
    const QString err = QString::fromLocal8Bit(p->readAllStandardError());
    // Counted and not just searched for, so that a repeated message fails as well. A missing show
    // is no reason to end with an error code.
    EXPECT_EQ(err.count(QStringLiteral("[Load Show] Last Show File moved or corrupt!")), 1)
        << err.toStdString();
    EXPECT_EQ(p->exitCode(), 0);
}

TEST(ProgramStart, ShowNamedOnTheCommandLineIsOpened)
{
    QTemporaryDir dir;
    const QString showPath = dir.filePath(QStringLiteral("My Show.kvx3"));
    {
        ShowData show;
        Startup::initNewProgramShow(show, false);
        // saveShowFile answers -1 when it has succeeded.
        ASSERT_EQ(saveShowFile(show, showPath), -1);
    }
    QFile junk(dir.filePath(QStringLiteral("junk.kvx3")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a show");
    junk.close();

    struct Case
    {
        QString argument;
        QString caption; // path in the caption
    };
    // The runs share one settings file, so their order matters. The last case, without an
    // argument, expects the show from the first two, which also means that the refused file didn't
    // become the last show. In the second case the quotes are part of the argument itself.
    const Case cases[] = {
        { showPath, showPath },
        { QStringLiteral("\"%1\"").arg(showPath), showPath },
        { junk.fileName(), QStringLiteral("/newshow.kvx3]") }, // refused: stays a new show
        { QString(), showPath }, // the last show opened is reopened at the next start
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        // A new owner for each case ends its process before the next one starts and needs the
        // lock.
        QObject owner;
        QProcess *p = startProgram(
            dir, &owner, true, c.argument.isEmpty() ? QStringList() : QStringList { c.argument });
        ASSERT_TRUE(p->waitForFinished(20000));
        const QString err = QString::fromLocal8Bit(p->readAllStandardError());
        const qsizetype at = err.indexOf(QStringLiteral("main window caption"));
        ASSERT_GE(at, 0) << err.toStdString();
        // Cuts out the rest of the caption line only, so a path mentioned elsewhere in the output
        // can't satisfy the check.
        const QString captionLine = err.mid(at).section('\n', 0, 0);
        EXPECT_TRUE(captionLine.contains(c.caption)) << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("An error has occurred"))) << err.toStdString();
    }
}
