/*
 * Helpers shared by the windows, built around two pieces of file-wide state: the registered main
 * window, which centreForm falls back on, and the exit flag, which closeWhenExiting reads.
 */
#include "show/ui/window_utils.h"

#include "show/declarations.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMainWindow>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace kvx::declarations {

namespace {

// A QPointer turns null when the window is destroyed, so later callers get null and not a dangling
// pointer.
QPointer<QWidget> g_mainWindow;
bool g_programExiting = false;

// The client area: what lies inside the main window's menus, toolbars and status bar.
const QWidget *clientAreaOf(const QWidget *mainWindow)
{
    if (const auto *mw = qobject_cast<const QMainWindow *>(mainWindow)) {
        if (mw->centralWidget())
            return mw->centralWidget();
    }
    return mainWindow;
}

QRect screenRectOf(const QWidget *w)
{
    // A top-level window counts with its title bar and borders; a child has no frame, so its
    // corner is mapped to the screen.
    if (w->isWindow())
        return w->frameGeometry();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

} // namespace

void setMainWindowForDialogs(QWidget *mainWindow)
{
    g_mainWindow = mainWindow;
}

QWidget *mainWindowForDialogs()
{
    return g_mainWindow.data();
}

void setRedraw(QWidget *window, bool suspend)
{
    if (!window)
        return;
    if (suspend) {
        window->setUpdatesEnabled(false);
        return;
    }
    window->setUpdatesEnabled(true);
    window->update();
    for (QWidget *child : window->findChildren<QWidget *>())
        child->update();
}

void centreForm(QWidget *form, const QWidget *mainWindow)
{
    if (!form)
        return;
    if (!mainWindow)
        mainWindow = g_mainWindow.data();
    if (!mainWindow || mainWindow == form)
        return;
    const QWidget *client = clientAreaOf(mainWindow);
    // move() places a top-level window by its frame, so the frame size is what gets centred. A
    // client area of 800 by 600 and a form of 300 by 200 give the offset 250, 200.
    const QSize outer = form->isWindow() ? form->frameGeometry().size() : form->size();
    const QPoint offset(client->width() / 2 - outer.width() / 2,
                        client->height() / 2 - outer.height() / 2);
    if (form->isWindow()) {
        form->move(client->mapToGlobal(offset));
    } else if (form->parentWidget() == client) {
        form->move(offset);
    } else {
        // The form sits in some other parent, so the offset goes through screen coordinates into
        // that parent's own.
        form->move(form->parentWidget()->mapFromGlobal(client->mapToGlobal(offset)));
    }
}

namespace {

const char *const kPlaced = "kvxPlaced";

} // namespace

void markPlaced(QWidget *window)
{
    if (window)
        window->setProperty(kPlaced, true);
}

bool isPlaced(const QWidget *window)
{
    return window && window->property(kPlaced).toBool();
}

bool cursorInWindow(const QWidget *window)
{
    return cursorInWindow(window, QCursor::pos());
}

bool cursorInWindow(const QWidget *window, const QPoint &globalCursor)
{
    if (!window)
        return false;
    return cursorInRect(globalCursor, screenRectOf(window));
}

void setProgramExiting(bool exiting)
{
    g_programExiting = exiting;
}

bool programExiting()
{
    return g_programExiting;
}

bool closeWhenExiting(QWidget *window, QCloseEvent *event, int16_t &visible)
{
    // Cleared on both paths, before the exit flag is looked at.
    visible = 0;
    if (g_programExiting) {
        event->accept();
        return true;
    }
    window->hide();
    event->ignore();
    return false;
}

QPushButton *pictureButton(QWidget *parent, QStyle::StandardPixmap picture, const QString &tooltip)
{
    auto *b = new QPushButton(parent);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setToolTip(tooltip);
    // In a dialog, push buttons are auto-default, and Enter could press this one.
    b->setAutoDefault(false);
    return b;
}

void setButtonBack(QPushButton *button, const QColor &colour)
{
    QPalette p = button->palette();
    p.setColor(QPalette::Button, colour);
    button->setPalette(p);
    // Has the widget fill its background from the palette changed above.
    button->setAutoFillBackground(true);
}

} // namespace kvx::declarations
