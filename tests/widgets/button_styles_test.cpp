// The fifteen face renderers in every look, read back pixel by pixel, the caption and
// picture layout, and a PNG sheet of all looks for a person to check.
#include "widgets/button_painter.h"
#include "widgets/pk_button_mod.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

using namespace kvx;

namespace {

// Expected values further down are worked out for this 80 x 24 size: a 16 x 16 picture centres at
// ((80 - 16) / 2, (24 - 16) / 2) = (32, 4), and ramps with n = 23 have one step for each of the 24
// rows. A new size means working out those literals again.
constexpr int W = 80;
constexpr int H = 24;

// The numeric values matter: they index kLookNames, and the sheet test casts columns 0 to 6 back
// to Look. A new look needs a name at the same position and a larger column count there.
enum Look { Normal, Hot, Down, Disabled, Focused, Checked, CheckedHover };
const char *const kLookNames[]
    = { "normal", "hot", "pressed", "disabled", "focused", "checked", "checked+hover" };

// Backgrounds of styles that take no scheme colour of their own.
constexpr ColorRef kCustomBack = 0xF0DCC8; // red 200, green 220, blue 240

// Takes the look from a real button, so the style's own defaults are in it, then sets the state
// fields by hand instead of sending mouse or focus events. The result is a copy that outlives the
// button. Because a widget is built here, a QApplication must already exist.
ButtonLook lookOf(int style, Look look)
{
    PkButtonMod b;
    b.setButtonStyle(style);
    if (style == styleThreeBand)
        b.setBackcolor(kCustomBack);
    ButtonLook l = b.look();
    l.caption = QStringLiteral("Go");
    // The dotted focus rectangle shows only while the parent is active, so the Focused probes
    // depend on this. Tests that want an inactive window clear the flag after the call.
    l.parentActive = true;
    l.runMode = true;
    switch (look) {
    case Normal:
        break;
    case Hot:
        l.buttonState = stateHot;
        l.mouseIsOver = true;
        break;
    case Down:
        l.buttonState = stateDown;
        l.mouseIsOver = true;
        break;
    case Disabled:
        l.enabled = false;
        break;
    case Focused:
        l.hasFocus = true;
        break;
    case Checked:
        l.mode = modeCheck;
        l.value = true;
        break;
    // Kept apart from Checked because some styles paint a checked face differently under the
    // mouse: style 4 goes from 0xE1C5B4 to 0xEBCFBE at (5, 12).
    case CheckedHover:
        l.mode = modeCheck;
        l.value = true;
        l.buttonState = stateHot;
        l.mouseIsOver = true;
        break;
    }
    return l;
}

// Each call uses a fresh painter, so nothing carries over between looks. The painter is gone on
// return, so a test that needs captionRect() or pictureRect() has to build its own and call
// paint() first.
GdiSurface paintLook(const ButtonLook &l, int w = W, int h = H)
{
    ButtonPainter p(l);
    p.paint(w, h);
    return p.surface();
}

// Row i of an n + 1 step ramp from a to b, as the gradient computes it.
ColorRef ramp(ColorRef a, ColorRef b, int i, int n)
{
    // Multiplies before dividing, and the division truncates toward zero on falling channels too.
    // Step 1 of 23 from blue 204 to 145 is 204 + (-59) / 23 = 204 - 2 = 202, where rounding down
    // would give 201. n must not be 0.
    auto ch = [&](int x, int y) {
        return x + ((y - x) * i) / n;
    };
    return rgbColor(ch(redOf(a), redOf(b)), ch(greenOf(a), greenOf(b)), ch(blueOf(a), blueOf(b)));
}

ColorRef inverted(ColorRef c)
{
    // Flips all 24 colour bits, turning each channel v into 255 - v, which is what a dot of the
    // focus rectangle does to the face below it. The face (212, 208, 200) becomes (43, 47, 55).
    return c ^ 0xFFFFFFu;
}

// Negative coordinates are resolved only by the loop of the first test. The focus and scheme tests
// pass x and y straight to pixel(), so their probes must not be negative.
struct Probe
{
    int x; // negative: counted from the right edge (-1 is the last column)
    int y; // negative: counted from the bottom edge
    // Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue, the reverse of the
    // usual web notation.
    ColorRef color;
};

struct StyleCase
{
    // The table writes styles as bare numbers, so renumbering the style constants would point
    // these rows at other renderers.
    int style;
    Look look;
    std::vector<Probe> probes;
};

} // namespace

