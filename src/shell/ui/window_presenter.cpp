#include "shell/ui/window_presenter.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace kvx {

namespace {

// The windows an operator opens: not menus, tool tips, the splash or a combo box's list.
bool isOpenedWindow(const QWidget *w)
{
    if (!w->isWindow() || w->testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
}

QSize leastSize(const QWidget *w)
{
    return w->minimumSize().expandedTo(w->minimumSizeHint()).expandedTo(QSize(1, 1));
}

} // namespace

WindowPresenter::WindowPresenter(QWidget &main)
    : QObject(&main)
    , m_main(&main)
{
    qApp->installEventFilter(this);
}

WindowPresenter::~WindowPresenter()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QRect WindowPresenter::fitted(const QRect &wanted, const QRect &area, const QSize &least)
{
    QSize size = wanted.size();
    if (size.width() <= 0 || size.height() <= 0)
        size = least;
    size = size.boundedTo(area.size()).expandedTo(least);
    // A window larger than the area keeps its top left corner in it: its title can be
    // reached and it can be moved.
    const int left = std::clamp(wanted.left(), area.left(),
                                std::max(area.left(), area.left() + area.width() - size.width()));
    const int top = std::clamp(wanted.top(), area.top(),
                               std::max(area.top(), area.top() + area.height() - size.height()));
    return QRect(QPoint(left, top), size);
}

QRect WindowPresenter::screenArea(const QWidget *w) const
{
    const QScreen *screen = QGuiApplication::screenAt(w->frameGeometry().center());
    if (!screen && m_main)
        screen = m_main->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
}

bool WindowPresenter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (auto *child = qobject_cast<QMdiSubWindow *>(w)) {
        presentChild(child, m_arranging == 0);
        // Whoever showed it may size it right after (the hot cues take their size from
        // the show): the fit is checked again once that is done.
        QTimer::singleShot(0, child, [self = QPointer(this), child] {
            if (self)
                self->presentChild(child, false);
        });
    } else if (isOpenedWindow(w)) {
        // A window shown without activating (a notice) leaves the keyboard where it is:
        // Space must still reach the cue list.
        presentWindow(
            w, m_arranging == 0 && w != m_main && !w->testAttribute(Qt::WA_ShowWithoutActivating));
        QTimer::singleShot(0, w, [self = QPointer(this), w] {
            if (self && w->isVisible())
                self->presentWindow(w, false);
        });
    }
    return false;
}

void WindowPresenter::presentWindow(QWidget *w, bool activate)
{
    QRect frame = w->frameGeometry();
    const QSize decoration = frame.size() - w->geometry().size();
    // Nothing placed it (a tool window the window system would put at the screen's top left,
    // over the main window's menus): over the middle of the main window.
    if (w != m_main && !w->testAttribute(Qt::WA_Moved) && m_main && m_main->isVisible())
        frame.moveCenter(m_main->frameGeometry().center());
    const QRect fit = fitted(frame, screenArea(w), leastSize(w) + decoration);
    if (fit.size() != w->frameGeometry().size())
        w->resize(fit.size() - decoration);
    if (fit.topLeft() != w->frameGeometry().topLeft())
        w->move(fit.topLeft());
    if (activate) {
        w->raise();
        w->activateWindow();
    }
}

void WindowPresenter::presentChild(QMdiSubWindow *child, bool activate)
{
    QMdiArea *area = child->mdiArea();
    if (!area || !child->isVisible())
        return;
    // Inside the part of the MDI area that is on screen (the main window may reach past it).
    if (area->isVisible() && !child->isMaximized() && !child->isMinimized()) {
        QWidget *viewport = area->viewport();
        const QRect screen = screenArea(area->window());
        const QRect onScreen(viewport->mapFromGlobal(screen.topLeft()), screen.size());
        const QRect visible = viewport->rect().intersected(onScreen);
        if (!visible.isEmpty()) {
            const QRect fit = fitted(child->geometry(), visible, leastSize(child));
            if (fit != child->geometry())
                child->setGeometry(fit);
        }
    }
    if (activate) {
        child->raise();
        area->setActiveSubWindow(child);
    }
}

} // namespace kvx
