#include "widgets/knob_picture.h"

#include <algorithm>
#include <cstring>

namespace kvx {

KnobPicture::KnobPicture(KnobArt art, Axis axis, QPoint knobOrigin, int travel)
    : m_background(art.background.convertToFormat(QImage::Format_RGB32))
    , m_mask(art.mask.convertToFormat(QImage::Format_RGB32))
    , m_knob(art.knob.convertToFormat(QImage::Format_RGB32))
    , m_disabledKnob(art.disabledKnob.isNull()
                         ? m_knob
                         : art.disabledKnob.convertToFormat(QImage::Format_RGB32))
    , m_axis(axis)
    , m_origin(knobOrigin)
    , m_travel(std::max(travel, 1))
    , m_picture(m_background.copy())
{
    compose(m_picture.rect());
}

QRect KnobPicture::setPixel(int pixel)
{
    pixel = std::clamp(pixel, 0, m_travel);
    if (pixel == m_pixel)
        return {};
    const QRect was = knobRect();
    m_pixel = pixel;
    // Only the knob's old and new places change: a drag over many faders recomposes a
    // knob's worth of each, not every track.
    const QRect changed = was.united(knobRect());
    compose(changed);
    return changed & m_picture.rect();
}

QRect KnobPicture::setDisabled(bool disabled)
{
    if (m_disabled == disabled)
        return {};
    m_disabled = disabled;
    compose(knobRect());
    return knobRect() & m_picture.rect();
}

QPoint KnobPicture::knobTopLeft() const
{
    return m_axis == Axis::Vertical ? m_origin + QPoint(0, m_pixel) : m_origin + QPoint(m_pixel, 0);
}

QRect KnobPicture::knobRect() const
{
    return QRect(knobTopLeft(), m_mask.size());
}

bool KnobPicture::onKnob(QPoint point) const
{
    const QPoint inMask = point - knobTopLeft();
    if (!m_mask.rect().contains(inMask))
        return false;
    return qGray(m_mask.pixel(inMask)) < 128;
}

void KnobPicture::compose(QRect area)
{
    area &= m_picture.rect();
    if (area.isEmpty())
        return;
    // The track under the area, then, inside it, the knob: whitened where the mask is black
    // (NOT mask OR picture), then AND-ed with the knob image, pixel by pixel as the classic
    // block transfers do. No painter: a drag over 64 faders composes 64 knobs a move.
    uchar *picture = m_picture.bits();
    const qsizetype line = m_picture.bytesPerLine();
    const uchar *background = m_background.constBits();
    const qsizetype backgroundLine = m_background.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(picture + y * line + area.left() * 4,
                    background + y * backgroundLine + area.left() * 4, size_t(area.width()) * 4);
    const QImage &knob = m_disabled ? m_disabledKnob : m_knob;
    const QRect at(knobTopLeft(), m_mask.size());
    const QRect part = at & area;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        auto *dst = reinterpret_cast<QRgb *>(picture + y * line);
        const auto *mask = reinterpret_cast<const QRgb *>(m_mask.constScanLine(y - at.top()));
        const auto *face = reinterpret_cast<const QRgb *>(knob.constScanLine(y - at.top()));
        for (int x = part.left(); x <= part.right(); ++x) {
            const int i = x - at.left();
            dst[x] = (((~mask[i] | dst[x]) & face[i]) | 0xff000000u);
        }
    }
}

} // namespace kvx
