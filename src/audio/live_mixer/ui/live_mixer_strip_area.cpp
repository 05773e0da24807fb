#include "audio/live_mixer/ui/live_mixer_strip_area.h"

#include "audio/live_mixer/live_mixer.h"
#include "audio/live_mixer/ui/live_mixer_art.h"
#include "widgets/contrast.h"

#include <QMouseEvent>
#include <QPainter>

namespace kvx {

namespace {

QFont stripFont(const char *family, double points, bool bold)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A knob drawn onto its track: the mask whitens the knob's place, the knob is AND-ed in.
void drawKnobOn(QPainter &p, const KnobArt &art, QPoint at, QPoint knob, bool withKnob)
{
    if (!withKnob) {
        p.drawImage(at, art.background);
        return;
    }
    QImage picture = art.background.copy();
    QPainter q(&picture);
    q.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination);
    q.drawImage(knob, art.mask);
    q.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    q.drawImage(knob, art.knob);
    q.end();
    p.drawImage(at, picture);
}

KnobArt rgbArt(KnobArt art)
{
    for (QImage *i : { &art.background, &art.knob, &art.mask })
        *i = i->convertToFormat(QImage::Format_RGB32);
    return art;
}

} // namespace

LiveMixerStripArea::LiveMixerStripArea(LiveMixer &mixer, QWidget *parent)
    : QWidget(parent)
    , m_mixer(mixer)
    , m_fader(rgbArt(liveart::fader()))
    , m_pan(rgbArt(liveart::pan()))
    , m_wide(liveart::stripBackground(false))
    , m_narrow(liveart::stripBackground(true))
    , m_meterOn(liveart::meterOn())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

QRect LiveMixerStripArea::stripRect(int s) const
{
    const int w = livemixer::stripWidth(m_mixer.narrowMode());
    return QRect((s - 1) * w - m_mixer.scrollValue(), 0, w, livemixer::kStripHeight);
}

QRect LiveMixerStripArea::partRect(int s, Part part) const
{
    const livemixer::StripParts parts = livemixer::stripParts(m_mixer.narrowMode());
    QRect r;
    switch (part) {
    case Part::Fader:
        r = parts.fader;
        break;
    case Part::Pan:
        r = parts.wide ? parts.pan : QRect();
        break;
    case Part::Mute:
        r = parts.mute;
        break;
    case Part::Solo:
        r = parts.solo;
        break;
    case Part::Fade:
        r = parts.wide ? parts.fade : QRect();
        break;
    case Part::PanText:
        r = parts.wide ? parts.panText : QRect();
        break;
    case Part::None:
        break;
    }
    return r.isNull() ? r : r.translated(stripRect(s).topLeft());
}

int LiveMixerStripArea::stripAt(QPoint point) const
{
    const int w = livemixer::stripWidth(m_mixer.narrowMode());
    const int s = (point.x() + m_mixer.scrollValue()) / w + 1;
    return s >= 1 && s <= m_mixer.stripCount() && point.y() < livemixer::kStripHeight ? s : 0;
}

LiveMixerStripArea::Part LiveMixerStripArea::partAt(int s, QPoint point) const
{
    for (Part part : { Part::Fader, Part::Pan, Part::Mute, Part::Solo, Part::Fade, Part::PanText })
        if (partRect(s, part).contains(point))
            return part;
    return Part::None;
}

void LiveMixerStripArea::updateStrip(int s)
{
    if (s == 0)
        update();
    else
        update(stripRect(s));
}

void LiveMixerStripArea::updateMeters()
{
    const int last = std::min(m_mixer.lastVisible(), m_mixer.stripCount());
    const livemixer::StripParts parts = livemixer::stripParts(m_mixer.narrowMode());
    for (int s = std::max(1, m_mixer.firstVisible()); s <= last; ++s)
        update(parts.meter.translated(stripRect(s).topLeft()));
}

void LiveMixerStripArea::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRegion region = event->region();
    QRegion rest = region;
    const QRect meterPart = livemixer::stripParts(m_mixer.narrowMode()).meter;
    const int last = std::min(m_mixer.lastVisible(), m_mixer.stripCount());
    for (int s = std::max(1, m_mixer.firstVisible()); s <= last; ++s) {
        const QRect strip = stripRect(s);
        const QRegion here = region & strip;
        if (here.isEmpty())
            continue;
        rest -= strip;
        // The meter tick marks only the meters: the rest of the strip stands as it was.
        const QRect meter = meterPart.translated(strip.topLeft());
        if (meter.contains(here.boundingRect()))
            paintMeter(p, s, meter);
        else
            paintStrip(p, s);
    }
    for (const QRect &r : rest)
        p.fillRect(r, QColor(128, 128, 128));
}

