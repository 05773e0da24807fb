#include "platform/audio/decode/open_workers.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include <pthread.h>

namespace kvx::audio {

struct OpenWorkers::Batch
{
    size_t count = 0;
    const std::function<void(size_t)> *work = nullptr;
    std::atomic<size_t> next { 0 };
    size_t done = 0; // under `mutex`
    std::mutex mutex;
    std::condition_variable finished;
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

void OpenWorkers::drain(Batch &batch)
{
    size_t mine = 0;
    for (size_t i = batch.next++; i < batch.count; i = batch.next++) {
        (*batch.work)(i);
        ++mine;
    }
    if (mine == 0)
        return;
    std::lock_guard lock(batch.mutex);
    batch.done += mine;
    if (batch.done == batch.count)
        batch.finished.notify_all();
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

void OpenWorkers::run(size_t count, const std::function<void(size_t)> &work)
{
    if (count == 0)
        return;
    auto batch = std::make_shared<Batch>();
    batch->count = count;
    batch->work = &work;
    if (count > 1) {
        start();
        {
            std::lock_guard lock(m_mutex);
            m_batch = batch;
        }
        m_cv.notify_all();
    }
    drain(*batch);
    std::unique_lock lock(batch->mutex);
    batch->finished.wait(lock, [&batch] { return batch->done == batch->count; });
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
        drain(*seen);
        lock.lock();
    }
}

} // namespace kvx::audio
