#pragma once
// A JACK client of the tests that listens to given ports: the peak each one carried and
// the frame time of the first non-zero sample. It runs as a process of its own
// (capture_peer/, KVX_JACK_CAPTURE names it), as an outside client would: in the test's
// process it would read the program's port buffers in an order that only the JACK server
// keeps, hidden from the thread checker, so a race of the program's own could hide among
// its reports. What it sees comes back through shared memory.
#include "capture_state.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace kvx::audio::test {

class JackCapture
{
public:
    JackCapture(const std::string &server, const std::vector<std::string> &sources)
    {
        m_fd = ::memfd_create("kvx-capture", 0); // inherited by the capture process
        if (m_fd < 0 || ::ftruncate(m_fd, sizeof(CaptureState)) != 0)
            return;
        void *shared
            = ::mmap(nullptr, sizeof(CaptureState), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
        if (shared == MAP_FAILED)
            return;
        m_state = new (shared) CaptureState;
        int input[2];
        if (::pipe2(input, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        std::vector<std::string> args = { KVX_JACK_CAPTURE, server, std::to_string(m_fd) };
        args.insert(args.end(), sources.begin(), sources.end());
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, KVX_JACK_CAPTURE, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        m_input = input[1];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_pid > 0 && m_state->ready.load() == 0
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~JackCapture()
    {
        if (m_input >= 0)
            ::close(m_input); // the capture process leaves the server and ends
        if (m_pid > 0) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > deadline) {
                    ::kill(m_pid, SIGKILL);
                    ::waitpid(m_pid, nullptr, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        if (m_state)
            ::munmap(m_state, sizeof(CaptureState));
        if (m_fd >= 0)
            ::close(m_fd);
    }
    JackCapture(const JackCapture &) = delete;
    JackCapture &operator=(const JackCapture &) = delete;

    bool ok() const { return m_state && m_state->ready.load() == 1; }
    float peak(size_t port) const { return m_state->peak[port].load(); }
    // Frame time of the first non-zero sample on any port since reset(); 0 while none.
    uint32_t firstSound() const { return m_state->firstSound.load(); }
    void reset()
    {
        for (auto &p : m_state->peak)
            p.store(0.f);
        m_state->firstSound.store(0);
    }
    // The frame time at the end of the capture's last cycle.
    uint32_t frameTime() const { return m_state->frameTime.load(); }

private:
    int m_fd = -1;
    CaptureState *m_state = nullptr;
    pid_t m_pid = -1;
    int m_input = -1;
};

} // namespace kvx::audio::test
