// The content of a button face: caption (with its effects), the current picture (with
// opacity, effects, shadow and push-on-hover), the drop-down symbol and separator.
#include "widgets/button_content.h"
#include "platform/numeric/numeric.h"
#include "widgets/contrast.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

bool styleIn(int style, std::initializer_list<int> set)
{
    // Callers pass the style set as a literal list, so the numbers there are ButtonStyleValue
    // members: 5 is styleOrangeHighlight, 10 is styleRoundedGlass.
    return std::find(set.begin(), set.end(), style) != set.end();
}

// Used for measuring only. The wrap and mnemonic flags must match those in drawCaptionText(), or
// the text would break into lines differently from the rectangle measured for it.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

} // namespace

// Both arguments are kept as references, so the look and the surface must outlive this object.
ButtonContent::ButtonContent(const ButtonLook &look, GdiSurface &surface)
    : m_look(look)
    , m_s(surface)
{
}

// The returned reference points into the look or at a static empty picture, so m_currentPicture
// can be dereferenced even when no picture is set.
const ButtonPicture &ButtonContent::choosePicture() const
{
    static const ButtonPicture empty;
    const ButtonLook &l = m_look;
    auto firstSet = [](std::initializer_list<const ButtonPicture *> list) -> const ButtonPicture & {
        for (const ButtonPicture *p : list) {
            if (!p->isNull())
                return *p;
        }
        return empty;
    };
    // checked() is tested as well as the state because ButtonPainter::paint() leaves the state of
    // a checked button alone for styles 0 and 6. A missing pressed picture falls back to the hover
    // one, then the normal one.
    if (l.buttonState == stateDown || l.checked())
        return firstSet({ &l.pictureDown, &l.pictureHot, &l.pictureNormal });
    if (l.buttonState == stateHot)
        return firstSet({ &l.pictureHot, &l.pictureNormal });
    return firstSet({ &l.pictureNormal });
}

QRect ButtonContent::measureCaption(int width, int height) const
{
    // The metrics are taken for the surface's image, the device that the text is later painted on.
    QFontMetrics fm(m_look.font, &m_s.image());
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(width, 0), std::max(height, 0)),
                                    kTextFlags, m_look.caption);
    // Only the size is kept, since draw() does the placing. An empty caption gets height 0, which
    // keeps its vertical centring at h / 2.
    return QRect(0, 0, r.width(), m_look.caption.isEmpty() ? 0 : r.height());
}

