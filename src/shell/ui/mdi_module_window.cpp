#include "shell/ui/mdi_module_window.h"

#include "show/ui/window_utils.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// The MDI frame around a child, or the window itself when it is not in the MDI area.
QWidget *frameOf(QWidget *w)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    return frame ? static_cast<QWidget *>(frame) : w;
}

// The record keeps twips (1440 to the inch), the screen pixels.
// A damaged layout can hold any number: results stay within what a window can take.
int clampedInt(double value)
{
    return int(std::clamp(std::nearbyint(value), -1.0e6, 1.0e6));
}

int toTwips(const QWidget *w, int pixels)
{
    return clampedInt(pixels * 1440.0 / w->logicalDpiX());
}

int toPixels(const QWidget *w, int twips)
{
    return clampedInt(twips * double(w->logicalDpiX()) / 1440.0);
}

// A stored layout can hold any values: the window keeps a usable size (its own when the
// record has none) no larger than the screen, and its top left corner inside the work area
// (the screen for a window outside it), so it can always be seen and moved.
QRect onScreen(const QWidget *frame, QRect r)
{
    const QScreen *screen = frame->screen();
    const QSize most = screen ? screen->availableGeometry().size() : QSize(1 << 14, 1 << 14);
    const QSize least = frame->minimumSizeHint().expandedTo(QSize(1, 1));
    QSize size = r.size();
    if (size.width() <= 0 || size.height() <= 0)
        size = frame->size().expandedTo(frame->sizeHint());
    size = size.expandedTo(least).boundedTo(most.expandedTo(least));
    QSize area = most;
    if (auto *sub = qobject_cast<const QMdiSubWindow *>(frame);
        sub && sub->mdiArea() && sub->mdiArea()->isVisible())
        area = sub->mdiArea()->viewport()->size();
    const int left = std::clamp(r.left(), 0, std::max(0, area.width() - size.width()));
    const int top = std::clamp(r.top(), 0, std::max(0, area.height() - size.height()));
    return QRect(QPoint(left, top), size);
}

} // namespace

ModuleWindow mdiModuleWindow(std::function<QWidget *()> window, std::function<bool()> exists)
{
    ModuleWindow m;
    auto existing = [window, exists]() -> QWidget * {
        return exists && exists() ? window() : nullptr;
    };
    m.show = [window] {
        QWidget *w = window();
        w->show();
        frameOf(w)->show();
    };
    m.hide = [existing] {
        if (QWidget *w = existing())
            frameOf(w)->hide();
    };
    m.unload = [existing] {
        if (QWidget *w = existing())
            frameOf(w)->close();
    };
    m.focus = [existing] {
        if (QWidget *w = existing()) {
            if (auto *frame = qobject_cast<QMdiSubWindow *>(frameOf(w)); frame && frame->mdiArea())
                frame->mdiArea()->setActiveSubWindow(frame);
            w->setFocus();
        }
    };
    m.isLoaded = [exists] {
        return exists && exists();
    };
    m.isShown = [existing]() -> std::optional<bool> {
        QWidget *w = existing();
        return w && frameOf(w)->isVisible();
    };
    m.geometry = [window] {
        const QWidget *frame = frameOf(window());
        const QRect r = frame->geometry();
        return TwipsRect { toTwips(frame, r.x()), toTwips(frame, r.y()), toTwips(frame, r.width()),
                           toTwips(frame, r.height()) };
    };
    m.setGeometry = [window](const TwipsRect &t) {
        QWidget *frame = frameOf(window());
        frame->setGeometry(onScreen(frame,
                                    QRect(toPixels(frame, t.left), toPixels(frame, t.top),
                                          toPixels(frame, t.width), toPixels(frame, t.height))));
        // The layout put it there: it opens there, not at a free place of its own.
        declarations::markPlaced(frame);
    };
    m.setEnabled = [existing](bool on) {
        // The frame too: a click on a locked window's frame would raise it over the editor
        // that holds the lock.
        if (QWidget *w = existing()) {
            w->setEnabled(on);
            frameOf(w)->setEnabled(on);
        }
    };
    m.build = [window] {
        // Polished too: the style's work on a window's first show is done here.
        QWidget *frame = frameOf(window());
        frame->ensurePolished();
    };
    return m;
}

} // namespace kvx
