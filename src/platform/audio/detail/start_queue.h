#pragma once
// Starts posted to one device: sources in its mixers that must begin on the same frame,
// unpaused by the device's render thread at the start of the first cycle in which every
// one of them has its first frames read ahead. The UI thread never waits for a file: it
// posts the start and goes on. UI thread: announce, post, forget, prune; render thread:
// awaitAnnounced, run.
#include "platform/audio/detail/mix_entry.h"
#include "platform/audio/detail/reclaimer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace kvx::audio::detail {

// A mixer-flag bit of the library's own: the entry waits for a posted start. Whoever
// clears it first decides: the render thread starting the entry, or the UI thread setting
// the entry's Paused flag (which then stays as set).
inline constexpr uint32_t kStartPending = 1u << 31;

class StartQueue
{
public:
    StartQueue() = default;
    ~StartQueue(); // the render thread has stopped by then
    StartQueue(const StartQueue &) = delete;
    StartQueue &operator=(const StartQueue &) = delete;

    // UI thread. `entries` (paused, in mixers this device renders) start together. Each
    // gets kStartPending; the render thread clears it with Paused.
    void post(const std::vector<MixEntry *> &entries, Reclaimer &reclaimer);
    // UI thread. A start is about to be posted, by `until` at the latest (a GO opening its
    // files): a cycle that begins meanwhile waits a little for it and its first fills
    // (awaitAnnounced). Announced again, an earlier `until` only shortens the wait.
    void announce(std::chrono::steady_clock::time_point until) noexcept;
    void shortenAnnouncement(std::chrono::steady_clock::time_point until) noexcept;
    // UI thread: the GO that announced a start is over. One posted since is still waited
    // for as announced (its first fills may be on their way); none posted is not waited
    // for from `now` on.
    void withdrawAnnouncement(std::chrono::steady_clock::time_point now) noexcept;
    // Whether a cycle beginning at `at` would wait for an announced start (or a GO signalled
    // by its key and not announced yet).
    bool announcedAt(std::chrono::steady_clock::time_point at) const noexcept;
    // UI thread: entries about to be retired are no longer referred to, before they go.
    void forget(const std::unordered_set<const MixEntry *> &gone, Reclaimer &reclaimer);
    // UI thread: drops the starts that are done.
    void prune(Reclaimer &reclaimer);
    bool empty() const { return m_groups.empty(); }

    // Render thread, before the cycle's first block: starts the groups that can start.
    // A group still waiting after `patienceFrames` starts with what it has (its late
    // members play from their first frame as soon as it is there). Real-time safe: only
    // atomics.
    void run(int frames, int64_t patienceFrames) noexcept;
    // Render thread, before run(): while a start is announced, waits at most `budget` for it
    // to be posted with every first fill there, so that a GO whose key came just before the
    // cycle still starts in it. A GO signalled by its key (rt::g_goSignal) and not yet
    // announced here counts as announced. A bounded spin on atomics (real-time safe).
    void awaitAnnounced(std::chrono::nanoseconds budget) const noexcept;

private:
    struct Group
    {
        std::vector<MixEntry *> entries;
        std::atomic<bool> done { false };
        int64_t waited = 0; // render thread
    };
    struct List
    {
        std::vector<Group *> groups;
    };
    static bool startable(const MixEntry &entry) noexcept;
    // A GO signalled by its key whose announcement has not reached this queue: true, with
    // the moment its signal stops counting.
    bool keyAhead(int64_t &until) const noexcept;
    // Render thread: every start posted and not begun could begin now.
    bool allStartable() const noexcept;
    void publish(std::vector<Group *> groups, Reclaimer &reclaimer);

    std::atomic<const List *> m_list { nullptr };
    // Steady-clock nanoseconds until which a start is announced (0: none), and whether it
    // has been posted since.
    std::atomic<int64_t> m_announcedUntil { 0 };
    std::atomic<bool> m_postedSince { false };
    // The key's GO signal the latest announcement came under (0: none).
    std::atomic<int64_t> m_announcedGo { 0 };
    std::vector<Group *> m_groups; // UI thread: what m_list holds
};

} // namespace kvx::audio::detail
