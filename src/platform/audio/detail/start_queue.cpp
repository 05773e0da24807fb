/*
 * Hands groups of paused entries from the UI thread to the render thread, which unpauses each
 * group together. post() flags the entries and publishes a new list; awaitAnnounced() may hold a
 * cycle for a start that is expected, and run() then starts the groups that are ready or have
 * waited long enough and marks them done. The UI thread drops finished groups later through
 * post(), forget() or prune(). Published lists are replaced, not edited, and the old ones go to
 * the reclaimer.
 */
#include "platform/audio/detail/start_queue.h"

#include "platform/audio/audio_types.h"
#include "platform/audio/detail/decode_node.h"
#include "platform/audio/detail/split_node.h"
#include "platform/rt/go_signal.h"
#include "platform/rt/steady_ns.h"

#include <algorithm>

namespace kvx::audio::detail {

StartQueue::~StartQueue()
{
    delete m_list.exchange(nullptr);
    for (Group *g : m_groups)
        delete g;
}

// Takes ownership of the new groups and gives up those missing from the argument: going from A, B
// to B, C keeps B and retires A.
void StartQueue::publish(std::vector<Group *> groups, Reclaimer &reclaimer)
{
    std::vector<Group *> gone;
    for (Group *g : m_groups)
        if (std::find(groups.begin(), groups.end(), g) == groups.end())
            gone.push_back(g);
    m_groups = std::move(groups);
    const List *list = m_groups.empty() ? nullptr : new List { m_groups };
    // The swap comes before retire(), so a render cycle that loads the list afterwards can no
    // longer reach what is about to be deleted.
    const List *old = m_list.exchange(list, std::memory_order_seq_cst);
    if (old || !gone.empty())
        reclaimer.retire([old, gone = std::move(gone)] {
            delete old;
            for (Group *g : gone)
                delete g;
        });
}

void StartQueue::post(const std::vector<MixEntry *> &entries, Reclaimer &reclaimer)
{
    if (entries.empty())
        return;
    auto *g = new Group;
    g->entries = entries;
    // Paused and pending before the render thread can see the group.
    for (MixEntry *e : entries)
        e->m_flags.fetch_or(MixFlag::Paused | kStartPending, std::memory_order_acq_rel);
    countEdit();
    std::vector<Group *> groups;
    for (Group *old : m_groups)
        if (!old->done.load(std::memory_order_acquire))
            groups.push_back(old);
    groups.push_back(g);
    publish(std::move(groups), reclaimer);
    // Set after publish(), so a waiting render thread that sees it true also finds the new group
    // in the list.
    m_postedSince.store(true, std::memory_order_release);
}

using rt::steadyNs;

void StartQueue::announce(std::chrono::steady_clock::time_point until) noexcept
{
    // The posted mark is cleared first and the GO value stored last. Once keyAhead() finds the
    // announcement matching the key, the new deadline and the cleared mark are visible too, and an
    // earlier post is not taken for this one.
    m_postedSince.store(false, std::memory_order_relaxed);
    m_announcedUntil.store(steadyNs(until), std::memory_order_release);
    m_announcedGo.store(rt::g_goSignal.load(std::memory_order_acquire), std::memory_order_release);
}

void StartQueue::shortenAnnouncement(std::chrono::steady_clock::time_point until) noexcept
{
    const int64_t ns = steadyNs(until);
    if (m_announcedUntil.load(std::memory_order_relaxed) > ns)
        m_announcedUntil.store(ns, std::memory_order_release);
}

void StartQueue::withdrawAnnouncement(std::chrono::steady_clock::time_point now) noexcept
{
    if (!m_postedSince.load(std::memory_order_relaxed))
        shortenAnnouncement(now);
}

bool StartQueue::keyAhead(int64_t &until) const noexcept
{
    const int64_t go = rt::g_goSignal.load(std::memory_order_acquire);
    // Either no key was signalled, or the latest announcement already covers this one and its own
    // deadline applies.
    if (go == 0 || m_announcedGo.load(std::memory_order_acquire) == go)
        return false;
    until = go + std::chrono::nanoseconds(rt::kGoSignalFor).count();
    return true;
}

bool StartQueue::announcedAt(std::chrono::steady_clock::time_point at) const noexcept
{
    int64_t until = 0;
    if (!keyAhead(until))
        until = m_announcedUntil.load(std::memory_order_acquire);
    return steadyNs(at) < until;
}

bool StartQueue::allStartable() const noexcept
{
    const List *list = m_list.load(std::memory_order_acquire);
    if (!list)
        return true;
    for (const Group *g : list->groups) {
        // Entries whose pending bit the UI thread has cleared are ignored, so they cannot hold up
        // the others.
        if (g->done.load(std::memory_order_relaxed))
            continue;
        for (const MixEntry *e : g->entries)
            if ((e->m_flags.load(std::memory_order_acquire) & kStartPending) && !startable(*e))
                return false;
    }
    return true;
}

void StartQueue::awaitAnnounced(std::chrono::nanoseconds budget) const noexcept
{
    if (m_announcedUntil.load(std::memory_order_acquire) == 0
        && rt::g_goSignal.load(std::memory_order_acquire) == 0)
        return;
    int64_t now = steadyNs();
    const int64_t stop = now + budget.count();
    // The wait ends at the first of these: the budget runs out, the key's signal expires without
    // an announcement, the announced deadline passes, or the start is posted and all its first
    // fills are there.
    while (now < stop) {
        int64_t until = 0;
        // With its key down and its announcement not here yet, what was posted before
        // belongs to an earlier GO.
        if (keyAhead(until)) {
            if (now >= until)
                return;
        } else if (now >= m_announcedUntil.load(std::memory_order_acquire)
                   || (m_postedSince.load(std::memory_order_acquire) && allStartable())) {
            return;
        }
        __builtin_ia32_pause();
        now = steadyNs();
    }
}

void StartQueue::forget(const std::unordered_set<const MixEntry *> &gone, Reclaimer &reclaimer)
{
    if (m_groups.empty() || gone.empty())
        return;
    bool touched = false;
    std::vector<Group *> groups;
    for (Group *g : m_groups) {
        if (g->done.load(std::memory_order_acquire)) {
            touched = true;
            continue;
        }
        std::vector<MixEntry *> keep;
        for (MixEntry *e : g->entries)
            if (!gone.count(e))
                keep.push_back(e);
        if (keep.size() == g->entries.size()) {
            groups.push_back(g);
            continue;
        }
        touched = true;
        // A published group never changes: the rest wait in a new one.
        if (!keep.empty()) {
            // The new group's waited count begins at 0, so its patience starts over. If the render
            // thread starts the old group meanwhile, the pending bits are already cleared and
            // run() merely marks this one done.
            auto *n = new Group;
            n->entries = std::move(keep);
            groups.push_back(n);
        }
    }
    if (touched)
        publish(std::move(groups), reclaimer);
}

void StartQueue::prune(Reclaimer &reclaimer)
{
    if (m_groups.empty())
        return;
    std::vector<Group *> groups;
    for (Group *g : m_groups)
        if (!g->done.load(std::memory_order_acquire))
            groups.push_back(g);
    // The new vector is a subset of m_groups, so equal sizes mean nothing was finished and no new
    // list is needed.
    if (groups.size() != m_groups.size())
        publish(std::move(groups), reclaimer);
}

bool StartQueue::startable(const MixEntry &entry) noexcept
{
    // A split is judged by the source it reads from; a node of another kind has no decoding to
    // wait for and counts as ready.
    StreamNode &n = entry.node();
    DecodeNode *d = nullptr;
    if (n.kind() == StreamNode::Kind::Decode)
        d = static_cast<DecodeNode *>(&n);
    else if (n.kind() == StreamNode::Kind::Split)
        d = &static_cast<SplitNode &>(n).source();
    // startable() of a file source only reads atomics.
    return !d || d->source().startable();
}

void StartQueue::run(int frames, int64_t patienceFrames) noexcept
{
    const List *list = m_list.load(std::memory_order_acquire);
    if (!list)
        return;
    for (Group *g : list->groups) {
        if (g->done.load(std::memory_order_relaxed))
            continue;
        bool waiting = false;
        bool ready = true;
        for (const MixEntry *e : g->entries) {
            if (!(e->m_flags.load(std::memory_order_acquire) & kStartPending))
                continue; // the UI thread took it back
            waiting = true;
            if (!startable(*e)) {
                ready = false;
                break;
            }
        }
        // With a patience of 1000 and cycles of 256 frames, a group that stays unready is held for
        // four cycles, waited reaching 1024, and starts in the fifth. A group whose entries were
        // all taken back is not held at all.
        if (waiting && !ready && g->waited < patienceFrames) {
            g->waited += frames;
            continue;
        }
        for (MixEntry *e : g->entries) {
            uint32_t f = e->m_flags.load(std::memory_order_acquire);
            // A failed exchange reloads f, so changes the UI thread makes to other flags survive.
            // If it cleared kStartPending first, the loop ends and Paused stays as that thread
            // left it.
            while ((f & kStartPending)
                   && !e->m_flags.compare_exchange_weak(f, f & ~(kStartPending | MixFlag::Paused),
                                                        std::memory_order_acq_rel)) { }
        }
        countEdit();
        // The group stays in the list, skipped by later cycles, until the UI thread sees this and
        // retires it.
        g->done.store(true, std::memory_order_release);
    }
}

} // namespace kvx::audio::detail
