#include "shell/ui/window_presenter.h"

#include "show/ui/window_utils.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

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

// A window that stays open beside the others (a tool window, a module's window), not a
// dialog the operator answers and closes.
bool standsBeside(const QWidget *w)
{
    return !w->isModal() && !qobject_cast<const QDialog *>(w);
}

QSize leastSize(const QWidget *w)
{
    return w->minimumSize().expandedTo(w->minimumSizeHint()).expandedTo(QSize(1, 1));
}

QMdiSubWindow *frameOf(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (auto *frame = qobject_cast<QMdiSubWindow *>(p))
            return frame;
    return nullptr;
}

bool isCueList(const QMdiSubWindow *frame)
{
    return frame->widget() && frame->widget()->objectName() == QLatin1String("clist");
}

bool holdsKeyboard(const QWidget *window)
{
    const QWidget *focus = QApplication::focusWidget();
    return (focus && (focus == window || window->isAncestorOf(focus)))
        || (window->isWindow() && QApplication::activeWindow() == window);
}

bool canTakeKeyboard(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && w->window()->isEnabled();
}

void giveKeyboardTo(QWidget *w)
{
    if (QMdiSubWindow *frame = frameOf(w))
        if (QMdiArea *area = frame->mdiArea())
            area->setActiveSubWindow(frame);
    QWidget *top = w->window();
    if (QApplication::activeWindow() != top) {
        top->raise();
        top->activateWindow();
    }
    w->setFocus(Qt::OtherFocusReason);
}

} // namespace

WindowPresenter::WindowPresenter(QWidget &main)
    : QObject(&main)
    , m_main(&main)
{
    qApp->installEventFilter(this);
    // A widget that loses the keyboard to nothing (disabled by a modal editor's lock) is
    // still where the keyboard was before the next window took it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *) {
        if (old)
            m_focusBefore = old;
    });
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

namespace {

// The places inside `area` for a window of `wanted`'s size that touch an edge of the area or
// of one of `rects` on each axis, `wanted`'s own place among them.
std::vector<QPoint> candidatePlaces(const QRect &wanted, const QRect &area,
                                    const QList<QRect> &rects)
{
    const QSize size = wanted.size();
    std::vector<int> xs { wanted.left(), area.left(), area.right() + 1 - size.width() };
    std::vector<int> ys { wanted.top(), area.top(), area.bottom() + 1 - size.height() };
    for (const QRect &r : rects) {
        xs.insert(xs.end(), { r.right() + 1, r.left() - size.width() });
        ys.insert(ys.end(), { r.bottom() + 1, r.top() - size.height() });
    }
    std::vector<QPoint> places;
    for (const int y : ys)
        for (const int x : xs)
            if (area.contains(QRect(QPoint(x, y), size)))
                places.emplace_back(x, y);
    return places;
}

qint64 coveredArea(const QRect &at, const QList<QRect> &rects)
{
    qint64 covered = 0;
    for (const QRect &r : rects) {
        const QRect both = r.intersected(at);
        covered += qint64(both.width()) * both.height();
    }
    return covered;
}

// The place that covers least of `first`, then of `others`, then lies nearest to `wanted`
// (of equals the higher, then the one further left).
std::optional<QPoint> leastCovering(const QRect &wanted, const QRect &area,
                                    const QList<QRect> &first, const QList<QRect> &others)
{
    std::optional<QPoint> best;
    std::tuple<qint64, qint64, int, int, int> bestScore;
    for (const QPoint &p : candidatePlaces(wanted, area, first + others)) {
        const QRect at(p, wanted.size());
        const auto score = std::make_tuple(
            coveredArea(at, first), coveredArea(at, others),
            std::abs(p.x() - wanted.left()) + std::abs(p.y() - wanted.top()), p.y(), p.x());
        if (!best || score < bestScore) {
            best = p;
            bestScore = score;
        }
    }
    return best;
}

} // namespace

std::optional<QPoint> WindowPresenter::freePlace(const QRect &wanted, const QRect &area,
                                                 const QList<QRect> &avoid)
{
    const std::optional<QPoint> place = leastCovering(wanted, area, avoid, {});
    if (place && coveredArea(QRect(*place, wanted.size()), avoid) == 0)
        return place;
    return std::nullopt;
}

