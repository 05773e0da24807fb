#include "platform/audio/decode/open_workers.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include <pthread.h>
#include <sched.h>

namespace kvx::audio {

struct OpenWorkers::Batch
{
    size_t count = 0;
    std::function<void(size_t)> work;
    std::atomic<size_t> next { 0 };
};

OpenWorkers &OpenWorkers::instance()
{
    static OpenWorkers workers;
    return workers;
}

OpenWorkers::~OpenWorkers()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    for (std::thread &t : m_threads)
        t.join();
}

int OpenWorkers::threadCount()
{
    return std::clamp(int(std::thread::hardware_concurrency()) - 1, 3, 7);
}

void OpenWorkers::start()
{
    std::lock_guard lock(m_mutex);
    if (m_threads.empty())
        for (int t = threadCount(); t > 0; --t)
            m_threads.emplace_back([this] { loop(); });
}

void OpenWorkers::post(size_t count, std::function<void(size_t)> work)
{
    if (count == 0)
        return;
    auto batch = std::make_shared<Batch>();
    batch->count = count;
    batch->work = std::move(work);
    start();
    keepOffCallersCpu();
    {
        std::lock_guard lock(m_mutex);
        m_batch = std::move(batch);
    }
    // As many as there is work for: a small batch need not wake them all.
    if (count >= m_threads.size())
        m_cv.notify_all();
    else
        for (size_t i = 0; i < count; ++i)
            m_cv.notify_one();
}

void OpenWorkers::keepOffCallersCpu()
{
    // A thread woken from the caller's CPU is often put on that CPU (always under some
    // hypervisors, whatever the other CPUs do), where it preempts the caller or waits for
    // it: a GO would pay for the opening it handed over. The threads may run anywhere the
    // caller may, but there.
    const int cpu = sched_getcpu();
    if (cpu < 0 || cpu == m_avoidedCpu)
        return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(cpu, &allowed)
        || CPU_COUNT(&allowed) < 2)
        return;
    CPU_CLR(cpu, &allowed);
    for (std::thread &t : m_threads)
        pthread_setaffinity_np(t.native_handle(), sizeof allowed, &allowed);
    m_avoidedCpu = cpu;
}

namespace {
// A thread's first open would otherwise fault in its heap (glibc gives each thread its own
// arena on its first allocation) and its stack during the first GO that opens files
// together. Done when the thread starts, with the device.
void warmUp()
{
    // Below glibc's mmap threshold (128 KB), so the block comes from, and stays in, the
    // thread's own arena rather than a mapping of its own that goes again at once.
    constexpr size_t kHeapBytes = 64 * 1024;
    std::unique_ptr<char[]> heap(new char[kHeapBytes]);
    std::memset(heap.get(), 0, kHeapBytes);
    char stack[128 * 1024];
    std::memset(stack, 0, sizeof stack);
    asm volatile("" : : "r"(heap.get()), "r"(stack) : "memory");
}
} // namespace

void OpenWorkers::loop()
{
    pthread_setname_np(pthread_self(), "kvx-open");
    warmUp();
    std::shared_ptr<Batch> seen;
    std::unique_lock lock(m_mutex);
    while (true) {
        m_cv.wait(lock, [&] { return m_stop || (m_batch && m_batch != seen); });
        if (m_stop)
            return;
        seen = m_batch;
        lock.unlock();
        for (size_t i = seen->next++; i < seen->count; i = seen->next++)
            seen->work(i);
        lock.lock();
    }
}

} // namespace kvx::audio
