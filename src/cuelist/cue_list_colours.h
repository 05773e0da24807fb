#pragma once
// Colour values as the show and the settings store them (Windows 0x00BBGGRR) and as the
// list's views draw them (0xRRGGBB). Plain functions; any thread.
#include <cstdint>

namespace kvx {

inline uint32_t rgbOfStored(int32_t stored)
{
    const auto c = uint32_t(stored);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

} // namespace kvx
