#pragma once
// The keys of the whole program, on their way to the windows. A key pressed while a frame in
// the main window's work area itself holds the focus (its caption was clicked, or nothing in
// its window takes the focus) goes to the window in the frame, as if that window had the
// focus, so each window's keys act however the operator focused it. An Escape that no window
// takes (none gives it a meaning of its own: a dialog closing, an edit cancelled) is handed
// to `unclaimedEscape`: the operator's stop, whichever window has the focus. Ctrl+F4 closes
// the window it is pressed in, in every state. Installed once on the application. UI thread
// only.
#include <QObject>

#include <functional>

class QEvent;
class QWidget;

namespace kvx {

class KeyRoute : public QObject
{
public:
    // `unclaimedEscape` runs once per press: the repeats of a held key do not run it.
    explicit KeyRoute(std::function<void()> unclaimedEscape, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_unclaimedEscape;
    const QEvent *m_delivering = nullptr; // the key being handed on by the route
};

} // namespace kvx