void ButtonContent::draw()
{
    const ButtonLook &l = m_look;
    const int w = m_s.width(), h = m_s.height();
    const bool dropDown = l.dropDownSymbol != 0 || l.dropDownSeparator;
    m_currentPicture = &choosePicture();
    m_pictureWidth = m_currentPicture->width();
    m_pictureHeight = m_currentPicture->height();
    const int pw = m_pictureWidth, ph = m_pictureHeight;

    // The margin narrows the width in which the caption may wrap. On a 100-pixel button that
    // leaves 92 pixels, 84 with a drop-down part, and 76 with a drop-down part and the picture on
    // the right.
    int margin = -8;
    if (dropDown)
        margin = (l.pictureAlign == pictureRightEdge || l.pictureAlign == pictureRightOfCaption)
            ? -24
            : -16;
    const QRect measured = measureCaption(w + margin, h);
    WinRect r { 0, 0, measured.width(), measured.height() };

    switch (l.captionAlign) {
    case captionLeft:
        r = r.moved(2, (h - r.bottom) / 2);
        break;
    case captionCenter:
        // Half the picture width is added so that picture and caption are centred roughly as a
        // group. With w 100, a 40-pixel caption and a 16-pixel picture the caption starts at 38,
        // and placePicture() puts a left-of-caption picture at 18.
        r = r.moved((w - r.right + pw) / 2, (h - r.bottom) / 2);
        if (dropDown)
            r = r.moved(-8, 0);
        // A picture above or below takes no room beside the caption, so the half picture width
        // added by the centring is taken off again: 38 goes back to 30 in the same example.
        if (l.pictureAlign >= pictureTopEdge && l.pictureAlign <= pictureBelowCaption)
            r = r.moved(-(pw / 2), 0);
        break;
    case captionRight:
        r = r.moved(w - r.right - 4, (h - r.bottom) / 2);
        break;
    default:
        break;
    }

    // The room is reserved by the normal picture's presence, while pw and ph are those of the
    // picture chosen for the current state.
    if (!l.pictureNormal.isNull()) {
        switch (l.pictureAlign) {
        case pictureLeftEdge:
        case pictureLeftOfCaption:
            // A caption that would start under the picture is pushed right of it. With a 16-pixel
            // picture, 2..42 becomes 20..62; the slightly wider rectangle does no harm to the
            // layout because drawCaptionText() centres the text in it.
            if (l.captionAlign != captionCenter && r.left < pw + 4) {
                r.left = pw + 4;
                r.right = r.right + pw + 4;
            }
            break;
        case pictureRightEdge:
        case pictureRightOfCaption:
            if (r.right > w - pw - 4) {
                r.right = w - pw - 4;
                r.left = r.left - pw - 4;
            }
            if (l.captionAlign == captionCenter)
                r = r.moved(-12, 0);
            break;
        case pictureBehindCaption:
            // For a 32-pixel picture this exactly cancels the half width that the centring added.
            if (l.captionAlign == captionCenter)
                r = r.moved(-16, 0);
            break;
        case pictureTopEdge:
        case pictureAboveCaption:
            // Half the picture height moves the caption down, which leaves the stack about
            // centred. With h 60, a 14-pixel caption and a 16-pixel picture the caption goes from
            // 23 to 31, and a picture above it then starts at 13.
            r = r.moved(0, ph / 2);
            break;
        case pictureBottomEdge:
        case pictureBelowCaption:
            r = r.moved(0, -(ph / 2));
            break;
        default:
            break;
        }
    }
    // Done after the picture adjustments, so that the caption also clears the 16-pixel drop-down
    // strip at the right edge.
    if (l.captionAlign == captionRight && dropDown)
        r = r.moved(-16, 0);
    // The themed face keeps 4 pixels free on every side. On a very small button this can turn the
    // rectangle inside out, which drawCaptionText() answers by drawing nothing.
    if (l.buttonStyle == styleThemed) {
        r.left = std::max(r.left, 4);
        if (w - 4 < r.right)
            r.right = w - 4;
        r.top = std::max(r.top, 4);
        if (h - 4 < r.bottom)
            r.bottom = h - 4;
    }
    // placePicture() reads the caption rectangle for the picture positions that follow the
    // caption, so it must be stored first.
    m_captionRect = r;
    placePicture();

    // A 15 x 15 cell at the right edge, centred vertically: for h 24 it runs from 5 to 20.
    if (l.dropDownSymbol != 0)
        m_dropDownRect
            = { w - 15, numeric::roundToInt(h / 2.0 - 7), w, numeric::roundToInt(h / 2.0 + 8) };

    // Left out when the caption reaches into the last 8 pixels. Both shades come from a pixel of
    // the painted face, so the groove suits any style; it has to be drawn before picture and
    // caption can cover that pixel.
    if (l.dropDownSeparator && w - 8 > m_captionRect.right) {
        m_s.line(w - 16, 3, w - 16, h - 3, shiftColor(m_s.pixel(7, 7), -0.1f));
        m_s.line(w - 15, 3, w - 15, h - 3, shiftColor(m_s.pixel(7, 7), 0.1f));
    }

    // Pressed content moves one pixel down and right in these styles. The separator is already
    // drawn and stays where it is.
    if (l.buttonState == stateDown && styleIn(l.buttonStyle, { 0, 1, 5, 6, 7, 10, 11, 12 })) {
        m_captionRect = m_captionRect.moved(1, 1);
        m_pictureRect = m_pictureRect.moved(1, 1);
        m_dropDownRect = m_dropDownRect.moved(1, 1);
    }

    // On hover the picture is drawn two pixels up and left over a grey silhouette left at its
    // normal place. m_pictureRect itself keeps the unlifted position.
    const bool lifted = l.picturePushOnHover && l.buttonState == stateHot;
    if (lifted) {
        drawPicture(m_pictureRect, translateColor(0xC0C0C0));
        drawPicture(m_pictureRect.moved(-2, -2), std::nullopt);
    } else {
        drawPicture(m_pictureRect, std::nullopt);
    }
    // Skipped for a lifted picture, because the shadow routine ends by drawing the picture again
    // at its unlifted place.
    if (l.pictureShadow && !lifted)
        drawPictureShadow();
    // The face under the caption, before any text is drawn on it.
    m_captionFace = faceUnderCaption();
    if (l.captionEffects != captionEffectNone)
        drawCaptionEffects();

    // The grey of a disabled caption is used as it is; the other colours must first pass the
    // contrast check, which relies on m_captionFace being set above.
    const ColorRef text = !l.enabled ? sysColor(COLOR_GRAYTEXT)
        : l.buttonState == stateHot  ? readableCaption(translateColor(l.foreColorHover))
                                     : readableCaption(foreColour());
    drawCaptionText(m_captionRect, text, 0, 0);

    if (l.dropDownSymbol != 0) {
        // A second pixel for the symbol: styles 5 and 10 move it by one in all, the styles listed
        // here by two.
        if (l.buttonState == stateDown && styleIn(l.buttonStyle, { 0, 1, 6, 7, 11, 12 }))
            m_dropDownRect = m_dropDownRect.moved(1, 1);
        drawDropDownGlyph(l.dropDownSymbol);
    }
}

