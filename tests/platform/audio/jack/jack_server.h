#pragma once
// Starts a private jackd (dummy back end, no real-time) under a unique server name for a
// test or benchmark, waits until clients can connect, and stops it again when destroyed.
// It can be killed, frozen and started again under the same name. Its messages go to the
// caller's output, or to `logPath` when one is given (appended to, across restarts).
#include <cerrno>
#include <fcntl.h>
#include <jack/jack.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace kvx::audio::test {

class JackServer
{
public:
    explicit JackServer(int rate = 48000, int period = 256, int playbackPorts = 4,
                        const std::string &namePrefix = "kvxlib_", const std::string &logPath = {})
        : m_name(uniqueName(namePrefix))
        , m_logPath(logPath)
        , m_rate(rate)
        , m_period(period)
        , m_playbackPorts(playbackPorts)
    {
        start();
    }
    // Starts the server (again, under the same name after stop() or kill()) and waits until
    // clients can connect; true when it is up.
    bool start()
    {
        if (m_pid > 0)
            return m_up;
        // setpriv: a test killed by its time-out takes its server with it, instead of
        // leaving an orphan that holds one of the machine's few JACK slots (and whatever
        // lock the test was run under). nice: the server is not real-time, and a busy machine
        // would otherwise drop its cycles for work beside it (where the system refuses, nice
        // says so and runs it at the ordinary level).
        const std::vector<std::string> args
            = { "setpriv", "--pdeathsig", "KILL", "nice", "-n", "-15", "jackd", "--no-realtime",
                "-n", m_name, "-d", "dummy", "-r", std::to_string(m_rate), "-p",
                std::to_string(m_period), "-P", std::to_string(m_playbackPorts), "-C", "2",
                // the dummy driver waits this long per period
                "-w", std::to_string(int64_t(m_period) * 1000000 / m_rate) };
        std::vector<char *> argv;
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!m_logPath.empty()) {
            posix_spawn_file_actions_addopen(&actions, 1, m_logPath.c_str(),
                                             O_WRONLY | O_CREAT | O_APPEND, 0644);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        }
        const int spawned
            = posix_spawnp(&m_pid, "setpriv", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            m_pid = -1;
            return false;
        }
        // Up when a client can connect without starting a server itself.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            jack_status_t status;
            jack_client_t *c
                = jack_client_open("kvx-probe", jack_options_t(JackNoStartServer | JackServerName),
                                   &status, m_name.c_str());
            if (c) {
                jack_client_close(c);
                m_up = true;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    ~JackServer() { stop(); }

    // Kills the server (as a crash or an operator would) and waits until it is gone; one that
    // does not end within 5 s is killed outright, so a test never hangs here.
    void stop() { kill(SIGTERM); }
    // The same with `signal` (SIGKILL: no shutdown notice from the server itself).
    void kill(int signal)
    {
        if (m_pid > 0) {
            ::kill(m_pid, signal);
            if (signal != SIGKILL)
                ::kill(m_pid, SIGCONT); // a paused server could not act on it
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            int status = 0;
            pid_t done = 0;
            while ((done = ::waitpid(m_pid, &status, WNOHANG)) == 0
                   && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (done == 0) {
                std::fprintf(stderr, "jackd %s did not end within 5 s of signal %d: killed\n",
                             m_name.c_str(), signal);
                ::kill(m_pid, SIGKILL);
                while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
            }
            m_pid = -1;
        }
        m_up = false;
    }
    // Freezes the server (SIGSTOP) or lets it go on: its clients hear nothing, not even a
    // shutdown notice.
    void pause(bool paused)
    {
        if (m_pid > 0)
            ::kill(m_pid, paused ? SIGSTOP : SIGCONT);
    }
    JackServer(const JackServer &) = delete;
    JackServer &operator=(const JackServer &) = delete;

    bool up() const { return m_up; }
    const std::string &name() const { return m_name; }

    // JACK allows only a few servers per machine and other test programs may hold them for
    // a while: the start is tried again every 5 s, `attempts` times; null when none came up.
    static std::unique_ptr<JackServer> startPatiently(int rate, int period, int playbackPorts,
                                                      const std::string &namePrefix,
                                                      int attempts = 24)
    {
        for (int attempt = 0; attempt < attempts; ++attempt) {
            auto server = std::make_unique<JackServer>(rate, period, playbackPorts, namePrefix);
            if (server->up())
                return server;
            server.reset();
            std::this_thread::sleep_for(std::chrono::seconds(5));
        }
        return nullptr;
    }

private:
    static std::string uniqueName(const std::string &prefix)
    {
        static int count = 0;
        return prefix + std::to_string(::getpid()) + "_" + std::to_string(++count);
    }

    std::string m_name;
    std::string m_logPath;
    int m_rate;
    int m_period;
    int m_playbackPorts;
    pid_t m_pid = -1;
    bool m_up = false;
};

} // namespace kvx::audio::test
