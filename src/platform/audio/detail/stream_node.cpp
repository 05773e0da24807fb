/*
 * Runs sync callbacks for a stream and carries out what they ask of it. fireSyncs() picks the
 * armed slots that match and calls each with a SyncContext, whose methods forward to the node or
 * to the render domain's event queue.
 */
#include "platform/audio/detail/stream_node.h"

#include "platform/audio/detail/render_domain.h"
#include "platform/audio/sync_context.h"

namespace kvx::audio {

Handle SyncContext::channel() const noexcept
{
    return m_node.m_handle;
}

bool SyncContext::setPosition(int64_t frame) noexcept
{
    // On a split this becomes a seek request on the decode stream it shares with the other splits.
    return m_node.seekNow(frame);
}

void SyncContext::stop() noexcept
{
    m_node.stopWithLinks();
}

bool SyncContext::post(const UiEvent &event) noexcept
{
    return m_domain.post(event);
}

namespace detail {

void StreamNode::stopWithLinks() noexcept
{
    m_state.store(ActiveState::Stopped, std::memory_order_release);
    // Only the nodes linked directly to this one are stopped; their own links are not followed.
    if (const LinkList *l = m_links.load(std::memory_order_acquire)) {
        for (int i = 0; i < l->count; ++i)
            l->nodes[i]->m_state.store(ActiveState::Stopped, std::memory_order_release);
    }
    countEdit();
}

void StreamNode::fireSyncs(RenderDomain &domain, SyncType type, int64_t from, int64_t to,
                           bool mixTime) noexcept
{
    if (!m_syncs.any())
        return;
    for (int i = 0; i < SyncTable::kSlots; ++i) {
        SyncTable::Slot &s = m_syncs.slot(i);
        if (s.state.load(std::memory_order_acquire) != SyncTable::Armed || s.type != type)
            continue;
        // Both ends count, so a caller can pass the same frame twice to fire exactly that
        // position.
        if (type == SyncType::Position && (s.frame < from || s.frame > to))
            continue;
        if (((s.flags & SyncFlag::MixTime) != 0) != mixTime)
            continue;
        SyncContext ctx(domain, *this, s.id, type == SyncType::Position ? s.frame : to);
        // Marked done before the call, so the slot no longer counts as armed while its callback
        // runs.
        if (s.flags & SyncFlag::OneTime)
            s.state.store(SyncTable::Done, std::memory_order_release);
        s.proc(ctx, s.user);
        if (ctx.removeRequested())
            s.state.store(SyncTable::Done, std::memory_order_release);
    }
}

} // namespace detail
} // namespace kvx::audio
