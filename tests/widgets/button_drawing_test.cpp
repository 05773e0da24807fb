// Drawing rules under the button: colour arithmetic, the Windows pixel rules of the
// painting helper, gradients, the picture compositors and the caption's access key.
#include "widgets/button_colors.h"
#include "widgets/button_painter.h"
#include "widgets/button_picture.h"
#include "widgets/gdi_surface.h"
#include "widgets/pk_button_mod.h"

#include <gtest/gtest.h>

using namespace kvx;

namespace {

// Returns the pixel in QRgb order, red in the high byte, with alpha masked off. GdiSurface::pixel
// gives a ColorRef with red in the low byte, so the same red reads 0xFF0000 here and 0x0000FF
// there.
QRgb px(const GdiSurface &s, int x, int y)
{
    return s.image().pixel(x, y) & 0xFFFFFF;
}

} // namespace

// The shift is 255 times the amount, added to each channel before rounding and then clamped to
// 0..255. For 0x0000FF at -0.5f, red is 255 - 127.5 = 127.5, which rounds to the even 128 (0x80);
// rounding the shift first would give 127. At -0.1f, 0x10 would fall below zero and stays at 0,
// and kInvalidColor shifts as white does.
TEST(ButtonColors, ShiftColorUsesFloatAmountsAndRoundsHalfToEven)
{
    struct Case
    {
        ColorRef in;
        float amount;
        ColorRef out;
    };
    // Worked values of the style tables; 0.3f is slightly above 0.3, so x.5 rounds up.
    const Case cases[] = {
        { 0x743C00, 0.3f, 0xC1894D },   { 0x066237, 0.3f, 0x53AF84 },
        { 0xFDE1AC, 0.01f, 0xFFE4AF },  { 0xE6C891, 0.02f, 0xEBCD96 },
        { 0xF6E4C2, -0.01f, 0xF3E1BF }, { 0xC1B3A0, -0.2f, 0x8E806D },
        { 0xEED2C1, -0.05f, 0xE1C5B4 }, { 0xEED2C1, 0.03f, 0xF6DAC9 },
        { 0x0000FF, -0.5f, 0x000080 },  { 0x0000FF, 0.1f, 0x1A1AFF },
        { 0x101010, -0.1f, 0x000000 },  { kInvalidColor, -0.1f, 0xE5E5E5 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(shiftColor(c.in, c.amount), c.out) << std::hex << c.in << " " << c.amount;
}

TEST(ButtonColors, AverageAndTranslate)
{
    EXPECT_EQ(averageColors(0x000000, 0xFFFFFF), 0x808080u); // 127.5 -> 128
    EXPECT_EQ(averageColors(0x020202, 0x030303), 0x020202u); // 2.5 -> 2
    EXPECT_EQ(translateColor(0x123456), 0x123456u);
    EXPECT_EQ(translateColor(systemColorRef(COLOR_BTNFACE)), rgbColor(212, 208, 200));
    EXPECT_EQ(translateColor(systemColorRef(COLOR_BTNTEXT)), 0u);
    // A high byte of 0x80 marks a system colour index, and 0x63 (99) is not one of them. In the
    // next case the high byte is neither 0 nor 0x80, so that value is no colour either.
    EXPECT_EQ(translateColor(0x80000063), kInvalidColor);
    EXPECT_EQ(translateColor(0x05000000), kInvalidColor);
}

TEST(GdiSurface, LinesLeaveOutTheirEndPointAndRectanglesAreHalfOpen)
{
    GdiSurface s(10, 10);
    s.fill(0xFFFFFF);
    s.line(1, 1, 5, 1, 0x0000FF);
    EXPECT_EQ(px(s, 1, 1), 0xFF0000u); // red in the low byte -> QRgb red
    EXPECT_EQ(px(s, 4, 1), 0xFF0000u);
    EXPECT_EQ(px(s, 5, 1), 0xFFFFFFu);
    s.line(3, 8, 3, 8, 0); // zero length draws nothing
    EXPECT_EQ(px(s, 3, 8), 0xFFFFFFu);

    s.fill(0xFFFFFF);
    // The numbers are left, top, right and bottom, so this fills columns and rows 2 and 3 and
    // leaves 4 alone.
    s.fillRect({ 2, 2, 4, 4 }, 0);
    EXPECT_EQ(px(s, 3, 3), 0u);
    EXPECT_EQ(px(s, 4, 3), 0xFFFFFFu);
    EXPECT_EQ(px(s, 3, 4), 0xFFFFFFu);

    s.fill(0xFFFFFF);
    s.frameRect({ 0, 0, 10, 10 }, 0);
    EXPECT_EQ(px(s, 9, 9), 0u);
    EXPECT_EQ(px(s, 5, 0), 0u);
    EXPECT_EQ(px(s, 5, 5), 0xFFFFFFu);
    s.frameRect({ 5, 5, 5, 8 }, 0x00FF00); // empty: nothing
    EXPECT_EQ(px(s, 5, 5), 0xFFFFFFu);
}

TEST(GdiSurface, FocusRectangleIsDottedAndUndoesItself)
{
    GdiSurface s(12, 12);
    s.fill(rgbColor(212, 208, 200));
    // copy() takes pixels of its own, so the drawing below cannot alter the reference image.
    const QImage before = s.image().copy();
    s.drawFocusRect({ 2, 2, 10, 10 });
    // Inverting is 255 minus the channel: 212, 208, 200 becomes 43, 47, 55. A second pass over the
    // same pixels therefore restores them.
    EXPECT_EQ(s.pixel(2, 2), rgbColor(43, 47, 55)); // (x + y) even: inverted
    EXPECT_EQ(s.pixel(3, 2), rgbColor(212, 208, 200)); // odd: untouched
    // If the right and bottom sides both visited this corner, the second inversion would cancel
    // the first and the pixel would read as background.
    EXPECT_EQ(s.pixel(9, 9), rgbColor(43, 47, 55)); // bottom-right corner pixel, once
    EXPECT_EQ(s.pixel(6, 6), rgbColor(212, 208, 200)); // inside untouched
    s.drawFocusRect({ 2, 2, 10, 10 });
    EXPECT_EQ(s.image(), before);
}

// An edge is two rings, each one pixel thick, so pixels at 0 and 19 test the outer ring and those
// at 1 and 18 the inner one.
TEST(GdiSurface, RaisedAndSunkenEdgesUseTheClassicColours)
{
    GdiSurface s(20, 10);
    s.drawEdge({ 0, 0, 20, 10 }, EDGE_RAISED);
    EXPECT_EQ(s.pixel(0, 0), sysColor(COLOR_3DLIGHT));
    EXPECT_EQ(s.pixel(1, 1), sysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(s.pixel(19, 0), sysColor(COLOR_3DDKSHADOW)); // far corners belong to the dark side
    EXPECT_EQ(s.pixel(0, 9), sysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(s.pixel(18, 8), sysColor(COLOR_BTNSHADOW));
    // Drawn straight over the raised edge with no fill between, so the sunken colours must replace
    // both rings.
    s.drawEdge({ 0, 0, 20, 10 }, EDGE_SUNKEN);
    EXPECT_EQ(s.pixel(0, 0), sysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(s.pixel(1, 1), sysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(s.pixel(19, 9), sysColor(COLOR_BTNHIGHLIGHT));
}

TEST(Gradient, RampsTruncateAndDegenerateSizesAreSafe)
{
    GdiSurface s(8, 8);
    s.fill(0xFFFFFF);
    // Five rows make four steps, so row i gets 255 * i / 4 and the last row reaches the end colour
    // exactly.
    ButtonPainter::drawGradient(s, 0, 0, 8, 5, 0x000000, 0x0000FF, 1); // vertical, red ramp
    EXPECT_EQ(redOf(s.pixel(0, 0)), 0);
    EXPECT_EQ(redOf(s.pixel(7, 1)), 63); // 255 * 1 / 4 truncated
    EXPECT_EQ(redOf(s.pixel(3, 4)), 255);
    EXPECT_EQ(s.pixel(0, 5), 0xFFFFFFu); // below the band untouched

    // A single row has no steps to divide by, so the two colours are averaged instead. Halving
    // each first gives 1 + 127 = 128, where halving the sum of 3 and 255 would give 129.
    ButtonPainter::drawGradient(s, 0, 6, 8, 1, 0x030303, 0xFFFFFF, 1); // one row: (a>>1)+(b>>1)
    EXPECT_EQ(s.pixel(4, 6), rgbColor(128, 128, 128));

    // The last argument picks the direction, 0 running across. Three columns make two steps, so
    // the middle one is 200 * 1 / 2 = 100, and the height of one row does not matter.
    ButtonPainter::drawGradient(s, 0, 0, 3, 1, 0x000000, 0x0000C8, 0); // horizontal
    EXPECT_EQ(redOf(s.pixel(1, 0)), 100);

    const QImage before = s.image().copy();
    // A zero width and a negative height must both leave the surface as it was.
    ButtonPainter::drawGradient(s, 0, 0, 0, 8, 0, 0, 1);
    ButtonPainter::drawGradient(s, 0, 0, 8, -1, 0, 0, 0);
    EXPECT_EQ(s.image(), before);
    ButtonPainter::drawGradient(s, 6, 6, 5, 5, 0, 0, 2); // clipped at the edges, no crash
}

TEST(PictureCompositor, OpacityEffectsGreyAndMask)
{
    // 18 pixels wide: a 24-bit row of 54 bytes that is not a multiple of 4.
    QImage img(18, 2, QImage::Format_RGB888);
    // Three different channel values make a swap of red and blue show up in the results.
    img.fill(QColor(100, 150, 200));
    // The picture is drawn at (1, 1), so this pixel lands at (18, 2) on the surface, where the
    // loop looks for the untouched background.
    img.setPixelColor(17, 1, QColor(224, 224, 224)); // mask colour
    const ButtonPicture pic(img);
    const ColorRef mask = rgbColor(224, 224, 224);
    const ColorRef dest = rgbColor(10, 20, 30);

    struct Case
    {
        const char *name;
        PictureBlend blend;
        ColorRef expected; // at (0, 0)
    };
    PictureBlend full;
    PictureBlend almost;
    // One step below full opacity already blends: 100 over 10 gives (100 * 254 + 10 * 1) / 256 =
    // 99, while a default blend must give back exactly 100.
    almost.opacity = 254;
    PictureBlend none;
    none.opacity = 0;
    PictureBlend lighten;
    lighten.effect = pictureEffectLighten;
    PictureBlend darken;
    darken.effect = pictureEffectDarken;
    PictureBlend grey;
    grey.grey = true;
    grey.opacity = 191;
    PictureBlend faded;
    faded.opacity = 52;
    PictureBlend silhouette;
    // A silhouette paints this colour in place of the picture's own, so the source values drop out
    // of the result.
    silhouette.silhouette = rgbColor(192, 192, 192);
    // The red share is rounded by itself before the sum: 30 + 88.5 + 22 = 140.5, which rounds to
    // the even 140. At opacity 191 over a red of 10 that gives (10 * 64 + 140 * 191) / 256 = 106.
    const int g = int(std::nearbyint(150 * 0.59 + std::nearbyint(100 * 0.3) + 200 * 0.11));
    const Case cases[] = {
        { "opaque copies", full, rgbColor(100, 150, 200) },
        { "254 divides by 256", almost,
          rgbColor((100 * 254 + 10) / 256, (150 * 254 + 20) / 256, (200 * 254 + 30) / 256) },
        { "opacity 0 draws nothing", none, dest },
        { "lighten table", lighten, rgbColor(114, 172, 229) },
        { "darken table", darken, rgbColor(85, 127, 170) },
        { "grey at 191", grey,
          rgbColor((10 * 64 + g * 191) / 256, (20 * 64 + g * 191) / 256,
                   (30 * 64 + g * 191) / 256) },
        { "faded at 52", faded,
          rgbColor((100 * 52 + 10 * 203) / 256, (150 * 52 + 20 * 203) / 256,
                   (200 * 52 + 30 * 203) / 256) },
        { "silhouette", silhouette, rgbColor(192, 192, 192) },
    };
    for (const Case &c : cases) {
        // A fresh surface per case keeps one blend from showing through the next. At 20 by 4 it
        // leaves a one-pixel border around the 18 by 2 picture.
        GdiSurface s(20, 4);
        s.fill(dest);
        drawMaskedPicture(s, 1, 1, 18, 2, pic, mask, true, c.blend);
        EXPECT_EQ(s.pixel(1, 1), c.expected) << c.name;
        EXPECT_EQ(s.pixel(0, 0), dest) << c.name; // nothing outside the picture
        // At opacity 0 the background is there whatever the mask does, so the check has meaning
        // just for the cases that draw.
        if (c.blend.opacity > 0) {
            EXPECT_EQ(s.pixel(18, 2), dest) << c.name << ": mask pixel must be skipped";
        }
    }

    // Without the mask every pixel is drawn; an icon's transparent parts turn silver.
    QImage iconImage(4, 4, QImage::Format_ARGB32);
    iconImage.fill(Qt::transparent);
    GdiSurface s(4, 4);
    s.fill(dest);
    // With masking off, the colour passed as the mask still serves as the backing for the icon's
    // transparent pixels.
    drawMaskedPicture(s, 0, 0, 4, 4, ButtonPicture(iconImage, ButtonPicture::Icon),
                      translateColor(0xC0C0C0), false, full);
    EXPECT_EQ(s.pixel(2, 2), 0xC0C0C0u);
    s.fill(dest);
    // Now the silver is skipped as the mask colour, so the background stays. The refill above is
    // needed because the previous draw left silver behind.
    drawMaskedPicture(s, 0, 0, 4, 4, ButtonPicture(iconImage, ButtonPicture::Icon),
                      translateColor(0xC0C0C0), true, full);
    EXPECT_EQ(s.pixel(2, 2), dest);
}

TEST(PictureCompositor, AlphaBitmapWeightsByAlphaTimesOpacity)
{
    QImage img(2, 1, QImage::Format_ARGB32);
    // Both pixels have the same colour and differ in alpha alone. Over a black surface the result
    // is just the source's weighted share.
    img.setPixel(0, 0, qRgba(200, 100, 0, 255));
    img.setPixel(1, 0, qRgba(200, 100, 0, 128));
    const ButtonPicture pic(img);
    // drawAlphaPicture is meant to be tested with a picture recognised as having alpha, so the
    // test stops here if it is not.
    ASSERT_TRUE(pic.isAlphaBitmap());
    GdiSurface s(2, 1);
    s.fill(0);
    PictureBlend blend;
    drawAlphaPicture(s, 0, 0, 2, 1, pic, blend);
    EXPECT_EQ(s.pixel(0, 0), rgbColor(200, 100, 0));
    // The weight is divided by 256, so an alpha of 128 gives exactly half, 100 and 50, while the
    // opaque pixel above keeps its full 200 and 100.
    EXPECT_EQ(s.pixel(1, 0), rgbColor(200 * 128 / 256, 100 * 128 / 256, 0));
    s.fill(0);
    blend.opacity = 128; // m = 255 * 128 / 255 = 128 for the opaque pixel, 64 for the other
    drawAlphaPicture(s, 0, 0, 2, 1, pic, blend);
    EXPECT_EQ(s.pixel(0, 0), rgbColor(100, 50, 0));
    // The combined weight is 128 * 128 / 255 = 64.25, cut to 64, which leaves 50 and 25.
    EXPECT_EQ(s.pixel(1, 0), rgbColor(200 * 64 / 256, 100 * 64 / 256, 0));
}

// The caption is read from the left and a doubled ampersand is used up as a pair. In "&&&X" the
// first two form the literal and the third marks X. The key comes back in lower case, and a null
// QChar means there is none.
TEST(AccessKey, TakenFromTheFirstSingleAmpersand)
{
    const std::pair<QString, QChar> cases[] = {
        { QStringLiteral("&Go"), QLatin1Char('g') },
        { QStringLiteral("Save &As"), QLatin1Char('a') },
        { QStringLiteral("A&&B"), QChar() }, // only a literal ampersand
        { QStringLiteral("&&&X"), QLatin1Char('x') },
        { QStringLiteral("Fade&"), QChar() }, // ends in its only ampersand
        { QStringLiteral("&"), QChar() },
        { QStringLiteral("Plain"), QChar() },
        { QStringLiteral("A&&B&&C"), QChar() },
    };
    for (const auto &[caption, key] : cases)
        EXPECT_EQ(PkButtonMod::accessKeyOf(caption), key) << caption.toStdString();
}
