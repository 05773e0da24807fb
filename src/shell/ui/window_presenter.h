#pragma once
// Every window of the program opens in front and where the operator can see it, whatever
// placed it and whatever a stored layout says: a window that is shown (a module's child in
// the main window's MDI area, a tool window, a dialog) is kept inside the visible screen
// area (a child inside the part of the MDI area on screen), put over the main window when
// nothing placed it, raised and made active. One event filter on the application, so no
// window's own code has to remember it. UI thread.
#include <QObject>
#include <QPointer>
#include <QRect>

#include <algorithm>

class QMdiSubWindow;
class QWidget;

namespace kvx {

class WindowPresenter : public QObject
{
public:
    // Watches every window of the application from now on; `main` is the main window.
    explicit WindowPresenter(QWidget &main);
    ~WindowPresenter() override;

    // While a layout is arranged (several windows shown one after another), the windows are
    // placed and raised but do not take the focus from each other.
    void setArranging(bool on) { m_arranging = std::max(0, m_arranging + (on ? 1 : -1)); }

    // Where a window that wants `wanted` stands inside `area`: no larger than the area (but
    // never below `least`), moved in so that all of it shows, or at least its top left.
    static QRect fitted(const QRect &wanted, const QRect &area, const QSize &least);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void presentWindow(QWidget *w, bool activate);
    void presentChild(QMdiSubWindow *child, bool activate);
    QRect screenArea(const QWidget *w) const;

    QPointer<QWidget> m_main;
    int m_arranging = 0; // layout operations under way
};

} // namespace kvx