// Paints each row of the table once and compares a few telling pixels. Probes at x = 5 on the top
// row lie past the rounded corners and hit the straight frame, while (1, 1) hits the corner pixel
// inside it. Style 13, the themed one, is painted by the caption and sheet tests instead.
TEST(ButtonStyles, EachStyleAndLookPaintsItsFrameAndFaceColours)
{
    const ColorRef face = sysColor(COLOR_BTNFACE);
    const ColorRef light = sysColor(COLOR_3DLIGHT), dark = sysColor(COLOR_3DDKSHADOW);
    const ColorRef shadow = sysColor(COLOR_BTNSHADOW), white = 0xFFFFFF, black = 0;
    const ColorRef grey = sysColor(COLOR_GRAYTEXT), work = sysColor(COLOR_APPWORKSPACE);
    // The number in each b name is the style whose base colour it holds; b8 serves style 10 as
    // well.
    const ColorRef b2 = rgbColor(236, 235, 231);
    // This base is already lightened by 0.06, and the disabled probes shift it a second time. Two
    // shifts are not the same as one shift by the sum if a channel is rounded in between, so keep
    // the steps separate.
    const ColorRef b3 = shiftColor(rgbColor(212, 212, 212), 0.06f);
    const ColorRef b5 = rgbColor(202, 225, 252);
    const ColorRef b8 = rgbColor(173, 209, 255);
    const ColorRef b9 = rgbColor(213, 214, 225);
    const ColorRef b14 = kCustomBack;
    // A plain function pointer, to keep the table short. A positive amount lightens and a negative
    // one darkens. The line stops compiling if shiftColor gains an overload.
    auto sh = shiftColor;

    // Ramps do not all start on the same row. Style 5 counts from the top of the control, so row 1
    // is step 1 of 23. Style 7 starts below its one-pixel frame and ends above the lower one,
    // which leaves 22 rows, so the probe on row 12 is step 11 of 21.
    const std::vector<StyleCase> cases = {
        { 0,
          Normal,
          { { 0, 0, light },
            { -1, -1, dark },
            { 1, 1, white },
            { -2, -2, shadow },
            { 5, 12, face } } },
        { 0, Hot, { { 0, 0, light }, { -1, -1, dark }, { 1, 1, white } } },
        { 0, Down, { { 0, 0, black }, { -1, -1, black }, { 1, 1, 0x99A8AC }, { 5, 12, face } } },
        { 0, Disabled, { { -1, -1, dark }, { 1, 1, white } } },
        // Default-button frame plus the dotted focus rectangle at (4, 4).
        { 0,
          Focused,
          { { 0, 0, black },
            { -1, -1, black },
            { -2, -2, work },
            { 4, 4, inverted(face) },
            { 5, 4, face } } },
        { 0, Checked, { { 0, 0, shadow }, { 1, 1, dark }, { 5, 12, sh(face, 0.02f) } } },

        { 1, Normal, { { 0, 0, white }, { -1, -1, shadow }, { 5, 12, face } } },
        { 1, Hot, { { 0, 0, white }, { -1, -1, shadow } } },
        { 1, Down, { { 0, 0, grey }, { 5, 0, grey }, { -1, -1, white }, { -1, 5, white } } },
        { 1, Disabled, { { 0, 0, white }, { -1, -1, shadow } } },
        { 1, Focused, { { 0, 0, white }, { 3, 3, inverted(face) } } },
        { 1, Checked, { { 0, 0, shadow }, { -1, -1, white } } },

        { 2, Normal, { { 5, 0, 0x743C00 }, { 1, 1, 0xC1894D }, { 5, -2, sh(b2, -0.09f) } } },
        { 2,
          Hot,
          { { 5, 0, 0x743C00 }, { 5, 1, 0xCFF0FF }, { 5, 2, 0x89D8FD }, { 5, -2, 0x0097E5 } } },
        { 2, Down, { { 5, 0, 0x743C00 }, { 5, 1, sh(b2, -0.16f) }, { 5, 12, sh(b2, -0.05f) } } },
        { 2, Disabled, { { 5, 0, sh(b2, -0.1f) }, { 5, 12, averageColors(face, sh(b2, 0.1f)) } } },
        { 2, Focused, { { 5, 1, 0xFFE7CE }, { 5, 2, 0xF6D4BC }, { 5, -2, 0xEE8269 } } },
        { 2, Checked, { { 5, 1, sh(b2, -0.16f) } } },

        { 3, Normal, { { 5, 0, 0x707070 }, { 5, 1, white }, { 1, 1, 0xBE965F } } },
        { 3, Hot, { { 5, 0, 0xA77532 }, { 5, 1, white }, { 1, 1, 0xBE965F } } },
        { 3, Down, { { 5, 0, 0x5C411D }, { 10, 1, 0xB39C71 }, { 10, 3, 0xECD9B9 } } },
        { 3,
          Disabled,
          { { 5, 0, sh(b3, -0.25f) }, { 5, 1, sh(b3, 0.25f) }, { 1, 1, sh(b3, -0.03f) } } },
        { 3, Focused, { { 5, 0, 0xA77532 }, { 5, 1, 0xFBD848 } } },
        { 3, Checked, { { 5, 0, 0x5C411D } } },

        { 4, Normal, { { 0, 0, face }, { 5, 12, face } } },
        { 4, Hot, { { 0, 0, 0xC56A31 }, { 5, 12, 0xF6DAC9 } } },
        { 4, Down, { { 0, 0, 0xC56A31 }, { 5, 12, 0xDABEAD } } },
        { 4, Disabled, { { 0, 0, face } } },
        { 4, Focused, { { 0, 0, face } } },
        // Checked looks change while the mouse is over them.
        { 4, Checked, { { 0, 0, 0xC56A31 }, { 5, 12, 0xE1C5B4 } } },
        { 4, CheckedHover, { { 0, 0, 0xC56A31 }, { 5, 12, 0xEBCFBE } } },

        { 5, Normal, { { 0, 0, averageColors(white, sh(b5, 0.08f)) }, { 5, 12, b5 } } },
        { 5, Hot, { { 0, 0, 0x800000 }, { 1, 1, ramp(0xCCF4FF, 0x91D0FF, 1, 23) } } },
        { 5, Down, { { 0, 0, 0x800000 }, { 1, 1, ramp(0x4E91FE, 0x8ED3FF, 1, 23) } } },
        { 5, Disabled, { { 5, 12, b5 } } },
        { 5, Checked, { { 0, 0, 0x800000 }, { 1, 1, ramp(0x8CD5FF, 0x55ADFF, 1, 23) } } },
        { 5, CheckedHover, { { 0, 0, 0x800000 }, { 1, 1, ramp(0x4E91FE, 0x8ED3FF, 1, 23) } } },

        { 6, Normal, { { 5, 0, face }, { 5, 12, face } } },
        { 6, Hot, { { 5, 0, 0xC3CECE }, { 1, 1, 0xBCC7C7 }, { 5, -2, 0xC6D2D7 } } },
        { 6,
          Down,
          { { 5, 0, 0x929D9D }, { 5, 1, 0xCCD5D7 }, { 1, 1, 0x788182 }, { 5, 12, 0xDDE4E5 } } },
        { 6, Checked, { { 5, 0, 0xAF987A }, { 1, 1, 0x8E806D }, { -2, 5, 0xFEFEFE } } },
        // Checked and hot: the checked face plus four soft lines.
        { 6, CheckedHover, { { 5, 0, 0xAF987A }, { -2, 5, 0xEDF0F2 }, { 5, -4, 0xF8F9FA } } },

        { 7, Normal, { { 5, 0, face } } },
        { 7, Hot, { { 5, 0, 0xCA9E61 }, { 5, 1, white }, { 1, 1, 0xFFEBAE } } },
        { 7, Down, { { 5, 0, 0xCA9E61 }, { 5, 12, ramp(0xF1DEB0, 0xF9F1DB, 11, 21) } } },
        { 7, Disabled, { { 5, 0, face }, { 1, 1, face } } },

        { 8, Normal, { { 5, 0, sh(b8, -0.34f) }, { 5, 9, b8 } } },
        { 8, Hot, { { 5, 0, sh(b8, -0.34f) }, { 5, 9, 0x67D7FF } } },
        { 8, Down, { { 5, 0, sh(b8, -0.34f) }, { 5, 9, 0x468FFF } } },
        { 8, Checked, { { 5, 0, sh(b8, -0.34f) }, { 5, 9, 0x3FABFF } } },

        { 9,
          Normal,
          { { 5, 0, sh(b9, -0.2f) },
            { 5, 1, white },
            { 1, 1, sh(b9, 0.05f) },
            { 5, -1, sh(b9, -0.25f) } } },
        { 9,
          Down,
          { { 5, 0, sh(b9, -0.23f) }, { 5, -1, sh(b9, -0.4f) }, { 1, 1, sh(b9, 0.05f) } } },
        { 9, Disabled, { { 5, 0, sh(b9, -0.2f) } } },
        { 9, Focused, { { 3, 3, inverted(ramp(white, b9, 3, 11)) } } },

        { 10,
          Normal,
          { { 5, 0, sh(b8, -0.33f) }, { 1, 1, sh(b8, -0.36f) }, { 5, 5, sh(b8, -0.03f) } } },
        { 10, Hot, { { 5, 0, sh(b8, -0.28f) } } },
        { 10, Down, { { 5, 0, sh(b8, -0.36f) } } },
        { 10, Disabled, { { 5, 0, sh(b8, -0.2f) }, { 1, 1, sh(b8, -0.23f) }, { 5, 5, b8 } } },

        { 11, Normal, { { 0, 0, face }, { -1, -1, face } } },
        { 11, Hot, { { -1, -1, dark }, { 1, 1, white } } },
        { 11, Down, { { 0, 0, shadow }, { 1, 1, dark }, { -1, -1, white } } },
        { 11, Disabled, { { -1, -1, face } } },

        { 12, Normal, { { -1, -1, face } } },
        { 12, Hot, { { 0, 0, white }, { -1, -1, shadow } } },
        { 12, Down, { { 0, 0, grey }, { -1, -1, white } } },
        { 12, Checked, { { 0, 0, sh(face, 0.02f) } } },

        { 14, Normal, { { 5, 0, sh(b14, -0.34f) }, { 5, 1, ramp(sh(b14, 0.1f), b14, 1, 7) } } },
        { 14,
          Hot,
          { { 5, 0, sh(b14, -0.34f) }, { 5, 1, ramp(sh(b14, 0.3f), sh(b14, 0.1f), 1, 11) } } },
        // Pressed is red whatever the back colour.
        { 14, Down, { { 5, 0, 0x000080 }, { 5, 1, ramp(0x1A1AFF, 0x0000E5, 1, 11) } } },
    };
    for (const StyleCase &c : cases) {
        const GdiSurface s = paintLook(lookOf(c.style, c.look));
        // The checks are EXPECT, so a wrong pixel does not hide the results of the remaining
        // probes and cases.
        for (const Probe &p : c.probes) {
            // With W = 80 and H = 24, (-1, -1) becomes (79, 23) and (-2, 5) becomes (78, 5). Zero
            // is not negative and stays the left or top edge.
            const int x = p.x < 0 ? W + p.x : p.x, y = p.y < 0 ? H + p.y : p.y;
            EXPECT_EQ(s.pixel(x, y), p.color)
                << "style " << c.style << " " << kLookNames[c.look] << " at (" << x << ", " << y
                << ") got " << std::hex << s.pixel(x, y) << " want " << p.color;
        }
    }
}

