#pragma once
// Window layouts given in twips (1/1440 inch), the original forms' unit, at its 96-dpi
// screen: 15 twips to a pixel.
namespace kvx::twips {

inline constexpr int kPerPixel = 15;

constexpr int px(int twips)
{
    return twips / kPerPixel;
}

} // namespace kvx::twips
