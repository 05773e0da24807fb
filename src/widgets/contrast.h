#pragma once
// Readable text: the contrast ratio between two colours (relative luminance, as the web's
// accessibility rules define it) and the choice of a text colour that stays readable on a
// given face. Pure functions; any thread.
#include <QColor>

class QImage;
class QRect;

namespace kvx {

// The least contrast at which text stays readable against what it is drawn on, measured on
// the glyphs as they are drawn.
inline constexpr double kReadableContrast = 4.5;

// The contrast text colours are chosen at. Small glyphs are anti-aliased and hinted: even
// their cores fall short of the colour they are drawn in, so a pair picked at exactly the
// least contrast reads below it on the screen.
inline constexpr double kChosenContrast = 5.5;
// Small or narrow captions, whose thin strokes never reach their colour at all, aim higher.
inline constexpr double kSmallTextContrast = 7.0;

// Relative luminance of a colour, 0 (black) to 1 (white); alpha is ignored.
double relativeLuminance(const QColor &colour);

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// The colour most pixels of `area` have (the face its text is drawn on); black for an area
// outside the image.
QColor commonestColour(const QImage &image, const QRect &area);

// Whether a face is dark: text on it is made lighter, not darker.
bool isDarkFace(const QColor &face);

// `preferred` where it is readable on `background`; otherwise the nearest colour of the same
// hue, darkened or lightened far enough, and as a last resort black or white, whichever
// reads better. Keeps a window's own colours wherever they already read.
QColor readableTextColour(const QColor &background, const QColor &preferred,
                          double minimum = kChosenContrast);

} // namespace kvx
