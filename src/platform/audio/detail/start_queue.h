#pragma once
// Starts posted to one device: sources in its mixers that must begin on the same frame,
// unpaused by the device's render thread at the start of the first cycle in which every
// one of them has its first frames read ahead. The UI thread never waits for a file: it
// posts the start and goes on. UI thread: post, forget, prune; render thread: run.
#include "platform/audio/detail/mix_entry.h"
#include "platform/audio/detail/reclaimer.h"

#include <atomic>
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
    void publish(std::vector<Group *> groups, Reclaimer &reclaimer);

    std::atomic<const List *> m_list { nullptr };
    std::vector<Group *> m_groups; // UI thread: what m_list holds
};

} // namespace kvx::audio::detail
