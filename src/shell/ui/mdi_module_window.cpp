#include "shell/ui/mdi_module_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>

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
        frame->setGeometry(toPixels(frame, t.left), toPixels(frame, t.top),
                           toPixels(frame, t.width), toPixels(frame, t.height));
    };
    m.setEnabled = [existing](bool on) {
        if (QWidget *w = existing())
            w->setEnabled(on);
    };
    return m;
}

} // namespace kvx
