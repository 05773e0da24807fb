#pragma once
// Pixel-exact drawing primitives with the classic Windows rules (end point of a line left
// out, rectangles half-open, 1-pixel pens, XOR focus rectangles) over a QImage, so the
// button looks the same everywhere and tests can read its pixels. UI thread only.
#include "widgets/button_colors.h"

#include <QImage>
#include <QRect>

namespace kvx {

// A rectangle as Windows gives it: left/top inside, right/bottom just outside.
struct WinRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    WinRect moved(int dx, int dy) const { return { left + dx, top + dy, right + dx, bottom + dy }; }
    bool operator==(const WinRect &) const = default;
};

enum EdgeKind : int {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
};

class GdiSurface
{
public:
    GdiSurface() = default;
    GdiSurface(int width, int height);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }

    // Colour at (x, y); kInvalidColor outside the surface.
    ColorRef pixel(int x, int y) const;
    void setPixel(int x, int y, ColorRef c);

    void fill(ColorRef c);
    // Covers [left, right) x [top, bottom).
    void fillRect(const WinRect &r, ColorRef c);
    // The one-pixel border just inside [left, right) x [top, bottom); nothing when empty.
    void frameRect(const WinRect &r, ColorRef c);
    // A one-pixel line from (x1, y1) towards (x2, y2); the end point is not drawn.
    void line(int x1, int y1, int x2, int y2, ColorRef c);
    // The 3D border of a rectangle in the classic colours (any combination of EdgeKind).
    void drawEdge(const WinRect &r, int edge);
    // The dotted focus rectangle, inverting every other pixel of the border; drawing it
    // twice restores the surface.
    void drawFocusRect(const WinRect &r);

private:
    void blendPixel(int x, int y, QRgb c);
    void edgePass(const WinRect &r, ColorRef topLeft, ColorRef bottomRight);

    QImage m_image;
};

} // namespace kvx
