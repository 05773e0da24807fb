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

// A knob with a grip line across it, white outside its rounded outline (so that AND-ing
// it onto a whitened area leaves only the knob), and its mask.
void drawKnob(KnobArt &art, QSize size, bool vertical)
{
    const QRectF body(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    const auto paint = [&](QColor face, QColor grip) {
        QImage image = blank(size, Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(40, 40, 40));
        p.setBrush(face);
        p.drawRoundedRect(body, 2, 2);
        p.setPen(grip);
        if (vertical)
            p.drawLine(2, size.height() / 2, size.width() - 3, size.height() / 2);
        else
            p.drawLine(size.width() / 2, 2, size.width() / 2, size.height() - 3);
        return image;
    };
    art.knob = paint(QColor(200, 200, 205), Qt::black);
    art.disabledKnob = paint(QColor(170, 170, 170), QColor(120, 120, 120));
    art.mask = blank(size, Qt::white);
    QPainter m(&art.mask);
    m.setRenderHint(QPainter::Antialiasing, false);
    m.setPen(Qt::black);
    m.setBrush(Qt::black);
    m.drawRoundedRect(body, 2, 2);
}

} // namespace

KnobArt playerFader()
{
    KnobArt art;
    art.background = blank(QSize(43, 128), QColor(64, 64, 72));
    QPainter p(&art.background);
    // The slot the knob runs in, and a scale mark every tenth of the travel.
    p.fillRect(19, 4, 5, 120, Qt::black);
    p.setPen(QColor(150, 150, 160));
    for (int i = 0; i <= 10; ++i) {
        const int y = 5 + i * 117 / 10;
        p.drawLine(2, y, 10, y);
        p.drawLine(32, y, 40, y);
    }
    p.end();
    drawKnob(art, QSize(27, 11), true);
    return art;
}

KnobArt panKnob()
{
    KnobArt art;
    art.background = blank(QSize(64, 20), QColor(64, 64, 72));
    QPainter p(&art.background);
    p.fillRect(3, 8, 58, 4, Qt::black);
    p.setPen(QColor(150, 150, 160));
    p.drawLine(32, 0, 32, 4);
    p.end();
    drawKnob(art, QSize(11, 16), false);
    return art;
}

} // namespace kvx::knobart
