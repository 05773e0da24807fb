/*
 * Paints the row of mixer strips and turns mouse actions on them into mixer calls. Strips are
 * numbered from 1, and the mixer's scroll value and narrow mode place them in the widget. Drawing
 * reads the mixer's current strips, while m_shown holds a copy of what was last requested, so that
 * updateStrip and updateMeters can invalidate just the parts that differ. A press finds the strip
 * and part under the pointer; for a fader or pan it also starts a drag, which later moves and the
 * release follow through m_drag and m_dragStrip.
 */
#include "audio/live_mixer/ui/live_mixer_strip_area.h"

#include "audio/live_mixer/live_mixer.h"
#include "audio/live_mixer/ui/live_mixer_art.h"
#include "widgets/contrast.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStaticText>

namespace kvx {

namespace {

QFont stripFont(const char *family, double points, bool bold)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Converts the pictures to RGB32 once, so that painting a track is a plain opaque copy with no
// conversion or blending.
KnobArt rgbArt(KnobArt art)
{
    for (QImage *i : { &art.background, &art.knob, &art.mask })
        *i = i->convertToFormat(QImage::Format_RGB32);
    return art;
}

// The knob where its mask is black, clear elsewhere: drawn over the track it gives what
// whitening the mask's area and AND-ing the knob in gives, without composing a picture.
QImage clearAround(const KnobArt &art)
{
    QImage knob = art.knob.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < knob.height(); ++y)
        for (int x = 0; x < knob.width(); ++x)
            if (qGray(art.mask.pixel(x, y)) >= 128)
                knob.setPixel(x, y, 0);
    // Premultiplied alpha is the form QPainter blends fastest, and the knob is redrawn on each
    // step of a drag.
    return knob.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// The knob faces are cut from m_fader and m_pan. Members are initialised in the order of their
// declaration, so both pictures must be declared ahead of m_faderKnob and m_panKnob.
LiveMixerStripArea::LiveMixerStripArea(LiveMixer &mixer, QWidget *parent)
    : QWidget(parent)
    , m_mixer(mixer)
    , m_fader(rgbArt(liveart::fader()))
    , m_pan(rgbArt(liveart::pan()))
    , m_faderKnob(clearAround(m_fader))
    , m_panKnob(clearAround(m_pan))
    , m_wide(liveart::stripBackground(false))
    , m_narrow(liveart::stripBackground(true))
    , m_meterOn(liveart::meterOn())
    , m_buttonFont(stripFont("Arial Narrow", 8.25, true))
    , m_soloFont(stripFont("Arial", 8.25, true))
    , m_labelFont(stripFont("Arial Narrow", 8.25, false))
    , m_nameFont(stripFont("Arial", 9, true))
    , m_narrowNameFont(stripFont("Arial Narrow", 9, true))
{
    // Qt no longer clears the background before painting, so paintEvent has to cover every exposed
    // pixel itself, including the space beside the strips.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves arrive only while a button is held, which is all a drag needs.
    setMouseTracking(false);
}

QRect LiveMixerStripArea::stripRect(int s) const
{
    const int w = livemixer::stripWidth(m_mixer.narrowMode());
    // In widget coordinates, so it goes negative for strips scrolled off to the left. Strip 3 in
    // wide mode with a scroll value of 100 starts at 2 * 104 - 100 = 108.
    return QRect((s - 1) * w - m_mixer.scrollValue(), 0, w, livemixer::kStripHeight);
}

// Gives a null rectangle for a part that narrow mode hides. Such a rectangle contains no point, so
// partAt cannot report a hidden part.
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
    // 0 stands for no strip, which covers the space right of the last strip and the band below the
    // strips.
    return s >= 1 && s <= m_mixer.stripCount() && point.y() < livemixer::kStripHeight ? s : 0;
}

LiveMixerStripArea::Part LiveMixerStripArea::partAt(int s, QPoint point) const
{
    for (Part part : { Part::Fader, Part::Pan, Part::Mute, Part::Solo, Part::Fade, Part::PanText })
        if (partRect(s, part).contains(point))
            return part;
    return Part::None;
}

void LiveMixerStripArea::updateAll()
{
    // The copy is taken together with a full repaint, so later comparisons start from what this
    // repaint will show.
    m_shown = m_mixer.strips();
    update();
}

// Works in coordinates relative to the strip; the caller moves the region into place.
QRegion LiveMixerStripArea::changedParts(const MixerStrip &now, const MixerStrip &shown) const
{
    const livemixer::StripParts parts = livemixer::stripParts(m_mixer.narrowMode());
    QRegion changed;
    const auto when = [&](bool differs, QRect r) {
        if (differs && !r.isNull())
            changed += r;
    };
    // Locking removes the knob from both the fader and the pan, so a change of lock redraws the
    // two even when neither knob moved.
    const bool locked = now.levelLocked != shown.levelLocked;
    when(locked || now.knobX != shown.knobX || now.knobY != shown.knobY, parts.fader);
    when(parts.wide && (locked || now.panKnobX != shown.panKnobX || now.panKnobY != shown.panKnobY),
         parts.pan);
    when(now.meterLeft != shown.meterLeft || now.meterRight != shown.meterRight, parts.meter);
    when(now.muteShown != shown.muteShown, parts.mute);
    when(now.soloShown != shown.soloShown, parts.solo);
    when(now.nameText != shown.nameText, parts.name);
    when(now.fileText != shown.fileText || now.fileColour != shown.fileColour, parts.file);
    when(now.currentText != shown.currentText || now.currentColour != shown.currentColour,
         parts.current);
    if (parts.wide) {
        when(now.savedText != shown.savedText || now.savedColour != shown.savedColour, parts.saved);
        when(now.cueText != shown.cueText || now.cueColour != shown.cueColour, parts.cue);
        when(now.panText != shown.panText, parts.panText);
    }
    return changed;
}

void LiveMixerStripArea::updateStrip(int s)
{
    // Strip 0 asks for the whole row. A different strip count means the copy no longer matches the
    // mixer's strips one to one, so it is taken anew.
    if (s == 0 || m_shown.size() != m_mixer.strips().size()) {
        updateAll();
        return;
    }
    if (s < 1 || size_t(s) >= m_shown.size())
        return;
    const MixerStrip &now = m_mixer.strip(s);
    // Only what differs from the last request is drawn again.
    const QRegion changed = changedParts(now, m_shown[size_t(s)]);
    // Stored even when nothing visible changed. Fields that are not drawn, such as faderPosition,
    // are then up to date without causing a repaint.
    m_shown[size_t(s)] = now;
    if (!changed.isEmpty())
        update(changed.translated(stripRect(s).topLeft()));
}

void LiveMixerStripArea::updateMeters()
{
    // The visible range can run past the last strip, so it is cut to the strip count before strips
    // are read.
    const int last = std::min(m_mixer.lastVisible(), m_mixer.stripCount());
    const livemixer::StripParts parts = livemixer::stripParts(m_mixer.narrowMode());
    for (int s = std::max(1, m_mixer.firstVisible()); s <= last; ++s) {
        if (size_t(s) < m_shown.size()) {
            MixerStrip &shown = m_shown[size_t(s)];
            const MixerStrip &now = m_mixer.strip(s);
            if (shown.meterLeft == now.meterLeft && shown.meterRight == now.meterRight)
                continue;
            // Only the two heights are copied. Taking the whole strip would hide other pending
            // changes from the next updateStrip, and they would not be redrawn.
            shown.meterLeft = now.meterLeft;
            shown.meterRight = now.meterRight;
        }
        update(parts.meter.translated(stripRect(s).topLeft()));
    }
}

void LiveMixerStripArea::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const int first = std::max(1, m_mixer.firstVisible());
    const int last = std::min(m_mixer.lastVisible(), m_mixer.stripCount());
    // Rectangle by rectangle: clipped to one rectangle the painter copies pictures straight
    // across, where a clip of many rectangles would fill them span by span.
    for (const QRect &r : event->region()) {
        p.setClipRect(r);
        // Starts as the whole rectangle and loses the area of each strip painted; what remains is
        // filled grey, because Qt does not clear it.
        QRegion rest(r);
        for (int s = first; s <= last; ++s) {
            const QRect here = r & stripRect(s);
            if (here.isEmpty())
                continue;
            rest -= here;
            paintStrip(p, s, here);
        }
        for (const QRect &g : rest)
            p.fillRect(g, QColor(128, 128, 128));
    }
}

