/*
 * Runs posted closures in order from a queued call to the object itself, with at most one such
 * call outstanding.
 */
#include "network/peer_inbox.h"

#include "platform/ui/prompter.h"

#include <QPointer>

#include <utility>

namespace kvx {

PeerInbox::PeerInbox(QObject *parent)
    : QObject(parent)
{
}

PeerInbox::~PeerInbox() = default;

void PeerInbox::post(std::function<void()> action)
{
    m_actions.push_back(std::move(action));
    schedule();
}

void PeerInbox::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { drain(); }, Qt::QueuedConnection);
}

void PeerInbox::drain()
{
    // Cleared before any action runs, so that a post from inside an action can queue another
    // drain.
    m_scheduled = false;
    // An action may delete this inbox, so the loop tests the guard before it touches the queue.
    const QPointer<PeerInbox> alive(this);
    while (alive && !m_actions.empty()) {
        const std::function<void()> action = std::move(m_actions.front());
        m_actions.pop_front();
        // Should this one wait for the operator, the ones behind it run from its loop.
        if (!m_actions.empty())
            schedule();
        const PeerRequestScope fromPeer;
        action();
    }
}

} // namespace kvx
