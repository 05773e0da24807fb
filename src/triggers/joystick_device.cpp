/*
 * Turns the event stream of a Linux joystick node into a position that callers can copy. The
 * constructor starts a thread in run(), which opens the node, resets the state to centred, feeds
 * events through applyEvent until the device fails, then starts over. That thread and read() share
 * m_state and m_open under m_mutex. The pipe only cuts the thread's poll short on destruction.
 */
#include "triggers/joystick_device.h"

#include <linux/joystick.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kvx {

LinuxJoystick::LinuxJoystick(QString path)
    : m_path(std::move(path))
{
    // Without a pipe both ends stay -1 and run() polls without it; the one-second timeout then
    // bounds how long m_stop goes unseen.
    if (::pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wakePipe[0] = m_wakePipe[1] = -1;
    m_thread = std::thread([this] { run(); });
}

LinuxJoystick::~LinuxJoystick()
{
    // The flag goes first so that the woken thread finds it set. The pipe is closed only after the
    // join, when no poll can still be using it.
    m_stop = true;
    if (m_wakePipe[1] >= 0) {
        const char c = 0;
        [[maybe_unused]] const auto n = ::write(m_wakePipe[1], &c, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : m_wakePipe)
        if (fd >= 0)
            ::close(fd);
}

bool LinuxJoystick::read(JoystickState &state)
{
    std::lock_guard lock(m_mutex);
    if (!m_open)
        return false;
    state = m_state;
    return true;
}

void LinuxJoystick::applyEvent(JoystickState &state, uint8_t type, uint8_t number, int16_t value)
{
    // The driver reports the initial state with this bit added; once it is removed, those reports
    // set the position like later events.
    type &= uint8_t(~JS_EVENT_INIT);
    if (type == JS_EVENT_BUTTON) {
        if (number < 4) {
            const uint32_t bit = 1u << number;
            state.buttons = value ? (state.buttons | bit) : (state.buttons & ~bit);
        }
    } else if (type == JS_EVENT_AXIS) {
        // -32767..32767 becomes 0..65535 with the centre at 32767.
        const uint32_t pos = uint32_t(std::clamp(int(value) + 32767, 0, 65535));
        // The clamp matters for -32768: the sum is -1, which would wrap to a huge unsigned number,
        // and becomes 0 instead.
        if (number == 0)
            state.x = pos;
        else if (number == 1)
            state.y = pos;
        else if (number == 2)
            state.z = pos;
    }
}

void LinuxJoystick::run()
{
    const QByteArray path = m_path.toLocal8Bit();
    while (!m_stop) {
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            pollfd wake { m_wakePipe[0], POLLIN, 0 };
            ::poll(&wake, m_wakePipe[0] >= 0 ? 1 : 0, 1000);
            continue;
        }
        {
            std::lock_guard lock(m_mutex);
            m_state = JoystickState::centred();
            m_open = true;
        }
        bool alive = true;
        while (alive && !m_stop) {
            pollfd fds[2] = { { fd, POLLIN, 0 }, { m_wakePipe[0], POLLIN, 0 } };
            if (::poll(fds, m_wakePipe[0] >= 0 ? 2 : 1, 1000) < 0 && errno != EINTR)
                break;
            if (fds[0].revents & POLLIN) {
                js_event events[32];
                const ssize_t n = ::read(fd, events, sizeof events);
                if (n > 0) {
                    std::lock_guard lock(m_mutex);
                    for (ssize_t i = 0; i < n / ssize_t(sizeof(js_event)); ++i)
                        applyEvent(m_state, events[i].type, events[i].number, events[i].value);
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    alive = false; // the device went away (or the writer closed)
                }
            } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                alive = false;
            }
        }
        ::close(fd);
        {
            std::lock_guard lock(m_mutex);
            m_open = false;
        }
    }
}

} // namespace kvx
