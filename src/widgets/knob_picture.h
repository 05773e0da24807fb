#pragma once
// The picture of one picture fader or pan knob: the knob composed onto its track by the
// mask-and-AND copy of the classic pictures, recomposed only where the knob was and is, and
// the mask's hit test. Not a widget: KnobCanvas shows one, and a window that draws many
// faders itself keeps one per fader. UI thread only.
#include "widgets/knob_art.h"

#include <QImage>
#include <QPoint>
#include <QRect>

namespace kvx {

class KnobPicture
{
public:
    enum class Axis { Vertical, Horizontal };

    KnobPicture(KnobArt art, Axis axis, QPoint knobOrigin, int travel);

    int travel() const { return m_travel; }
    int pixel() const { return m_pixel; }
    // Places the knob (held within the travel); returns the part of the picture that
    // changed (empty when the knob stayed).
    QRect setPixel(int pixel);
    // The greyed knob of a locked control; returns the part that changed.
    QRect setDisabled(bool disabled);
    // Whether `point` (picture pixels) lands on the knob: the mask is black there.
    bool onKnob(QPoint point) const;
    QRect knobRect() const;
    const QImage &picture() const { return m_picture; }
    QSize size() const { return m_picture.size(); }

private:
    QPoint knobTopLeft() const;
    void compose(QRect area);

    // The art as 32-bit pixels, for the block transfers.
    QImage m_background, m_mask, m_knob, m_disabledKnob;
    Axis m_axis;
    QPoint m_origin;
    int m_travel;
    int m_pixel = 0;
    bool m_disabled = false;
    QImage m_picture;
};

} // namespace kvx
