#pragma once
// Holds the calling thread on one CPU while it lives, the same CPU for every holder in the
// process. A benchmark and its plain reference then run on the same CPU: on a virtual
// machine the CPUs differ in speed from minute to minute, and a thread that moves between
// them makes a ratio of two benchmarks swing by two or more either way.
#include <sched.h>

namespace kvx::bench {

class OnOneCpu
{
public:
    OnOneCpu()
    {
        static const int cpu = sched_getcpu();
        m_held = cpu >= 0 && sched_getaffinity(0, sizeof m_before, &m_before) == 0;
        if (!m_held)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        m_held = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OnOneCpu()
    {
        if (m_held)
            sched_setaffinity(0, sizeof m_before, &m_before);
    }
    OnOneCpu(const OnOneCpu &) = delete;
    OnOneCpu &operator=(const OnOneCpu &) = delete;

private:
    cpu_set_t m_before;
    bool m_held = false;
};

} // namespace kvx::bench
