#pragma once
// The lock as the wired program runs it: "LKS" shows the lock and returns with it standing;
// what follows it in a cue waits for the unlock. `lock` does what locks (the command
// itself, or a GO of a cue that holds it); `whileLocked` runs under the lock; when it leaves
// the system locked, the master's unlock ends the lock, so no test leaves it up. The held
// commands have run when it returns.
#include "shell/system_lock.h"
#include "triggers/system_commands.h"
#include "triggers/triggers_service.h"

#include <QCoreApplication>

#include <functional>

#include <gtest/gtest.h>

namespace kvx::test {

inline void underLock(const std::function<void()> &lock, const std::function<void()> &whileLocked)
{
    lock();
    EXPECT_TRUE(systemLock().isLocked()) << "the lock should stand once its command returned";
    if (systemLock().isLocked())
        whileLocked();
    if (systemLock().isLocked())
        systemLock().networkExit();
    QCoreApplication::processEvents();
}

inline void runLockCommand(const std::function<void()> &whileLocked)
{
    underLock(
        [] { systemCommands().executeSystemCommand(QStringLiteral("LKS"), 0, 0, 0, 0, QString()); },
        whileLocked);
}

} // namespace kvx::test
