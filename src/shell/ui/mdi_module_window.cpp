#include "shell/ui/mdi_module_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <cmath>

namespace kvx {

namespace {

// The MDI frame around a child, or the window itself when it is not in the MDI area.
QWidget *frameOf(QWidget *w)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    return frame ? static_cast<QWidget *>(frame) : w;
}

int toTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

int toPixels(int twips)
{
    return int(std::nearbyint(double(twips) / kTwipsPerPixel));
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
        const QRect r = frameOf(window())->geometry();
        return TwipsRect { toTwips(r.x()), toTwips(r.y()), toTwips(r.width()),
                           toTwips(r.height()) };
    };
    m.setGeometry = [window](const TwipsRect &t) {
        frameOf(window())->setGeometry(toPixels(t.left), toPixels(t.top), toPixels(t.width),
                                       toPixels(t.height));
    };
    m.setEnabled = [existing](bool on) {
        if (QWidget *w = existing())
            w->setEnabled(on);
    };
    return m;
}

} // namespace kvx