TEST(ButtonStyles, CaptionSitsWhereItsAlignmentPutsIt)
{
    // This style has a plain button-face interior, which lets the pixel count below treat every
    // other colour as text.
    ButtonLook l = lookOf(styleFlatEdged, Normal);
    l.caption = QStringLiteral("Play");
    const std::pair<int, const char *> aligns[]
        = { { captionLeft, "left" }, { captionCenter, "center" }, { captionRight, "right" } };
    for (const auto &[align, name] : aligns) {
        l.captionAlign = align;
        ButtonPainter p(l);
        p.paint(W, H);
        const WinRect r = p.captionRect();
        // An empty rectangle could still satisfy the centring sums, so it ends the whole test
        // here, including the alignments not yet tried.
        ASSERT_GT(r.width(), 0) << name;
        // The right edge is exclusive: right = 76 means the last text column is 75. Centring
        // truncates, so a caption 23 wide would start at (80 - 23) / 2 = 28, with the odd pixel
        // left over on the right.
        if (align == captionLeft)
            EXPECT_EQ(r.left, 2) << name;
        else if (align == captionRight)
            EXPECT_EQ(r.right, W - 4) << name;
        else
            EXPECT_EQ(r.left, (W - r.width()) / 2) << name;
        EXPECT_EQ(r.top, (H - r.height()) / 2) << name;
        // The text is drawn inside its rectangle and nowhere else.
        int inside = 0, outside = 0;
        // Two pixels are skipped on each side because the drawn edges differ from the face colour
        // too and would be counted as text.
        for (int y = 2; y < H - 2; ++y) {
            for (int x = 2; x < W - 2; ++x) {
                // Any difference counts, so the half-tone pixels of smoothed letters are text as
                // well and must also stay inside the rectangle.
                const bool text = p.surface().pixel(x, y) != sysColor(COLOR_BTNFACE);
                const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                (in ? inside : outside) += text ? 1 : 0;
            }
        }
        EXPECT_GT(inside, 0) << name;
        EXPECT_EQ(outside, 0) << name;
    }
    // A long caption on the themed style stays 4 pixels inside the control.
    ButtonLook t = lookOf(styleThemed, Normal);
    t.caption = QStringLiteral("A much too long caption for this small button");
    ButtonPainter p(t);
    // The bounds below come from this size: 60 - 4 = 56 and 20 - 4 = 16.
    p.paint(60, 20);
    EXPECT_GE(p.captionRect().left, 4);
    EXPECT_LE(p.captionRect().right, 56);
    EXPECT_GE(p.captionRect().top, 4);
    EXPECT_LE(p.captionRect().bottom, 16);
}

