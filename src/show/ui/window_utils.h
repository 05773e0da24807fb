#pragma once
// Window helpers every window uses: the redraw switch while a view is refilled, centring a
// dialog over the main window's client area, and the cursor test of the drag-and-drop
// timers. UI thread only.
#include <QColor>
#include <QPoint>
#include <QStyle>

#include <cstdint>

class QCloseEvent;
class QPushButton;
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

// Marks `window` (a top-level window, or the frame of a child in the main window) as placed
// where a stored layout or setting put it: it keeps that place when it shows, where a
// window nobody placed is given a free place, clear of the cue list and the other windows.
void markPlaced(QWidget *window);
bool isPlaced(const QWidget *window);

// True when the mouse cursor lies inside the window's rectangle, edges included.
bool cursorInWindow(const QWidget *window);
bool cursorInWindow(const QWidget *window, const QPoint &globalCursor);

// A colour as the show and the settings store it (0xRRGGBB).
inline QColor storedColour(uint32_t value)
{
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

// A push button showing one of the style's standard pictures, never a default button.
QPushButton *pictureButton(QWidget *parent, QStyle::StandardPixmap picture, const QString &tooltip);
// Paints a button's face in `colour` (the edit-mode green of the editors).
void setButtonBack(QPushButton *button, const QColor &colour);

// Set once the program is shutting down: module windows that only hide on close then
// really close.
void setProgramExiting(bool exiting);
bool programExiting();

// The close box of a module window that only hides: true when the program is ending
// (the event is accepted and the caller unloads), else the window hides, `visible`
// clears, the event is ignored and the caller tells its owner.
bool closeWhenExiting(QWidget *window, QCloseEvent *event, int16_t &visible);

} // namespace kvx::declarations
