#pragma once
// The live mixer's strips, all painted by this one widget from the mixer's strip records:
// only the strips inside the viewport are drawn, and of a changed strip only the parts whose
// values changed (a Shift move over every strip repaints their faders and level texts, not
// 64 whole strips). Presses on a fader, a pan, the mute, solo and fade buttons and double
// clicks on the pan text go to LiveMixer. UI thread only.
#include "audio/live_mixer/mixer_strip.h"
#include "widgets/knob_art.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QStaticText>
#include <QWidget>

#include <vector>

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
    // Strip s changed (0: every strip, the layout or the mode): the parts that differ from
    // what was last drawn are repainted.
    void updateStrip(int s);
    void updateMeters();
    void updateAll();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int stripAt(QPoint point) const;
    Part partAt(int s, QPoint point) const;
    QRegion changedParts(const MixerStrip &now, const MixerStrip &shown) const;
    void paintStrip(QPainter &p, int s, const QRect &here);
    void paintMeter(QPainter &p, int s, QRect meter);
    void drawLabel(QPainter &p, QRect r, const QString &text, const QFont &font,
                   Qt::Alignment horizontal);
    QColor readable(uint32_t rgb);

    LiveMixer &m_mixer;
    KnobArt m_fader, m_pan;
    QImage m_faderKnob, m_panKnob; // the knobs, clear around them
    QImage m_wide, m_narrow, m_meterOn;
    QFont m_buttonFont, m_soloFont, m_labelFont, m_nameFont, m_narrowNameFont;
    QHash<uint32_t, QColor> m_readable; // a strip colour -> what is painted
    QHash<QString, QStaticText> m_texts; // font key and text -> the text laid out
    std::vector<MixerStrip> m_shown; // what each strip was last asked to show
    Part m_drag = Part::None;
    int m_dragStrip = 0;
};

} // namespace kvx
