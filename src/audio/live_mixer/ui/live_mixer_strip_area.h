#pragma once
// The live mixer's strips, all painted by this one widget from the mixer's strip records:
// only the strips inside the viewport are drawn. Presses on a fader, a pan, the mute,
// solo and fade buttons and double clicks on the pan text go to LiveMixer. UI thread only.
#include "widgets/knob_art.h"

#include <QHash>
#include <QImage>
#include <QWidget>

namespace kvx {

class LiveMixer;

class LiveMixerStripArea : public QWidget
{
    Q_OBJECT
public:
    enum class Part { None, Fader, Pan, Mute, Solo, Fade, PanText };

    explicit LiveMixerStripArea(LiveMixer &mixer, QWidget *parent = nullptr);

    // Strip s's body in this widget's pixels (it may lie outside the widget).
    QRect stripRect(int s) const;
    // A part of strip s in this widget's pixels; an empty rectangle when the mode hides it.
    QRect partRect(int s, Part part) const;
    void updateStrip(int s);
    void updateMeters();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int stripAt(QPoint point) const;
    Part partAt(int s, QPoint point) const;
    void paintStrip(QPainter &p, int s);
    void paintMeter(QPainter &p, int s, QRect meter);
    QColor readable(uint32_t rgb);

    LiveMixer &m_mixer;
    KnobArt m_fader, m_pan;
    QImage m_wide, m_narrow, m_meterOn;
    QHash<uint32_t, QColor> m_readable; // a strip colour -> what is painted
    Part m_drag = Part::None;
    int m_dragStrip = 0;
};

} // namespace kvx