// Needs m_captionRect and the picture size to be set. Without a normal picture the rectangle is
// left untouched.
void ButtonContent::placePicture()
{
    const ButtonLook &l = m_look;
    if (l.pictureNormal.isNull())
        return;
    const int w = m_s.width(), h = m_s.height(), pw = m_pictureWidth, ph = m_pictureHeight;
    const WinRect c = m_captionRect;
    const bool dropDown = l.dropDownSymbol != 0 || l.dropDownSeparator;
    int left = m_pictureRect.left, top = m_pictureRect.top;
    // A caption of blanks counts as none here, so the picture is centred as on a button without
    // text.
    if (!l.caption.trimmed().isEmpty() && l.pictureAlign != pictureBehindCaption) {
        switch (l.pictureAlign) {
        case pictureLeftEdge:
            left = 3;
            top = (h - ph) / 2;
            break;
        case pictureLeftOfCaption:
            left = c.left - pw - 4;
            top = (h - ph) / 2;
            break;
        case pictureRightEdge:
        case pictureRightOfCaption:
            left = l.pictureAlign == pictureRightEdge ? w - pw - 3 : c.right + 4;
            top = (h - ph) / 2;
            if (dropDown)
                left -= 16;
            // Keeps the picture off the caption. With w 100, pw 16 and a drop-down part the
            // right-edge position is 65; a caption ending at 70 moves the picture to 72.
            left = std::max(left, c.right + 2);
            break;
        case pictureTopEdge:
            // Half of the 16-pixel drop-down strip, so the picture is centred in the space left of
            // it.
            left = (w - pw) / 2 - (dropDown ? 8 : 0);
            top = 4;
            break;
        case pictureAboveCaption:
            left = (w - pw) / 2 - (dropDown ? 8 : 0);
            top = c.top - ph - 2;
            break;
        case pictureBottomEdge:
            left = (w - pw) / 2 - (dropDown ? 8 : 0);
            top = h - ph - 4;
            break;
        case pictureBelowCaption:
            left = (w - pw) / 2 - (dropDown ? 8 : 0);
            top = c.bottom + 2;
            break;
        default:
            break;
        }
    } else {
        left = (w - pw) / 2 - (dropDown ? 8 : 0);
        top = (h - ph) / 2;
    }
    m_pictureRect = { left, top, left + pw, top + ph };
}

// With `silhouette` set the blend carries that colour as well; effect and opacity still follow the
// button state, so a shadow fades along with its picture.
void ButtonContent::drawPicture(const WinRect &r, std::optional<ColorRef> silhouette)
{
    const ButtonLook &l = m_look;
    const ButtonPicture &pic = *m_currentPicture;
    if (pic.isNull())
        return;
    PictureBlend blend;
    blend.silhouette = silhouette;
    if (l.buttonState == stateHot)
        blend.effect = l.pictureEffectOnOver;
    else if (l.buttonState == stateDown)
        blend.effect = l.pictureEffectOnDown;
    // The hover test comes before the enabled test, so the hover opacity wins whenever the state
    // is hot. Greyed mode takes three quarters of the normal opacity (255 gives 191), and an
    // unknown disabled mode gives 0.
    if (l.buttonState == stateHot) {
        blend.opacity = l.pictureOpacityOnOver;
    } else if (l.enabled) {
        blend.opacity = l.pictureOpacity;
    } else if (l.disabledPictureMode == disabledFaded) {
        blend.opacity = 52;
    } else if (l.disabledPictureMode == disabledGreyed) {
        blend.opacity = numeric::roundToInt(l.pictureOpacity * 0.75);
        blend.grey = true;
    } else {
        blend.opacity = 0;
    }
    // An alpha bitmap is drawn without any mask colour; maskColor and useMaskColor matter only in
    // the other branch.
    if (pic.isAlphaBitmap()) {
        drawAlphaPicture(m_s, r.left, r.top, m_pictureWidth, m_pictureHeight, pic, blend);
    } else {
        // A mask colour given as a system colour is compared by its current value.
        const ColorRef transparent = pic.kind == ButtonPicture::Icon ? translateColor(0xC0C0C0)
                                                                     : translateColor(l.maskColor);
        drawMaskedPicture(m_s, r.left, r.top, m_pictureWidth, m_pictureHeight, pic, transparent,
                          l.useMaskColor, blend);
    }
}

