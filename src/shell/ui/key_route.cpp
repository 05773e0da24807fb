#include "shell/ui/key_route.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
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

// Ctrl+F4 closes the window the key was pressed in: the child of the work area that holds
// it (maximised or not; the main window's own Ctrl+F4 is its active child's), or the window
// of its own. The work area's frames take it as their close key only while one of them has
// the keyboard, so it may come here from anywhere.
bool closeWindowOf(QWidget *receiver)
{
    for (QWidget *p = receiver; p; p = p->parentWidget()) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(p)) {
            frame->close();
            return true;
        }
    }
    QWidget *top = receiver->window();
    if (auto *main = qobject_cast<QMainWindow *>(top)) {
        if (auto *area = qobject_cast<QMdiArea *>(main->centralWidget()))
            if (QMdiSubWindow *active = area->activeSubWindow()) {
                active->close();
                return true;
            }
        return false; // the main window itself closes by Quit, never by this key
    }
    top->close();
    return true;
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
    if (press && key->key() == Qt::Key_F4 && key->modifiers() == Qt::ControlModifier) {
        if (!key->isAutoRepeat())
            closeWindowOf(receiver);
        return true;
    }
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
