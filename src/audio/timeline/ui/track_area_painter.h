#pragma once
// Paints the timeline's track area and its time ruler for the part of them that needs it:
// the lanes and one-second grid, the occupied-track marks, the kept clip pictures with
// their name stamps, the scan captions and the cursor line. The area without the cursor is
// kept while it does not change, so a cursor tick copies its two columns. Ruler labels are
// drawn once each and copied. UI thread.
#include "audio/timeline/timeline_model.h"

#include <QHash>
#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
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

    // The part `exposed` of an area of size `area`.
    void paintArea(QPainter &p, const QRect &exposed, QSize area,
                   const std::vector<QString> &scanTexts);
    void paintRuler(QPainter &p, const QRect &exposed, int rulerWidth, int rulerHeight);

private:
    const QImage &rulerLabel(int64_t second);
    // One row of a lane `width` wide in the view, its grid lines drawn in.
    const QImage &laneRow(int width);
    // Everything the area shows but the cursor.
    void paintScene(QPainter &p, const QRect &exposed, const std::vector<QString> &scanTexts);
    // What the kept scene shows: the view, the colours, each row's picture and marks.
    std::vector<int64_t> sceneKey(QSize area, const std::vector<QString> &scanTexts) const;

    const TimelineModel &m_model;
    const ClipEditor &m_editor;
    TrackPictures &m_pictures;
    QHash<int64_t, QImage> m_rulerLabels;
    QImage m_scene;
    std::vector<int64_t> m_sceneKey;
    QImage m_laneRow;
    std::array<int64_t, 5> m_laneRowKey {};
};

} // namespace kvx
