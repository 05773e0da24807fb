#include "audio/routing_mixer/ui/routing_strips_canvas.h"

#include "audio/routing_mixer/strip_arithmetic.h"
#include "widgets/contrast.h"

#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <bit>
#include <cstring>

namespace kvx {

namespace {

const QColor kLightGreen(128, 255, 128);
const QColor kGrey(192, 192, 192);
// Where a panel's parts lie, from its left edge; the right output's are 48 px on.
constexpr int kRightOffset = 48;
const QRect kBusName(3, 2, 98, 18);
const QRect kLevel(10, 24, 35, 13);
const QPoint kFader(14, 69);
const QRect kMeter(44, 71, 5, 169);
const QRect kOutName(5, 248, 45, 17);
// What one more rectangle costs, in pixels' worth: each is painted, sent to the display and
// copied there on its own. Chosen by routing_mixer_bench (xcb on Xvfb): a Shift move over
// 16 or 34 strips cost least as a column a knob (about 1,500 here), against a few wide bands
// of two to four times the area (4,000) or one rectangle for all the knobs.
constexpr qint64 kRectCost = 1500;

struct Cover
{
    std::vector<QRect> rects;
    qint64 cost = 0;
};

// `rects` covered in bands of `band` rows from the top of them all: each band as high as the
// rows its rectangles reach in it, its spans joined across gaps that cost less than a
// rectangle of their own. Rectangles of one band share their rows, so the region keeps
// them as they are (rectangles at many heights would be cut into a band for every edge).
Cover banded(const std::vector<QRect> &rects, int top, int bottom, int band)
{
    Cover out;
    std::vector<QRect> in;
    for (int from = top; from <= bottom; from += band) {
        const int to = std::min(from + band - 1, bottom);
        in.clear();
        int first = to + 1, last = from - 1;
        for (const QRect &r : rects) {
            if (r.bottom() < from || r.top() > to)
                continue;
            in.push_back(r);
            first = std::min(first, std::max(r.top(), from));
            last = std::max(last, std::min(r.bottom(), to));
        }
        if (in.empty())
            continue;
        std::sort(in.begin(), in.end(),
                  [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
        const int height = last - first + 1;
        int left = in.front().left(), right = in.front().right();
        const auto close = [&] {
            out.rects.emplace_back(QPoint(left, first), QPoint(right, last));
            out.cost += kRectCost + qint64(right - left + 1) * height;
        };
        for (const QRect &r : in) {
            if (qint64(r.left() - right - 1) * height <= kRectCost) {
                right = std::max(right, r.right());
                continue;
            }
            close();
            left = r.left();
            right = r.right();
        }
        close();
    }
    return out;
}

// The cheapest of a few banded covers of `rects`.
QRegion merged(const std::vector<QRect> &rects)
{
    if (rects.empty())
        return {};
    QRect bounds;
    for (const QRect &r : rects)
        bounds |= r;
    Cover best = banded(rects, bounds.top(), bounds.bottom(), bounds.height());
    for (int band : { 96, 64, 48, 32, 24, 16, 8 }) {
        if (band >= bounds.height())
            continue;
        Cover c = banded(rects, bounds.top(), bounds.bottom(), band);
        if (c.cost < best.cost)
            best = std::move(c);
    }
    QRegion out;
    out.setRects(best.rects.data(), int(best.rects.size()));
    return out;
}

// A level text drawn once on a face (`parity`: the face of odd or even buses): a Shift drag
// rewrites every output's at each move, and a copy of the picture is the cheapest way to put
// it there again. Looked up by the level itself, so a move formats no text.
const QImage &levelPicture(float db, int parity, const QFont &font, QColor face, QColor pen,
                           QSize size)
{
    static QHash<quint32, QImage> cache[2];
    QHash<quint32, QImage> &faced = cache[parity];
    const quint32 key = std::bit_cast<quint32>(db);
    auto it = faced.find(key);
    if (it == faced.end()) {
        if (faced.size() > 4096)
            faced.clear();
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(face);
        QPainter p(&picture);
        p.setFont(font);
        p.setPen(pen);
        QStaticText laid(routingstrips::levelText(db));
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), font);
        const QSizeF at = laid.size();
        p.drawStaticText(
            QPointF((size.width() - at.width()) / 2, (size.height() - at.height()) / 2), laid);
        p.end();
        it = faced.insert(key, picture);
    }
    return *it;
}

// Block transfers between 32-bit pictures, without a painter: a move puts a knob's rows and
// a level text into the picture for every output it moved.
void copyInto(QImage &to, QPoint at, const QImage &from, QRect part)
{
    part &= from.rect();
    const QRect target = QRect(at, part.size()) & to.rect();
    if (target.isEmpty())
        return;
    part = QRect(part.topLeft() + (target.topLeft() - at), target.size());
    uchar *bits = to.bits();
    const qsizetype line = to.bytesPerLine();
    for (int y = 0; y < target.height(); ++y)
        std::memcpy(bits + (target.top() + y) * line + target.left() * 4,
                    from.constScanLine(part.top() + y) + part.left() * 4,
                    size_t(target.width()) * 4);
}

void fillInto(QImage &to, QRect r, QRgb colour)
{
    r &= to.rect();
    uchar *bits = to.bits();
    const qsizetype line = to.bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(bits + y * line) + r.left(), r.width(), colour);
}

// A lit meter as solid rectangles, in the order they are painted, each within `clip`: the
// dark face, then rows 167 - h .. 166 show the bottom h rows of the lit bar (rows 1-3 red,
// 4-50 yellow, 51-166 green), one band of each colour the bar reaches.
template<typename Fill>
void meterParts(QRect area, int left, int right, bool twoBars, QRect clip, Fill fill)
{
    const auto part = [&](const QRect &r, QRgb colour) {
        const QRect in = r & clip;
        if (!in.isEmpty())
            fill(in, colour);
    };
    part(area, qRgb(0, 0, 0));
    const auto bar = [&](int x, int h) {
        const struct
        {
            int first, last;
            QRgb colour;
        } bands[] = { { 1, 3, qRgb(255, 0, 0) },
                      { 4, 50, qRgb(255, 255, 0) },
                      { 51, 166, qRgb(0, 255, 0) } };
        for (const auto &b : bands) {
            const int from = std::max(b.first, 167 - h);
            if (from <= b.last)
                part(QRect(area.left() + x, area.top() + from, 3, b.last - from + 1), b.colour);
        }
    };
    bar(1, left);
    if (twoBars)
        bar(5, right);
}

} // namespace

