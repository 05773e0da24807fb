/*
 * Builds one track strip from child labels and a fader canvas at fixed pixel positions, and paints
 * the rest itself: the back, the caption boxes, the word "Wait" and the meter. Values come in
 * through the setters, several of which remember the state last shown and skip work that would
 * change nothing. Presses on four of the labels arrive through the event filter and leave as
 * signals with the track number; a press alone changes neither the mute nor the solo face.
 */
#include "audio/timeline/ui/track_strip_widget.h"

#include "audio/timeline/track_strips.h"
#include "widgets/contrast.h"
#include "widgets/knob_canvas.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kvx {

namespace {

const QColor kLitGreen(128, 255, 128), kDimGreen(0, 128, 0);
// The strips' own back colour in both themes, and the boxes of the level and delay.
const QColor kStripBack(102, 102, 102), kCaptionBox(20, 20, 20);

// A caption's colour where it reads on its face; the face keeps its colour. The level and
// delay are drawn in a narrow face at 8 points: small text.
QString textOn(const QColor &face, const QColor &preferred)
{
    return readableTextColour(face, preferred, kSmallTextContrast).name();
}

// The background has the size the constructor gives the canvas, 108 x 20, so the two must change
// together. The groove takes x 4 to 103 and y 9 to 11.
KnobArt stripFaderArt()
{
    KnobArt art;
    art.background = knobart::panTrack(QSize(108, 20), QColor(40, 40, 40), QRect(4, 9, 100, 3),
                                       QColor(120, 120, 120), 0);
    knobart::KnobStyle style;
    style.outline = QColor(20, 20, 20);
    style.face = QColor(200, 200, 200);
    style.grip = QColor(40, 40, 40);
    style.disabledFace = QColor(140, 140, 140);
    style.disabledGrip = QColor(90, 90, 90);
    knobart::drawKnob(art, QSize(11, 17), false, style);
    return art;
}

// The label belongs to `parent`, which deletes it, so the strip keeps plain pointers. Its
// transparent background lets the strip's own painting show behind the text.
QLabel *caption(const QString &text, QRect at, const QString &font, QColor colour, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(at);
    l->setStyleSheet(
        QStringLiteral("font: %1; color: %2; background: transparent;").arg(font, colour.name()));
    return l;
}

} // namespace

TrackStripWidget::TrackStripWidget(int track, QWidget *parent)
    : QWidget(parent)
    , m_track(track)
{
    setFixedSize(kWidth, kHeight);
    setObjectName(QStringLiteral("timelineTrackpanel"));
    // It paints all its pixels: a meter step repaints the well and nothing behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_name = caption(QStringLiteral("Player %1").arg(track), QRect(8, 5, 83, 16),
                     QStringLiteral("bold 9pt 'Arial Black'"), QColor(192, 192, 192), this);
    m_patch = caption(QStringLiteral("\u25BC"), QRect(91, 6, 19, 17), QStringLiteral("8pt 'Arial'"),
                      Qt::white, this);
    m_patch->setToolTip(QStringLiteral("Routing Menu"));
    m_routing = caption(QStringLiteral("\u266B"), QRect(117, 7, 29, 16),
                        QStringLiteral("10pt 'Arial'"), Qt::white, this);
    m_routing->setToolTip(QStringLiteral("Routing Mixer"));
    m_level = caption(QStringLiteral("-100.0"), QRect(7, 29, 35, 13),
                      QStringLiteral("8pt 'Arial Narrow'"), kDimGreen, this);
    m_level->setObjectName(QStringLiteral("trackDbLevel"));
    m_delay = caption(QStringLiteral("sec"), QRect(72, 29, 36, 14),
                      QStringLiteral("8pt 'Arial Narrow'"), kDimGreen, this);
    m_delay->setObjectName(QStringLiteral("trackDelay"));
    m_mute = caption(QStringLiteral("M"), QRect(115, 29, 34, 17),
                     QStringLiteral("bold 8pt 'Arial'"), Qt::white, this);
    m_mute->setAlignment(Qt::AlignCenter);
    m_solo = caption(QStringLiteral("S"), QRect(115, 50, 34, 17),
                     QStringLiteral("bold 9pt 'Arial'"), Qt::white, this);
    m_solo->setAlignment(Qt::AlignCenter);
    // QLabel has no click signal, so the strip watches the labels that act as buttons. A further
    // one must be added both here and in eventFilter().
    for (QLabel *l : { m_patch, m_routing, m_mute, m_solo })
        l->installEventFilter(this);
    m_fader = new KnobCanvas(stripFaderArt(), KnobCanvas::Axis::Horizontal, QPoint(1, 2),
                             TrackStrips::kKnobMax - TrackStrips::kKnobMin, this);
    m_fader->setObjectName(QStringLiteral("fadermask"));
    m_fader->move(4, 49);
    m_fader->resize(108, 20);
    // The canvas counts its pixels from 0, the strips from kKnobMin. With positions starting at 1,
    // canvas pixel 39 goes out as knob position 40, and setLevel() turns 40 back into 39.
    connect(m_fader, &KnobCanvas::knobMoved, this,
            [this](int pixel) { emit knobMoved(m_track, pixel + TrackStrips::kKnobMin); });
    // Both flags already start as false; these first calls get past the unchanged checks only
    // because m_muteStyled and m_soloStyled are still false. Without them the two faces would have
    // no colour until the first switch to on.
    setMute(false);
    setSolo(false);
}

