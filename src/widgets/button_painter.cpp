// The painting pipeline of a button face and the drawing shorthands its renderers use.
#include "widgets/button_painter.h"

#include "widgets/button_content.h"

#include <vector>

namespace kvx {

// Depends on the style number alone. Unknown styles get the square shape, as paint() draws no face
// for them.
ButtonRegion regionForStyle(int buttonStyle)
{
    switch (buttonStyle) {
    case styleBevelGradient:
    case styleFramedGradient:
    case styleBlueFrameHover:
    case styleWhiteTop:
        return ButtonRegion::Round3;
    case styleSoftRounded:
    case styleRoundedGlass:
        return ButtonRegion::Round4;
    default:
        return ButtonRegion::Rect;
    }
}

// The look is copied, so paint() can change its state without touching the caller's. The widget is
// kept as a bare pointer and must live until painting is done.
ButtonPainter::ButtonPainter(const ButtonLook &look, const QWidget *styleWidget)
    : m_look(look)
    , m_styleWidget(styleWidget)
{
}

void ButtonPainter::paint(int width, int height)
{
    m_s = GdiSurface(width, height);
    // Whatever a renderer does not cover keeps this button-face colour.
    m_s.fill(sysColor(COLOR_BTNFACE));
    // The size must be stored before any renderer runs, since the shorthands measure from m_w and
    // m_h.
    m_w = width;
    m_h = height;
    // Replaces a hot state too, so a checked button shows no hover look in these styles. Styles 0
    // and 6 keep their state, and their renderers can ask checked() instead.
    if (m_look.checked() && m_look.buttonStyle != styleStandard
        && m_look.buttonStyle != styleSoftRounded)
        m_look.buttonState = stateDown;

    switch (m_look.buttonStyle) {
    case styleStandard:
    case styleFlatEdged:
    case styleFlatRaisedHover:
    case styleFlatThinHover:
        renderStandardFamily();
        break;
    case styleBevelGradient:
        renderBevelGradient();
        break;
    case styleFramedGradient:
        renderFramedGradient();
        break;
    case styleToolbar:
        renderToolbar();
        break;
    case styleOrangeHighlight:
        renderOrangeHighlight();
        break;
    case styleSoftRounded:
        renderSoftRounded();
        break;
    case styleBlueFrameHover:
        renderBlueFrameHover();
        break;
    case styleGlossyBar:
        renderGlossyBar();
        break;
    case styleWhiteTop:
        renderWhiteTop();
        break;
    case styleRoundedGlass:
        renderRoundedGlass();
        break;
    case styleThemed:
        renderThemed();
        break;
    case styleThreeBand:
        renderThreeBand();
        break;
    default:
        break; // unknown styles leave the cleared surface
    }
}

// --- shorthands -----------------------------------------------------------------------

ColorRef ButtonPainter::B() const
{
    // A back colour that cannot be resolved gives kInvalidColor, whose three channels all read
    // 255.
    return translateColor(m_look.backColor);
}

void ButtonPainter::fill(ColorRef c)
{
    m_s.fillRect({ 0, 0, m_w, m_h }, c);
}

void ButtonPainter::V(int x, int y, int cx, int cy, ColorRef a, ColorRef b)
{
    drawGradient(m_s, x, y, cx, cy, a, b, 1);
}

void ButtonPainter::H(int x, int y, int cx, int cy, ColorRef a, ColorRef b)
{
    drawGradient(m_s, x, y, cx, cy, a, b, 0);
}

void ButtonPainter::line(int x1, int y1, int x2, int y2, ColorRef c)
{
    m_s.line(x1, y1, x2, y2, c);
}

void ButtonPainter::frame(int x, int y, int cx, int cy, ColorRef c)
{
    // Takes a size, while the rectangle wants its far edges: frame(2, 3, 10, 5, c) becomes { 2, 3,
    // 12, 8 }.
    m_s.frameRect({ x, y, x + cx, y + cy }, c);
}

void ButtonPainter::corners(ColorRef c)
{
    // The pixels one step in from each corner: on a 100 x 24 button (1, 1), (1, 22), (98, 1) and
    // (98, 22).
    m_s.setPixel(1, 1, c);
    m_s.setPixel(1, m_h - 2, c);
    m_s.setPixel(m_w - 2, 1, c);
    m_s.setPixel(m_w - 2, m_h - 2, c);
}

void ButtonPainter::edge(int kind)
{
    m_s.drawEdge({ 0, 0, m_w, m_h }, kind);
}

void ButtonPainter::focusRect(int l, int t, int r, int b)
{
    m_s.drawFocusRect({ l, t, r, b });
}

void ButtonPainter::drawGradient(GdiSurface &s, int x, int y, int width, int height, ColorRef a,
                                 ColorRef b, int direction)
{
    if (width <= 0 || height <= 0)
        return;
    // n is the highest ramp index in the area. A diagonal over 4 x 3 pixels reaches 3 + 2 = 5, so
    // its table has 6 entries.
    int n = 0;
    switch (direction) {
    case 0:
        n = width - 1;
        break;
    case 1:
        n = height - 1;
        break;
    default:
        n = width + height - 2;
        break;
    }
    std::vector<QRgb> table(size_t(n) + 1);
    const int ar = redOf(a), ag = greenOf(a), ab = blueOf(a);
    const int br = redOf(b), bg = greenOf(b), bb = blueOf(b);
    // A one-step ramp would divide by zero below, so it takes the middle of both colours. Each
    // half is cut first: 255 with 255 gives 254.
    if (n == 0) {
        table[0] = qRgb((ar >> 1) + (br >> 1), (ag >> 1) + (bg >> 1), (ab >> 1) + (bb >> 1));
    } else {
        // Both ends come out exact, and the integer division cuts towards a: from 0 to 10 with n 4
        // the steps are 0, 2, 5, 7, 10.
        for (int i = 0; i <= n; ++i)
            table[size_t(i)] = qRgb(ar + ((br - ar) * i) / n, ag + ((bg - ag) * i) / n,
                                    ab + ((bb - ab) * i) / n);
    }
    QImage &img = s.image();
    for (int py = 0; py < height; ++py) {
        const int dy = y + py;
        // Pixels off the image are skipped, but the index still counts from the area's own origin,
        // so a partly hidden ramp is not squeezed into the visible part.
        if (dy < 0 || dy >= img.height())
            continue;
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(dy));
        for (int px = 0; px < width; ++px) {
            const int dx = x + px;
            if (dx < 0 || dx >= img.width())
                continue;
            int i = 0;
            switch (direction) {
            case 0:
                i = px;
                break;
            case 1:
                i = py;
                break;
            case 2:
                // Runs from the top left to the bottom right; the default case runs from the
                // bottom left to the top right.
                i = px + py;
                break;
            default:
                i = px + (height - 1 - py);
                break;
            }
            row[dx] = table[size_t(i)] | 0xFF000000u;
        }
    }
}

// Renderers must paint the face first, because ButtonContent samples its pixels for the separator
// and the caption contrast. The rectangles are copied out since the helper ends with this call.
void ButtonPainter::content()
{
    ButtonContent c(m_look, m_s);
    c.draw();
    m_captionRect = c.captionRect();
    m_pictureRect = c.pictureRect();
    m_dropDownRect = c.dropDownRect();
}

} // namespace kvx
