#pragma once
// The platform's virtual-key code of a Qt key, as the button control's key events and the
// telnet terminal's key codes give them. UI thread.

namespace kvx {

// Letters and digits are their upper-case ASCII, F1.. are 112..; the named keys have their
// platform codes. 0 for any other key.
int platformKeyCode(int qtKey);

} // namespace kvx