// Selection wins over having a file: a selected strip is yellow either way. The starting state of
// -1 matches none of the three, so the first call sets the colour.
void TrackStripWidget::setNameColour(bool hasData, bool selected)
{
    // Every view change comes here for all the strips; a new style sheet costs a restyle,
    // and the contrast check is worth skipping too.
    const int state = selected ? 2 : hasData ? 1 : 0;
    if (state == m_nameState)
        return;
    m_nameState = state;
    const QColor c = readableTextColour(kStripBack,
                                        selected      ? QColor(255, 255, 0)
                                            : hasData ? QColor(Qt::white)
                                                      : QColor(192, 192, 192));
    // A new style sheet replaces the label's old one as a whole, so the font and the transparent
    // background have to be given again with the colour.
    m_name->setStyleSheet(
        QStringLiteral("font: bold 9pt 'Arial Black'; color: %1; background: transparent;")
            .arg(c.name()));
}

void TrackStripWidget::setLevel(const QString &text, int knobX)
{
    m_level->setText(text);
    m_fader->setKnobPixel(knobX - TrackStrips::kKnobMin);
}

// The text is set on each call, but the colours change only when `hasData` does. The level caption
// takes its green from here too, so setLevel() touches no style.
void TrackStripWidget::setDelay(const QString &text, bool hasData)
{
    m_delay->setText(text);
    if (m_delayLit == int(hasData))
        return;
    m_delayLit = int(hasData);
    const QString style
        = QStringLiteral("font: 8pt 'Arial Narrow'; color: %1; background: transparent;")
              .arg(textOn(kCaptionBox, hasData ? kLitGreen : kDimGreen));
    m_delay->setStyleSheet(style);
    m_level->setStyleSheet(style);
}

void TrackStripWidget::setMute(bool on)
{
    if (m_muteStyled && m_muteOn == on)
        return;
    m_muteStyled = true;
    m_muteOn = on;
    const QColor face = on ? QColor(255, 0, 0) : QColor(0x60, 0, 0);
    m_mute->setStyleSheet(QStringLiteral("font: bold 8pt 'Arial'; color: %1; background: %2;")
                              .arg(textOn(face, Qt::white), face.name()));
}

void TrackStripWidget::setSolo(bool on)
{
    if (m_soloStyled && m_soloOn == on)
        return;
    m_soloStyled = true;
    m_soloOn = on;
    // The face follows the state, dark when off and bright when on, while white is only the
    // preferred text colour: textOn() may pick another that reads better.
    const QColor face = on ? QColor(0, 255, 0) : QColor(0, 0x60, 0);
    m_solo->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial'; color: %1; background: %2;")
                              .arg(textOn(face, Qt::white), face.name()));
}

void TrackStripWidget::setMeter(int left, int right)
{
    if (left == m_meterLeft && right == m_meterRight)
        return;
    m_meterLeft = left;
    m_meterRight = right;
    // This is the same rectangle as `well` in paintEvent(). A smaller one would leave old bar rows
    // on screen; a larger one would fail the test there and repaint the back at each meter step.
    update(152, 5, 9, 63);
}

void TrackStripWidget::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QRect well(152, 5, 9, 63);
    // A meter step repaints the well alone, many times a second on every strip in view.
    if (!well.contains(e->rect())) {
        // Nothing clears these pixels beforehand, as the widget is marked opaque. The fill must
        // therefore cover the whole exposed rectangle, and come before the boxes, the text and the
        // well.
        p.fillRect(e->rect(), kStripBack);
        p.setPen(QColor(30, 30, 30));
        p.setBrush(kCaptionBox);
        p.drawRect(5, 27, 40, 17);
        p.drawRect(70, 27, 40, 17);
        // Both colours are constant, so the contrast check runs once for all strips.
        static const QColor kWaitText = readableTextColour(kStripBack, QColor(160, 160, 160));
        p.setPen(kWaitText);
        p.drawText(QRect(45, 28, 25, 16), Qt::AlignCenter, QStringLiteral("Wait"));
    }
    // The meter well and its two bars: green, yellow from 45 px, red at the top row.
    p.fillRect(well, QColor(16, 16, 16));
    const auto bar = [&p, well](int x, int h) {
        for (int row = 0; row < h; ++row) {
            // Bars grow upwards from one pixel above the well's last line: the well ends at y 67,
            // so row 0 lies at y 66 and row 61 at y 5, the well's first line. Heights up to 62
            // stay inside it.
            const int y = well.bottom() - 1 - row;
            const QColor c = row >= 59 ? QColor(255, 0, 0)
                : row >= 44            ? QColor(255, 255, 0)
                                       : QColor(0, 220, 0);
            p.fillRect(well.left() + x, y, 3, 1, c);
        }
    };
    // Each bar is 3 px wide, at x 153 to 155 and 157 to 159, which leaves one column free at both
    // edges and between them.
    bar(1, m_meterLeft);
    bar(5, m_meterRight);
}

bool TrackStripWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_mute)
            emit mutePressed(m_track);
        else if (watched == m_solo)
            emit soloPressed(m_track);
        else if (watched == m_patch)
            emit patchPressed(m_track);
        else if (watched == m_routing)
            emit routingPressed(m_track);
        // True ends the press here, so the label does not handle it as well. Other events of the
        // watched labels go on to the base class.
        return watched == m_mute || watched == m_solo || watched == m_patch || watched == m_routing;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kvx
