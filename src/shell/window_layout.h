#pragma once
// Where one window stands and whether it is open and loaded (twips). Plain data; UI thread.
#include <cstdint>

namespace kvx {

struct WindowLayout
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t height = 0;
    int32_t width = 0;
    int16_t visible = 0; // -1/0
    int32_t reserved1 = 0; // never set or read; kept as read
    int16_t loaded = 0; // -1/0
    int16_t reserved2 = 0; // never set or read; kept as read

    bool operator==(const WindowLayout &) const = default;
};

} // namespace kvx
