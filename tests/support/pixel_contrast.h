#pragma once
// How readable the text inside part of a picture is: the face is the area's most common
// colour, the text the pixel that differs most from it (a glyph's core; its anti-aliased
// edges lie between the two). 1 when the area holds one colour only.
#include "widgets/contrast.h"

#include <QHash>
#include <QImage>
#include <QRect>

namespace kvx::test {

inline QColor faceColourIn(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb face = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            face = it.key();
        }
    return QColor::fromRgb(face);
}

inline double textContrastIn(const QImage &image, const QRect &area)
{
    const QColor face = faceColourIn(image, area);
    const QRect r = area.intersected(image.rect());
    double best = 1.0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::max(best, contrastRatio(face, QColor::fromRgb(image.pixel(x, y))));
    return best;
}

} // namespace kvx::test
