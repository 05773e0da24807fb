#pragma once
// The clip pictures of the timeline's tracks, kept from one paint to the next: a picture
// whose clip is unchanged is kept, a scroll draws only the columns that came into view, and
// only a changed clip (colours, markers, fades, peaks, height) is drawn whole. A picture's
// rows lie one after the other in a buffer with room before and after, each as wide as the
// view: a scroll of dx columns moves the picture's start by dx pixels in the buffer, so the
// columns that stay keep their place, the ones that came in overwrite the ones that left
// (at the ends of the neighbouring rows), and the picture stays one run of memory that its
// copy onto the screen reads straight through. Also the file-name stamps, drawn once per
// name. UI thread.
#include "audio/timeline/timeline_track.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>
#include <vector>

class QPainter;

namespace kvx {

class TimelineView;

class TrackPictures
{
public:
    static constexpr int kStampWidth = 283, kStampHeight = 14;

    explicit TrackPictures(int trackCount);

    // Brings the picture of track `n` up to its placement in `view`.
    void update(int n, TimelineTrack &t, const TrackPeaks &peaks, const TimelineView &view);
    // Draws the part inside `clip` of the picture whose top left is at `at`.
    void draw(QPainter &p, int n, QPoint at, const QRect &clip) const;
    // The picture as last brought up, as one image; empty for a hidden one or a track out
    // of range.
    const QImage &image(int n) const;
    QSize size(int n) const;
    // White Arial 8.25 pt on dark grey, `width` pixels of a box 283 wide.
    const QImage &nameStamp(int n, const QString &name, int32_t width);

    // Counts every change of any picture or stamp.
    uint64_t generation() const { return m_generation; }
    // Pictures drawn whole, and columns drawn in all, since the window opened.
    int wholePaints() const { return m_wholePaints; }
    int64_t columnsPainted() const { return m_columnsPainted; }

private:
    // Everything a picture's pixels depend on but the columns in view.
    struct Key
    {
        bool peaksLoaded, disabled, highlighted, loopAll, startsLeftOfView, fadeInShown,
            fadeOutShown, passesDrawn;
        int16_t loopType, loopPasses, channels;
        uint32_t clipColour, waveColour, peaksGeneration;
        int32_t startMarkerPx, endMarkerPx, drawWidth, fadeInEnd, fadeOutStart, loopStartPx,
            loopLengthPx, extraLoopsPx, fadeInMarkPx, fadeOutMarkPx;
        int trackHeight, level;
        bool operator==(const Key &) const = default;
    };
    struct Picture
    {
        std::unique_ptr<QRgb[]> pixels;
        int stride = 0; // columns per row
        int height = 0;
        int64_t origin = 0; // where the picture's row 0, column 0 lies in the buffer
        int width = 0;
        Key key {};
        bool valid = false;
        int32_t firstClipPx = 0; // the clip pixel in the picture's column 0
        mutable QImage straight; // the picture unwrapped, made when asked for
        mutable bool straightMade = false;
    };
    struct Stamp
    {
        QImage image;
        QString name;
        int32_t width = -1;
    };
    static Key keyOf(const TimelineTrack &t, const TrackPeaks &peaks, const TimelineView &view);
    // The picture over its buffer, valid until it next changes.
    static QImage viewOf(const Picture &pic);
    // Draws the picture's columns [from, to) into its buffer.
    void paintInto(Picture &pic, const TimelineTrack &t, const TrackPeaks &peaks,
                   const TimelineView &view, int from, int to);

    std::vector<Picture> m_pictures; // 0 unused
    std::vector<Stamp> m_stamps;
    int m_wholePaints = 0;
    int64_t m_columnsPainted = 0;
    uint64_t m_generation = 0;
};

} // namespace kvx
