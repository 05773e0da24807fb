#pragma once
// Every window of the program opens in front and where the operator can see it, whatever
// placed it and whatever a stored layout says: a window that is shown (a module's child in
// the main window's MDI area, a tool window, a dialog) is kept inside the visible screen
// area (a child inside the part of the MDI area on screen), raised and made active. A
// window nobody placed (no stored layout or setting put it anywhere) opens where it covers
// neither the cue list nor another open window when there is room (else as little of the
// cue list as it can), keeping its size; a dialog opens over the middle of the main window.
// When a window that has the keyboard closes, the keyboard goes back to the window it was
// opened from. One event filter on the application, so no window's own code has to
// remember it. UI thread.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>

#include <algorithm>
#include <optional>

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

    // Where a window of `wanted`'s size goes inside `area` so that it covers none of
    // `avoid`: at `wanted` when that is clear, else at the clear place nearest to it;
    // nothing when the area has no such room.
    static std::optional<QPoint> freePlace(const QRect &wanted, const QRect &area,
                                           const QList<QRect> &avoid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void presentWindow(QWidget *w, bool activate);
    void presentChild(QMdiSubWindow *child, bool activate);
    // A window nobody placed: clear of `first` (the cue list, the main window's menus) and
    // of `others` where there is room, else covering as little of `first`, then of `others`,
    // as the area allows.
    static QPoint placeClear(const QRect &frame, const QRect &area, const QList<QRect> &first,
                             const QList<QRect> &others);
    QRect screenArea(const QWidget *w) const;
    void rememberOpener(QWidget *window);
    void giveKeyboardBack(QWidget *window);

    QPointer<QWidget> m_main;
    int m_arranging = 0; // layout operations under way
    // The widget that had the keyboard when each window (a top-level window or a child's
    // frame) opened, for its close to give it back.
    QHash<QWidget *, QPointer<QWidget>> m_openers;
    QSet<QWidget *> m_heldAtClose; // closed while it had the keyboard, not yet hidden
    QPointer<QWidget> m_focusBefore; // the last widget the keyboard left
};

} // namespace kvx