// Paints back to front: background, knobs, meter, buttons, then texts. It reads the mixer's strip
// and not m_shown, so a paint caused by uncovering the window shows current values.
void LiveMixerStripArea::paintStrip(QPainter &p, int s, const QRect &here)
{
    const MixerStrip &m = m_mixer.strip(s);
    const bool narrow = m_mixer.narrowMode();
    const livemixer::StripParts parts = livemixer::stripParts(narrow);
    const QPoint o = stripRect(s).topLeft();
    // The parts the region reaches, each drawn whole (the painter clips to the region).
    const auto hit = [&](QRect r) {
        return !r.isNull() && here.intersects(r.translated(o));
    };
    // Copies just the exposed slice. Subtracting the strip's origin turns the widget rectangle
    // into the matching part of the background picture.
    p.drawImage(here.topLeft(), narrow ? m_narrow : m_wide, here.translated(-o));
    const auto knob = [&](QRect area, const KnobArt &art, const QImage &face, QPoint at) {
        area.translate(o);
        p.drawImage(area.topLeft(), art.background);
        if (!m.levelLocked)
            p.drawImage(area.topLeft() + at, face);
    };
    // The wide saved and cue labels reach x 65 and 66, over the fader that starts at 46. Redrawing
    // one of them therefore redraws the fader first, and the text must come after it.
    if (hit(parts.fader))
        knob(parts.fader, m_fader, m_faderKnob, QPoint(int(m.knobX), int(m.knobY)));
    if (parts.wide && hit(parts.pan))
        knob(parts.pan, m_pan, m_panKnob, QPoint(int(m.panKnobX), int(m.panKnobY)));
    if (hit(parts.meter))
        paintMeter(p, s, parts.meter.translated(o));

    const QColor grey(224, 224, 224);
    // The shown flags are -1 or 0, and -1 converts to true. The fade button passes false because
    // it has no lit state.
    auto button = [&](QRect r, const QString &text, bool on, QColor onColour, const QFont &f) {
        if (!hit(r))
            return;
        r.translate(o);
        p.fillRect(r, on ? onColour : QColor(96, 96, 104));
        p.setPen(on ? Qt::black : grey);
        drawLabel(p, r, text, f, Qt::AlignHCenter);
    };
    button(parts.mute, QStringLiteral("M"), m.muteShown, QColor(255, 64, 64), m_buttonFont);
    button(parts.solo, QStringLiteral("S"), m.soloShown, QColor(255, 220, 0), m_soloFont);
    if (parts.wide)
        button(parts.fade, QStringLiteral("F"), false, grey, m_buttonFont);

    auto text = [&](QRect r, const QString &t, const QColor &colour, const QFont &f) {
        if (!hit(r))
            return;
        p.setPen(colour);
        drawLabel(p, r.translated(o), t, f, Qt::AlignLeft);
    };
    const QFont &nameFont = narrow ? m_narrowNameFont : m_nameFont;
    // The text lambda tests the region again, but this earlier test saves the font metrics and the
    // eliding for a name that needs no redraw. The file text does the same.
    if (hit(parts.name))
        text(parts.name,
             QFontMetrics(nameFont).elidedText(m.nameText, Qt::ElideRight, parts.name.width()),
             QColor(192, 192, 192), nameFont);
    if (hit(parts.file))
        text(parts.file,
             QFontMetrics(m_labelFont).elidedText(m.fileText, Qt::ElideRight, parts.file.width()),
             readable(m.fileColour), m_labelFont);
    text(parts.current, m.currentText, readable(m.currentColour), m_labelFont);
    if (parts.wide) {
        text(parts.saved, m.savedText, readable(m.savedColour), m_labelFont);
        text(parts.cue, m.cueText, readable(m.cueColour), m_labelFont);
        text(parts.panText, m.panText, readable(0x80FF80), m_labelFont);
    }
}

