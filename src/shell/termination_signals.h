#pragma once
// Brings SIGTERM, SIGINT and SIGHUP into the event loop: the signal handler only writes
// the signal number into a socket pair and arms a watchdog (both async-signal-safe); a
// notifier on the UI thread reads it and calls the handler, which saves and ends the
// program. The notifier fires in any event loop of the UI thread, a modal box's included.
// catchEarly() runs first thing in main; the instance is made once the application object
// exists. UI thread only (the signal handler excepted).
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace kvx {

class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Seconds from the first signal until the watchdog ends the process, whatever the UI
    // thread is doing; the shut-down writes take a fraction of that.
    static constexpr unsigned kWatchdogSeconds = 4;
    // The exit status of a process the watchdog ended.
    static constexpr int kWatchdogExitCode = 3;

    // Catches the three signals from now on and holds them until an instance reads them,
    // so that a signal during the first moments of start-up is not lost to the default
    // action. Also ignores SIGXFSZ: a write beyond the file-size limit then fails with
    // EFBIG and the save says so instead of the program dying. Safe to call again.
    static void catchEarly();

    // Reads the caught signals (those held since catchEarly() too); one instance per
    // program. `handler` runs on the thread that created this object, for the first
    // signal only: the program is ending, and later signals wait for it rather than cut
    // its writes short.
    explicit TerminationSignals(std::function<void(int signal)> handler, QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

private:
    void readSignal();

    std::function<void(int)> m_handler;
    QSocketNotifier *m_notifier = nullptr;
    bool m_handled = false;
};

} // namespace kvx
