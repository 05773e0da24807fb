#pragma once
// Keeps a window from taking input without disabling it. Disabling a Qt window greys
// every widget in it, so it is painted twice: grey, then again when it is enabled. A
// blocked window looks as it is and ignores the mouse, the wheel, keys, shortcuts, its
// menus and drops, for itself and for everything inside it (child windows, menus and
// the actions they hold). A dialog or message box it owns still takes input: a question
// asked while the window loads must be answerable. UI thread only.
#include <QObject>
#include <QWidget>

namespace kvx {

class InputBlock : public QObject
{
public:
    // Owned by `window`, the one it blocks.
    explicit InputBlock(QWidget *window);

    // While blocked a filter on the application drops the window's input events.
    void setBlocked(bool blocked);
    bool isBlocked() const { return m_blocked; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool belongsToWindow(const QObject *object) const;

    bool m_blocked = false;
};

} // namespace kvx