void LiveMixerStripArea::drawLabel(QPainter &p, QRect r, const QString &text, const QFont &font,
                                   Qt::Alignment horizontal)
{
    // Laid out once per text and font: a drag writes the same few level texts again and again.
    // The fonts are the area's own, kept for its life: their address tells them apart.
    const QString key = QString::number(quintptr(&font), 16) + QLatin1Char('\n') + text;
    auto it = m_texts.find(key);
    if (it == m_texts.end()) {
        // Bounds the cache when names and levels keep changing. It is emptied whole, and the old
        // iterator is not used afterwards, since insert assigns a new one.
        if (m_texts.size() > 4096)
            m_texts.clear();
        QStaticText laid(text);
        // Texts such as "<C>" contain angle brackets and file names may too. Plain text shows them
        // literally, where the default format would test them for markup.
        laid.setTextFormat(Qt::PlainText);
        // Lays the text out with its font now, so that size() below measures that font and the
        // drawing need not repeat the layout.
        laid.prepare(QTransform(), font);
        it = m_texts.insert(key, laid);
    }
    const QSizeF size = it->size();
    const qreal x
        = horizontal == Qt::AlignHCenter ? r.left() + (r.width() - size.width()) / 2 : r.left();
    p.setFont(font);
    // The point is the text's top left corner, not its baseline. In a label 14 px high a text 12
    // px high starts 1 px down. Nothing here cuts off a text wider than r, which is why names and
    // file texts are elided beforehand.
    p.drawStaticText(QPointF(x, r.top() + (r.height() - size.height()) / 2), *it);
}

