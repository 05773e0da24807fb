#include "shell/ui/input_block.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace kvx {

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

InputBlock::InputBlock(QWidget *window)
    : QObject(window)
{
}

void InputBlock::setBlocked(bool blocked)
{
    if (blocked == m_blocked)
        return;
    m_blocked = blocked;
    // Installed when the block begins, so it runs before the application's other filters.
    if (blocked)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool InputBlock::belongsToWindow(const QObject *object) const
{
    // An action or a shortcut belongs where the widget that owns it does.
    const QObject *o = object;
    while (o && !o->isWidgetType())
        o = o->parent();
    // Up through the parents: a menu is a window of its own but opens from this one; a
    // dialog or a message box is a window the operator must still be able to answer.
    for (auto *w = static_cast<const QWidget *>(o); w; w = w->parentWidget()) {
        if (w == parent())
            return true;
        if (w->isWindow() && w->windowType() != Qt::Popup)
            break;
    }
    if (const auto *action = qobject_cast<const QAction *>(object))
        for (const QObject *shownIn : action->associatedObjects())
            if (shownIn->isWidgetType() && belongsToWindow(shownIn))
                return true;
    return false;
}

bool InputBlock::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_blocked || !isInput(event->type()) || !belongsToWindow(watched))
        return false;
    // An accepted override keeps the key from being tried as a shortcut; the key itself
    // is then dropped here too.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    else
        event->ignore();
    return true;
}

} // namespace kvx
