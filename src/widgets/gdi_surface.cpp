/*
 * Draws straight into the 32-bit scan lines of one QImage, clipping to the surface so that shapes
 * may reach outside it. frameRect and edgePass build borders from one-pixel fillRect calls, and
 * drawEdge nests up to two edgePass rings. line and drawFocusRect write their pixels themselves,
 * the latter by XOR.
 */
#include "widgets/gdi_surface.h"

#include <algorithm>
#include <cstdlib>

namespace kvx {

// Negative sizes become 0. Format_RGB32 holds one QRgb per pixel, which the scan line casts below
// depend on.
GdiSurface::GdiSurface(int width, int height)
    : m_image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32)
{
    m_image.fill(Qt::white);
}

ColorRef GdiSurface::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return kInvalidColor;
    return fromQRgb(m_image.pixel(x, y));
}

void GdiSurface::setPixel(int x, int y, ColorRef c)
{
    blendPixel(x, y, toQRgb(c));
}

void GdiSurface::blendPixel(int x, int y, QRgb c)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    // Replaces the pixel without mixing; the alpha byte is forced to 0xFF, as Format_RGB32
    // expects.
    reinterpret_cast<QRgb *>(m_image.scanLine(y))[x] = c | 0xFF000000u;
}

void GdiSurface::fill(ColorRef c)
{
    m_image.fill(toQRgb(c));
}

void GdiSurface::fillRect(const WinRect &r, ColorRef c)
{
    const int l = std::max(r.left, 0), t = std::max(r.top, 0);
    const int rr = std::min(r.right, width()), b = std::min(r.bottom, height());
    const QRgb q = toQRgb(c);
    for (int y = t; y < b; ++y) {
        auto *row = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        // max(l, rr) makes the range empty when the rectangle lies off to one side. On a surface
        // 10 wide, left 12 and right 15 give l = 12 and rr = 10, and nothing is written.
        std::fill(row + l, row + std::max(l, rr), q);
    }
}

void GdiSurface::frameRect(const WinRect &r, ColorRef c)
{
    // Without this test an empty rectangle would still leave marks: left = right = 5 would fill
    // columns 5 and 4 below.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    fillRect({ r.left, r.top, r.right, r.top + 1 }, c);
    fillRect({ r.left, r.bottom - 1, r.right, r.bottom }, c);
    fillRect({ r.left, r.top, r.left + 1, r.bottom }, c);
    fillRect({ r.right - 1, r.top, r.right, r.bottom }, c);
}

void GdiSurface::line(int x1, int y1, int x2, int y2, ColorRef c)
{
    // Bresenham, stopping one step before the end point as LineTo does.
    const QRgb q = toQRgb(c) | 0xFF000000u;
    // From (0, 0) to (3, 1): dx = 3, dy = -1 and err starts at 2. The loop draws (0, 0), (1, 0)
    // and (2, 1), then stops on reaching (3, 1). Equal end points draw nothing.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    // One detach for the whole line: scanLine() per pixel checked the sharing every time.
    uchar *bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    const int w = width(), h = height();
    while (x != x2 || y != y2) {
        // Clipping skips single pixels and leaves err alone, so the visible part of a line keeps
        // the same steps.
        if (x >= 0 && y >= 0 && x < w && y < h)
            reinterpret_cast<QRgb *>(bits + y * stride)[x] = q;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void GdiSurface::edgePass(const WinRect &r, ColorRef topLeft, ColorRef bottomRight)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // The light lines stop short of the far corners, which belong to the dark lines.
    fillRect({ r.left, r.top, r.right - 1, r.top + 1 }, topLeft);
    fillRect({ r.left, r.top, r.left + 1, r.bottom - 1 }, topLeft);
    fillRect({ r.left, r.bottom - 1, r.right, r.bottom }, bottomRight);
    fillRect({ r.right - 1, r.top, r.right, r.bottom }, bottomRight);
}

void GdiSurface::drawEdge(const WinRect &r, int edge)
{
    WinRect inner = r;
    // An outer ring moves the inner one in by a pixel; without it the inner ring lies on r itself.
    // If raised and sunken bits are both set, raised wins.
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        if (edge & BDR_RAISEDOUTER)
            edgePass(r, sysColor(COLOR_3DLIGHT), sysColor(COLOR_3DDKSHADOW));
        else
            edgePass(r, sysColor(COLOR_BTNSHADOW), sysColor(COLOR_BTNHIGHLIGHT));
        inner = { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 };
    }
    if (edge & BDR_RAISEDINNER)
        edgePass(inner, sysColor(COLOR_BTNHIGHLIGHT), sysColor(COLOR_BTNSHADOW));
    else if (edge & BDR_SUNKENINNER)
        edgePass(inner, sysColor(COLOR_3DDKSHADOW), sysColor(COLOR_3DLIGHT));
}

void GdiSurface::drawFocusRect(const WinRect &r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // A checker brush aligned to the surface origin, XORed onto the four border bands.
    auto invertBand = [this](int l, int t, int rr, int b) {
        for (int y = std::max(t, 0); y < std::min(b, height()); ++y) {
            auto *row = reinterpret_cast<QRgb *>(m_image.scanLine(y));
            for (int x = std::max(l, 0); x < std::min(rr, width()); ++x) {
                // Parity comes from surface coordinates, so a second call hits the same pixels.
                // The XOR mask leaves the alpha byte alone.
                if (((x + y) & 1) == 0)
                    row[x] ^= 0x00FFFFFFu;
            }
        }
    };
    // No pixel may lie in two bands, as a second XOR would undo the first. The side bands
    // therefore skip the corner rows, and the tests drop the second band of a rectangle one pixel
    // high or wide.
    invertBand(r.left, r.top, r.right, r.top + 1);
    if (r.bottom - 1 > r.top)
        invertBand(r.left, r.bottom - 1, r.right, r.bottom);
    invertBand(r.left, r.top + 1, r.left + 1, r.bottom - 1);
    if (r.right - 1 > r.left)
        invertBand(r.right - 1, r.top + 1, r.right, r.bottom - 1);
}

} // namespace kvx
