#pragma once
// One picture fader or pan knob: draws a knob onto its track by the mask-and-AND copy of
// the classic pictures, grabs the knob only where the mask under the pointer is black, and
// moves it by the offset taken at the press, held within its travel. The level law comes
// from the caller, so the same canvas serves every fader and pan control. UI thread only.
#include "widgets/knob_picture.h"

#include <QWidget>

#include <functional>

namespace kvx {

class KnobCanvas : public QWidget
{
    Q_OBJECT
public:
    enum class Axis { Vertical, Horizontal };

    KnobCanvas(KnobArt art, Axis axis, QPoint knobOrigin, int travel, QWidget *parent = nullptr);

    // Position <-> level over the travel: the canvas maps the knob's pixel to a law
    // position from 0 (pixel 0) to -100 (the end of the travel) and back.
    void setLaw(std::function<float(float position)> toLevel,
                std::function<float(float level)> toPosition);
    float levelAt(int pixel) const;
    int pixelFor(float level) const;

    int knobPixel() const { return m_picture.pixel(); }
    // Places the knob (held within the travel) and redraws; emits nothing.
    void setKnobPixel(int pixel);
    // The greyed knob of a locked control; a locked canvas ignores the mouse.
    void setKnobDisabled(bool disabled);
    void setLocked(bool locked) { m_locked = locked; }
    bool isLocked() const { return m_locked; }
    // Whether a press at `point` (widget pixels) lands on the knob.
    bool onKnob(QPoint point) const;
    const QImage &picture() const { return m_picture.picture(); }

signals:
    void knobMoved(int pixel); // a drag moved the knob
    void rightClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QSize sizeHint() const override { return m_picture.size(); }

private:
    KnobPicture m_picture;
    Axis m_axis;
    bool m_locked = false;
    bool m_dragging = false;
    int m_grabOffset = 0;
    std::function<float(float)> m_toLevel, m_toPosition;
};

} // namespace kvx