void ButtonContent::drawPictureShadow()
{
    // For a back colour with red 212 the base red is (128 + 212) / 2 = 170, which gives 183 for
    // the outer copy and 144 for the inner one.
    const ColorRef base = averageColors(translateColor(0x808080), translateColor(m_look.backColor));
    drawPicture(m_pictureRect.moved(2, 2), shiftColor(base, 0.05f));
    drawPicture(m_pictureRect.moved(1, 1), shiftColor(base, -0.1f));
    // The shadow copies overlap the picture that draw() has already painted, so it is painted once
    // more on top.
    drawPicture(m_pictureRect, std::nullopt);
}

void ButtonContent::drawCaptionEffects()
{
    const ColorRef c = translateColor(m_look.backColor);
    const WinRect r = m_captionRect;
    switch (m_look.captionEffects) {
    case captionEffectRaised:
        // The light copy sits up and left for raised text and down and right for sunken text; the
        // caption drawn over it later leaves a one-pixel rim showing.
        drawCaptionText(r, shiftColor(c, 0.14f), -1, -1);
        break;
    case captionEffectSunken:
        drawCaptionText(r, shiftColor(c, 0.14f), 1, 1);
        break;
    case captionEffectShadow:
        drawCaptionText(r, translateColor(0xC0C0C0), 1, 1);
        break;
    case captionEffectOutlineLight:
    case captionEffectOutlineDark: {
        const ColorRef o
            = shiftColor(c, m_look.captionEffects == captionEffectOutlineLight ? 0.1f : -0.1f);
        // Four copies on the diagonals together form an outline around the letters.
        drawCaptionText(r, o, 1, 1);
        drawCaptionText(r, o, 1, -1);
        drawCaptionText(r, o, -1, 1);
        drawCaptionText(r, o, -1, -1);
        break;
    }
    default:
        return;
    }
    // Covers the copies with the caption in its normal colour. draw() then paints it again, in the
    // hover colour when the state is hot.
    drawCaptionText(r, m_look.enabled ? readableCaption(foreColour()) : sysColor(COLOR_GRAYTEXT), 0,
                    0);
}

ColorRef ButtonContent::foreColour() const
{
    // The platform draws the themed face in the host's colours; its button text goes with it.
    if (m_look.buttonStyle == styleThemed && m_look.foreColor == systemColorRef(COLOR_BTNTEXT))
        return m_look.platformText;
    // A themed button with any foreColor other than the default reference takes this path too.
    return translateColor(m_look.foreColor);
}

QColor ButtonContent::faceUnderCaption() const
{
    // Reads the surface as it is at the time of the call, so gradients and a picture behind the
    // caption count. Called after the text, it would count the text's own pixels as well.
    return commonestColour(m_s.image(),
                           QRect(m_captionRect.left, m_captionRect.top, m_captionRect.width(),
                                 m_captionRect.height()));
}

ColorRef ButtonContent::readableCaption(ColorRef chosen) const
{
    // A caption colour that does not read on its face gives way to the normal caption colour
    // (a hover colour), then to the nearest colour of its hue that reads.
    for (const ColorRef c : { chosen, foreColour() })
        if (contrastRatio(m_captionFace, QColor(toQRgb(c))) >= kChosenContrast)
            return c;
    // The search starts from `chosen`, not from the normal colour tried second, so a hover caption
    // keeps its own hue.
    return fromQRgb(readableTextColour(m_captionFace, QColor(toQRgb(chosen))).rgb());
}