RoutingStripsCanvas::RoutingStripsCanvas(KnobArt fader, QPoint knobOrigin, int travel,
                                         QWidget *parent)
    : QWidget(parent)
    , m_art(std::move(fader))
    , m_knobOrigin(knobOrigin)
    , m_travel(travel)
    , m_fader(m_art, KnobPicture::Axis::Vertical, m_knobOrigin, m_travel)
    , m_faderAt(size_t(m_fader.travel() + 1))
{
    setAttribute(Qt::WA_OpaquePaintEvent); // the panels cover it
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);
    // Small texts: thin strokes anti-aliased into the face never reach their full colour, so
    // they aim higher than the plain contrast rule.
    for (int parity : { 0, 1 }) {
        Face &f = m_faces[parity];
        f.colour = faceColour(parity);
        f.grey = readableTextColour(f.colour, kGrey, kReadableContrast + 1.5);
        f.green = readableTextColour(f.colour, kLightGreen, kReadableContrast + 1.5);
    }
}

RoutingStripsCanvas::~RoutingStripsCanvas() = default;

void RoutingStripsCanvas::setBuses(const std::vector<QString> &busNames,
                                   const std::vector<QString> &outputNames)
{
    m_busNames = busNames;
    m_outputs.clear();
    m_outputs.resize(size_t(outputCount() + 1));
    for (int k = 1; k <= outputCount(); ++k) {
        Output &o = m_outputs[size_t(k)];
        o.name = size_t(k) < outputNames.size() ? outputNames[size_t(k)] : QString();
    }
    for (auto &list : m_changed)
        list.clear();
    setFixedSize(busCount() * kPanelWidth, kStripHeight);
    drawPicture();
    update();
}

void RoutingStripsCanvas::drawPicture()
{
    m_picture = QImage(size(), QImage::Format_RGB32);
    if (m_picture.isNull())
        return;
    QPainter p(&m_picture);
    p.setFont(font());
    for (int bus = 1; bus <= busCount(); ++bus) {
        const QRect panel = panelRect(bus);
        const Face &face = m_faces[bus % 2];
        p.fillRect(panel, face.colour);
        p.setPen(face.grey);
        p.drawText(kBusName.translated(panel.topLeft()), Qt::AlignCenter,
                   m_busNames[size_t(bus - 1)]);
        for (int k : { 2 * bus - 1, 2 * bus }) {
            const Output &o = m_outputs[size_t(k)];
            const int dx = k % 2 ? 0 : kRightOffset - 1;
            p.drawText(kOutName.translated(panel.topLeft() + QPoint(dx, 0)), Qt::AlignCenter,
                       o.name);
            p.drawImage(faderRect(k).topLeft(), faderPicture(o.knob));
            paintMeter(p, meterRect(k), o.meter, 0, false, o.none);
        }
    }
    p.end();
    for (int k = 1; k <= outputCount(); ++k)
        drawLevel(k);
}

