#pragma once
// Paints the timeline's track area and its time ruler for the part of them that needs it:
// the lanes and one-second grid, the occupied-track marks, the kept clip pictures with
// their name stamps, the scan captions and the cursor line. Nothing outside the exposed
// rectangle is touched, so a cursor tick costs its two columns. Ruler labels are drawn
// once each and copied. UI thread.
#include "audio/timeline/timeline_model.h"

#include <QHash>
#include <QImage>
#include <QRect>

#include <vector>

class QPainter;

namespace kvx {

class ClipEditor;
class TrackPictures;

class TrackAreaPainter
{
public:
    TrackAreaPainter(const TimelineModel &model, const ClipEditor &editor, TrackPictures &pictures);

    TimelineWindowColours colours;

    void paintArea(QPainter &p, const QRect &exposed, int areaHeight,
                   const std::vector<QString> &scanTexts);
    void paintRuler(QPainter &p, const QRect &exposed, int rulerWidth, int rulerHeight);

private:
    const QImage &rulerLabel(int64_t second);

    const TimelineModel &m_model;
    const ClipEditor &m_editor;
    TrackPictures &m_pictures;
    QHash<int64_t, QImage> m_rulerLabels;
};

} // namespace kvx