QPoint WindowPresenter::placeClear(const QRect &frame, const QRect &area, const QList<QRect> &first,
                                   const QList<QRect> &others)
{
    if (const auto clear = freePlace(frame, area, first + others))
        return *clear;
    // No room clear of everything: clear of the cue list, or else covering as little of it
    // (then of the others) as the work area allows, so that it never hides the list whole.
    return leastCovering(frame, area, first, others).value_or(frame.topLeft());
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
    if (!watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::Close || event->type() == QEvent::Hide) {
        if (m_openers.contains(w)) {
            // A child's frame closes its window first, which takes the keyboard out of it
            // before the frame hides: whether it had the keyboard is seen at the close.
            // A window hidden without a close (a dialog's OK) has let go of the activation
            // by the time its hide is told: it had the keyboard when nothing is active and
            // the keyboard last left it.
            const bool lostByHiding = !QApplication::activeWindow() && m_focusBefore
                && (m_focusBefore == w || w->isAncestorOf(m_focusBefore));
            if (holdsKeyboard(w) || lostByHiding)
                m_heldAtClose.insert(w);
            if (event->type() == QEvent::Hide)
                giveKeyboardBack(w);
        }
        return false;
    }
    if (event->type() != QEvent::Show)
        return false;
    if (auto *child = qobject_cast<QMdiSubWindow *>(w)) {
        const bool activate = m_arranging == 0;
        if (activate)
            rememberOpener(child);
        presentChild(child, activate);
        // Whoever showed it may size it right after (the hot cues take their size from
        // the show): the fit is checked again once that is done. A frame takes activation
        // only once its own show has run: one that has the keyboard by then but was not made
        // the active one (the keyboard moved straight in from another child) is made so now.
        QTimer::singleShot(0, child, [self = QPointer(this), child, activate] {
            if (!self)
                return;
            self->presentChild(child, false);
            QMdiArea *area = child->mdiArea();
            if (activate && area && child->isVisible() && area->activeSubWindow() != child
                && holdsKeyboard(child))
                area->setActiveSubWindow(child);
        });
    } else if (isOpenedWindow(w)) {
        // A window shown without activating (a notice) leaves the keyboard where it is:
        // Space must still reach the cue list.
        const bool activate
            = m_arranging == 0 && w != m_main && !w->testAttribute(Qt::WA_ShowWithoutActivating);
        if (activate)
            rememberOpener(w);
        presentWindow(w, activate);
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
    const QRect screen = screenArea(w);
    // Nothing placed it (a tool window the window system would put at the screen's top left,
    // over the main window's menus): over the middle of the main window, and a window that
    // stays open beside the others where it covers neither the cue list nor another window.
    if (w != m_main && !w->testAttribute(Qt::WA_Moved) && !declarations::isPlaced(w) && m_main
        && m_main->isVisible()) {
        frame.moveCenter(m_main->frameGeometry().center());
        if (standsBeside(w)) {
            QList<QRect> first;
            QList<QRect> others;
            if (!m_main->isMinimized()) {
                // The main window's menus and tool bar, above its work area.
                const QRect main = m_main->frameGeometry();
                if (auto *area = m_main->findChild<QMdiArea *>()) {
                    const int workTop = area->viewport()->mapToGlobal(QPoint(0, 0)).y();
                    first << QRect(main.topLeft(), QPoint(main.right(), workTop - 1));
                    for (QMdiSubWindow *child : area->subWindowList()) {
                        if (!child->isVisible() || child->isMinimized())
                            continue;
                        const QRect r(child->mapToGlobal(QPoint(0, 0)), child->size());
                        (isCueList(child) ? first : others) << r;
                    }
                }
            }
            for (const QWidget *top : QApplication::topLevelWidgets())
                if (top != w && top != m_main && top->isVisible() && !top->isMinimized()
                    && isOpenedWindow(top))
                    others << top->frameGeometry();
            frame.moveTopLeft(placeClear(frame, screen, first, others));
            declarations::markPlaced(w);
        }
    }
    const QRect fit = fitted(frame, screen, leastSize(w) + decoration);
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
            QRect wanted = child->geometry();
            // Nothing placed it: clear of the cue list and the other windows where the area
            // has room, at the size it has.
            if (!declarations::isPlaced(child) && !isCueList(child)) {
                QList<QRect> first;
                QList<QRect> others;
                bool maximised = false;
                for (QMdiSubWindow *other : area->subWindowList()) {
                    if (other == child || !other->isVisible() || other->isMinimized())
                        continue;
                    maximised = maximised || other->isMaximized();
                    (isCueList(other) ? first : others) << other->geometry();
                }
                if (!maximised)
                    wanted.moveTopLeft(placeClear(wanted, visible, first, others));
                declarations::markPlaced(child);
            }
            const QRect fit = fitted(wanted, visible, leastSize(child));
            if (fit != child->geometry())
                child->setGeometry(fit);
        }
    }
    if (activate) {
        child->raise();
        area->setActiveSubWindow(child);
    }
}

void WindowPresenter::rememberOpener(QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    const auto inside = [window](const QWidget *w) {
        return w == window || window->isAncestorOf(w);
    };
    // Its code may have put the keyboard into it before showing it: the opener is then
    // the widget the keyboard came from.
    if (focus && inside(focus))
        focus = m_focusBefore;
    if (!focus || inside(focus))
        return; // shown again while it has the keyboard: it keeps its opener
    if (!m_openers.contains(window))
        connect(window, &QObject::destroyed, this, [this, window] {
            m_openers.remove(window);
            m_heldAtClose.remove(window);
        });
    m_openers.insert(window, focus);
    m_heldAtClose.remove(window);
}

void WindowPresenter::giveKeyboardBack(QWidget *window)
{
    const QPointer<QWidget> opener = m_openers.value(window);
    m_openers.insert(window, nullptr);
    if (!m_heldAtClose.remove(window) || !opener)
        return;
    const bool now = canTakeKeyboard(opener);
    if (now)
        giveKeyboardTo(opener);
    // The opener may be enabled again only once the close has run to its end (the lock a
    // modal editor held on the main window); and the window system may still hold the
    // activation on the closed window, or on nothing, when its close has been handled.
    QTimer::singleShot(0, this, [opener, now, window = QPointer<QWidget>(window)] {
        if (!window || window->isVisible() || !canTakeKeyboard(opener))
            return;
        const QWidget *active = QApplication::activeWindow();
        if (!now || !active || active == window)
            giveKeyboardTo(opener);
    });
}

} // namespace kvx
