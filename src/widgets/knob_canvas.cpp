#include "widgets/knob_canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kvx {

KnobCanvas::KnobCanvas(KnobArt art, Axis axis, QPoint knobOrigin, int travel, QWidget *parent)
    : QWidget(parent)
    , m_art(std::move(art))
    , m_axis(axis)
    , m_origin(knobOrigin)
    , m_travel(std::max(travel, 1))
{
    setFixedSize(m_art.background.size());
    redraw(rect());
}

void KnobCanvas::setLaw(std::function<float(float)> toLevel, std::function<float(float)> toPosition)
{
    m_toLevel = std::move(toLevel);
    m_toPosition = std::move(toPosition);
}

float KnobCanvas::levelAt(int pixel) const
{
    const float position = float(std::clamp(pixel, 0, m_travel)) / float(m_travel) * -100.f;
    return m_toLevel ? m_toLevel(position) : position;
}

int KnobCanvas::pixelFor(float level) const
{
    const float position = m_toPosition ? m_toPosition(level) : level;
    // Rounded down, as the knob's integer part.
    return std::clamp(int(std::floor(double(position) / -100.0 * m_travel)), 0, m_travel);
}

void KnobCanvas::setKnobPixel(int pixel)
{
    pixel = std::clamp(pixel, 0, m_travel);
    if (pixel == m_pixel && !m_picture.isNull())
        return;
    const QRect was = knobRect();
    m_pixel = pixel;
    // Only the knob's old and new places change: a drag over many faders redraws and
    // repaints a knob's worth of each, not every track.
    redraw(was.united(knobRect()));
}

void KnobCanvas::setKnobDisabled(bool disabled)
{
    if (m_disabledKnob == disabled)
        return;
    m_disabledKnob = disabled;
    redraw(knobRect());
}

QPoint KnobCanvas::knobTopLeft() const
{
    return m_axis == Axis::Vertical ? m_origin + QPoint(0, m_pixel) : m_origin + QPoint(m_pixel, 0);
}

QRect KnobCanvas::knobRect() const
{
    return QRect(knobTopLeft(), m_art.mask.size());
}

void KnobCanvas::redraw(QRect area)
{
    if (m_picture.isNull()) {
        m_picture = m_art.background.convertToFormat(QImage::Format_RGB32);
        area = m_picture.rect();
    }
    area &= m_picture.rect();
    QPainter p(&m_picture);
    p.setClipRect(area);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(area.topLeft(), m_art.background, area);
    const QPoint at = knobTopLeft();
    // Whiten the knob's area (NOT mask OR destination), then AND the knob over it.
    p.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination);
    p.drawImage(at, m_art.mask);
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(at, m_disabledKnob ? m_art.disabledKnob : m_art.knob);
    p.end();
    update(area);
}

bool KnobCanvas::onKnob(QPoint point) const
{
    const QPoint inMask = point - knobTopLeft();
    if (!m_art.mask.rect().contains(inMask))
        return false;
    return qGray(m_art.mask.pixel(inMask)) < 128;
}

void KnobCanvas::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect area = event->rect();
    p.drawImage(area.topLeft(), m_picture, area);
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
    m_grabOffset = m_pixel - along;
    m_dragging = onKnob(at);
}

void KnobCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint at = event->position().toPoint();
    const int along = m_axis == Axis::Vertical ? at.y() : at.x();
    setKnobPixel(along + m_grabOffset);
    emit knobMoved(m_pixel);
}

void KnobCanvas::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

} // namespace kvx
