/*
 * Lays a button's picture onto the pixels of a GdiSurface, either against a mask colour or by the
 * picture's own alpha. Both compositors convert the source to 32-bit pixels, clip it to the
 * surface pixel by pixel and pass what remains to blendPixel. That helper picks the silhouette,
 * grey or effect colour and mixes it with the destination by weight. The effect tables are built
 * once and shared by the blend and the two table accessors.
 */
#include "widgets/button_picture.h"

#include <QPainter>
#include <array>
#include <cmath>

namespace kvx {

namespace {

struct EffectTables
{
    std::array<unsigned char, 256> lighten {};
    std::array<unsigned char, 256> darken {};
    EffectTables()
    {
        // Both divisions truncate: 100 becomes 114 in the lighten table and 85 in the darken one.
        // From 223 up the lighten value passes 255, so min() keeps it from wrapping in an unsigned
        // char.
        for (int i = 0; i < 256; ++i) {
            lighten[size_t(i)] = static_cast<unsigned char>(std::min(255, (i * 293) / 255));
            darken[size_t(i)] = static_cast<unsigned char>((i * 217) / 255);
        }
    }
};

const EffectTables &tables()
{
    static const EffectTables t;
    return t;
}

int effectChannel(int p, int effect)
{
    switch (effect) {
    case pictureEffectLighten:
        return tables().lighten[size_t(p)];
    case pictureEffectDarken:
        return tables().darken[size_t(p)];
    default:
        return p;
    }
}

int greyOf(int r, int g, int b)
{
    // Red is rounded on its own before the sum is rounded again, so the result can differ from a
    // single rounding: red 1, green 0, blue 2 gives 0, though the plain sum is 0.52.
    return int(std::nearbyint(g * 0.59 + std::nearbyint(r * 0.3) + b * 0.11));
}

// Blends one source pixel (r, g, b) into the destination with weight w (0 < w <= 255).
QRgb blendPixel(QRgb d, int r, int g, int b, int w, const PictureBlend &blend)
{
    const int k = 255 - w;
    int sr, sg, sb;
    // A silhouette wins over grey, and grey over the effect. With a silhouette the source colour
    // is ignored and just the weight shapes the result.
    if (blend.silhouette) {
        sr = redOf(*blend.silhouette);
        sg = greenOf(*blend.silhouette);
        sb = blueOf(*blend.silhouette);
    } else if (blend.grey) {
        sr = sg = sb = greyOf(r, g, b);
    } else {
        sr = effectChannel(r, blend.effect);
        sg = effectChannel(g, blend.effect);
        sb = effectChannel(b, blend.effect);
    }
    // Full weight has to bypass the division by 256, which loses a little: white over white at w =
    // 128 gives 65025 / 256 = 254.
    if (w == 255)
        return qRgb(sr, sg, sb);
    return qRgb((sr * w + qRed(d) * k) / 256, (sg * w + qGreen(d) * k) / 256,
                (sb * w + qBlue(d) * k) / 256);
}

} // namespace

const unsigned char *lightenTable()
{
    return tables().lighten.data();
}

const unsigned char *darkenTable()
{
    return tables().darken.data();
}

void drawMaskedPicture(GdiSurface &dest, int x, int y, int width, int height,
                       const ButtonPicture &picture, ColorRef transparent, bool useMask,
                       const PictureBlend &blend)
{
    if (width <= 0 || height <= 0 || picture.isNull() || blend.opacity <= 0)
        return;
    QImage src;
    if (picture.kind == ButtonPicture::Icon) {
        // The icon's transparent parts take the transparent colour.
        src = QImage(width, height, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so the fill must precede the icon. The icon is
        // scaled to width x height; a bitmap keeps its own size and is cropped by the loops.
        src.fill(toQRgb(transparent));
        QPainter p(&src);
        p.drawImage(QRect(0, 0, width, height), picture.image);
    } else {
        src = picture.image.convertToFormat(QImage::Format_RGB32);
    }
    const int a = std::min(blend.opacity, 255);
    QImage &out = dest.image();
    for (int py = 0; py < height && py < src.height(); ++py) {
        const int dy = y + py;
        if (dy < 0 || dy >= out.height())
            continue;
        const auto *srow = reinterpret_cast<const QRgb *>(src.constScanLine(py));
        auto *drow = reinterpret_cast<QRgb *>(out.scanLine(dy));
        for (int px = 0; px < width && px < src.width(); ++px) {
            const int dx = x + px;
            if (dx < 0 || dx >= out.width())
                continue;
            const QRgb s = srow[px];
            if (useMask && fromQRgb(s) == (transparent & 0x00FFFFFFu))
                continue;
            drow[dx] = blendPixel(drow[dx], qRed(s), qGreen(s), qBlue(s), a, blend) | 0xFF000000u;
        }
    }
}

void drawAlphaPicture(GdiSurface &dest, int x, int y, int width, int height,
                      const ButtonPicture &picture, const PictureBlend &blend)
{
    if (width <= 0 || height <= 0 || picture.isNull() || blend.opacity <= 0)
        return;
    const QImage src = picture.image.convertToFormat(QImage::Format_ARGB32);
    const int a = std::min(blend.opacity, 255);
    QImage &out = dest.image();
    for (int py = 0; py < height && py < src.height(); ++py) {
        const int dy = y + py;
        if (dy < 0 || dy >= out.height())
            continue;
        const auto *srow = reinterpret_cast<const QRgb *>(src.constScanLine(py));
        auto *drow = reinterpret_cast<QRgb *>(out.scanLine(dy));
        for (int px = 0; px < width && px < src.width(); ++px) {
            const int dx = x + px;
            if (dx < 0 || dx >= out.width())
                continue;
            const QRgb s = srow[px];
            // Alpha 128 at opacity 128 gives weight 64. Weight 0 skips the pixel, since blending
            // it would still darken the destination through the division by 256.
            const int m = (qAlpha(s) * a) / 255;
            if (m == 0)
                continue;
            drow[dx] = blendPixel(drow[dx], qRed(s), qGreen(s), qBlue(s), m, blend) | 0xFF000000u;
        }
    }
}

} // namespace kvx
