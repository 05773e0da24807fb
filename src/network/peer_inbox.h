#pragma once
// What peers send is acted on from the event loop, never inside a socket's read signal. An
// action that waits for the operator in an event loop of its own (a modal window's) would
// otherwise stall that socket: Qt signals no more reads of it while its read signal is
// still on the stack, so that peer would go unheard until the operator acted, and what it
// sent meanwhile would act afterwards. (The commands that wait for the operator, Lock
// System and Validate Show Integrity in a cue, run no such loop: what follows them waits
// for their end.) Actions run in the order posted, each in a PeerRequestScope; while one
// waits, the others run from its loop. UI thread only.
#include <QObject>

#include <deque>
#include <functional>

namespace kvx {

class PeerInbox : public QObject
{
public:
    explicit PeerInbox(QObject *parent = nullptr);
    ~PeerInbox() override;

    void post(std::function<void()> action);

private:
    void schedule();
    void drain();

    std::deque<std::function<void()>> m_actions;
    bool m_scheduled = false;
};

} // namespace kvx