TEST(ButtonStyles, DropDownSymbolSitsAtTheRightAndMovesWhenPressed)
{
    ButtonLook l = lookOf(styleStandard, Normal);
    l.dropDownSymbol = 6; // the down triangle
    // Top row of the triangle: 7 pixels at y = round(h / 2 - 7) + 5, from x = w - 12.
    const int top = int(std::nearbyint(H / 2.0 - 7)) + 5;
    // Here top is 5 + 5 = 10. The triangle loses one pixel at each end per row: columns 68 to 74
    // on row 10, 69 to 73, 70 to 72, then only column 71 on row 13.
    GdiSurface s = paintLook(l);
    EXPECT_EQ(s.pixel(W - 12, top), 0u);
    EXPECT_EQ(s.pixel(W - 6, top), 0u);
    EXPECT_EQ(s.pixel(W - 9, top + 3), 0u); // the point
    EXPECT_EQ(s.pixel(W - 10, top + 3), sysColor(COLOR_BTNFACE)); // narrows to one pixel

    l.buttonState = stateDown; // style 0 moves the symbol by two pixels in all
    s = paintLook(l);
    // The point has gone from (71, 13) to (73, 15), two pixels each way. The old top left corner
    // at (68, 10) must be face colour again, since the moved top row starts at column 70.
    EXPECT_EQ(s.pixel(W - 7, top + 5), 0u);
    EXPECT_EQ(s.pixel(W - 12, top), sysColor(COLOR_BTNFACE));

    // Starting from a new look drops the pressed state, and the symbol with it, so the symbol is
    // set again on the next line.
    l = lookOf(styleStandard, Disabled);
    l.dropDownSymbol = 6;
    EXPECT_EQ(paintLook(l).pixel(W - 9, top + 3), sysColor(COLOR_GRAYTEXT));

    // Only the first digit counts: 12 draws the "1" glyph (a box), not a triangle.
    l = lookOf(styleStandard, Normal);
    l.dropDownSymbol = 12;
    s = paintLook(l);
    // This is where the triangle has its point, so a bare face here shows that another glyph was
    // drawn.
    EXPECT_EQ(s.pixel(W - 9, top + 3), sysColor(COLOR_BTNFACE));
}

