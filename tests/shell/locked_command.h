#pragma once
// The lock as the wired program runs it: "LKS" returns only once the system is unlocked.
// `lock` does what locks (the command itself, or a GO of a cue that holds it); `whileLocked`
// runs under the lock, from inside that wait; when it leaves the system locked, the master's
// unlock ends the wait, so a test never hangs on it.
#include "shell/system_lock.h"
#include "triggers/system_commands.h"
#include "triggers/triggers_service.h"

#include <QTimer>

#include <functional>

namespace kvx::test {

inline void underLock(const std::function<void()> &lock, const std::function<void()> &whileLocked)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!systemLock().isLocked())
            return;
        poll.stop();
        whileLocked();
        if (systemLock().isLocked())
            systemLock().networkExit();
    });
    poll.start(0);
    lock();
    poll.stop();
    if (systemLock().isLocked()) // the lock did not wait: leave none for the next test
        systemLock().networkExit();
}

inline void runLockCommand(const std::function<void()> &whileLocked)
{
    underLock(
        [] { systemCommands().executeSystemCommand(QStringLiteral("LKS"), 0, 0, 0, 0, QString()); },
        whileLocked);
}

} // namespace kvx::test