void LiveMixerStripArea::paintStrip(QPainter &p, int s)
{
    const MixerStrip &m = m_mixer.strip(s);
    const bool narrow = m_mixer.narrowMode();
    const livemixer::StripParts parts = livemixer::stripParts(narrow);
    const QPoint o = stripRect(s).topLeft();
    p.drawImage(o, narrow ? m_narrow : m_wide);
    const bool knobs = !m.levelLocked;
    drawKnobOn(p, m_fader, o + parts.fader.topLeft(), QPoint(int(m.knobX), int(m.knobY)), knobs);
    if (parts.wide)
        drawKnobOn(p, m_pan, o + parts.pan.topLeft(), QPoint(int(m.panKnobX), int(m.panKnobY)),
                   knobs);
    paintMeter(p, s, parts.meter.translated(o));

    const QColor grey(224, 224, 224);
    auto button = [&](QRect r, const QString &text, bool on, QColor onColour, const QFont &f) {
        r.translate(o);
        p.fillRect(r, on ? onColour : QColor(96, 96, 104));
        p.setPen(on ? Qt::black : grey);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, text);
    };
    const QFont narrowBold = stripFont("Arial Narrow", 8.25, true);
    button(parts.mute, QStringLiteral("M"), m.muteShown, QColor(255, 64, 64), narrowBold);
    button(parts.solo, QStringLiteral("S"), m.soloShown, QColor(255, 220, 0),
           stripFont("Arial", 8.25, true));
    if (parts.wide)
        button(parts.fade, QStringLiteral("F"), false, grey, narrowBold);

    auto text = [&](QRect r, const QString &t, const QColor &colour, const QFont &f) {
        p.setPen(colour);
        p.setFont(f);
        p.drawText(r.translated(o), Qt::AlignLeft | Qt::AlignVCenter, t);
    };
    const QFont label = stripFont("Arial Narrow", 8.25, false);
    const QFont nameFont = stripFont(narrow ? "Arial Narrow" : "Arial", 9, true);
    text(parts.name,
         QFontMetrics(nameFont).elidedText(m.nameText, Qt::ElideRight, parts.name.width()),
         QColor(192, 192, 192), nameFont);
    text(parts.file, QFontMetrics(label).elidedText(m.fileText, Qt::ElideRight, parts.file.width()),
         readable(m.fileColour), label);
    text(parts.current, m.currentText, readable(m.currentColour), label);
    if (parts.wide) {
        text(parts.saved, m.savedText, readable(m.savedColour), label);
        text(parts.cue, m.cueText, readable(m.cueColour), label);
        text(parts.panText, m.panText, readable(0x80FF80), label);
    }
}

QColor LiveMixerStripArea::readable(uint32_t rgb)
{
    // The strip's colours name its state (light green live, dark green stored, red, yellow
    // and cyan the actions); in the dark label wells each is kept, or moved in lightness
    // with its hue kept until it reads. The labels are small: thin strokes
    // anti-aliased into the face never reach their full colour, so they aim higher.
    constexpr double kSmallText = kReadableContrast + 1.5;
    auto it = m_readable.constFind(rgb);
    if (it == m_readable.cend())
        it = m_readable.insert(
            rgb, readableTextColour(liveart::labelWell(), QColor::fromRgb(QRgb(rgb)), kSmallText));
    return it.value();
}

void LiveMixerStripArea::paintMeter(QPainter &p, int s, QRect meter)
{
    const MixerStrip &m = m_mixer.strip(s);
    p.fillRect(meter, Qt::black);
    // Bars stand on the box's row 166; the lit picture's lowest rows are the bar.
    const int bottom = meter.top() + 167;
    for (const auto &[x, h] : { std::pair(1, m.meterLeft), std::pair(5, m.meterRight) })
        if (h > 0)
            p.drawImage(QPoint(meter.left() + x, bottom - h), m_meterOn, QRect(0, 166 - h, 3, h));
}

void LiveMixerStripArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int s = stripAt(at);
    if (!s)
        return;
    const Part part = partAt(s, at);
    const QPoint local = at - partRect(s, part).topLeft();
    switch (part) {
    case Part::Fader:
        m_drag = part;
        m_dragStrip = s;
        m_mixer.pressFader(
            s, local.x(), local.y(),
            (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
                == Qt::ShiftModifier);
        break;
    case Part::Pan:
        m_drag = part;
        m_dragStrip = s;
        m_mixer.pressPan(s, local.x(), local.y());
        break;
    case Part::Mute:
        m_mixer.toggleStripMute(s);
        break;
    case Part::Solo:
        m_mixer.toggleStripSolo(s);
        break;
    case Part::Fade:
        m_mixer.fadeStripPlayer(s);
        break;
    case Part::PanText:
    case Part::None:
        break;
    }
}

void LiveMixerStripArea::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Part::None)
        return;
    const QPoint local = event->position().toPoint() - partRect(m_dragStrip, m_drag).topLeft();
    if (m_drag == Part::Fader)
        m_mixer.moveFader(m_dragStrip, local.x(), local.y());
    else
        m_mixer.movePan(m_dragStrip, local.x(), local.y());
}

void LiveMixerStripArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == Part::None)
        return;
    if (m_drag == Part::Fader)
        m_mixer.releaseFader(m_dragStrip);
    else
        m_mixer.releasePan(m_dragStrip);
    m_drag = Part::None;
}

void LiveMixerStripArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int s = stripAt(at);
    if (s && partAt(s, at) == Part::PanText)
        m_mixer.centreStripPan(s);
    else
        mousePressEvent(event);
}

} // namespace kvx
