#include "audio/timeline/ui/track_area_painter.h"

#include "audio/timeline/clip_editor.h"
#include "audio/timeline/ui/track_pictures.h"
#include "widgets/button_colors.h"
#include "widgets/contrast.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace kvx {

namespace {

const QColor kRulerBack(102, 102, 102);
constexpr int kLabelWidth = 35, kLabelHeight = 15;
// Labels of one run of the program; far more than the pages a show visits.
constexpr int kMaxRulerLabels = 2000;

} // namespace

TrackAreaPainter::TrackAreaPainter(const TimelineModel &model, const ClipEditor &editor,
                                   TrackPictures &pictures)
    : m_model(model)
    , m_editor(editor)
    , m_pictures(pictures)
{
}

std::vector<int64_t> TrackAreaPainter::sceneKey(QSize area,
                                                const std::vector<QString> &scanTexts) const
{
    const TimelineView &v = m_model.view;
    std::vector<int64_t> key { area.width(),
                               area.height(),
                               v.viewStartPx,
                               v.canvasWidth,
                               v.verticalValue,
                               v.trackPitch,
                               v.firstVisibleTrack,
                               v.lastVisibleTrack,
                               colours.laneBack,
                               colours.grid,
                               int64_t(m_pictures.generation()) };
    for (int n = std::max(1, v.firstVisibleTrack);
         n <= std::min(v.lastVisibleTrack, m_model.trackCount()); ++n) {
        const TimelineTrack *t = m_model.track(n);
        key.push_back(t ? (int64_t(t->imageLeft) << 8) | (t->hasData << 2) | (t->imageVisible << 1)
                              | int64_t(m_editor.trackMarked(n))
                        : 0);
        key.push_back(size_t(n) < scanTexts.size() ? qHash(scanTexts[size_t(n)]) : 0);
    }
    return key;
}

void TrackAreaPainter::paintArea(QPainter &p, const QRect &exposed, QSize area,
                                 const std::vector<QString> &scanTexts)
{
    // The area without its cursor is kept as one picture while nothing in it changes: a
    // cursor step then copies two columns of it. A whole repaint (a scroll, a page turned)
    // draws straight and leaves the keeping to the next step.
    const std::vector<int64_t> key = sceneKey(area, scanTexts);
    const QRect whole(QPoint(0, 0), area);
    // The scene in the format of what it is copied onto: another one makes the painter
    // convert the whole scene for every copy, however small.
    const QPaintDevice *target = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const QImage::Format format = target && target->devType() == QInternal::Image
        ? static_cast<const QImage *>(target)->format()
        : QImage::Format_RGB32;
    const auto copyScene = [&] {
        const QPainter::CompositionMode mode = p.compositionMode();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(exposed.topLeft(), m_scene, exposed);
        p.setCompositionMode(mode);
    };
    if (key == m_sceneKey && m_scene.size() == area && m_scene.format() == format) {
        copyScene();
    } else if (exposed.contains(whole)) {
        paintScene(p, exposed, scanTexts);
        m_sceneKey.clear();
    } else {
        if (m_scene.size() != area || m_scene.format() != format)
            m_scene = QImage(area, format);
        m_scene.fill(QColor(toQRgb(colours.laneBack)));
        QPainter scene(&m_scene);
        paintScene(scene, whole, scanTexts);
        scene.end();
        m_sceneKey = key;
        copyScene();
    }
    // The cursor lies over the pictures; they are never repainted for it.
    const TimelineView &v = m_model.view;
    const int cx = v.cursorViewPixel();
    if (cx >= 0 && cx <= v.canvasWidth && cx >= exposed.left() && cx <= exposed.right())
        p.fillRect(cx, 0, 1, area.height(), QColor(toQRgb(colours.cursor)));
}

