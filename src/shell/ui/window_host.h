#pragma once
// What a module's window may ask of the main window: the parent of its dialogs, the MDI
// area its child windows live in and the ticks of the menu items that follow them. Module
// ui code includes this, never main_window.h; the main window implements it. UI thread.

class QMdiArea;
class QString;
class QWidget;

namespace kvx {

class WindowHost
{
public:
    virtual ~WindowHost() = default;

    // The parent of a module's dialogs and top-level windows.
    virtual QWidget *hostWidget() = 0;
    // Where a module's MDI child windows go.
    virtual QMdiArea *mdiArea() const = 0;
    // The tick of a menu item by id ("mnuSerial"); clicking never changes it.
    virtual void setTicked(const QString &id, bool ticked) = 0;
    virtual bool isTicked(const QString &id) const = 0;
};

// The program's main window as the module windows see it, created on first use.
WindowHost &windowHost();

} // namespace kvx
