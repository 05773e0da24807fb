#include "shell/instance_lock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace kvx {

InstanceLock::InstanceLock(QString path)
    : m_path(std::move(path))
{
}

InstanceLock::~InstanceLock()
{
    // The worker may still be writing the lock file, which the lock removes when destroyed.
    if (m_ahead.valid())
        m_ahead.wait();
}

QString InstanceLock::defaultPath()
{
    QString dir = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return QDir(dir).filePath(QStringLiteral("kvxpro3.lock"));
}

void InstanceLock::acquireAhead()
{
    if (m_held || m_ahead.valid())
        return;
    // The first thread to ask Qt which thread it is becomes Qt's main thread, and the
    // worker asks when it reads a lock file another run left or holds. Called before the
    // application is made, the worker would be taken for the main thread if it asked first,
    // and the windows made after it would get no keys: this thread asks now.
    QThread::currentThread();
    m_ahead = std::async(std::launch::async, [this] { return take(); });
}

bool InstanceLock::acquire()
{
    if (m_held)
        return true;
    if (m_ahead.valid()) {
        m_held = m_ahead.get();
        return m_held;
    }
    m_held = take();
    return m_held;
}

bool InstanceLock::take()
{
    m_lock = std::make_unique<QLockFile>(m_path);
    // Age never makes a lock stale: only a lock whose process is gone is taken over, so a
    // copy that runs for days keeps refusing others.
    m_lock->setStaleLockTime(0);
    const bool held = m_lock->tryLock(0);
    if (!held)
        m_lock.reset();
    return held;
}

bool InstanceLock::held() const
{
    return m_held;
}

} // namespace kvx