void TrackAreaPainter::paintScene(QPainter &p, const QRect &exposed,
                                  const std::vector<QString> &scanTexts)
{
    const TimelineView &v = m_model.view;
    const int first = std::max(1, v.firstVisibleTrack);
    const int last = std::min(v.lastVisibleTrack, m_model.trackCount());
    // The rows' borders, full width in the grid's colour.
    const auto borderAt = [&](int n) {
        const int y = v.trackTop(n);
        return first <= last && y >= exposed.top() && y <= exposed.bottom()
            ? QRect(0, y, v.canvasWidth, 1)
            : QRect();
    };
    // The lanes, but not where a clip's picture or a border will lie: a scroll paints every
    // pixel, and each pixel once (the painter's cost is in its calls and spans).
    const QColor lane = QColor(toQRgb(colours.laneBack));
    QRegion covered;
    for (int n = first; n <= last + 1; ++n) {
        covered += borderAt(n);
        const TimelineTrack *t = n <= last ? m_model.track(n) : nullptr;
        if (t && t->hasData && t->imageVisible && !m_editor.trackMarked(n))
            covered += QRect(QPoint(t->imageLeft + 1, v.trackTop(n) + 1), m_pictures.size(n));
    }
    const QRegion lanes = QRegion(exposed) - covered;
    // The grid, one line per second, lies in the lanes over the rows (the pictures are
    // opaque and the borders have its colour): each lane's rows are laid from one row with
    // the lines drawn in, as a lone line one pixel wide costs the painter a span for every
    // row it crosses.
    const int top = first <= last ? v.trackTop(first) : 0;
    const int bottom = top + (last - first + 1) * v.trackPitch; // the last border
    const QRect rows = first <= last
        ? QRect(QPoint(exposed.left(), top), QPoint(exposed.right(), bottom))
        : QRect();
    const QBrush gridded(laneRow(exposed.right() + 1));
    for (const QRect &r : lanes) {
        const QRect inRows = r.intersected(rows);
        if (inRows.isEmpty()) {
            p.fillRect(r, lane);
            continue;
        }
        p.fillRect(inRows, gridded);
        if (r.top() < inRows.top())
            p.fillRect(QRect(r.left(), r.top(), r.width(), inRows.top() - r.top()), lane);
        if (r.bottom() > inRows.bottom())
            p.fillRect(QRect(QPoint(r.left(), inRows.bottom() + 1), r.bottomRight()), lane);
    }
    if (first <= last) {
        const QColor grid = QColor(toQRgb(colours.grid));
        for (int n = first; n <= last + 1; ++n)
            if (const QRect border = borderAt(n); !border.isEmpty())
                p.fillRect(border, grid);
    }
    for (int n = first; n <= last; ++n) {
        const int y = v.trackTop(n);
        if (y > exposed.bottom() || y + v.trackPitch < exposed.top())
            continue;
        if (m_editor.trackMarked(n)) {
            // A player is being dragged: only an empty track takes the drop.
            p.fillRect(0, y, v.canvasWidth, v.trackPitch,
                       QBrush(QColor(255, 0, 0), Qt::DiagCrossPattern));
        }
        const TimelineTrack *t = m_model.track(n);
        if (!t || !t->hasData || !t->imageVisible)
            continue;
        const QRect at(QPoint(t->imageLeft + 1, y + 1), m_pictures.size(n));
        if (!at.intersects(exposed))
            continue;
        m_pictures.draw(p, n, at.topLeft(), exposed);
        // The name stamp sits in the picture's bottom-left corner, over the waveform.
        const QImage &stamp = m_pictures.nameStamp(n, t->fileName, t->nameWidth);
        const QRect stampAt(at.left() + 7, at.top() + at.height() - 21,
                            std::min(stamp.width(), at.width() - 7), stamp.height());
        if (t->nameWidth > 0 && stampAt.width() > 0 && stampAt.intersects(exposed))
            p.drawImage(stampAt.topLeft(), stamp, QRect(QPoint(0, 0), stampAt.size()));
        if (size_t(n) < scanTexts.size() && !scanTexts[size_t(n)].isEmpty()) {
            p.setPen(readableTextColour(QColor(toQRgb(t->clipColour)), Qt::white));
            p.drawText(at.left() + 6, y + 40, scanTexts[size_t(n)]);
        }
    }
}

const QImage &TrackAreaPainter::laneRow(int width)
{
    const TimelineView &v = m_model.view;
    const int spacing = TimelineView::kGridSpacing;
    const int phase = int((v.viewStartPx % spacing + spacing) % spacing);
    const std::array<int64_t, 5> key { width, v.canvasWidth, phase, colours.laneBack,
                                       colours.grid };
    if (!m_laneRow.isNull() && key == m_laneRowKey)
        return m_laneRow;
    m_laneRowKey = key;
    m_laneRow = QImage(std::max(width, 1), 1, QImage::Format_RGB32);
    m_laneRow.fill(QColor(toQRgb(colours.laneBack)));
    auto *px = reinterpret_cast<QRgb *>(m_laneRow.scanLine(0));
    const QRgb grid = QColor(toQRgb(colours.grid)).rgb();
    // A line at each whole second, and at both edges of the view.
    const int right = v.canvasWidth - 1;
    for (int x = (spacing - phase) % spacing; x < width && x <= v.canvasWidth; x += spacing)
        px[x] = grid;
    px[0] = grid;
    if (right >= 0 && right < width)
        px[right] = grid;
    return m_laneRow;
}

const QImage &TrackAreaPainter::rulerLabel(int64_t second)
{
    auto it = m_rulerLabels.find(second);
    if (it != m_rulerLabels.end())
        return *it;
    if (m_rulerLabels.size() >= kMaxRulerLabels)
        m_rulerLabels.clear();
    QImage label(kLabelWidth, kLabelHeight, QImage::Format_RGB32);
    label.fill(kRulerBack);
    QPainter p(&label);
    QFont f(QStringLiteral("Arial Narrow"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(0, 12, TimelineView::rulerLabel(second * 100));
    return *m_rulerLabels.insert(second, label);
}

void TrackAreaPainter::paintRuler(QPainter &p, const QRect &exposed, int rulerWidth,
                                  int rulerHeight)
{
    const TimelineView &v = m_model.view;
    p.fillRect(exposed, kRulerBack);
    // A label reaches 40 pixels right of its tick.
    const int from = std::max(0, exposed.left() - kLabelWidth - 5);
    const int to = std::min(rulerWidth - 1, exposed.right());
    for (int i = from; i <= to; ++i) {
        const int64_t px = int64_t(v.viewStartPx) + i;
        if (px % 100 == 0) {
            p.fillRect(i, 0, 1, rulerHeight, Qt::white);
            p.drawImage(i + 5, 0, rulerLabel(px / 100));
        } else if (px % 10 == 0) {
            p.fillRect(i, 13, 1, rulerHeight - 13, Qt::white);
        }
    }
}

} // namespace kvx
