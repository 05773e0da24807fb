#pragma once
// What went wrong in a binary reader or writer. Plain data; any thread but the audio
// render thread.
#include <QString>

namespace kvx {

enum class BinaryError {
    None,
    DeviceWrite, // the device refused bytes (disk full, closed, read-only ...)
    StringTooLong, // a text needs more bytes than a 16-bit count can give
    CountOutOfRange, // a count cannot be written in the width the format gives it
    UnexpectedEnd, // fewer bytes left than a value needs
    BadCount, // a count or bound that the bytes left cannot hold, or negative
    BadFormat, // a value the format does not allow (type code, dimensions ...)
};

} // namespace kvx
