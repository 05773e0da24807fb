#pragma once
// The palettes of the program's two colour themes, built from the platform style's own.
// Pure function; UI thread (palettes are GUI values).
#include <QPalette>

namespace kvx {

// The light theme is the platform's palette; the dark one puts `fore` text on faces of
// `back` (the window), darker (boxes and lists) and lighter (buttons). Both select in a blue
// deep enough for white text to read on it, also where a caption bar shades it lighter.
QPalette themePalette(const QPalette &platform, bool dark, const QColor &back = QColor(48, 48, 48),
                      const QColor &fore = QColor(224, 224, 224));

} // namespace kvx
