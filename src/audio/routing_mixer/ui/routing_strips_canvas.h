#pragma once
// The routing mixer's bus panels drawn in one widget: each bus's face and name and its two
// output strips (fader, level text, meter, output name). The canvas keeps its whole picture:
// a change is drawn into it at once (a knob's few rows, a level text, a meter's rows) and
// marked; the marks are gathered until the window repaints and then repainted in a few
// rectangles, each a copy of the picture. So a Shift move over every output costs a copy
// of the knobs and texts it moved, not a widget's repaint per strip. The link buttons and
// level boxes are child widgets on it. Presses, drags and double clicks come out as
// signals. UI thread only.
#include "widgets/knob_picture.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

#include <memory>
#include <vector>

namespace kvx {

class RoutingStripsCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 104;
    static constexpr int kStripHeight = 270;

    // `fader`: the art of every output fader, its knob's origin and travel.
    RoutingStripsCanvas(KnobArt fader, QPoint knobOrigin, int travel, QWidget *parent = nullptr);
    ~RoutingStripsCanvas() override;

    // Lays out one panel per bus name, with two outputs each (`outputNames`, 1-based as the
    // strips: element 0 unused); every knob at the top, every meter dark.
    void setBuses(const std::vector<QString> &busNames, const std::vector<QString> &outputNames);
    int busCount() const { return int(m_busNames.size()); }
    int outputCount() const { return 2 * busCount(); }

    // Output k (1 .. outputCount()): its knob, its level (shown as "0.0") and its meter.
    void setKnob(int k, int pixel);
    void setLevel(int k, float db);
    // `none`: the group page's face, no meter at all.
    void setMeter(int k, int height, bool none);
    int knobPixel(int k) const;
    QString levelText(int k) const; // empty before a level is set
    int meterHeight(int k) const;
    // Where things are, in the canvas's pixels.
    QRect panelRect(int bus) const;
    QRect faderRect(int k) const;
    QRect levelRect(int k) const;
    QRect meterRect(int k) const;
    QColor faceColour(int bus) const;

    // A routing meter in `area` (169 rows): one bar (x 1) or two (x 1 and 5) of 3 px, lit
    // from the bottom; `none` greys and hatches it (the group page has no player to meter).
    // Only the part inside `within` is painted (all of it when `within` is null).
    static void paintMeter(QPainter &p, QRect area, int left, int right, bool twoBars, bool none,
                           QRect within = {});

signals:
    // A press of any button on output k's knob (`shift`: Shift alone was held), the knob's
    // new pixel while it is dragged, and the release that ends any press on the fader.
    void knobPressed(int k, bool shift);
    void knobDragged(int k, int pixel);
    void faderReleased(int k);
    void levelDoubleClicked(int k);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Output
    {
        int knob = 0; // the knob's pixel
        float level = 0;
        bool levelShown = false;
        QString name;
        int meter = 0;
        bool none = false;
    };
    enum Kind { Texts, Knobs, Meters, Kinds };
    // A panel's face and the colours its texts read in; odd and even buses alternate.
    struct Face
    {
        QColor colour, grey, green;
    };

    bool validOutput(int k) const { return k >= 1 && k <= outputCount(); }
    int outputAt(QPoint at) const; // the output whose fader holds `at`, else 0
    // Marks `r` for the next repaint; the rectangles of a kind are merged when it comes.
    void changed(QRect r, Kind kind);
    void repaintChanged();
    // The whole picture afresh: faces, names and every output as it stands.
    void drawPicture();
    // Output k's level text and the rows `rows` of its meter, into the picture.
    void drawLevel(int k);
    void drawMeter(int k, QRect rows);
    // A fader's picture with its knob at `pixel`: every fader has the same art, so each
    // place is composed once, not once a fader at every move.
    const QImage &faderPicture(int pixel);
    QRect knobRect(int pixel) const; // in a fader's picture

    KnobArt m_art;
    QPoint m_knobOrigin;
    int m_travel;
    KnobPicture m_fader; // composes faderPicture's pictures and tests a press on a knob
    std::vector<QImage> m_faderAt; // [pixel], composed on first use
    Face m_faces[2]; // [bus % 2]
    std::vector<QString> m_busNames;
    std::vector<Output> m_outputs; // [0] unused
    QImage m_picture; // what the canvas shows, kept up to date by every change
    std::vector<QRect> m_changed[Kinds];
    QWidget *m_watched = nullptr; // the window whose repaint request flushes m_changed
    int m_grabbed = 0; // the output whose knob a press holds
    int m_grabOffset = 0;
    int m_pressed = 0; // the output whose fader a press landed on
};

} // namespace kvx
