#pragma once
// Readable text: the contrast ratio between two colours (relative luminance, as the web's
// accessibility rules define it) and the choice of a text colour that stays readable on a
// given face. Pure functions; any thread.
#include <QColor>

namespace kvx {

// The least contrast at which text stays readable against what it is drawn on.
inline constexpr double kReadableContrast = 4.5;

// Relative luminance of a colour, 0 (black) to 1 (white); alpha is ignored.
double relativeLuminance(const QColor &colour);

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// `preferred` where it is readable on `background`; otherwise the nearest colour of the same
// hue, darkened or lightened far enough, and as a last resort black or white, whichever
// reads better. Keeps a window's own colours wherever they already read.
QColor readableTextColour(const QColor &background, const QColor &preferred,
                          double minimum = kReadableContrast);

// A colour the light theme sets for text: as it is on a light face, and on a dark face (the
// dark theme's) the nearest colour of its hue that reads there.
QColor themedTextColour(const QColor &background, const QColor &lightThemeColour);

} // namespace kvx
