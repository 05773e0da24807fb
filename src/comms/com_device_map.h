#pragma once
// Where each COM port number 1..16 of a show lives on this machine: a device path per
// number, kept in the settings store under the key "Comms" (values "COM1".."COM16"),
// /dev/ttyS0.. by default. Read when a port opens, so a change takes effect on the next
// open. UI thread.
#include <QString>

namespace kvx::comdevices {

inline constexpr int kFirstCom = 1;
inline constexpr int kLastCom = 16;

// The device for COM `number`; empty for a number outside 1..16. A stored path that is not
// absolute is passed over for the default.
QString devicePath(int number);
QString defaultDevicePath(int number);
// Stores the device of COM `number` (an empty path restores the default); false when the
// number is out of range, the path is not absolute or the store cannot be written.
bool setDevicePath(int number, const QString &path);

} // namespace kvx::comdevices
