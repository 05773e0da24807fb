// The face renderers of the fifteen button styles. Each runs its drawing steps in order,
// later steps painting over earlier ones, and calls content() where the caption and
// picture belong in its layering.
#include "platform/numeric/numeric.h"
#include "widgets/button_painter.h"
#include "widgets/contrast.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <array>
#include <cmath>

namespace kvx {

namespace {

// Colour literals in these renderers keep red in the low byte and blue in the high one: 0x0000FF
// is pure red, and 0x800000 is a dark blue.
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0x000000;

} // namespace

// Draws the plain styles, which share one flat face and differ in the edge around it. Disabled and
// checked buttons are finished in their own branches and return, so the focus drawing at the end
// is reached just by enabled, unchecked buttons.
void ButtonPainter::renderStandardFamily()
{
    const ButtonLook &l = m_look;
    const int st = l.buttonStyle, w = m_w, h = m_h;
    const ColorRef b = B();
    if (!l.enabled) {
        region();
        fill(b);
        if (st == styleStandard)
            edge(EDGE_RAISED);
        else if (st == styleFlatEdged)
            edge(BDR_RAISEDINNER);
        content();
        return;
    }
    if (l.checked()) {
        fill(shiftColor(b, 0.02f));
        content();
        // A checked face looks pressed in through its sunken edge; styleFlatThinHover goes without
        // and is told apart by the shifted fill alone.
        if (st != styleFlatThinHover)
            edge(EDGE_SUNKEN);
        // The checked standard button marks focus with a solid frame here, because the return
        // below skips the focus rectangle and the default-button frame.
        if (st == styleStandard && l.showFocusRect && l.hasFocus)
            frame(4, 4, w - 7, h - 7, sysColor(COLOR_APPWORKSPACE));
        return;
    }
    switch (l.buttonState) {
    case stateNormal:
        region();
        fill(b);
        content();
        // At rest, styles other than these two stay without an edge; they gain one in the hot
        // state.
        if (st == styleStandard)
            edge(EDGE_RAISED);
        else if (st == styleFlatEdged)
            edge(BDR_RAISEDINNER);
        break;
    case stateHot:
        fill(b);
        content();
        if (st == styleStandard || st == styleFlatRaisedHover)
            edge(EDGE_RAISED);
        else
            edge(BDR_RAISEDINNER);
        break;
    case stateDown:
        fill(b);
        content();
        if (st == styleStandard) {
            frame(1, 1, w - 2, h - 2, 0x99A8AC);
            frame(0, 0, w, h, kBlack);
        } else if (st == styleFlatRaisedHover) {
            edge(EDGE_SUNKEN);
        } else {
            frame(0, 0, w, h, kWhite);
            // One pixel wider and taller than the face, this frame has its right and bottom lines
            // beyond the surface. The grey therefore covers the white frame's top and left lines
            // only, leaving white on the right and bottom for a thin sunken look.
            frame(0, 0, w + 1, h + 1, sysColor(COLOR_GRAYTEXT));
        }
        break;
    default:
        break;
    }
    if (l.focused()) {
        if (l.runMode && l.showFocusRect && l.parentActive) {
            // The focus rectangle sits 4 pixels in for the styles that use the full raised edge
            // when hot, and 3 pixels in for the others.
            if (st == styleStandard || st == styleFlatRaisedHover)
                focusRect(4, 4, w - 4, h - 4);
            else
                focusRect(3, 3, w - 3, h - 3);
        }
        // The default-button frame shows whether or not the window is active.
        if (st == styleStandard && (l.buttonState == stateNormal || l.buttonState == stateHot)) {
            // The edge is redrawn one pixel smaller to make room for the black outline. Black goes
            // last because the frames share the top and left lines; the COLOR_APPWORKSPACE frame
            // stays visible on the right and bottom, just inside the black.
            m_s.drawEdge({ 0, 0, w - 1, h - 1 }, EDGE_RAISED);
            frame(0, 0, w - 1, h - 1, sysColor(COLOR_APPWORKSPACE));
            frame(0, 0, w, h, kBlack);
        }
    }
}

// The enabled states paint the face, then the content, then the inner highlight lines, and finally
// share the focus rectangle, border and corners at the end. The disabled branch returns early
// because it has a border colour of its own.
void ButtonPainter::renderBevelGradient()
{
    const ButtonLook &l = m_look;
    const int w = m_w, h = m_h, h2 = numeric::roundToInt(h / 2.0);
    const ColorRef b = B();
    const bool silver = l.colorScheme == schemeSilver;
    if (!l.enabled) {
        region();
        fill(averageColors(sysColor(COLOR_BTNFACE), shiftColor(b, 0.1f)));
        content();
        frame(0, 0, w, h, shiftColor(b, -0.1f));
        corners(shiftColor(b, -0.1f));
        return;
    }
    auto face = [&] {
        // Silver stacks two gradients that meet at h2, which gives a visible break in the middle.
        // The other schemes run one gradient down the whole height and then repaint the top 4 rows
        // with a second one, so the order of the two calls matters.
        if (silver) {
            V(0, 0, w, h2, shiftColor(b, 0.22f), b);
            V(0, h2, w, h2, shiftColor(b, -0.01f), shiftColor(b, -0.15f));
        } else {
            V(0, 0, w, h, shiftColor(b, 0.07f), b);
            V(0, 0, w, 4, shiftColor(b, 0.1f), shiftColor(b, 0.08f));
        }
    };
    // The eight lines of a ring, outermost first.
    auto ring = [&](const std::array<ColorRef, 8> &c) {
        // Order decides shared pixels: (1, 1) lies on both the second and the third line, so it
        // ends up in c[2]. The ring stays at least one pixel inside the face, leaving the
        // outermost line to the border.
        line(1, 2, w - 2, 2, c[0]);
        line(1, 1, w - 2, 1, c[1]);
        line(1, 1, 1, h - 2, c[2]);
        line(w - 2, 2, w - 2, h - 2, c[3]);
        line(2, 2, 2, h - 3, c[4]);
        line(w - 3, 3, w - 3, h - 3, c[5]);
        line(2, h - 3, w - 2, h - 3, c[6]);
        line(2, h - 2, w - 2, h - 2, c[7]);
    };
    static constexpr std::array<ColorRef, 8> kFocusBlue
        = { 0xF6D4BC, 0xFFE7CE, 0xE6AF8E, 0xE6AF8E, 0xF4D1B8, 0xF4D1B8, 0xE4AD89, 0xEE8269 };
    static constexpr std::array<ColorRef, 8> kFocusOlive
        = { 0x8FD1C2, 0x80CBB1, 0x68C8A0, 0x68C8A0, 0x68C8A0, 0x68C8A0, 0x68C8A0, 0x66A7A8 };
    // Same as the blue ring except for entries 4 and 5, the inner left and right lines, which are
    // white.
    static constexpr std::array<ColorRef, 8> kFocusSilver
        = { 0xF6D4BC, 0xFFE7CE, 0xE6AF8E, 0xE6AF8E, kWhite, kWhite, 0xE4AD89, 0xEE8269 };
    static constexpr std::array<ColorRef, 8> kHot
        = { 0x89D8FD, 0xCFF0FF, 0x49BDF9, 0x49BDF9, 0x7AD2FC, 0x7AD2FC, 0x30B3F8, 0x0097E5 };

    switch (l.buttonState) {
    case stateNormal:
        region();
        face();
        content();
        if (silver) {
            line(w - 2, 2, w - 2, h - 2, kWhite);
            line(1, 1, 1, h - 2, kWhite);
        } else {
            line(1, h - 2, w - 2, h - 2, shiftColor(b, -0.09f));
            line(1, h - 3, w - 2, h - 3, shiftColor(b, -0.05f));
            line(1, h - 4, w - 2, h - 4, shiftColor(b, -0.01f));
            line(w - 2, 2, w - 2, h - 2, shiftColor(b, -0.08f));
            line(1, 1, 1, h - 2, averageColors(kWhite, b));
        }
        // The focus ring belongs to the normal state; a hot button shows the kHot ring instead,
        // focused or not. Schemes other than olive and silver fall back to the blue ring.
        if (l.parentActive && l.focused())
            ring(l.colorScheme == schemeOlive ? kFocusOlive : silver ? kFocusSilver : kFocusBlue);
        break;
    case stateHot:
        face();
        content();
        ring(kHot);
        break;
    case stateDown:
        if (silver) {
            // The pressed silver face splits 6 rows above the bottom: at h = 30 the first gradient
            // ends and the second begins at row 24.
            V(0, 0, w, h - 6, shiftColor(b, -0.2f), shiftColor(b, 0.05f));
            V(0, h - 6, w, h - 1, shiftColor(b, 0.08f), kWhite);
            content();
            frame(1, 1, w - 2, h - 2, kWhite);
        } else {
            fill(shiftColor(b, -0.05f));
            content();
            line(1, 1, w - 2, 1, shiftColor(b, -0.16f));
            line(1, 2, w - 2, 2, shiftColor(b, -0.1f));
            line(1, h - 2, w - 2, h - 2, shiftColor(b, 0.01f));
            line(1, 1, 1, h - 2, shiftColor(b, -0.16f));
            line(2, 2, 2, h - 2, shiftColor(b, -0.1f));
            line(w - 2, 2, w - 2, h - 2, shiftColor(b, 0.04f));
        }
        break;
    default:
        break;
    }
    if (l.parentActive && l.showFocusRect && l.focused())
        focusRect(2, 2, w - 2, h - 2);
    const ColorRef border = l.colorScheme == schemeOlive ? rgbColor(55, 98, 6) : 0x743C00;
    // Border and corners come after the content and the focus rectangle, so nothing drawn earlier
    // can cover the outline. The corners follow the frame because they recolour pixels the frame
    // has just set.
    frame(0, 0, w, h, border);
    corners(shiftColor(border, 0.3f));
}

void ButtonPainter::renderFramedGradient()
{
    const ButtonLook &l = m_look;
    const int w = m_w, h = m_h, h2 = numeric::roundToInt(h / 2.0);
    // Heights of the 5-pixel side strips in the upper and lower half. At h = 30, h2 is 15, upper
    // 13 and lower 14: the upper strip starts at row 3, the lower one at row 15 and ends at row
    // 28, which leaves row 29 to the outer frame.
    const int upper = numeric::roundToInt(h / 2.0 - 2),
              lower = numeric::roundToInt(h - h / 2.0 - 1);
    const ColorRef b = B();
    if (!l.enabled) {
        region();
        fill(shiftColor(b, 0.03f));
        content();
        frame(0, 0, w, h, shiftColor(b, -0.25f));
        frame(1, 1, w - 2, h - 2, shiftColor(b, 0.25f));
        corners(shiftColor(b, -0.03f));
        return;
    }
    switch (l.buttonState) {
    case stateNormal:
        region();
        V(1, 1, w - 1, h, shiftColor(b, 0.05f), b);
        // Painted over the lower part of the gradient above, which gives the break at mid-height;
        // swapping the two calls would hide it.
        V(1, h2, w - 2, h - 2, shiftColor(b, -0.02f), shiftColor(b, -0.15f));
        content();
        frame(0, 0, w, h, 0x707070);
        frame(1, 1, w - 2, h - 2, kWhite);
        // Focus repaints the same two frames in blue tones, so this has to follow the neutral
        // pair.
        if (l.parentActive && l.focused()) {
            frame(0, 0, w, h, 0xA77532);
            frame(1, 1, w - 2, h - 2, 0xFBD848);
        }
        break;
    case stateHot:
        V(1, 1, w - 2, h2, 0xFFF7E4, 0xFFF3DA);
        V(1, h2, w - 2, h - 2, 0xFFE9C1, 0xFDE1AE);
        H(1, 3, 5, upper, 0xFFEECD, 0xFFF7E4);
        H(1, h2, 5, lower, 0xFAD68F, shiftColor(0xFDE1AC, 0.01f));
        // The right-hand strips start at w - 6 and are 5 wide, so they end at column w - 2 and
        // leave the last column to the outer frame. Their colours run in the opposite direction to
        // the left-hand strips, darker towards the edge.
        H(w - 6, 3, 5, upper, 0xFFF7E4, 0xFFEECD);
        H(w - 6, h2, 5, lower, 0xFFE4AF, 0xFAD68F);
        content();
        frame(0, 0, w, h, 0xA77532);
        frame(1, 1, w - 2, h - 2, kWhite);
        break;
    case stateDown:
        // Both ends of each gradient are equal, so the pressed face is two flat bands, with the
        // shading supplied by the lines and side strips that follow.
        V(1, 1, w - 1, h, 0xF6E4C2, 0xF6E4C2);
        V(1, h2, w - 2, h - 2, 0xF0D29A, 0xF0D29A);
        frame(0, 0, w, h, 0x5C411D);
        line(1, 1, w - 1, 1, 0xB39C71);
        line(1, 2, w - 1, 2, 0xD6C6A9);
        line(1, 3, w - 1, 3, 0xECD9B9);
        line(1, 1, 1, numeric::roundToInt(h / 2.0 - 1), 0xCFB073);
        line(1, h2, 1, lower, 0xC5912B);
        H(1, 3, 5, upper, shiftColor(0xE6C891, 0.02f), shiftColor(0xF6E4C2, -0.01f));
        H(1, h2, 5, lower, shiftColor(0xDCAB4E, 0.02f), shiftColor(0xF0D29A, -0.01f));
        H(w - 6, 3, 5, upper, 0xF3E1BF, 0xEBCD96);
        H(w - 6, h2, 5, lower, 0xEDCF97, 0xE1B053);
        // Here the content comes after the frame and the strips, unlike in the normal and hot
        // states, where the frames are drawn over it.
        content();
        break;
    default:
        break;
    }
    if (l.parentActive && l.showFocusRect && l.hasFocus)
        focusRect(2, 2, w - 2, h - 2);
    // Shared by the enabled states and drawn last, over the corner pixels of whichever frame was
    // used. A disabled button has returned with its own corner colour.
    corners(0xBE965F);
}

void ButtonPainter::renderToolbar()
{
    const ButtonLook &l = m_look;
    const int w = m_w, h = m_h;
    const ColorRef b = B();
    // Without a known scheme the highlight derives from the back colour: f is the face and e the
    // border. The blue, olive and silver schemes replace both.
    ColorRef f = b, e = shiftColor(b, -0.12f);
    switch (l.colorScheme) {
    case schemeBlue:
        f = 0xEED2C1;
        e = 0xC56A31;
        break;
    case schemeOlive:
        f = 0xBAD6D4;
        e = 0x70A093;
        break;
    case schemeSilver:
        f = 0xE3DFE0;
        e = 0xBFB4B2;
        break;
    default:
        break;
    }
    if (l.checked()) {
        fill(shiftColor(f, -0.05f));
        frame(0, 0, w, h, e);
        // Hovering a checked button repaints the whole face and border with a weaker shift. This
        // happens before content(), which would otherwise be painted over.
        if (l.mouseIsOver) {
            fill(shiftColor(f, -0.01f));
            frame(0, 0, w, h, e);
        }
        content();
        return;
    }
    switch (l.buttonState) {
    case stateNormal:
        // The resting face uses the plain back colour and no border, so the scheme's colours
        // appear just when the button is hot, pressed or checked.
        fill(b);
        content();
        break;
    case stateHot:
        fill(shiftColor(f, 0.03f));
        content();
        frame(0, 0, w, h, e);
        break;
    case stateDown:
        fill(shiftColor(f, -0.08f));
        content();
        frame(0, 0, w, h, e);
        break;
    default:
        break;
    }
}

void ButtonPainter::renderOrangeHighlight()
{
    const ButtonLook &l = m_look;
    const int w = m_w, h = m_h, h2 = numeric::roundToInt(h / 2.0);
    const ColorRef b = B();
    // Shared by the pressed state and by a checked button under the pointer, so those two look the
    // same.
    auto down = [&] {
        V(0, 0, w, h, 0x4E91FE, 0x8ED3FF);
        content();
        frame(0, 0, w, h, 0x800000);
    };
    if (l.checked()) {
        if (l.mouseIsOver) {
            down();
        } else {
            V(0, 0, w, h, 0x8CD5FF, 0x55ADFF);
            content();
            frame(0, 0, w, h, 0x800000);
        }
        return;
    }
    switch (l.buttonState) {
    case stateNormal:
        region();
        V(0, 0, w, h2, averageColors(kWhite, shiftColor(b, 0.08f)), b);
        // The extra row makes the lower band reach the bottom whichever way an odd half rounds: at
        // h = 21, a start at row 10 with at least 11 rows still covers row 20. Any surplus falls
        // off the surface.
        V(0, h2, w, numeric::roundToInt(h / 2.0 + 1), b, shiftColor(b, -0.15f));
        content();
        break;
    case stateHot:
        V(0, 0, w, h, 0xCCF4FF, 0x91D0FF);
        content();
        frame(0, 0, w, h, 0x800000);
        break;
    case stateDown:
        down();
        break;
    default:
        break;
    }
}

void ButtonPainter::renderSoftRounded()
{
    const ButtonLook &l = m_look;
    const int w = m_w, h = m_h, h2 = numeric::roundToInt(h / 2.0);
    const ColorRef b = B();
    const bool checked = l.checked();
    // The order of these tests sets the priority: pressed hides checked, and checked hides normal
    // and hot. A checked button that is also hot keeps the checked face and just adds inner lines.
    if (l.buttonState == stateDown) {
        fill(0xDDE4E5);
        content();
        line(1, 1, w - 2, 1, 0xCCD5D7);
        line(1, 2, w - 2, 2, 0xD5DCDE);
        line(1, h - 3, w - 2, h - 3, 0xE3EAEB);
        line(1, h - 2, w - 2, h - 2, 0xEAEFF0);
        frame(0, 0, w, h, 0x929D9D);
        corners(shiftColor(0xABB4B5, -0.2f));
    } else if (checked) {
        fill(0xFEFEFE);
        content();
        frame(0, 0, w, h, 0xAF987A);
        corners(shiftColor(0xC1B3A0, -0.2f));
        if (l.buttonState == stateHot) {
            line(w - 2, 2, w - 2, h - 2, 0xEDF0F2);
            line(2, h - 2, w - 2, h - 2, 0xD8DEE4);
            line(1, h - 3, w - 1, h - 3, 0xE8ECEF);
            line(1, h - 4, w - 1, h - 4, 0xF8F9FA);
        }
    } else if (l.buttonState == stateNormal) {
        region();
        fill(b);
        content();
    } else if (l.buttonState == stateHot) {
        V(0, 0, w, h2, 0xFDFEFE, 0xEEF4F4);
        V(0, h2, w, h2, 0xEEF4F4, 0xEAF1F1);
        content();
        line(w - 2, 2, w - 2, h - 2, 0xE0E7EA);
        line(w - 3, 2, w - 3, h - 2, 0xEAF0F0);
        // These three lines start at column 0 and run the full width, so the frame must follow to
        // restore the left and right border.
        line(0, h - 4, w, h - 4, 0xE5EDEE);
        line(0, h - 3, w, h - 3, 0xD6E1E4);
        line(0, h - 2, w, h - 2, 0xC6D2D7);
        frame(0, 0, w, h, 0xC3CECE);
        corners(shiftColor(0xC9D4D4, -0.05f));
    }
}

void ButtonPainter::renderBlueFrameHover()
{
    const ButtonLook &l = m_look;
    // Row where the lower part of the hot face begins, about 59% of the way down: 20 for h = 34.
    const int w = m_w, h = m_h, h17 = numeric::roundToInt(h / 1.7);
    const ColorRef b = B();
    if (!l.enabled) {
        fill(b);
        content();
        corners(b);
        return;
    }
    switch (l.buttonState) {
    case stateNormal:
        region();
        fill(b);
        content();
        break;
    case stateHot:
        V(1, 1, w - 2, h - 2, 0xFDF9F1, 0xF8ECD0);
        // Flat, in the colour the gradient above ends with. It covers that gradient from h17 down,
        // so just its upper part is seen and the face steps to the flat tone at h17.
        V(1, h17, w - 2, h - 2, 0xF8ECD0, 0xF8ECD0);
        content();
        frame(0, 0, w, h, 0xCA9E61);
        frame(1, 1, w - 2, h - 2, kWhite);
        corners(shiftColor(0xCA9E61, 0.3f));
        break;
    case stateDown:
        V(1, 1, w - 2, h - 2, 0xF1DEB0, 0xF9F1DB);
        content();
        frame(0, 0, w, h, 0xCA9E61);
        frame(1, 1, w - 2, h - 2, kWhite);
        corners(0xFFEBAE);
        break;
    default:
        break;
    }
}

void ButtonPainter::renderGlossyBar()
{
    const ButtonLook &l = m_look;
    const int w = m_w, h = m_h, h27 = numeric::roundToInt(h / 2.7);
    const ColorRef b = B();
    auto bands = [&](ColorRef t1, ColorRef t2, ColorRef l1, ColorRef l2) {
        // The two bands meet at h / 2.7 and together fill the height: at h = 27 the upper takes 10
        // rows and the lower 17.
        V(0, 0, w, h27, t1, t2);
        V(0, h27, w, numeric::roundToInt(h - h / 2.7), l1, l2);
    };
    const ColorRef border = shiftColor(b, -0.34f);
    if (l.checked()) {
        bands(0xA9D9FF, 0x6FC0FF, 0x3FABFF, 0x75E1FF);
        frame(0, 0, w, h, border);
        content();
        return;
    }
    switch (l.buttonState) {
    case stateNormal:
        fill(b);
        bands(averageColors(shiftColor(b, 0.09f), kWhite), averageColors(shiftColor(b, 0.07f), b),
              b, shiftColor(b, 0.03f));
        break;
    case stateHot:
        bands(0xE1FFFF, 0xACEAFF, 0x67D7FF, 0x99E4FF);
        break;
    case stateDown:
        bands(0x58C1FF, 0x51AFFF, 0x468FFF, 0x5FD3FF);
        break;
    default:
        // An unknown state leaves here, before the shared content and border, so nothing is
        // painted for it.
        return;
    }
    content();
    frame(0, 0, w, h, border);
}

void ButtonPainter::renderWhiteTop()
{
    const ButtonLook &l = m_look;
    const int w = m_w, h = m_h, h2 = numeric::roundToInt(h / 2.0);
    const ColorRef b = B();
    // A disabled button is drawn as normal whatever its stored state, so it cannot look pressed.
    const int state = l.enabled ? l.buttonState : stateNormal;
    switch (state) {
    case stateNormal:
    case stateHot:
        if (state == stateNormal)
            region();
        V(0, 0, w, h2, kWhite, b);
        V(0, h2, w, h, b, b); // cut off at the bottom edge
        content();
        // Starting at row 1 with the full height h, this frame gets no white line along the
        // bottom: white shows at the top, left and right, inside the outer frame drawn next.
        frame(1, 1, w - 2, h, kWhite);
        frame(0, 0, w, h, shiftColor(b, -0.2f));
        line(2, h - 1, w - 2, h - 1, shiftColor(b, -0.25f));
        corners(shiftColor(b, 0.05f));
        break;
    case stateDown:
        V(0, 0, w, h2, kWhite, shiftColor(b, -0.1f));
        V(0, h2, w, h, shiftColor(b, -0.1f), shiftColor(b, -0.05f));
        content();
        frame(1, 1, w - 2, h, kWhite);
        frame(0, 0, w, h, shiftColor(b, -0.23f));
        corners(shiftColor(b, -0.1f));
        line(2, h - 1, w - 2, h - 1, shiftColor(b, -0.4f));
        corners(shiftColor(b, 0.05f));
        break;
    default:
        break;
    }
    if (l.parentActive && l.showFocusRect && l.focused())
        focusRect(3, 3, w - 3, h - 3);
}

void ButtonPainter::renderRoundedGlass()
{
    const ButtonLook &l = m_look;
    const int w = m_w, h = m_h;
    const ColorRef b = B();
    const ColorRef half = averageColors(b, kWhite);
    struct Look
    {
        // Each state just fills in this set of colours, and one sequence below paints them: f is
        // the fill, t the start of the top band, l1 and l2 the ends of the lower gradient, e the
        // frame and k the corners.
        ColorRef f, t, l1, l2, e, k;
    };
    Look look;
    if (!l.enabled) {
        look = { b,
                 shiftColor(half, 0.05f),
                 shiftColor(b, -0.02f),
                 averageColors(kWhite, shiftColor(b, 0.08f)),
                 shiftColor(b, -0.2f),
                 shiftColor(b, -0.23f) };
    } else if (l.buttonState == stateNormal) {
        region();
        look = { shiftColor(b, -0.03f), shiftColor(half, 0.1f),
                 shiftColor(b, -0.05f), averageColors(kWhite, shiftColor(b, 0.1f)),
                 shiftColor(b, -0.33f), shiftColor(b, -0.36f) };
    } else if (l.buttonState == stateHot) {
        look = { shiftColor(b, -0.03f), shiftColor(half, 0.15f),
                 shiftColor(b, -0.05f), averageColors(kWhite, shiftColor(b, 0.2f)),
                 shiftColor(b, -0.28f), shiftColor(b, -0.36f) };
    } else if (l.buttonState == stateDown) {
        look = { shiftColor(b, -0.03f), shiftColor(half, 0.1f),
                 shiftColor(b, -0.08f), averageColors(kWhite, shiftColor(b, 0.05f)),
                 shiftColor(b, -0.36f), shiftColor(b, -0.36f) };
    } else {
        return;
    }
    // The fill must come first, since the gradients leave a row between them uncovered: the top
    // band takes rows 0 to 4 and the lower one starts at row 6, its surplus height running off the
    // bottom.
    fill(look.f);
    V(0, 0, w, 5, look.t, b);
    V(0, 6, w, h - 1, look.l1, look.l2); // row 5 keeps the fill colour
    content();
    frame(0, 0, w, h, look.e);
    corners(look.k);
}

void ButtonPainter::renderThemed()
{
    const ButtonLook &l = m_look;
    // The platform style draws the push-button face; its window shape is the full
    // rectangle.
    region();
    // Without a style widget the application's style and palette are used, so the face can still
    // be drawn.
    const QStyle *style = m_styleWidget ? m_styleWidget->style() : QApplication::style();
    if (style) {
        QStyleOptionButton opt;
        opt.rect = QRect(0, 0, m_w, m_h);
        opt.state = QStyle::State_None;
        if (m_styleWidget)
            opt.palette = m_styleWidget->palette();
        else
            opt.palette = QApplication::palette();
        // A disabled button gets none of the enabled, hover, raised or sunken flags, which lets
        // the style draw its disabled look. The default-button mark is limited to a resting,
        // focused button in an active window.
        if (l.enabled) {
            opt.state |= QStyle::State_Enabled;
            if (l.buttonState == stateHot)
                opt.state |= QStyle::State_MouseOver | QStyle::State_Raised;
            else if (l.buttonState == stateDown)
                opt.state |= QStyle::State_Sunken;
            else
                opt.state |= QStyle::State_Raised;
            if (l.buttonState == stateNormal && l.parentActive && l.focused())
                opt.features |= QStyleOptionButton::DefaultButton;
        }
        if (l.parentActive)
            opt.state |= QStyle::State_Active;
        // The painter lives in this block, so it has finished with the surface's image before
        // content() draws on the same surface; Qt allows one active painter per image.
        QPainter p(&m_s.image());
        p.setClipRect(opt.rect);
        // CE_PushButtonBevel covers the face without any label, so the caption and picture come
        // from content() alone.
        style->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, m_styleWidget);
        if (l.enabled && l.buttonState == stateHot) {
            // The platform's own hover barely changes its face: tint it with the selection
            // colour (lighter on a dark face) and ring it, so the button under the pointer
            // shows.
            const QColor mark = opt.palette.color(QPalette::Highlight);
            QColor tint
                = isDarkFace(opt.palette.color(QPalette::Button)) ? mark.lighter(170) : mark;
            // Alpha 90 of 255 lets about a third of the tint through, so the style's own face
            // remains visible. The outline uses the untinted, opaque mark.
            tint.setAlpha(90);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(mark, 1.5));
            p.setBrush(tint);
            // Inset by 1 because the 1.5-pixel pen reaches 0.75 beyond the path; without the inset
            // the clip would cut the ring.
            p.drawRoundedRect(QRectF(opt.rect).adjusted(1, 1, -1, -1), 2, 2);
        }
    }
    content();
}