TEST(ButtonStyles, PicturePlacementAndDisabledLooks)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 0));
    ButtonLook l = lookOf(styleFlatEdged, Normal);
    l.pictureNormal = ButtonPicture(img);
    // A caption made only of spaces has to count as no caption, which leaves the picture alone in
    // the middle.
    l.caption = QStringLiteral("   ");
    {
        ButtonPainter p(l);
        p.paint(W, H);
        EXPECT_EQ(p.pictureRect(), (WinRect { 32, 4, 48, 20 })); // blank caption: centred
        EXPECT_EQ(p.surface().pixel(32, 4), 0x0000FFu);
    }
    l.dropDownSeparator = true;
    {
        ButtonPainter p(l);
        p.paint(W, H);
        // The drop-down part takes 16 pixels from the width before centring: (80 - 16 - 16) / 2 =
        // 24.
        EXPECT_EQ(p.pictureRect().left, 24); // 8 to the left for the drop-down part
        // The separator: a dark and a light line 16 and 15 pixels from the right.
        const ColorRef face = sysColor(COLOR_BTNFACE);
        EXPECT_EQ(p.surface().pixel(W - 16, 10), shiftColor(face, -0.1f));
        EXPECT_EQ(p.surface().pixel(W - 15, 10), shiftColor(face, 0.1f));
        // The separator column shows bare face on row 21, so the line ends before the bottom edge.
        EXPECT_EQ(p.surface().pixel(W - 16, H - 3), face);
    }
    // The same look runs through all the blocks, so the separator has to be switched off before
    // the left edge is measured.
    l.dropDownSeparator = false;
    l.caption = QStringLiteral("Go");
    l.pictureAlign = pictureLeftEdge;
    {
        ButtonPainter p(l);
        p.paint(W, H);
        EXPECT_EQ(p.pictureRect(), (WinRect { 3, 4, 19, 20 }));
    }
    // Disabled: faded at 52, greyed at 191 (75 % of 255), any other mode hidden.
    l.enabled = false;
    const ColorRef face = sysColor(COLOR_BTNFACE);
    // The picture and face weights add up to 255 but are divided by 256, and the result is
    // truncated. Faded: red is (255 * 52 + 212 * 203) / 256 = 219, and green and blue keep only
    // the face's share, 164 and 158. Greyed: each channel mixes the face with grey 76, giving
    // (109, 108, 106).
    const std::pair<int, ColorRef> modes[] = {
        { disabledFaded,
          rgbColor((255 * 52 + 212 * 203) / 256, (208 * 203) / 256, (200 * 203) / 256) },
        { disabledGreyed,
          rgbColor((212 * 64 + 76 * 191) / 256, (208 * 64 + 76 * 191) / 256,
                   (200 * 64 + 76 * 191) / 256) },
        { 7, face },
    };
    for (const auto &[mode, expected] : modes) {
        l.disabledPictureMode = mode;
        // (5, 10) lies inside the left-aligned picture, which covers columns 3 to 18, so it
        // depends on the alignment set above. In mode 7 the face shows there because no picture is
        // drawn.
        EXPECT_EQ(paintLook(l).pixel(5, 10), expected) << "mode " << mode;
    }
}