void RoutingStripsCanvas::drawLevel(int k)
{
    const Output &o = m_outputs[size_t(k)];
    if (!o.levelShown)
        return;
    const int bus = (k + 1) / 2;
    const Face &face = m_faces[bus % 2];
    const QRect r = levelRect(k);
    const QImage &text = levelPicture(o.level, bus % 2, font(), face.colour, face.green, r.size());
    copyInto(m_picture, r.topLeft(), text, text.rect());
}

void RoutingStripsCanvas::drawMeter(int k, QRect rows)
{
    const Output &o = m_outputs[size_t(k)];
    if (o.none) {
        // The group page's face: hatched, drawn once when the page shows it.
        QPainter p(&m_picture);
        paintMeter(p, meterRect(k), 0, 0, false, true, rows);
        return;
    }
    meterParts(meterRect(k), o.meter, 0, false, rows,
               [this](const QRect &r, QRgb colour) { fillInto(m_picture, r, colour); });
}

void RoutingStripsCanvas::setKnob(int k, int pixel)
{
    if (!validOutput(k))
        return;
    Output &o = m_outputs[size_t(k)];
    pixel = std::clamp(pixel, 0, m_fader.travel());
    if (pixel == o.knob)
        return;
    // Only the knob's old and new places change.
    const QRect r = (knobRect(o.knob) | knobRect(pixel)) & QRect(QPoint(), m_fader.size());
    o.knob = pixel;
    const QRect at = r.translated(faderRect(k).topLeft());
    copyInto(m_picture, at.topLeft(), faderPicture(pixel), r);
    changed(at, Knobs);
}

const QImage &RoutingStripsCanvas::faderPicture(int pixel)
{
    QImage &picture = m_faderAt[size_t(std::clamp(pixel, 0, m_fader.travel()))];
    if (picture.isNull()) {
        m_fader.setPixel(pixel);
        picture = m_fader.picture().copy();
    }
    return picture;
}

QRect RoutingStripsCanvas::knobRect(int pixel) const
{
    return QRect(m_knobOrigin + QPoint(0, pixel), m_fader.knobRect().size());
}

void RoutingStripsCanvas::setLevel(int k, float db)
{
    if (!validOutput(k))
        return;
    Output &o = m_outputs[size_t(k)];
    if (o.levelShown && std::bit_cast<quint32>(o.level) == std::bit_cast<quint32>(db))
        return;
    o.level = db;
    o.levelShown = true;
    drawLevel(k);
    changed(levelRect(k), Texts);
}

void RoutingStripsCanvas::setMeter(int k, int height, bool none)
{
    if (!validOutput(k))
        return;
    Output &o = m_outputs[size_t(k)];
    if (o.meter == height && o.none == none)
        return;
    const QRect m = meterRect(k);
    // Only the rows between the old top of the bar and the new one change colour.
    const int from = std::min(o.meter, height), to = std::max(o.meter, height);
    const QRect rows
        = o.none != none ? m : QRect(m.left(), m.top() + 167 - to, m.width(), to - from + 1);
    o.meter = height;
    o.none = none;
    drawMeter(k, rows & m);
    changed(rows & m, Meters);
}

int RoutingStripsCanvas::knobPixel(int k) const
{
    return validOutput(k) ? m_outputs[size_t(k)].knob : 0;
}

QString RoutingStripsCanvas::levelText(int k) const
{
    if (!validOutput(k) || !m_outputs[size_t(k)].levelShown)
        return {};
    return routingstrips::levelText(m_outputs[size_t(k)].level);
}

int RoutingStripsCanvas::meterHeight(int k) const
{
    return validOutput(k) ? m_outputs[size_t(k)].meter : 0;
}

QRect RoutingStripsCanvas::panelRect(int bus) const
{
    return QRect((bus - 1) * kPanelWidth, 0, kPanelWidth, kStripHeight);
}

