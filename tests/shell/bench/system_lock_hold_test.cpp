// "Lock System" in a cue holds the rest of the cue back: the lock is modal, so the commands
// after it run once the operator has unlocked, not while the lock window stands.
#include "support/program_bench.h"

#include "shell/system_lock.h"
#include "shell/ui/lock_window.h"
#include "triggers/command_event_slot.h"
#include "triggers/trigger_list_entry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace kvx::test {
namespace {

struct SystemLockHold : ProgramBench
{
};

TEST_F(SystemLockHold, TheCommandsAfterTheLockRunOnlyAfterTheUnlock)
{
    // Cue 1.00 locks, then fires trigger list 1, whose entry is cue 3.00.
    ShowData show = benchShow(1);
    chainCues(show, 3);
    CommandEventSlot slot;
    slot.code.redim(2);
    slot.int1.redim(2);
    slot.int2.redim(2);
    slot.int3.redim(2);
    slot.int4.redim(2);
    slot.dataString.redim(2);
    slot.code[1] = QStringLiteral("LKS");
    slot.code[2] = QStringLiteral("GTL");
    slot.int1[2] = 1;
    show.commandEventArray.push_back(slot);
    show.cueArray[1].commandSlot = int16_t(show.commandEventArray.size() - 1);
    TriggerListEntry third;
    third.cueIndex = 3;
    third.title = QStringLiteral("Cue 3");
    show.triggerList1 = { TriggerListEntry {}, third };
    ASSERT_TRUE(openShow(show));

    // Once the lock window stands: time passes under it, then the operator unlocks.
    bool lockShown = false;
    QString cueWhileLocked;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *lock = qobject_cast<LockWindow *>(QApplication::activeModalWidget());
        if (!lock || !lock->isVisible())
            return;
        poll.stop();
        lockShown = true;
        advance(200);
        cueWhileLocked = currentCueNumber();
        QTest::keyClick(lock->passcodeBox(), Qt::Key_Return); // a new installation's empty code
    });
    poll.start(0);
    const bool pressed = press(cueListView(), "Space"); // returns once the system is unlocked
    poll.stop();
    if (systemLock().isLocked()) // never leave the program locked for the next test
        systemLock().networkExit();
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(lockShown);
    EXPECT_EQ(cueWhileLocked, "1.00");
    EXPECT_FALSE(systemLock().isLocked());
    EXPECT_EQ(currentCueNumber(), "3.00");
}

} // namespace
} // namespace kvx::test
