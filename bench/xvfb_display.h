#pragma once
// A private X server (Xvfb) for a benchmark that must paint as the running program does: on
// X through the xcb platform, where each repaint is also sent to the server, not into the
// offscreen platform's memory image. Started before the Qt application exists, stopped when
// this object goes. Without Xvfb on the machine the benchmark paints offscreen and says so.
#include "qt_bench_main.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvx::bench {

class XvfbDisplay
{
public:
    // `screen`: Xvfb's screen, "WIDTHxHEIGHTxDEPTH".
    explicit XvfbDisplay(const char *screen = "1920x1080x24")
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
                   "tcp", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        if (m_pid < 0) {
            close(pipeFds[0]);
            return;
        }
        // The server writes its display number once it accepts clients.
        std::string number;
        pollfd p { pipeFds[0], POLLIN, 0 };
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeFds[0]);
        if (number.empty()) {
            stop();
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        m_up = true;
    }
    ~XvfbDisplay() { stop(); }
    XvfbDisplay(const XvfbDisplay &) = delete;
    XvfbDisplay &operator=(const XvfbDisplay &) = delete;

    bool up() const { return m_up; }

private:
    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    pid_t m_pid = -1;
    bool m_up = false;
};

// The main of a benchmark whose figures are about painting: on a private X server when one
// can be started, else offscreen.
template<typename App>
int runPaintedWithApp(int argc, char **argv, const char *screen = "1920x1080x24")
{
    XvfbDisplay display(screen);
    std::fprintf(stderr,
                 display.up() ? "painting on a private Xvfb (xcb)\n"
                              : "no Xvfb: painting offscreen\n");
    return display.up() ? runBenchmarks<App>(argc, argv) : runWithApp<App>(argc, argv);
}

} // namespace kvx::bench