QColor LiveMixerStripArea::readable(uint32_t rgb)
{
    // The strip's colours name its state (light green live, dark green stored, red, yellow
    // and cyan the actions); in the dark label wells each is kept, or moved in lightness
    // with its hue kept until it reads. The labels are small, so they aim higher.
    auto it = m_readable.constFind(rgb);
    // Worked out once per colour. fromRgb ignores the alpha byte, so a plain 0xRRGGBB value gives
    // an opaque colour.
    if (it == m_readable.cend())
        it = m_readable.insert(rgb,
                               readableTextColour(liveart::labelWell(), QColor::fromRgb(QRgb(rgb)),
                                                  kSmallTextContrast));
    return it.value();
}

void LiveMixerStripArea::paintMeter(QPainter &p, int s, QRect meter)
{
    const MixerStrip &m = m_mixer.strip(s);
    p.fillRect(meter, Qt::black);
    // Bars stand on the box's row 166; the lit picture's lowest rows are the bar.
    const int bottom = meter.top() + 167;
    // The bars fill columns 1 to 3 and 5 to 7 of the 9 px box. With h = 50, picture rows 116 to
    // 165 land on box rows 117 to 166. The sums rely on h not exceeding the picture's 166 rows; a
    // zero height draws nothing.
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
    // The mixer receives positions measured from the part's top left corner, so it needs to know
    // neither the scroll value nor the strip's place.
    const QPoint local = at - partRect(s, part).topLeft();
    switch (part) {
    case Part::Fader:
        // Remembers what was grabbed, so the drag stays with this strip after the pointer leaves
        // it.
        m_drag = part;
        m_dragStrip = s;
        // The flag is true for Shift alone; Shift together with Ctrl or Alt counts as an ordinary
        // grab.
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
    // Mute, solo and fade act on the press and leave m_drag at None, so the following release does
    // nothing.
    case Part::Mute:
        m_mixer.toggleStripMute(s);
        break;
    case Part::Solo:
        m_mixer.toggleStripSolo(s);
        break;
    case Part::Fade:
        m_mixer.fadeStripPlayer(s);
        break;
    // A single click on the pan text has no effect; a double click centres the pan.
    case Part::PanText:
    case Part::None:
        break;
    }
}

void LiveMixerStripArea::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Part::None)
        return;
    // Worked out from the grabbed part's present place, not from the part under the pointer. The
    // values can be negative or larger than the part when the pointer is outside it.
    const QPoint local = event->position().toPoint() - partRect(m_dragStrip, m_drag).topLeft();
    if (m_drag == Part::Fader)
        m_mixer.moveFader(m_dragStrip, local.x(), local.y());
    else
        m_mixer.movePan(m_dragStrip, local.x(), local.y());
}

void LiveMixerStripArea::mouseReleaseEvent(QMouseEvent *event)
{
    // Another button let go during a drag does not end it.
    if (event->button() != Qt::LeftButton || m_drag == Part::None)
        return;
    if (m_drag == Part::Fader)
        m_mixer.releaseFader(m_dragStrip);
    else
        m_mixer.releasePan(m_dragStrip);
    // Cleared last, because the choice between fader and pan above reads it. m_dragStrip may keep
    // its old number, as it is used only while m_drag is set.
    m_drag = Part::None;
}

// Qt delivers the second press of a quick pair as a double click instead of a press. Handing it on
// lets two fast clicks on mute toggle twice, and lets a fader be grabbed on the second click.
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
