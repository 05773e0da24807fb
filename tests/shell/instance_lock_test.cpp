// The single-copy rule: the lock file, its recovery after a crash, and a real second
// kvxpro3 refused while the first runs.
#include "shell/instance_lock.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace kvx;

namespace {

// A kvxpro3 run without a display, its lock in `dir`.
QProcess *startProgram(const QTemporaryDir &dir, QObject *owner)
{
    auto *p = new QProcess(owner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("KVX_SETTINGS_FILE"), dir.filePath(QStringLiteral("s.ini")));
    env.insert(QStringLiteral("KVX_HEADLESS_PROMPTER"), QStringLiteral("1"));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(KVX_BINARY_DIR "/src/kvxpro3"), {});
    return p;
}

} // namespace

TEST(InstanceLock, HeldLockRefusesOthersUntilReleased)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kvxpro3.lock"));
    auto first = std::make_unique<InstanceLock>(path);
    ASSERT_TRUE(first->acquire());
    EXPECT_TRUE(first->acquire()); // taking it again is harmless
    InstanceLock second(path);
    EXPECT_FALSE(second.acquire());
    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST(InstanceLock, DefaultPathIsInTheRuntimeFolder)
{
    QTemporaryDir dir;
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(lockPath); }, 15000));

    QProcess *second = startProgram(dir, &owner);
    ASSERT_TRUE(second->waitForFinished(15000));
    const QString err = QString::fromLocal8Bit(second->readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("[KVX Load Error] KVX already running!")))
        << err.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);

    // A copy that dies without tidying up leaves its lock; the next start takes it over.
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(lockPath));
    InstanceLock next(lockPath);
    EXPECT_TRUE(next.acquire());
}
