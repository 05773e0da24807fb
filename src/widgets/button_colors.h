#pragma once
// Colour arithmetic of the button control: Windows-style 0x00BBGGRR colour values, the
// fixed system-colour table and the shift/average helpers. UI thread (pure functions).
#include <QRgb>
#include <cstdint>

namespace kvx {

// A colour as the button stores it: red in the low byte, then green, then blue; with the
// top bit set (0x800000nn) it names system colour nn.
using ColorRef = std::uint32_t;

constexpr ColorRef kInvalidColor = 0xFFFFFFFFu;
constexpr ColorRef kSystemColorFlag = 0x80000000u;

// System colour indexes the control uses.
enum SystemColorIndex : int {
    COLOR_APPWORKSPACE = 12,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOBK = 24,
};

constexpr ColorRef rgbColor(int r, int g, int b)
{
    return ColorRef(r & 0xFF) | (ColorRef(g & 0xFF) << 8) | (ColorRef(b & 0xFF) << 16);
}
constexpr ColorRef systemColorRef(int index)
{
    return kSystemColorFlag | ColorRef(index);
}
constexpr int redOf(ColorRef c)
{
    return int(c & 0xFF);
}
constexpr int greenOf(ColorRef c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int blueOf(ColorRef c)
{
    return int((c >> 16) & 0xFF);
}

// The classic desktop scheme's value of a system colour; black for unknown indexes.
ColorRef sysColor(int index);

// Resolves a system colour reference into a plain colour; kInvalidColor when the value
// is neither a plain colour nor a known system colour.
ColorRef translateColor(ColorRef c);

// Moves each channel by amount x 255 (amount taken as a 32-bit float, as the styles'
// constants are), rounded half to even and clipped at the end it moves towards.
ColorRef shiftColor(ColorRef c, float amount);

// Channel-wise mean, rounded half to even.
ColorRef averageColors(ColorRef a, ColorRef b);

inline QRgb toQRgb(ColorRef c)
{
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}
inline ColorRef fromQRgb(QRgb c)
{
    return rgbColor(qRed(c), qGreen(c), qBlue(c));
}

} // namespace kvx