// The sheet is meant for the eye; the test itself checks only that every cell was painted and that
// the file could be written.
TEST(ButtonStyles, SheetOfAllStylesAndLooks)
{
    // Buttons are painted 16 narrower and 8 lower than their cell and placed 8 and 4 pixels in,
    // which centres each 84 x 24 face with an even margin.
    constexpr int cellW = 100, cellH = 32, labelW = 130, headH = 24;
    QImage sheet(labelW + 7 * cellW, headH + kButtonStyleCount * cellH, QImage::Format_RGB32);
    sheet.fill(QColor(250, 250, 250));
    QPainter p(&sheet);
    p.setPen(Qt::black);
    for (int c = 0; c < 7; ++c)
        p.drawText(QRect(labelW + c * cellW, 0, cellW, headH), Qt::AlignCenter, kLookNames[c]);
    int painted = 0;
    for (int style = 0; style < kButtonStyleCount; ++style) {
        const int y = headH + style * cellH;
        p.drawText(QRect(4, y, labelW - 8, cellH), Qt::AlignVCenter,
                   QStringLiteral("style %1").arg(style));
        for (int c = 0; c < 7; ++c) {
            ButtonLook l = lookOf(style, Look(c));
            l.caption = QStringLiteral("&Go");
            if (c == Focused)
                l.showFocusRect = true;
            l.dropDownSymbol = style == styleToolbar ? 6 : 0;
            ButtonPainter bp(l);
            bp.paint(cellW - 16, cellH - 8);
            // A separate QImage: setPixel() below detaches it, so the painter's surface stays as
            // it was.
            QImage face = bp.surface().image();
            // Show the rounded window shape as the sheet's background.
            const ButtonRegion region = regionForStyle(style);
            if (region != ButtonRegion::Rect) {
                const int w = face.width() - 1, h = face.height() - 1;
                // Only the outermost pixel of each corner is covered, a hint of the shape rather
                // than the full mask. The colour comes from the sheet's (0, 0), where no label is
                // drawn.
                for (const QPoint k : { QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h) })
                    face.setPixel(k, sheet.pixel(0, 0));
            }
            p.drawImage(labelW + c * cellW + 8, y + 4, face);
            ++painted;
        }
    }
    // The painter has to be finished before the image is saved; its destructor would run only at
    // the end of the test.
    p.end();
    const QString dir = QStringLiteral(KVX_BINARY_DIR "/tests/widgets");
    // QImage::save() does not create folders, so the path is made first. An existing folder is
    // fine.
    QDir().mkpath(dir);
    EXPECT_TRUE(sheet.save(dir + QStringLiteral("/button_styles.png")));
    EXPECT_EQ(painted, 7 * kButtonStyleCount);
}

