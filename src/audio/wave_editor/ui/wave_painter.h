#pragma once
// Draws the waveform editor's two pictures into images: the wave view (800 points from
// the view start, one per column, 361 rows) and the whole-file overview (801 x 73), with
// their marker, event and cursor lines and the one-column repaints that move a line
// without a full redraw. Lines set their first pixel and every pixel up to, not
// including, their last. UI thread.
#include <QColor>
#include <QImage>

#include <cstdint>

namespace kvx {

class WaveEditor;

class WavePainter
{
public:
    static constexpr int kWaveWidth = 800;
    static constexpr int kWaveHeight = 361;
    static constexpr int kOverviewWidth = 801;
    static constexpr int kOverviewHeight = 73;
    // The time strips above both pictures: their face, ticks and labels.
    static constexpr QRgb kTimeStripBack = qRgb(80, 80, 80);
    static constexpr QRgb kTimeStripInk = qRgb(192, 192, 192);
    static constexpr QRgb kTimeLabelText = qRgb(255, 255, 255);

    explicit WavePainter(const WaveEditor &editor);

    static QImage emptyWaveView();
    static QImage emptyOverview();
    // The overview's time strip, 801 x 17: a major tick at each tenth and a minor tick every
    // 10 pixels between them.
    static QImage overviewTimeScale();

    // Bars, centre lines and end-of-data line, then the marker and event lines.
    void drawWaveView(QImage &image) const;
    void drawWaveMarkers(QImage &image) const;
    void drawWaveCursor(QImage &image, int x) const;
    // Column x as the full drawing leaves it for `point`, without cursor.
    void repaintWaveColumn(QImage &image, int32_t point, int x, bool redrawMarkers) const;

    void drawOverview(QImage &image) const;
    void drawOverviewMarkers(QImage &image) const;
    void drawOverviewCursor(QImage &image, int x) const;
    void repaintOverviewColumn(QImage &image, int32_t point, int x) const;

    // The time strip above the wave view: ticks every tenth and whole second.
    void drawWaveTimeStrip(QImage &strip) const;

private:
    void waveBar(QImage &image, int x, int32_t p) const;
    void overviewBars(QImage &image, int x, int32_t q, int32_t colourPoint, bool byPoint) const;
    QRgb overviewColour(int trace, double pos, bool byPoint) const;
    void waveMarkerAt(QImage &image, int32_t mark, QRgb colour, bool leftOpen) const;

    const WaveEditor &m_editor;
};

} // namespace kvx
