// Readable text colours.
#include "widgets/contrast.h"

#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// Below this luminance a face counts as dark.
constexpr double kDarkFace = 0.18;

double linear(double channel)
{
    // The sRGB decoding curve: a straight line near black, a power curve above it. A channel of
    // 0.5 becomes about 0.214.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor c = colour.toRgb();
    // The weights sum to 1, so white yields 1; green counts most and blue least.
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Sorting by luminance makes the argument order irrelevant. The 0.05 keeps the divisor above
    // zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor commonestColour(const QImage &image, const QRect &area)
{
    const QRect r = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    QRgb face = 0xFF000000u;
    int most = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            // The strict comparison means that on a tie the colour that reached the count first
            // stays.
            if (const int n = ++counts[c]; n > most) {
                most = n;
                face = c;
            }
        }
    return QColor::fromRgb(face);
}

bool isDarkFace(const QColor &face)
{
    return relativeLuminance(face) < kDarkFace;
}

QColor readableTextColour(const QColor &background, const QColor &preferred, double minimum)
{
    if (contrastRatio(background, preferred) >= minimum)
        return preferred;
    // Move the text away from the face: lighter on a dark face, darker on a light one, in
    // small steps of HSL lightness so the hue stays recognisable.
    const bool darkFace = isDarkFace(background);
    const QColor hsl = preferred.toHsl();
    // Each step covers 1% of the way to white or black: from lightness 0.4, step 50 gives 0.7 on a
    // dark face and 0.2 on a light one.
    for (int step = 1; step <= 100; ++step) {
        const double lightness = darkFace
            ? hsl.lightnessF() + (1.0 - hsl.lightnessF()) * step / 100.0
            : hsl.lightnessF() * (1.0 - step / 100.0);
        const QColor candidate
            = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), float(lightness)).toRgb();
        if (contrastRatio(background, candidate) >= minimum)
            return candidate;
    }
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // Reached when no step meets the minimum, so the result may miss it too: at luminance 0.2,
    // black scores 5 and white 4.2, so black is returned even for a minimum of 5.5.
    return contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
}

} // namespace kvx
