#pragma once
// What a sync callback may do, on the render thread that fired it: reposition or stop the
// stream it was set on, remove itself, and hand value records to the UI thread. Nothing
// else of the program may be touched from a sync (real-time contract).
#include "platform/audio/audio_types.h"

#include <cstdint>

namespace kvx::audio {

namespace detail {
class RenderDomain;
class StreamNode;
} // namespace detail

class SyncContext
{
public:
    SyncContext(detail::RenderDomain &domain, detail::StreamNode &node, SyncHandle sync,
                int64_t frame)
        : m_domain(domain)
        , m_node(node)
        , m_sync(sync)
        , m_frame(frame)
    {
    }

    Handle channel() const noexcept;
    SyncHandle sync() const noexcept { return m_sync; }
    // The frame the sync fired at.
    int64_t frame() const noexcept { return m_frame; }

    // Continue the stream from `frame`: for a mix-time sync the very next frame decoded
    // comes from there, which makes seamless loops. Split streams move their source.
    bool setPosition(int64_t frame) noexcept;
    // Stop the stream (and the streams linked to it).
    void stop() noexcept;
    // Remove this sync; it will not fire again.
    void removeSelf() noexcept { m_removeSelf = true; }
    // Hand a record to the UI thread (AudioLibrary::processEvents). False when full.
    bool post(const UiEvent &event) noexcept;
    bool post(uint32_t kind, uint64_t value) noexcept
    {
        return post(UiEvent { kind, channel(), value });
    }

    bool removeRequested() const noexcept { return m_removeSelf; }

private:
    detail::RenderDomain &m_domain;
    detail::StreamNode &m_node;
    SyncHandle m_sync;
    int64_t m_frame;
    bool m_removeSelf = false;
};

} // namespace kvx::audio
