#pragma once
// What one render thread (a device's callback, or the caller of a decoding pull) carries
// through a cycle: its reader slot for deferred reclamation and its queue of value records
// to the UI thread. Render thread: post(), enter(), leave(); UI thread: drain().
#include "platform/audio/audio_types.h"
#include "platform/audio/detail/reclaimer.h"
#include "platform/rt/spsc_queue.h"

#include <atomic>

namespace kvx::audio::detail {

class RenderDomain
{
public:
    RenderDomain(Reclaimer &reclaimer, int eventFd)
        : m_reclaimer(reclaimer)
        , m_slot(reclaimer.claimSlot())
        , m_eventFd(eventFd)
        , m_events(1024)
    {
    }
    ~RenderDomain() { m_reclaimer.releaseSlot(m_slot); }
    RenderDomain(const RenderDomain &) = delete;
    RenderDomain &operator=(const RenderDomain &) = delete;

    bool valid() const { return m_slot >= 0; }

    // Render thread. Real-time safe.
    void enter() noexcept { m_reclaimer.enter(m_slot); }
    // Render thread. Wakes the UI thread when records were posted in this cycle (one
    // non-blocking eventfd write per cycle at most).
    void leave() noexcept;

    // Render thread: counts the blocks rendered, so a node can tell a new block from the
    // one it was already touched in.
    void nextBlock() noexcept { ++m_cycle; }
    uint64_t cycle() const noexcept { return m_cycle; }

    // Render thread: whether the blocks since clearLive() mixed or changed anything a later
    // block could hear (a stream mixed, gains moving, an end reported). A device whose
    // graph stayed still long enough renders silence without walking it (audio_device.cpp).
    void markLive() noexcept { m_live = true; }
    void clearLive() noexcept { m_live = false; }
    bool live() const noexcept { return m_live; }

    // Render thread. False when the queue is full (the record is dropped, counted).
    bool post(const UiEvent &event) noexcept
    {
        if (m_events.tryPush(event)) {
            m_posted = true;
            return true;
        }
        m_dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }

    // UI thread.
    template<typename F> void drain(F &&f)
    {
        UiEvent e;
        while (m_events.tryPop(e))
            f(e);
    }
    uint64_t dropped() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    Reclaimer &m_reclaimer;
    int m_slot;
    int m_eventFd;
    rt::SpscQueue<UiEvent> m_events;
    bool m_posted = false;
    bool m_live = false; // render thread
    uint64_t m_cycle = 0; // render thread
    std::atomic<uint64_t> m_dropped { 0 };
};

} // namespace kvx::audio::detail
