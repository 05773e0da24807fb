#include "shell/instance_lock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace kvx {

InstanceLock::InstanceLock(QString path)
    : m_path(std::move(path))
{
}

InstanceLock::~InstanceLock() = default;

QString InstanceLock::defaultPath()
{
    QString dir = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return QDir(dir).filePath(QStringLiteral("kvxpro3.lock"));
}

bool InstanceLock::acquire()
{
    if (m_held)
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    // Age never makes a lock stale: only a lock whose process is gone is taken over, so a
    // copy that runs for days keeps refusing others.
    m_lock->setStaleLockTime(0);
    m_held = m_lock->tryLock(0);
    if (!m_held)
        m_lock.reset();
    return m_held;
}

bool InstanceLock::held() const
{
    return m_held;
}

} // namespace kvx
