#pragma once
// The typing rule of every message text box: HEX takes 0-9, A-F (typed lower case comes
// out upper case) and blanks; ASCII and OSC take the printable characters 32-126.
// Backspace and the editing keys always act. UI thread only.
class QKeyEvent;
class QLineEdit;

namespace kvx {

// Applies the rule to a key press meant for `edit` (for an editable combo box, its line
// edit, with the key taken where it arrives: at the combo box); true when the key is
// consumed (dropped, or inserted here in upper case).
bool filterMessageKey(QLineEdit *edit, const QKeyEvent *key, bool hex);

} // namespace kvx
