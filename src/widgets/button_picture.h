#pragma once
// The pictures a button shows (normal, hot, down) and the per-pixel compositors that lay
// them on the face with opacity, lighten/darken effects, grey conversion and silhouettes.
// UI thread only.
#include "widgets/button_colors.h"
#include "widgets/gdi_surface.h"

#include <QImage>
#include <QMetaType>
#include <optional>

namespace kvx {

// A picture: a bitmap (alpha-blended when it carries an alpha channel, else drawn with a
// mask colour) or an icon (whose transparent parts count as silver).
struct ButtonPicture
{
    enum Kind : int { Bitmap = 1, Icon = 3 };

    QImage image;
    Kind kind = Bitmap;

    ButtonPicture() = default;
    ButtonPicture(QImage img, Kind k = Bitmap)
        : image(std::move(img))
        , kind(k)
    {
    }

    bool isNull() const { return image.isNull() || image.width() == 0 || image.height() == 0; }
    int width() const { return isNull() ? 0 : image.width(); }
    int height() const { return isNull() ? 0 : image.height(); }
    // Bitmaps with their own alpha channel take the alpha compositor.
    bool isAlphaBitmap() const { return kind == Bitmap && !isNull() && image.hasAlphaChannel(); }
    bool operator==(const ButtonPicture &o) const
    {
        return kind == o.kind && (isNull() ? o.isNull() : image == o.image);
    }
};

enum PictureEffect : int {
    pictureEffectNone = 0,
    pictureEffectLighten = 1,
    pictureEffectDarken = 2,
};

// How one paint of a picture is blended.
struct PictureBlend
{
    int opacity = 255; // 0..255
    bool grey = false; // grey conversion (disabled, greyed mode)
    int effect = pictureEffectNone;
    std::optional<ColorRef> silhouette; // draw a flat shape in this colour instead
};

// The lighten and darken look-up tables of the hover and press effects.
const unsigned char *lightenTable();
const unsigned char *darkenTable();

// Composites a picture with a mask colour: pixels equal to `transparent` are skipped
// while `useMask` is on. Weights sum to 255 and blends divide by 256.
void drawMaskedPicture(GdiSurface &dest, int x, int y, int width, int height,
                       const ButtonPicture &picture, ColorRef transparent, bool useMask,
                       const PictureBlend &blend);

// Composites a bitmap that carries its own alpha channel, weighting each pixel by
// alpha x opacity.
void drawAlphaPicture(GdiSurface &dest, int x, int y, int width, int height,
                      const ButtonPicture &picture, const PictureBlend &blend);

} // namespace kvx

Q_DECLARE_METATYPE(kvx::ButtonPicture)
