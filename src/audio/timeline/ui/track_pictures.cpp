#include "audio/timeline/ui/track_pictures.h"

#include "audio/timeline/timeline_view.h"
#include "audio/timeline/ui/track_painter.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace kvx {

TrackPictures::TrackPictures(int trackCount)
    : m_pictures(size_t(std::max(0, trackCount)) + 1)
    , m_stamps(size_t(std::max(0, trackCount)) + 1)
{
}

TrackPictures::Key TrackPictures::keyOf(const TimelineTrack &t, const TrackPeaks &peaks,
                                        const TimelineView &view)
{
    Key k;
    k.peaksLoaded = t.peaksLoaded;
    k.disabled = t.disabled;
    k.highlighted = t.highlighted;
    k.loopAll = t.loopAll;
    k.startsLeftOfView = t.clipStart < view.viewStartPx;
    k.fadeInShown = TrackPainter::fadeInShown(t, view);
    k.fadeOutShown = TrackPainter::fadeOutShown(t, view);
    k.passesDrawn = TrackPainter::drawsLoopPasses(t, view);
    k.loopType = t.loopType;
    k.loopPasses = t.loopPasses;
    k.channels = peaks.channels;
    k.clipColour = t.clipColour;
    k.waveColour = t.waveColour;
    k.peaksGeneration = peaks.generation;
    k.startMarkerPx = t.startMarkerPx;
    k.endMarkerPx = t.endMarkerPx;
    k.drawWidth = t.drawWidth;
    k.fadeInEnd = t.fadeInEnd;
    k.fadeOutStart = t.fadeOutStart;
    k.loopStartPx = t.loopStartPx;
    k.loopLengthPx = t.loopLengthPx;
    k.extraLoopsPx = t.extraLoopsPx;
    // The handles drawn, in clip pixels: where they stand whatever the view.
    k.fadeInMarkPx = k.fadeInShown ? t.fadeInMarkX + t.hiddenLeftPx : 0;
    k.fadeOutMarkPx = k.fadeOutShown ? t.fadeOutMarkX + t.hiddenLeftPx : 0;
    k.trackHeight = view.trackHeight;
    k.level = view.trackHeightLevel;
    return k;
}

namespace {

// Room before and after a picture's rows, in rows: a scroll in one direction runs this far
// before the picture is moved back to the middle of its buffer.
constexpr int kSlackRows = 2;

// Pixels in the buffer of a picture of `height` rows of `stride` columns.
int64_t bufferSize(int stride, int height)
{
    return int64_t(stride) * (height + 2 * kSlackRows);
}

} // namespace

QImage TrackPictures::viewOf(const Picture &pic)
{
    return QImage(reinterpret_cast<const uchar *>(pic.pixels.get() + pic.origin), pic.width,
                  pic.height, qsizetype(pic.stride) * qsizetype(sizeof(QRgb)),
                  QImage::Format_RGB32);
}

void TrackPictures::paintInto(Picture &pic, const TimelineTrack &t, const TrackPeaks &peaks,
                              const TimelineView &view, int from, int to)
{
    const GdiSurface piece = TrackPainter::paintColumns(t, peaks, view, from, to);
    const int count = std::min(piece.width(), pic.stride - from);
    if (count <= 0)
        return;
    m_columnsPainted += count;
    const QImage &src = piece.image();
    QRgb *dst = pic.pixels.get() + pic.origin + from;
    for (int y = 0; y < src.height() && y < pic.height; ++y)
        std::memcpy(dst + int64_t(y) * pic.stride, src.constScanLine(y),
                    size_t(count) * sizeof(QRgb));
}

