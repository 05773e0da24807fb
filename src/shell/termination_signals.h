#pragma once
// Brings SIGTERM, SIGINT and SIGHUP into the event loop: the signal handler only writes
// the signal number into a socket pair (async-signal-safe); a notifier on the UI thread
// reads it and calls the handler, which may save and quit like any command.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace kvx {

class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Installs the signal handlers; one instance per program. `handler` runs on the
    // thread that created this object, once per signal received.
    explicit TerminationSignals(std::function<void(int signal)> handler, QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

private:
    void readSignal();

    std::function<void(int)> m_handler;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace kvx