void ButtonContent::drawCaptionText(const WinRect &r, ColorRef color, int dx, int dy)
{
    if (m_look.caption.isEmpty())
        return;
    // The clip below moves with the offset, so an effect copy is not cut at the edge of the
    // unshifted rectangle.
    const WinRect m = r.moved(dx, dy);
    if (m.width() <= 0 || m.height() <= 0)
        return;
    QPainter p(&m_s.image());
    p.setFont(m_look.font);
    p.setPen(QColor(toQRgb(color)));
    p.setLayoutDirection(m_look.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const QRect qr(m.left, m.top, m.width(), m.height());
    p.setClipRect(qr);
    // Centring each line also takes up any extra width that draw() gave the rectangle.
    p.drawText(qr, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
               m_look.caption);
}

void ButtonContent::drawDropDownGlyph(int symbol)
{
    // The digits of the window-control symbol font, drawn in a 14-pixel cell at the
    // rectangle's top-left: 0 minimise, 1 maximise, 2 restore, 3-6 the large arrows
    // (left, right, up, down), 7-8 small arrows (left, right), 9 a small down arrow.
    const QChar ch = QString::number(symbol).at(0);
    // Only the first character of the number counts: 12 draws symbol 1, and a negative value
    // starts with a minus sign and draws nothing.
    if (!ch.isDigit())
        return;
    const ColorRef c = m_look.enabled ? foreColour() : sysColor(COLOR_GRAYTEXT);
    const int x = m_dropDownRect.left, y = m_dropDownRect.top;
    // Triangle of `size` rows pointing in direction d (0 left, 1 right, 2 up, 3 down),
    // its base centred on (cx, cy).
    auto triangle = [&](int cx, int cy, int size, int d) {
        for (int i = 0; i < size; ++i) {
            // Step 0 is the widest and the last is a single pixel. For size 4 the steps are 7, 5,
            // 3 and 1 pixels; a left arrow with cx 6 puts them in columns 8, 7, 6 and 5.
            const int half = size - 1 - i;
            switch (d) {
            case 0: // base on the right, point on the left
                m_s.fillRect({ cx + size / 2 - i, cy - half, cx + size / 2 - i + 1, cy + half + 1 },
                             c);
                break;
            case 1:
                m_s.fillRect({ cx - size / 2 + i, cy - half, cx - size / 2 + i + 1, cy + half + 1 },
                             c);
                break;
            case 2:
                m_s.fillRect({ cx - half, cy + size / 2 - i, cx + half + 1, cy + size / 2 - i + 1 },
                             c);
                break;
            default:
                m_s.fillRect({ cx - half, cy - size / 2 + i, cx + half + 1, cy - size / 2 + i + 1 },
                             c);
                break;
            }
        }
    };
    switch (ch.toLatin1()) {
    case '0':
        m_s.fillRect({ x + 3, y + 9, x + 9, y + 11 }, c);
        break;
    case '1':
        m_s.frameRect({ x + 2, y + 2, x + 11, y + 11 }, c);
        // Doubles the top line of the frame into a title bar.
        m_s.fillRect({ x + 2, y + 3, x + 11, y + 4 }, c);
        break;
    case '2':
        m_s.frameRect({ x + 4, y + 2, x + 11, y + 8 }, c);
        m_s.fillRect({ x + 4, y + 3, x + 11, y + 4 }, c);
        // The rear window is drawn first; this fill hides the part of it that lies behind the
        // front window.
        m_s.fillRect({ x + 2, y + 5, x + 9, y + 11 }, sysColor(COLOR_BTNFACE));
        m_s.frameRect({ x + 2, y + 5, x + 9, y + 11 }, c);
        m_s.fillRect({ x + 2, y + 6, x + 9, y + 7 }, c);
        break;
    case '3':
        triangle(x + 6, y + 7, 4, 0);
        break;
    case '4':
        triangle(x + 6, y + 7, 4, 1);
        break;
    case '5':
        // One pixel higher than the down arrow's centre, because the rows run the other way: both
        // arrows then fill rows y + 5 to y + 8.
        triangle(x + 6, y + 6, 4, 2);
        break;
    case '6':
        triangle(x + 6, y + 7, 4, 3);
        break;
    case '7':
        triangle(x + 6, y + 7, 3, 0);
        break;
    case '8':
        triangle(x + 6, y + 7, 3, 1);
        break;
    case '9':
        triangle(x + 6, y + 7, 3, 3);
        break;
    default:
        break;
    }
}

} // namespace kvx
