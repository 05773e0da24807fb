/*
 * Turns mouse drags into knob positions and translates between knob pixels and levels. KnobPicture
 * holds the position and the composed image; the widget copies that image to the screen and
 * repaints what each change reports. Press stores a grab offset, move applies it and emits
 * knobMoved, and release ends the drag.
 */
#include "widgets/knob_canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kvx {

KnobCanvas::KnobCanvas(KnobArt art, Axis axis, QPoint knobOrigin, int travel, QWidget *parent)
    : QWidget(parent)
    , m_picture(std::move(art),
                axis == Axis::Vertical ? KnobPicture::Axis::Vertical
                                       : KnobPicture::Axis::Horizontal,
                knobOrigin, travel)
    , m_axis(axis)
{
    setFixedSize(m_picture.size());
}

void KnobCanvas::setLaw(std::function<float(float)> toLevel, std::function<float(float)> toPosition)
{
    m_toLevel = std::move(toLevel);
    m_toPosition = std::move(toPosition);
}

// With a travel of 120, pixel 30 gives position -25. Without a law that position is itself the
// level. The travel must be above 0, as it is the divisor.
float KnobCanvas::levelAt(int pixel) const
{
    const int travel = m_picture.travel();
    const float position = float(std::clamp(pixel, 0, travel)) / float(travel) * -100.f;
    return m_toLevel ? m_toLevel(position) : position;
}

int KnobCanvas::pixelFor(float level) const
{
    const int travel = m_picture.travel();
    // With a travel of 117, position -50 falls at 58.5 and gives pixel 58, so a level need not
    // survive the trip to a pixel and back exactly.
    const float position = m_toPosition ? m_toPosition(level) : level;
    // Rounded down, as the knob's integer part.
    return std::clamp(int(std::floor(double(position) / -100.0 * travel)), 0, travel);
}

void KnobCanvas::setKnobPixel(int pixel)
{
    update(m_picture.setPixel(pixel));
}

void KnobCanvas::setKnobDisabled(bool disabled)
{
    update(m_picture.setDisabled(disabled));
}

bool KnobCanvas::onKnob(QPoint point) const
{
    return m_picture.onKnob(point);
}

void KnobCanvas::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect area = event->rect();
    p.drawImage(area.topLeft(), m_picture.picture(), area);
}

void KnobCanvas::mousePressEvent(QMouseEvent *event)
{
    if (m_locked)
        return;
    if (event->button() == Qt::RightButton) {
        emit rightClicked();
        return;
    }
    const QPoint at = event->position().toPoint();
    const int along = m_axis == Axis::Vertical ? at.y() : at.x();
    // Keeps the knob from jumping to the pointer: with the knob at 40, a press at 46 stores -6,
    // and moving to 50 puts the knob at 44.
    m_grabOffset = m_picture.pixel() - along;
    m_dragging = onKnob(at);
}

void KnobCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint at = event->position().toPoint();
    const int along = m_axis == Axis::Vertical ? at.y() : at.x();
    setKnobPixel(along + m_grabOffset);
    // Sends the pixel read back from the picture, since the requested one may lie beyond the
    // travel.
    emit knobMoved(m_picture.pixel());
}

void KnobCanvas::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

} // namespace kvx
