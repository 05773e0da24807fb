/*
 * Builds the mixer's pictures with QPainter and pixel loops instead of loading image files. Strip
 * backgrounds take their part rectangles from the layout functions, so the wells and the empty
 * meter lie where the strip painter later puts text and bars. A call draws a new picture, so
 * callers keep the result rather than ask again while painting.
 */
#include "audio/live_mixer/ui/live_mixer_art.h"

#include "audio/live_mixer/live_mixer_layout.h"

#include <QPainter>

namespace kvx::liveart {

namespace {

const knobart::KnobStyle kKnob { QColor(30, 30, 30), QColor(215, 215, 220),
                                 Qt::black,          QColor(150, 150, 150),
                                 Qt::black,          false };
const QColor kTrack(56, 56, 64);

} // namespace

KnobArt fader()
{
    KnobArt art;
    // The slot runs under the knob's centre (x 14 + 10) over the knob's 134 px travel.
    art.background = knobart::faderTrack({ QSize(38, 178), kTrack, QRect(22, 18, 4, 142),
                                           QColor(150, 150, 160), 19, 134, 2, 10, 28, 36 });
    knobart::drawKnob(art, QSize(livemixer::kFaderKnobWidth, livemixer::kFaderKnobHeight), true,
                      kKnob);
    return art;
}

KnobArt pan()
{
    KnobArt art;
    art.background
        = knobart::panTrack(QSize(94, 28), kTrack, QRect(12, 12, 70, 4), QColor(150, 150, 160), 3);
    knobart::drawKnob(art, QSize(livemixer::kPanKnobWidth, livemixer::kPanKnobHeight), false,
                      kKnob);
    return art;
}

QColor stripFace()
{
    return QColor(72, 72, 80);
}

QColor labelWell()
{
    return QColor(14, 14, 18);
}

QImage stripBackground(bool narrow)
{
    QImage image(livemixer::stripWidth(narrow), livemixer::kStripHeight, QImage::Format_RGB32);
    image.fill(stripFace());
    QPainter p(&image);
    p.setPen(QColor(110, 110, 120));
    p.drawLine(0, 0, image.width() - 1, 0);
    p.drawLine(0, 0, 0, image.height() - 1);
    p.setPen(QColor(30, 30, 36));
    p.drawLine(image.width() - 1, 0, image.width() - 1, image.height() - 1);
    p.drawLine(0, image.height() - 1, image.width() - 1, image.height() - 1);
    const livemixer::StripParts parts = livemixer::stripParts(narrow);
    p.fillRect(parts.meter, Qt::black);
    // The level, cue, pan and file texts sit in dark wells, on which their colours read.
    for (QRect r : { parts.file, parts.current, parts.saved, parts.cue, parts.panText }) {
        // The layout returns rectangles for these three parts in narrow mode as well, so they have
        // to be dropped here by comparison.
        if (!parts.wide && (r == parts.saved || r == parts.cue || r == parts.panText))
            continue;
        // In wide mode the saved and cue labels are 60 px wide and run under the fader at x 46.
        // Their wells end at x 43, or 44 after the widening below, which leaves one column of
        // strip face before the fader.
        if (r.intersects(parts.fader))
            r.setRight(parts.fader.left() - 3);
        p.fillRect(r.adjusted(-1, 0, 1, 0), labelWell());
    }
    return image;
}

QImage meterOn()
{
    // The bands are fixed to rows, and a bar shows the picture's lowest rows. A bar up to 116 px
    // high is therefore green throughout, yellow joins from 117 px and red from 147 px.
    QImage image(3, 166, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = y < 20 ? QColor(255, 40, 40)
            : y < 50            ? QColor(255, 220, 0)
                                : QColor(40, 220, 60);
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, c);
    }
    return image;
}

} // namespace kvx::liveart
