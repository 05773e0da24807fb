#pragma once
// The one rule of the program's key filters: which key presses type a character that a
// box may refuse. Only typed characters are judged; Tab, Return, Escape, the moving keys
// and shortcuts pass untouched, so Tab still leaves a filtered box (and its leave rule
// runs) and Return still reaches the window's default button. An editable combo box takes
// its keys itself and hands them to its inner line edit by a direct call that no event
// filter sees: filter the combo box, where the keys arrive. UI thread only.
#include <QChar>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QObject;

namespace kvx {

// The character `key` types: a printable character, or '\b' for Backspace. A null QChar
// for every other key (Tab's text is "\t", Return's "\r") and for shortcuts held with
// Ctrl, Alt or Meta.
QChar typedChar(const QKeyEvent *key);

// Whether `event` is the focus leaving a box for good, so that its leave rule runs: a focus
// out that is not to the box's own drop-down list or menu (while a pop-up is open, the
// focus moves into it and comes back).
bool leavesBox(const QEvent *event);

// The line edit that keys sent to `target` type into: the target itself, or the line edit
// of an editable combo box; null for anything else.
QLineEdit *typingLineEdit(QObject *target);

} // namespace kvx
