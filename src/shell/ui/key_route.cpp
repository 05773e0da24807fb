#include "shell/ui/key_route.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace kvx {

namespace {

// The window a key for `receiver` goes to: the framed window when the frame itself has the
// focus, else the receiver itself.
QWidget *keyTarget(QWidget *receiver)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(receiver))
        if (QWidget *framed = frame->widget(); framed && framed->isEnabled())
            return framed;
    return receiver;
}

} // namespace

KeyRoute::KeyRoute(std::function<void()> unclaimedEscape, QObject *parent)
    : QObject(parent)
    , m_unclaimedEscape(std::move(unclaimedEscape))
{
}

bool KeyRoute::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || event == m_delivering
        || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    auto *receiver = static_cast<QWidget *>(watched);
    QWidget *target = keyTarget(receiver);
    const bool escape = press && key->key() == Qt::Key_Escape;
    if (target == receiver && !escape)
        return false; // its usual way
    // The key goes its usual way from `target`, up through the frame to its window; what
    // is left over of an Escape is the stop.
    const QEvent *outer = m_delivering;
    m_delivering = event;
    QCoreApplication::sendEvent(target, event);
    m_delivering = outer;
    if (escape && !event->isAccepted() && !key->isAutoRepeat() && m_unclaimedEscape)
        m_unclaimedEscape();
    event->accept();
    return true;
}

} // namespace kvx
