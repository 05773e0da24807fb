#include "shell/termination_signals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kvx {

namespace {

int g_fds[2] = { -1, -1 };
std::atomic_flag g_watchdogArmed = ATOMIC_FLAG_INIT;
constexpr int kSignals[] = { SIGTERM, SIGINT, SIGHUP };

void onSignal(int signal)
{
    const int saved = errno;
    // The first signal starts the clock: the process ends in bounded time even if the UI
    // thread never gets to the notifier (a blocking call, a hang in a driver).
    if (!g_watchdogArmed.test_and_set())
        ::alarm(TerminationSignals::kWatchdogSeconds);
    const unsigned char code = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &code, 1);
    errno = saved;
}

void onWatchdog(int)
{
    static const char text[] = "kvxpro3: the shut-down did not end in time; ending now\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text, sizeof text - 1);
    ::_exit(TerminationSignals::kWatchdogExitCode);
}

void setHandler(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

void TerminationSignals::catchEarly()
{
    ::signal(SIGXFSZ, SIG_IGN);
    if (g_fds[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0) {
        g_fds[0] = g_fds[1] = -1;
        return;
    }
    ::fcntl(g_fds[0], F_SETFL, O_NONBLOCK);
    ::fcntl(g_fds[1], F_SETFL, O_NONBLOCK);
    setHandler(SIGALRM, onWatchdog);
    for (int s : kSignals)
        setHandler(s, onSignal);
}

TerminationSignals::TerminationSignals(std::function<void(int)> handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    catchEarly();
    if (g_fds[1] < 0)
        return;
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    // Signals caught before the notifier existed are waiting in the socket; the notifier
    // reports them at the next turn of any event loop.
}

TerminationSignals::~TerminationSignals()
{
    // The signals stay caught: one that comes while the program unwinds waits in the socket
    // and the watchdog bounds the rest.
    delete m_notifier;
}

void TerminationSignals::readSignal()
{
    unsigned char code = 0;
    while (::read(g_fds[1], &code, 1) == 1) {
        if (m_handled)
            continue;
        m_handled = true;
        if (m_handler)
            m_handler(code);
    }
}

} // namespace kvx
