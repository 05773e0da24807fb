#pragma once
// The system command "LKS" as the wired program runs it: it returns only once the system is
// unlocked. `whileLocked` runs under the lock, from inside that wait; when it leaves the
// system locked, the master's unlock ends the wait, so a test never hangs on it.
#include "shell/system_lock.h"
#include "triggers/system_commands.h"
#include "triggers/triggers_service.h"

#include <QTimer>

#include <functional>

namespace kvx::test {

inline void runLockCommand(const std::function<void()> &whileLocked)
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
    systemCommands().executeSystemCommand(QStringLiteral("LKS"), 0, 0, 0, 0, QString());
    poll.stop();
}

} // namespace kvx::test
