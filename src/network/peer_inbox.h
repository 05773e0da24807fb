#pragma once
// What peers send is acted on from the event loop, never inside a socket's read signal. An
// action may wait for the operator in an event loop of its own (Lock System in a cue holds
// the rest of the cue until the unlock), and Qt signals no more reads of a socket while its
// read signal is still on the stack: acting there would leave that peer unheard until the
// operator acted (the master's unlock never heard), and what it sent meanwhile would act
// afterwards (an OSC GO sent while locked, fired once unlocked). Actions run in the order
// posted, each in a PeerRequestScope; while one waits, the others run from its loop. UI
// thread only.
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
