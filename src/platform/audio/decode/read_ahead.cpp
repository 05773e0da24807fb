/*
 * Opens files before they are asked for and holds the opened cores until take() hands them over.
 * want() replaces the wanted list and raises m_wantGen; run(), on its own thread, drops kept cores
 * that no longer match, opens the missing ones, gives them to the feeder and then brings m_doneGen
 * level. m_mutex guards the lists and both counters. It is released while files are opened or
 * stamped, so a slow open does not hold up want() or take().
 */
#include "platform/audio/decode/read_ahead.h"

#include <algorithm>
#include <chrono>

#include <pthread.h>

namespace kvx::audio {

ReadAhead &ReadAhead::instance()
{
    static ReadAhead readAhead;
    return readAhead;
}

ReadAhead::ReadAhead()
{
    FileFeeder::instance(); // made first, so it outlives us
}

ReadAhead::~ReadAhead()
{
    {
        // Set under the mutex, so run() cannot miss it between testing its wait condition and
        // going to sleep.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    for (const Kept &k : m_kept)
        letGo(k.core);
}

void ReadAhead::want(std::vector<QString> paths, const BufferedSourceOptions &options)
{
    {
        std::lock_guard lock(m_mutex);
        // Started by the first want(). The new thread blocks on m_mutex until this scope ends, so
        // it finds the new list already in place.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_wanted = std::move(paths);
        m_options = options;
        ++m_wantGen;
    }
    m_cv.notify_all();
}

ReadAhead::CorePtr ReadAhead::take(const QString &path, const BufferedSourceOptions &options,
                                   FileStamp *seen)
{
    CorePtr core;
    FileStamp stamp;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept &k) {
            return k.path == path && same(k.options, options);
        });
        if (it == m_kept.end())
            return nullptr;
        core = std::move(it->core);
        stamp = it->stamp;
        // One match is removed per call, so a path kept twice serves two takes.
        m_kept.erase(it);
    }
    // A file changed since it was read ahead is opened afresh.
    if (stampOf(path) != stamp) {
        letGo(core);
        return nullptr;
    }
    if (seen)
        *seen = stamp;
    return core;
}

bool ReadAhead::waitIdle(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // Before the first want() both counters are 0, and this returns true at once.
    return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [this] { return m_doneGen == m_wantGen; });
}

size_t ReadAhead::kept()
{
    std::lock_guard lock(m_mutex);
    return m_kept.size();
}

bool ReadAhead::same(const BufferedSourceOptions &a, const BufferedSourceOptions &b)
{
    return a.bufferMs == b.bufferMs && a.outputRate == b.outputRate;
}

FileStamp ReadAhead::stampOf(const QString &path)
{
    const FileStamp stamp = FileStamp::of(path);
    return stamp.regular ? stamp : FileStamp {};
}

void ReadAhead::run()
{
    pthread_setname_np(pthread_self(), "kvx-readahead");
    std::unique_lock lock(m_mutex);
    while (true) {
        m_cv.wait(lock, [this] { return m_stop || m_doneGen != m_wantGen; });
        if (m_stop)
            return;
        const uint64_t gen = m_wantGen;
        const std::vector<QString> wanted = m_wanted;
        const BufferedSourceOptions options = m_options;
        // What is no longer wanted goes; a path wanted twice keeps two.
        std::vector<bool> claimed(wanted.size(), false);
        std::vector<Kept> keep;
        std::vector<CorePtr> drop;
        // Each wanted entry claims at most one kept core. With A, A, B wanted and A, C kept, the
        // first A is claimed and C is dropped; the second A and B stay unclaimed and are opened
        // below.
        for (Kept &k : m_kept) {
            bool wantedHere = false;
            for (size_t w = 0; w < wanted.size() && !wantedHere; ++w)
                if (!claimed[w] && wanted[w] == k.path && same(k.options, options))
                    claimed[w] = wantedHere = true;
            if (wantedHere)
                keep.push_back(std::move(k));
            else
                drop.push_back(std::move(k.core));
        }
        m_kept = std::move(keep);
        lock.unlock();
        for (const CorePtr &c : drop)
            letGo(c);
        drop.clear();
        std::vector<CorePtr> opened;
        for (size_t w = 0; w < wanted.size(); ++w) {
            if (claimed[w])
                continue;
            {
                // Checked again before each file: a newer want() or a stop ends this round early,
                // and what it has opened so far stays in m_kept.
                std::lock_guard check(m_mutex);
                if (m_stop || m_wantGen != gen || m_kept.size() >= kMaxKept)
                    break;
            }
            // Stamped before the open, so a change made while the file is being opened also shows
            // up as a difference in take().
            const FileStamp stamp = stampOf(wanted[w]);
            if (stamp.size < 0)
                continue;
            CorePtr core = openCore(wanted[w], options, nullptr);
            if (!core)
                continue;
            FileFeeder::instance().add(core);
            // A second reference: take() may move the kept one out while the wait below still uses
            // the core.
            opened.push_back(core);
            std::lock_guard add(m_mutex);
            m_kept.push_back({ wanted[w], options, stamp, std::move(core) });
        }
        // Done once their first frames are there (bounded: a slow disk only delays
        // the read-ahead, never the caller).
        for (const CorePtr &c : opened) {
            std::unique_lock wait(c->waitMutex);
            c->waitCv.wait_for(wait, std::chrono::seconds(2),
                               [&c] { return c->closed.load() || c->startable(); });
        }
        opened.clear();
        lock.lock();
        // If want() came in meanwhile, m_doneGen stays behind and the wait at the top passes at
        // once for another round.
        if (m_wantGen == gen)
            m_doneGen = gen;
        m_cv.notify_all();
    }
}

} // namespace kvx::audio
