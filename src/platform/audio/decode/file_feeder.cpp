#include "platform/audio/decode/file_feeder.h"

#include <algorithm>
#include <chrono>

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace kvx::audio {

namespace {
// How often the feeder tops up rings while they are read and nobody wakes it. Rings hold
// hundreds of milliseconds, so this only has to be well inside that.
constexpr int kIdlePollMs = 5;
// After a wake-up or the last frames read it keeps looking in that often for this long:
// a start the UI thread posted may begin a little after the first fills it woke us for.
// Then, with nothing read, it sleeps until woken (an idle program wakes nobody).
constexpr auto kHotAfter = std::chrono::seconds(3);
// First fills are short (a few thousand frames each); this many passes of them in a row
// stay well inside the time a ring lasts.
constexpr int kUrgentPassesInARow = 64;
} // namespace

FileFeeder &FileFeeder::instance()
{
    static FileFeeder feeder;
    return feeder;
}

FileFeeder::FileFeeder()
    : m_eventFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    m_thread = std::thread([this] { run(); });
}

FileFeeder::~FileFeeder()
{
    m_stop.store(true);
    wake();
    if (m_thread.joinable())
        m_thread.join();
    if (m_eventFd >= 0)
        ::close(m_eventFd);
}

void FileFeeder::add(std::shared_ptr<FeedTask> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    wake();
}

void FileFeeder::remove(const FeedTask *task)
{
    std::lock_guard lock(m_mutex);
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(),
                                 [task](const auto &t) { return t.get() == task; }),
                  m_tasks.end());
}

void FileFeeder::wake() noexcept
{
    if (m_eventFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_eventFd, &one, sizeof one);
    }
}

void FileFeeder::run()
{
    pthread_setname_np(pthread_self(), "kvx-feeder");
    // Its work comes in bulk (the rings of a whole cue at once) and is never urgent to the
    // millisecond: woken by the UI thread, it must not preempt it (a GO in the middle of
    // setting up its players) but wait for its turn.
    sched_param batch {};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    std::vector<std::shared_ptr<FeedTask>> snapshot;
    int urgentPasses = 0;
    auto hotUntil = std::chrono::steady_clock::now() + kHotAfter;
    while (!m_stop.load()) {
        {
            std::lock_guard lock(m_mutex);
            snapshot = m_tasks;
        }
        bool busy = false;
        // Sources waiting for their first frames (a GO of many players, a seek) come
        // before any ring is topped up, and tasks added meanwhile are seen on the next
        // pass; a run of such passes still lets the others top up now and then.
        if (urgentPasses < kUrgentPassesInARow)
            for (const auto &task : snapshot)
                busy |= task->feedUrgent();
        urgentPasses = busy ? urgentPasses + 1 : 0;
        if (!busy)
            for (const auto &task : snapshot)
                busy |= task->feed();
        const bool haveTasks = !snapshot.empty();
        bool reading = false;
        if (!busy)
            for (const auto &task : snapshot)
                reading |= task->consumed();
        snapshot.clear(); // drop our references outside the lock
        if (busy)
            continue;
        const auto now = std::chrono::steady_clock::now();
        if (reading)
            hotUntil = now + kHotAfter;
        pollfd p { m_eventFd, POLLIN, 0 };
        ::poll(&p, 1, haveTasks && now < hotUntil ? kIdlePollMs : -1);
        uint64_t count = 0;
        if (::read(m_eventFd, &count, sizeof count) > 0)
            hotUntil = std::chrono::steady_clock::now() + kHotAfter;
    }
}

} // namespace kvx::audio