// Checks the mask through pairs of neighbouring pixels, one just cut off and one just kept. Round3
// removes (0, 0) but keeps (1, 0); Round4 removes (1, 0) as well and keeps (2, 0). The far corner
// is tested at (59, 19), the last pixel of the 60 x 20 button.
TEST(ButtonStyles, WindowShapeFollowsTheStyleAndSizeHasAFloor)
{
    PkButtonMod b;
    b.resize(60, 20);
    const std::tuple<int, ButtonRegion, QPoint, QPoint> cases[] = {
        { styleBevelGradient, ButtonRegion::Round3, QPoint(0, 0), QPoint(1, 0) },
        { styleWhiteTop, ButtonRegion::Round3, QPoint(59, 19), QPoint(58, 19) },
        { styleRoundedGlass, ButtonRegion::Round4, QPoint(1, 0), QPoint(2, 0) },
        { styleSoftRounded, ButtonRegion::Round4, QPoint(59, 18), QPoint(58, 18) },
    };
    for (const auto &[style, shape, outside, inside] : cases) {
        // One button goes through all the styles, so changing the style must renew the mask
        // without a resize or a show.
        b.setButtonStyle(style);
        EXPECT_EQ(b.regionShape(), shape) << style;
        EXPECT_FALSE(b.mask().contains(outside)) << style;
        EXPECT_TRUE(b.mask().contains(inside)) << style;
    }
    b.setButtonStyle(styleToolbar);
    EXPECT_EQ(b.regionShape(), ButtonRegion::Rect);
    // In Qt an empty mask means that none is set and the whole rectangle is visible, not that the
    // widget is hidden.
    EXPECT_TRUE(b.mask().isEmpty());

    // Qt holds back the resize events of a hidden widget until it is shown, so the button is shown
    // before the size is tested.
    b.show();
    b.resize(5, 40);
    EXPECT_EQ(b.size(), QSize(15, 40));
    // The painted surface must have the corrected width of 15, not the 5 that was asked for.
    EXPECT_EQ(b.surfaceImage().size(), QSize(15, 40));
}

TEST(ButtonStyles, CaptionEffectsDrawOffsetCopiesUnderTheCaption)
{
    ButtonLook l = lookOf(styleFlatEdged, Normal);
    l.caption = QStringLiteral("MMMM");
    l.font.setPixelSize(14);
    // Without smoothing, each changed pixel is exactly silver. Blended edge pixels would land in
    // changedElsewhere and fail the test.
    l.font.setStyleStrategy(QFont::NoAntialias);
    const GdiSurface plain = paintLook(l);
    l.captionEffects = captionEffectShadow; // a silver copy one pixel down and right
    const GdiSurface shadowed = paintLook(l);
    int silver = 0, changedElsewhere = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Where caption and shadow overlap, the caption covers the silver copy and both
            // surfaces agree, so those pixels are not counted.
            if (shadowed.pixel(x, y) == plain.pixel(x, y))
                continue;
            if (shadowed.pixel(x, y) == 0xC0C0C0)
                ++silver;
            else
                ++changedElsewhere;
        }
    }
    EXPECT_GT(silver, 0);
    EXPECT_EQ(changedElsewhere, 0); // the caption itself is drawn on top, unchanged
}

TEST(ButtonStyles, PictureFollowsTheStateAndLiftsOnHover)
{
    // One flat colour per picture lets a single pixel tell which was chosen: red for normal, green
    // for hot, blue for down.
    auto solid = [](QColor c) {
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(c);
        return ButtonPicture(img);
    };
    ButtonLook base = lookOf(styleFlatEdged, Normal);
    base.caption.clear();
    base.pictureNormal = solid(QColor(255, 0, 0));
    base.pictureHot = solid(QColor(0, 255, 0));
    base.pictureDown = solid(QColor(0, 0, 255));
    // Picture centred at (32, 4) on an 80 x 24 button with no caption.
    struct Case
    {
        const char *name;
        int state;
        bool checked;
        bool hotSet;
        QPoint at;
        ColorRef color;
    };
    const Case cases[] = {
        { "normal", stateNormal, false, true, { 32, 4 }, 0x0000FF },
        { "hot", stateHot, false, true, { 32, 4 }, 0x00FF00 },
        { "pressed (moved 1, 1)", stateDown, false, true, { 33, 5 }, 0xFF0000 },
        { "checked shows the down picture", stateNormal, true, true, { 33, 5 }, 0xFF0000 },
        { "hot without a hot picture", stateHot, false, false, { 32, 4 }, 0x0000FF },
    };
    for (const Case &c : cases) {
        // Starts from a fresh copy each time, so a cleared hot picture or a checked value does not
        // reach the next case.
        ButtonLook l = base;
        l.buttonState = c.state;
        if (c.checked) {
            l.mode = modeCheck;
            l.value = true;
        }
        // Without a hot picture the normal one must be used, hence red in the last case.
        if (!c.hotSet)
            l.pictureHot = {};
        EXPECT_EQ(paintLook(l).pixel(c.at.x(), c.at.y()), c.color) << c.name;
    }

    // Push on hover: a silver silhouette in place, the picture itself 2 pixels up-left.
    ButtonLook l = base;
    l.buttonState = stateHot;
    l.picturePushOnHover = true;
    // The lifted picture starts at (32 - 2, 4 - 2) = (30, 2) and ends at (45, 17). The silhouette
    // stays at (32, 4) to (47, 19), so its last pixel is uncovered and shows silver.
    const GdiSurface s = paintLook(l);
    EXPECT_EQ(s.pixel(30, 2), 0x00FF00u);
    EXPECT_EQ(s.pixel(47, 19), 0xC0C0C0u);
}

