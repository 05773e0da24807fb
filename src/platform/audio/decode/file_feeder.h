#pragma once
// The one decoder feeder thread: it keeps the ring buffers of every open file source
// filled so that the render thread never touches a file. Sources register a FeedTask;
// the UI thread adds and removes them, any thread (the render thread included) may
// wake the feeder.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kvx::audio {

// Work the feeder does for one source. Runs on the feeder thread only.
class FeedTask
{
public:
    virtual ~FeedTask() = default;
    // Does one bounded slice of work; true when there was something to do.
    virtual bool feed() = 0;
    // Work that goes before every task's slice (a source that has nothing to play yet);
    // true when there was some.
    virtual bool feedUrgent() { return false; }
    // True when its reader took frames since the last call: the feeder then keeps
    // topping up often; with nothing read for a while it sleeps until woken, so whatever
    // starts reading (play, unpause, a posted start, a seek) wakes it.
    virtual bool consumed() { return false; }
};

class FileFeeder
{
public:
    static FileFeeder &instance();
    ~FileFeeder();
    FileFeeder(const FileFeeder &) = delete;
    FileFeeder &operator=(const FileFeeder &) = delete;

    // UI thread, and the threads that open files together. The feeder keeps its own
    // reference while it works on the task, so a task removed mid-slice is destroyed once
    // the slice is over.
    void add(std::shared_ptr<FeedTask> task);
    void remove(const FeedTask *task);

    // Any thread, render thread included: lock-free (one eventfd write).
    void wake() noexcept;
    // Render thread: a ring runs low. Only a flag (no system call); the UI thread's event
    // pump, which runs while anything plays, passes it on with wakeIfWanted().
    void want() noexcept { m_wanted.store(true, std::memory_order_relaxed); }
    void wakeIfWanted() noexcept
    {
        if (m_wanted.load(std::memory_order_relaxed) && m_wanted.exchange(false))
            wake();
    }

private:
    FileFeeder();
    void run();

    std::mutex m_mutex;
    std::vector<std::shared_ptr<FeedTask>> m_tasks;
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_wanted { false };
    int m_eventFd = -1;
};

} // namespace kvx::audio