void ButtonPainter::renderThreeBand()
{
    const ButtonLook &l = m_look;
    const int w = m_w, h = m_h, h2 = numeric::roundToInt(h / 2.0),
              h3 = numeric::roundToInt(h / 3.0);
    const ColorRef b = B();
    switch (l.buttonState) {
    case stateNormal:
        fill(b);
        V(0, 0, w, h3, shiftColor(b, 0.1f), b);
        // The bands meet at a third of the height, 10 rows above and 20 below at h = 30. Both have
        // the back colour at the joint, so no step shows there.
        V(0, h3, w, numeric::roundToInt(h - h / 3.0), b, shiftColor(b, -0.1f));
        content();
        frame(0, 0, w, h, shiftColor(b, -0.34f));
        break;
    case stateHot:
        V(0, 0, w, h2, shiftColor(b, 0.3f), shiftColor(b, 0.1f));
        V(0, h2, w, h2, shiftColor(b, 0.1f), b);
        content();
        frame(0, 0, w, h, shiftColor(b, -0.34f));
        break;
    case stateDown: {
        // Pressed is pure red whatever the back colour.
        const ColorRef r = translateColor(0x0000FF);
        V(0, 0, w, h2, shiftColor(r, 0.1f), shiftColor(r, -0.1f));
        V(0, h2, w, h2, shiftColor(r, -0.1f), shiftColor(r, -0.2f));
        content();
        frame(0, 0, w, h, shiftColor(r, -0.5f));
        break;
    }
    default:
        break;
    }
}

} // namespace kvx
