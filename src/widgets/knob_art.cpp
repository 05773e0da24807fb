/*
 * Paints fader and pan images with QPainter, leaving antialiasing off so that edges fall on whole
 * pixels. playerFader and panKnob first make a background with faderTrack or panTrack, then have
 * drawKnob fill in the other three images of the same KnobArt.
 */
#include "widgets/knob_art.h"

#include <QPainter>

namespace kvx::knobart {

namespace {

QImage blank(QSize size, QColor fill)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

} // namespace

void drawKnob(KnobArt &art, QSize size, bool vertical, const KnobStyle &style)
{
    const QRectF round(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    // drawRect with a 1-pixel pen covers one pixel more than the given size, hence the minus 1: a
    // 27 x 11 knob fills columns 0 to 26 and rows 0 to 10.
    const QRect square(0, 0, size.width() - 1, size.height() - 1);
    const auto outline = [&](QPainter &p) {
        if (style.rounded)
            p.drawRoundedRect(round, 2, 2);
        else
            p.drawRect(square);
    };
    const auto paint = [&](QColor face, QColor grip) {
        QImage image = blank(size, Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(style.outline);
        p.setBrush(face);
        outline(p);
        p.setPen(grip);
        // The grip stops two pixels short of the knob's edges: on a 27 x 11 fader knob it runs
        // from x = 2 to 24 at y = 5.
        if (vertical)
            p.drawLine(2, size.height() / 2, size.width() - 3, size.height() / 2);
        else
            p.drawLine(size.width() / 2, 2, size.width() / 2, size.height() - 3);
        return image;
    };
    art.knob = paint(style.face, style.grip);
    art.disabledKnob = paint(style.disabledFace, style.disabledGrip);
    art.mask = blank(size, Qt::white);
    QPainter m(&art.mask);
    m.setRenderHint(QPainter::Antialiasing, false);
    m.setPen(Qt::black);
    m.setBrush(Qt::black);
    // The mask reuses the outline of the painted knobs, so its black area matches their shape; a
    // change to one must go through this lambda.
    outline(m);
}

QImage faderTrack(const TrackStyle &style)
{
    QImage image = blank(style.size, style.fill);
    QPainter p(&image);
    p.fillRect(style.slot, Qt::black);
    p.setPen(style.marks);
    for (int i = 0; i <= 10; ++i) {
        // Multiplying before dividing keeps the last mark exact. With firstMark 5 and markTravel
        // 117, mark 1 is at 5 + 11 = 16 and mark 10 at 122; dividing first would end at 115.
        const int y = style.firstMark + i * style.markTravel / 10;
        p.drawLine(style.leftX0, y, style.leftX1, y);
        p.drawLine(style.rightX0, y, style.rightX1, y);
    }
    return image;
}

QImage panTrack(QSize size, QColor fill, QRect slot, QColor mark, int markBottom)
{
    QImage image = blank(size, fill);
    QPainter p(&image);
    p.fillRect(slot, Qt::black);
    p.setPen(mark);
    p.drawLine(size.width() / 2, 0, size.width() / 2, markBottom);
    return image;
}

namespace {

const KnobStyle kPlayerKnob { QColor(40, 40, 40),    QColor(200, 200, 205), Qt::black,
                              QColor(170, 170, 170), QColor(120, 120, 120), true };

} // namespace

// The numbers belong together: the travel of 117 is the track height 128 less the knob height 11.
// A knob top running from 0 to 117 carries its grip line, 5 pixels down, from the first mark at 5
// to the last at 122.
KnobArt playerFader()
{
    KnobArt art;
    // The slot the knob runs in, and a scale mark every tenth of the travel.
    art.background = faderTrack({ QSize(43, 128), QColor(64, 64, 72), QRect(19, 4, 5, 120),
                                  QColor(150, 150, 160), 5, 117, 2, 10, 32, 40 });
    drawKnob(art, QSize(27, 11), true, kPlayerKnob);
    return art;
}

KnobArt panKnob()
{
    KnobArt art;
    art.background
        = panTrack(QSize(64, 20), QColor(64, 64, 72), QRect(3, 8, 58, 4), QColor(150, 150, 160), 4);
    drawKnob(art, QSize(11, 16), false, kPlayerKnob);
    return art;
}

} // namespace kvx::knobart
