#pragma once
// Window helpers every window uses: the redraw switch while a view is refilled, centring a
// dialog over the main window's client area, and the cursor test of the drag-and-drop
// timers. UI thread only.
#include <QPoint>

class QWidget;

namespace kvx::declarations {

// The main window that centreForm() centres over when given none (set by the shell).
void setMainWindowForDialogs(QWidget *mainWindow);
QWidget *mainWindowForDialogs();

// Suspends (true) or resumes (false) the drawing of `window`; resuming repaints the
// window and all its children.
void setRedraw(QWidget *window, bool suspend);

// Places `form` at the centre of the client area of `mainWindow` (the registered main
// window when null): half the client width minus half the form's outer width, and the
// same for the height. No clamping: a form larger than the area gets negative values.
// A top-level form is moved in screen coordinates, a child form within its parent.
void centreForm(QWidget *form, const QWidget *mainWindow = nullptr);

// True when the mouse cursor lies inside the window's rectangle, edges included.
bool cursorInWindow(const QWidget *window);
bool cursorInWindow(const QWidget *window, const QPoint &globalCursor);

} // namespace kvx::declarations
