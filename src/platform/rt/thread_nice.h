#pragma once
// Puts the calling thread ahead of ordinary work without a real-time class: on the virtual
// machines the program is tested on, a SCHED_FIFO thread that sleeps woke up to 200 ms late
// under load, while a thread at nice -15 stayed within a few milliseconds.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kvx::rt {

inline constexpr int kTimeCriticalNice = -15;

// True when the system allowed it; the thread runs at the ordinary level otherwise.
inline bool raiseThisThread(int nice = kTimeCriticalNice)
{
    return setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), nice) == 0;
}

} // namespace kvx::rt