QRect RoutingStripsCanvas::faderRect(int k) const
{
    const int bus = (k + 1) / 2;
    const QPoint at = panelRect(bus).topLeft() + kFader + QPoint((k % 2 ? 0 : kRightOffset), 0);
    return QRect(at, m_art.background.size());
}

QRect RoutingStripsCanvas::levelRect(int k) const
{
    const int bus = (k + 1) / 2;
    return kLevel.translated(panelRect(bus).topLeft() + QPoint(k % 2 ? 0 : kRightOffset, 0));
}

QRect RoutingStripsCanvas::meterRect(int k) const
{
    const int bus = (k + 1) / 2;
    return kMeter.translated(panelRect(bus).topLeft() + QPoint(k % 2 ? 0 : kRightOffset, 0));
}

QColor RoutingStripsCanvas::faceColour(int bus) const
{
    return bus % 2 ? QColor(52, 52, 60) : QColor(46, 46, 54);
}

void RoutingStripsCanvas::changed(QRect r, Kind kind)
{
    if (r.isEmpty() || !isVisible())
        return;
    // The window's repaint request gathers this move's changes into a few rectangles; the
    // first change of a move asks for that repaint.
    QWidget *top = window();
    if (top != m_watched) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = top;
        m_watched->installEventFilter(this);
    }
    const bool first = std::all_of(std::begin(m_changed), std::end(m_changed),
                                   [](const std::vector<QRect> &l) { return l.empty(); });
    m_changed[kind].push_back(r);
    if (first)
        update(r);
}

bool RoutingStripsCanvas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::UpdateRequest)
        repaintChanged();
    return QWidget::eventFilter(watched, event);
}

void RoutingStripsCanvas::repaintChanged()
{
    QRegion all;
    for (auto &list : m_changed) {
        if (!list.empty())
            all += merged(list);
        list.clear();
    }
    if (!all.isEmpty())
        update(all);
}

void RoutingStripsCanvas::paintEvent(QPaintEvent *event)
{
    // Everything is in the picture already: each rectangle is one copy.
    QPainter p(this);
    for (const QRect &r : event->region())
        p.drawImage(r.topLeft(), m_picture, r);
}

void RoutingStripsCanvas::paintMeter(QPainter &p, QRect area, int left, int right, bool twoBars,
                                     bool none, QRect within)
{
    // Only the part inside `within` is painted: a change of a few rows repaints those.
    const QRect clip = within.isNull() ? area : within;
    if (none) {
        p.fillRect(area & clip, QColor(72, 72, 80));
        p.fillRect(area & clip, QBrush(QColor(100, 100, 108), Qt::BDiagPattern));
        return;
    }
    meterParts(area, left, right, twoBars, clip,
               [&p](const QRect &r, QRgb colour) { p.fillRect(r, QColor::fromRgb(colour)); });
}

int RoutingStripsCanvas::outputAt(QPoint at) const
{
    const int bus = at.x() / kPanelWidth + 1;
    if (at.x() < 0 || bus > busCount())
        return 0;
    for (int k : { 2 * bus - 1, 2 * bus })
        if (faderRect(k).contains(at))
            return k;
    return 0;
}

void RoutingStripsCanvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    m_pressed = outputAt(at);
    m_grabbed = 0;
    if (!m_pressed)
        return;
    const QPoint inFader = at - faderRect(m_pressed).topLeft();
    // Any button grabs the knob, and only where its mask is black.
    m_fader.setPixel(knobPixel(m_pressed));
    if (!m_fader.onKnob(inFader))
        return;
    m_grabbed = m_pressed;
    m_grabOffset = knobPixel(m_grabbed) - inFader.y();
    emit knobPressed(m_grabbed, event->modifiers() == Qt::ShiftModifier);
}

void RoutingStripsCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_grabbed)
        return;
    const int y = event->position().toPoint().y() - faderRect(m_grabbed).top();
    emit knobDragged(m_grabbed, std::clamp(y + m_grabOffset, 0, m_travel));
}

void RoutingStripsCanvas::mouseReleaseEvent(QMouseEvent *)
{
    const int k = m_pressed;
    m_pressed = 0;
    m_grabbed = 0;
    if (k)
        emit faderReleased(k);
}

void RoutingStripsCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int bus = at.x() / kPanelWidth + 1;
    if (at.x() < 0 || bus > busCount())
        return;
    for (int k : { 2 * bus - 1, 2 * bus })
        if (levelRect(k).contains(at))
            emit levelDoubleClicked(k);
}

} // namespace kvx