TEST(ButtonStyles, DefaultButtonAndFocusDecorations)
{
    const ColorRef face = sysColor(COLOR_BTNFACE);
    // Two probes per case, because the frame and the dotted rectangle follow different conditions
    // and either may show without the other.
    struct Case
    {
        const char *name;
        int style;
        bool isDefault;
        bool hasFocus;
        bool active;
        bool showFocusRect;
        Probe frame;
        Probe focus;
    };
    // The same base as b3 in the first test; both must change together.
    const ColorRef b3 = shiftColor(rgbColor(212, 212, 212), 0.06f);
    // The face expected at (2, 2) when no dot lies there. Row 2 is step 1, since this ramp begins
    // one row below the top.
    const ColorRef b3Row2 = ramp(shiftColor(b3, 0.05f), b3, 1, 23);
    const Case cases[] = {
        // Style 0: the black default frame shows even while the window is inactive, the
        // dotted rectangle only while it is active.
        { "0 default, inactive", 0, true, false, false, true, { 0, 0, 0 }, { 4, 4, face } },
        { "0 default, active", 0, true, false, true, true, { 0, 0, 0 }, { 4, 4, face ^ 0xFFFFFF } },
        { "0 focused, no focus rect", 0, false, true, true, false, { 0, 0, 0 }, { 4, 4, face } },
        // Style 3: the orange frame for the default button, the dotted rectangle only
        // for real focus.
        { "3 default only", 3, true, false, true, true, { 5, 0, 0xA77532 }, { 2, 2, b3Row2 } },
        { "3 focused",
          3,
          false,
          true,
          true,
          true,
          { 5, 0, 0xA77532 },
          { 2, 2, b3Row2 ^ 0xFFFFFF } },
        { "3 inactive", 3, true, true, false, true, { 5, 0, 0x707070 }, { 2, 2, b3Row2 } },
    };
    for (const Case &c : cases) {
        ButtonLook l = lookOf(c.style, Normal);
        // These overrides must follow lookOf(), which sets parentActive to true itself.
        l.isDefault = c.isDefault;
        l.hasFocus = c.hasFocus;
        l.parentActive = c.active;
        l.showFocusRect = c.showFocusRect;
        const GdiSurface s = paintLook(l);
        EXPECT_EQ(s.pixel(c.frame.x, c.frame.y), c.frame.color) << c.name << " frame";
        EXPECT_EQ(s.pixel(c.focus.x, c.focus.y), c.focus.color) << c.name << " focus";
    }
}

TEST(ButtonStyles, SchemesPickTheirOwnBorders)
{
    struct Case
    {
        int style;
        int scheme;
        Look look;
        Probe probe;
    };
    const Case cases[] = {
        { styleBevelGradient, schemeOlive, Normal, { 5, 0, rgbColor(55, 98, 6) } },
        { styleBevelGradient, schemeOlive, Normal, { 1, 1, 0x53AF84 } },
        { styleBevelGradient, schemeSilver, Normal, { 5, 0, 0x743C00 } },
        { styleBevelGradient, schemeCustom, Normal, { 5, 0, 0x743C00 } },
        { styleBevelGradient, schemeSilver, Normal, { 1, 5, 0xFFFFFF } }, // silver's white side
        { styleToolbar, schemeOlive, Hot, { 0, 0, 0x70A093 } },
        { styleToolbar, schemeSilver, Hot, { 0, 0, 0xBFB4B2 } },
    };
    for (const Case &c : cases) {
        ButtonLook l = lookOf(c.style, c.look);
        // Set after lookOf(), so it replaces the scheme the button came with. Olive has its own
        // border on the bevel style, while silver and custom share 0x743C00; silver is told apart
        // by its white side at (1, 5).
        l.colorScheme = c.scheme;
        EXPECT_EQ(paintLook(l).pixel(c.probe.x, c.probe.y), c.probe.color)
            << "style " << c.style << " scheme " << c.scheme;
    }
}
