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

void TrackPictures::paintInto(Picture &pic, const TimelineTrack &t, const TrackPeaks &peaks,
                              const TimelineView &view, int from, int to)
{
    const GdiSurface piece = TrackPainter::paintColumns(t, peaks, view, from, to);
    const int cap = pic.ring.width();
    const int count = piece.width();
    if (count <= 0 || cap <= 0)
        return;
    m_columnsPainted += count;
    // Where column `from` lies in the ring, and how much fits before the ring wraps.
    const int at = (pic.origin + from) % cap;
    const int head = std::min(count, cap - at);
    for (int y = 0; y < piece.height() && y < pic.ring.height(); ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(piece.image().constScanLine(y));
        auto *dst = reinterpret_cast<QRgb *>(pic.ring.scanLine(y));
        std::memcpy(dst + at, src, size_t(head) * sizeof(QRgb));
        if (head < count)
            std::memcpy(dst, src + head, size_t(count - head) * sizeof(QRgb));
    }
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
    const int cap = pic.ring.width();
    if (pic.valid && pic.key == key && w <= cap) {
        // The clip is the same: keep the columns both views show, draw the others.
        const int32_t lo = std::max(pic.firstClipPx, first);
        const int32_t hi
            = std::min<int64_t>(int64_t(pic.firstClipPx) + pic.width, int64_t(first) + w);
        if (first == pic.firstClipPx && w == pic.width)
            return;
        ++m_generation;
        if (hi > lo) {
            const int64_t moved = int64_t(first) - pic.firstClipPx;
            pic.origin = int(((int64_t(pic.origin) + moved) % cap + cap) % cap);
            pic.firstClipPx = first;
            pic.width = w;
            pic.straightMade = false;
            paintInto(pic, t, peaks, view, 0, lo - first);
            paintInto(pic, t, peaks, view, hi - first, w);
            return;
        }
    }
    // Drawn whole, into a ring as wide as the view so that it can grow as it scrolls.
    ++m_generation;
    pic = Picture();
    pic.ring = QImage(std::max(w, view.canvasWidth), key.trackHeight, QImage::Format_RGB32);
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
    const int cap = pic.ring.width();
    if (!pic.valid || cap <= 0)
        return;
    // Only what is asked for is copied: the painter copies a whole source rectangle before
    // it clips, and a cursor step asks for one column.
    const int h = pic.ring.height();
    const QRect wanted = QRect(at, QSize(pic.width, h)).intersected(clip);
    if (wanted.isEmpty())
        return;
    const int head = std::min(pic.width, cap - pic.origin); // columns before the ring wraps
    const auto part = [&](int from, int to, int ringX) {
        // Picture columns [from, to) lie in the ring from column ringX on.
        const int l = std::max(from, wanted.left() - at.x());
        const int r = std::min(to, wanted.right() + 1 - at.x());
        if (l < r)
            p.drawImage(QPoint(at.x() + l, wanted.top()), pic.ring,
                        QRect(ringX + (l - from), wanted.top() - at.y(), r - l, wanted.height()));
    };
    part(0, head, pic.origin);
    part(head, pic.width, 0);
}

const QImage &TrackPictures::image(int n) const
{
    static const QImage kNone;
    if (n < 1 || size_t(n) >= m_pictures.size() || !m_pictures[size_t(n)].valid)
        return kNone;
    const Picture &pic = m_pictures[size_t(n)];
    if (!pic.straightMade) {
        pic.straight = QImage(pic.width, pic.ring.height(), QImage::Format_RGB32);
        QPainter p(&pic.straight);
        draw(p, n, QPoint(0, 0), pic.straight.rect());
        pic.straightMade = true;
    }
    return pic.straight;
}

QSize TrackPictures::size(int n) const
{
    if (n < 1 || size_t(n) >= m_pictures.size() || !m_pictures[size_t(n)].valid)
        return {};
    const Picture &pic = m_pictures[size_t(n)];
    return { pic.width, pic.ring.height() };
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
