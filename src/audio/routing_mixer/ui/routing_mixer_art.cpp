#include "audio/routing_mixer/ui/routing_mixer_art.h"

#include <QPainter>

namespace kvx::routingart {

namespace {

QImage blank(QSize size, QColor fill)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// The knob is white outside its outline, so AND-ing it onto the whitened mask area leaves
// only the knob; the mask is black exactly where the knob can be grabbed.
void drawKnob(KnobArt &art, QSize size, bool vertical)
{
    const QRect body(0, 0, size.width() - 1, size.height() - 1);
    const auto paint = [&](QColor face) {
        QImage image = blank(size, Qt::white);
        QPainter p(&image);
        p.setPen(QColor(30, 30, 30));
        p.setBrush(face);
        p.drawRect(body);
        p.setPen(Qt::black);
        if (vertical)
            p.drawLine(2, size.height() / 2, size.width() - 3, size.height() / 2);
        else
            p.drawLine(size.width() / 2, 2, size.width() / 2, size.height() - 3);
        return image;
    };
    art.knob = paint(QColor(210, 210, 215));
    art.disabledKnob = paint(QColor(150, 150, 150));
    art.mask = blank(size, Qt::white);
    QPainter m(&art.mask);
    m.setPen(Qt::black);
    m.setBrush(Qt::black);
    m.drawRect(body);
}

} // namespace

KnobArt fader()
{
    KnobArt art;
    art.background = blank(QSize(28, 173), QColor(48, 48, 56));
    QPainter p(&art.background);
    p.fillRect(12, 18, 4, 137, Qt::black);
    p.setPen(QColor(140, 140, 150));
    for (int i = 0; i <= 10; ++i) {
        const int y = 19 + i * 134 / 10;
        p.drawLine(1, y, 4, y);
        p.drawLine(23, y, 26, y);
    }
    p.end();
    drawKnob(art, QSize(20, 39), true);
    return art;
}

KnobArt pan()
{
    KnobArt art;
    art.background = blank(QSize(94, 28), QColor(48, 48, 56));
    QPainter p(&art.background);
    p.fillRect(12, 12, 70, 4, Qt::black);
    p.setPen(QColor(140, 140, 150));
    p.drawLine(47, 0, 47, 3);
    p.end();
    drawKnob(art, QSize(12, 26), false);
    return art;
}

} // namespace kvx::routingart
