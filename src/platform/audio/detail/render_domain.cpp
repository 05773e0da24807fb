#include "platform/audio/detail/render_domain.h"

#include <unistd.h>

namespace kvx::audio::detail {

void RenderDomain::leave() noexcept
{
    m_reclaimer.leave(m_slot);
    if (m_posted) {
        m_posted = false;
        if (m_eventFd >= 0) {
            const uint64_t one = 1;
            // Non-blocking eventfd: a full counter only means the UI is already woken.
            [[maybe_unused]] ssize_t r = ::write(m_eventFd, &one, sizeof one);
        }
    }
}

} // namespace kvx::audio::detail
