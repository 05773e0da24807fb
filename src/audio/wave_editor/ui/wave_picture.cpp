/*
 * Paints the image unscaled with the label boxes over it, and passes presses, releases and keys to
 * callbacks that may be left unset.
 */
#include "audio/wave_editor/ui/wave_picture.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kvx {

WavePicture::WavePicture(QImage image, QWidget *parent)
    : QWidget(parent)
    , m_image(std::move(image))
{
    setFixedSize(m_image.size());
    setFocusPolicy(Qt::StrongFocus);
}

void WavePicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
    p.setPen(m_labelInk);
    for (const Label &l : m_labels) {
        p.fillRect(labelRect(l), m_labelFace);
        p.drawText(l.x, l.baseline, l.text);
    }
}

void WavePicture::setLabels(std::vector<Label> labels, QColor face, QColor ink)
{
    m_labels = std::move(labels);
    m_labelFace = face;
    m_labelInk = ink;
    update();
}

QRect WavePicture::labelRect(const Label &label) const
{
    const QFontMetrics fm = fontMetrics();
    // One pixel wider than the text on each side and cut to the widget, so a label out of sight
    // gives an empty rectangle, which labelRects leaves out.
    return QRect(label.x - 1, label.baseline - fm.ascent(), fm.horizontalAdvance(label.text) + 2,
                 fm.ascent() + fm.descent())
        .intersected(rect());
}

std::vector<QRect> WavePicture::labelRects() const
{
    std::vector<QRect> out;
    for (const Label &l : m_labels)
        if (const QRect r = labelRect(l); !r.isEmpty())
            out.push_back(r);
    return out;
}

void WavePicture::mousePressEvent(QMouseEvent *e)
{
    setFocus();
    if (pressed)
        pressed(e->button(), e->position().x());
}

void WavePicture::mouseReleaseEvent(QMouseEvent *e)
{
    if (released)
        released(e->button(), e->globalPosition().toPoint());
}

void WavePicture::keyPressEvent(QKeyEvent *e)
{
    if (keyPressed)
        keyPressed(e->key());
    // The base class leaves the key unaccepted, so it goes on to the parent widget even after the
    // callback has had it.
    QWidget::keyPressEvent(e);
}

} // namespace kvx
