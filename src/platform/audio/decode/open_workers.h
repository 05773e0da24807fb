#pragma once
// A few threads that open many files at once: a GO of a cue of many players that were
// not read ahead would otherwise open them one after another on the UI thread. The
// caller posts the work and goes on; it never waits for the threads.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kvx::audio {

class OpenWorkers
{
public:
    // One less than the processors, at least three and at most seven. While processors
    // are free, more of them open a GO of many players sooner.
    static int threadCount();

    static OpenWorkers &instance();
    ~OpenWorkers();
    OpenWorkers(const OpenWorkers &) = delete;
    OpenWorkers &operator=(const OpenWorkers &) = delete;

    // Makes the threads, if not yet: when the engine starts, so that the first GO does
    // not pay for them. Any thread.
    void start();
    // Runs work(i) for every i < count on the threads, taken in the order of i, and
    // returns at once. Earlier batches are worked through first, so work(i) should return
    // at once for an item that is no longer wanted. One caller at a time.
    void post(size_t count, std::function<void(size_t)> work);

private:
    struct Batch;
    struct Thread;
    OpenWorkers() = default;
    void loop(Thread &self);
    static void wake(Thread &thread);
    std::shared_ptr<Batch> nextBatch();

    std::mutex m_mutex; // guards m_threads' making and m_batches
    std::vector<std::unique_ptr<Thread>> m_threads;
    std::deque<std::shared_ptr<Batch>> m_batches; // posted and not yet all handed out
    std::atomic<bool> m_stop { false };
};

} // namespace kvx::audio