void TrackPictures::update(int n, TimelineTrack &t, const TrackPeaks &peaks,
                           const TimelineView &view)
{
    if (n < 1 || size_t(n) >= m_pictures.size())
        return;
    Picture &pic = m_pictures[size_t(n)];
    if (!t.imageVisible || t.imageWidth <= 0) {
        if (pic.valid)
            ++m_generation;
        pic = Picture();
        return;
    }
    const Key key = keyOf(t, peaks, view);
    t.fadeInMarkShown = key.fadeInShown;
    t.fadeOutMarkShown = key.fadeOutShown;
    const int32_t first = t.hiddenLeftPx;
    const int w = t.imageWidth;
    if (pic.valid && pic.key == key && w <= pic.stride) {
        // The clip is the same: keep the columns both views show, draw the others.
        const int32_t lo = std::max(pic.firstClipPx, first);
        const int32_t hi
            = std::min<int64_t>(int64_t(pic.firstClipPx) + pic.width, int64_t(first) + w);
        if (first == pic.firstClipPx && w == pic.width)
            return;
        ++m_generation;
        if (hi > lo) {
            // New column j is old column j + moved, and |moved| is under a row's width.
            const int64_t moved = int64_t(first) - pic.firstClipPx;
            const int64_t rows = int64_t(pic.stride) * pic.height;
            if (pic.origin + moved < 0
                || pic.origin + moved + rows > bufferSize(pic.stride, pic.height)) {
                // The run reached an end of the buffer: back to the middle.
                const int64_t middle = int64_t(kSlackRows) * pic.stride;
                std::memmove(pic.pixels.get() + middle - moved, pic.pixels.get() + pic.origin,
                             size_t(rows) * sizeof(QRgb));
                pic.origin = middle - moved;
            }
            pic.origin += moved;
            pic.firstClipPx = first;
            pic.width = w;
            pic.straightMade = false;
            paintInto(pic, t, peaks, view, 0, lo - first);
            paintInto(pic, t, peaks, view, hi - first, w);
            return;
        }
    }
    // Drawn whole, its rows as wide as the view so that it can grow as it scrolls.
    ++m_generation;
    pic = Picture();
    pic.stride = std::max(w, view.canvasWidth);
    pic.height = key.trackHeight;
    pic.pixels = std::make_unique_for_overwrite<QRgb[]>(size_t(bufferSize(pic.stride, pic.height)));
    pic.origin = int64_t(kSlackRows) * pic.stride;
    pic.width = w;
    pic.key = key;
    pic.valid = true;
    pic.firstClipPx = first;
    paintInto(pic, t, peaks, view, 0, w);
    ++m_wholePaints;
}

void TrackPictures::draw(QPainter &p, int n, QPoint at, const QRect &clip) const
{
    if (n < 1 || size_t(n) >= m_pictures.size())
        return;
    const Picture &pic = m_pictures[size_t(n)];
    if (!pic.valid || pic.width <= 0 || pic.height <= 0)
        return;
    // Only what is asked for is copied: the painter copies a whole source rectangle before
    // it clips, and a cursor step asks for one column.
    const QRect wanted = QRect(at, QSize(pic.width, pic.height)).intersected(clip);
    if (!wanted.isEmpty())
        p.drawImage(wanted.topLeft(), viewOf(pic), wanted.translated(-at));
}

const QImage &TrackPictures::image(int n) const
{
    static const QImage kNone;
    if (n < 1 || size_t(n) >= m_pictures.size() || !m_pictures[size_t(n)].valid)
        return kNone;
    const Picture &pic = m_pictures[size_t(n)];
    if (!pic.straightMade) {
        pic.straight = viewOf(pic).copy();
        pic.straightMade = true;
    }
    return pic.straight;
}

QSize TrackPictures::size(int n) const
{
    if (n < 1 || size_t(n) >= m_pictures.size() || !m_pictures[size_t(n)].valid)
        return {};
    const Picture &pic = m_pictures[size_t(n)];
    return { pic.width, pic.height };
}

const QImage &TrackPictures::nameStamp(int n, const QString &name, int32_t width)
{
    static const QImage kNone;
    if (n < 1 || size_t(n) >= m_stamps.size())
        return kNone;
    Stamp &s = m_stamps[size_t(n)];
    width = std::clamp(width, 0, kStampWidth);
    if (s.name == name && s.width == width)
        return s.image;
    ++m_generation;
    s.name = name;
    s.width = width;
    s.image = QImage(std::max(width, 1), kStampHeight, QImage::Format_RGB32);
    s.image.fill(QColor(64, 64, 64));
    QPainter p(&s.image);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, kStampWidth, kStampHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
    return s.image;
}

} // namespace kvx
