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
    int callerCpu = -1;
    std::atomic<bool> othersToWake { true };
};

// One opening thread, keeping to a CPU of its own. Under some hypervisors a woken thread is
// always put on its waker's CPU, idle CPUs beside: there it preempts the waker or waits for
// it, and the threads a first one woke would all queue on that one CPU.
struct OpenWorkers::Thread
{
    std::thread thread;
    int cpu = -1; // -1: any; set before the thread starts
    std::mutex mutex;
    std::condition_variable cv;
    uint64_t wakes = 0; // under `mutex`

    bool offCpu(int caller) const { return cpu < 0 || cpu != caller; }
};

OpenWorkers &OpenWorkers::instance()
{
    static OpenWorkers workers;
    return workers;
}

OpenWorkers::~OpenWorkers()
{
    m_stop.store(true);
    for (auto &t : m_threads)
        wake(*t);
    for (auto &t : m_threads)
        t->thread.join();
}

int OpenWorkers::threadCount()
{
    return std::clamp(int(std::thread::hardware_concurrency()) - 1, 3, 7);
}

void OpenWorkers::start()
{
    std::lock_guard lock(m_mutex);
    if (!m_threads.empty())
        return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &allowed))
                cpus.push_back(c);
    for (int k = 0; k < threadCount(); ++k) {
        auto t = std::make_unique<Thread>();
        if (cpus.size() > 1)
            t->cpu = cpus[size_t(k) % cpus.size()];
        Thread &self = *t;
        t->thread = std::thread([this, &self] { loop(self); });
        m_threads.push_back(std::move(t));
    }
}

void OpenWorkers::wake(Thread &thread)
{
    {
        std::lock_guard lock(thread.mutex);
        ++thread.wakes;
    }
    thread.cv.notify_one();
}

std::shared_ptr<OpenWorkers::Batch> OpenWorkers::nextBatch()
{
    std::lock_guard lock(m_mutex);
    while (!m_batches.empty() && m_batches.front()->next.load() >= m_batches.front()->count)
        m_batches.pop_front();
    return m_batches.empty() ? nullptr : m_batches.front();
}

void OpenWorkers::post(size_t count, std::function<void(size_t)> work)
{
    if (count == 0)
        return;
    auto batch = std::make_shared<Batch>();
    batch->count = count;
    batch->work = std::move(work);
    batch->callerCpu = sched_getcpu();
    start();
    {
        std::lock_guard lock(m_mutex);
        m_batches.push_back(batch);
    }
    // One thread woken here, off this CPU, and it wakes the others: each wake-up costs the
    // waker, under a hypervisor now and then a millisecond or more. For a big batch, two:
    // a woken thread there now and then runs only milliseconds later, and the first of two
    // to run wakes the rest.
    size_t toWake = count > 8 ? 2 : 1;
    for (auto &t : m_threads)
        if (toWake > 0 && t->offCpu(batch->callerCpu)) {
            wake(*t);
            --toWake;
        }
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

void OpenWorkers::loop(Thread &self)
{
    pthread_setname_np(pthread_self(), "kvx-open");
    if (self.cpu >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(self.cpu, &one);
        // Refused (a CPU set changed meanwhile): it runs anywhere, and is still taken as
        // keeping to its CPU, which costs at worst a wake-up on the caller's.
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
    }
    warmUp();
    uint64_t seenWakes = 0;
    while (true) {
        {
            std::unique_lock lock(self.mutex);
            self.cv.wait(lock, [&] { return m_stop.load() || self.wakes != seenWakes; });
            seenWakes = self.wakes;
        }
        if (m_stop.load())
            return;
        // Every batch is worked through, the oldest first, even when the next came before
        // any thread woke: its caller may have taken items that only a thread's pass fills.
        while (std::shared_ptr<Batch> batch = nextBatch()) {
            // The first one woken wakes as many others as there is work for, none on the
            // caller's CPU.
            if (batch->othersToWake.exchange(false)) {
                size_t others = std::min(batch->count, m_threads.size()) - 1;
                for (auto &t : m_threads)
                    if (others > 0 && t.get() != &self && t->offCpu(batch->callerCpu)) {
                        wake(*t);
                        --others;
                    }
            }
            for (size_t i = batch->next++; i < batch->count; i = batch->next++)
                batch->work(i);
        }
    }
}

} // namespace kvx::audio
