#include "audio/wave_editor/ui/wave_picture.h"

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
    QWidget::keyPressEvent(e);
}

} // namespace kvx
