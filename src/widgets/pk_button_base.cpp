/*
 * An owner-drawn button widget that draws ahead of time: m_look holds what the button looks like,
 * redrawButton() has ButtonPainter render it to an off-screen image, and paintEvent() only copies
 * that image. The property setters typically change a field, redraw and report the property's
 * name. A style change runs in a fixed order, scheme, colours, window shape, redraw, because the
 * colours depend on the scheme and the shape on the style. Loading from a property bag bypasses
 * the setters, then rebuilds what depends on the loaded fields: access key, cursor, drop
 * acceptance, shape and image.
 */
#include "widgets/pk_button_base.h"

#include "widgets/button_painter.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace kvx {

namespace {

// Shared by all buttons, but each button copies it the first time it asks and keeps that answer.
bool s_themesAvailable = true;

// The smallest side a button keeps (220 twips at 15 twips a pixel).
constexpr int kMinimumSide = 15;

// A colour with its top bit set becomes a negative number: 0x8000000F is stored as -2147483633.
qint32 toStored(ColorRef c)
{
    return static_cast<qint32>(c);
}

// Read as 64 bits and then narrowed, so both the signed and the unsigned spelling of a colour give
// the same low 32 bits: -2147483633 and 2147483663 are both 0x8000000F.
ColorRef colorFrom(const QVariant &v)
{
    return static_cast<ColorRef>(v.toLongLong());
}

QVariant pictureVariant(const ButtonPicture &p)
{
    return QVariant::fromValue(p);
}

// Accepts a picture in its own type or as a bare image; any other value gives an empty picture
// instead of an error.
ButtonPicture pictureFrom(const QVariant &v)
{
    if (v.canConvert<ButtonPicture>())
        return v.value<ButtonPicture>();
    if (v.canConvert<QImage>())
        return ButtonPicture(v.value<QImage>());
    return {};
}

// The default for the stored Font property, used both in reading and in writing: the parent's
// font, or the application's for a button without a parent.
QFont hostFont(const QWidget *w)
{
    return w->parentWidget() ? w->parentWidget()->font() : QApplication::font();
}

} // namespace

// Fills m_look directly instead of going through the setters, so that the button is drawn in full
// once at the end. The order of the last calls matters: the scheme follows from the style, the
// colours from both, and the access key from the caption, which starts as displayName and may
// itself hold an "&" marker.
PkButtonBase::PkButtonBase(QWidget *parent, const QString &displayName)
    : QWidget(parent)
{
    // Qt then does not clear the background before a paint, so the copied image has to cover the
    // whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends mouse moves only while a mouse button is held, and hovering could
    // not be followed.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(kMinimumSide, kMinimumSide);

    // Set-up of a newly placed button.
    m_look.showFocusRect = true;
    m_look.buttonStyle = styleThemed;
    m_look.caption = displayName;
    // Starts from the current font, so only the family changes and the size and weight stay.
    QFont f = font();
    f.setFamily(QStringLiteral("Tahoma"));
    setFont(f);
    m_look.font = font();
    m_look.pictureOpacity = 255;
    m_look.pictureOpacityOnOver = 255;
    m_look.pictureAlign = pictureLeftOfCaption;
    m_look.captionAlign = captionCenter;
    m_look.useMaskColor = true;
    m_look.maskColor = rgbColor(224, 224, 224);
    m_look.enabled = isEnabled();
    applyStyleScheme();
    applyStyleColors();
    updateAccessKey();
    redrawButton();
}

// --- drawing glue ---------------------------------------------------------------------

bool PkButtonBase::isThemed()
{
    // Decided once per button. The constructor sets the themed style and redraws, so the answer is
    // already fixed when construction ends.
    if (!m_themed)
        m_themed = s_themesAvailable;
    return *m_themed;
}

// Call this before creating buttons: one that exists has already cached its answer and does not
// notice the change.
void PkButtonBase::setThemesAvailable(bool on)
{
    s_themesAvailable = on;
}

// Renders m_look into m_surface and asks for a repaint. The enabled flag, font and platform text
// colour are fetched anew from the widget each time, so whatever was put in those m_look fields
// before is replaced here. The enabled flag is the effective one: a disabled parent makes the
// button draw as disabled.
void PkButtonBase::redrawButton()
{
    if (m_look.buttonStyle == styleThemed && !isThemed()) {
        // Without a platform theme the themed style becomes the bevel style for good.
        m_look.buttonStyle = styleBevelGradient;
        // The scheme goes first because applyStyleColors() picks by it: bevel with blue gives the
        // back colour 236, 235, 231. That call also replaces the text colour and the focus
        // rectangle flag, even ones just loaded from a bag.
        m_look.colorScheme = schemeBlue;
        applyStyleColors();
    }
    m_look.enabled = isEnabled();
    m_look.font = font();
    m_look.platformText = fromQRgb(palette().color(QPalette::ButtonText).rgb());
    ButtonPainter painter(m_look, this);
    painter.paint(width(), height());
    // The painter may settle on another state than the one it was given, so the result is taken
    // back along with the image and the caption's place.
    m_look.buttonState = painter.buttonState();
    m_surface = painter.surface().image();
    m_captionRect = painter.captionRect();
    if (painter.regionRequested())
        applyButtonRegion();
    update();
}

// Cuts the corners off the widget with a mask, which also takes those pixels out of mouse hits. A
// themed button with a theme present uses the standard style's shape. The corners are found from
// the current size, so this has to run again after a resize as well as after a style change.
void PkButtonBase::applyButtonRegion()
{
    m_regionShape = regionForStyle(
        m_look.buttonStyle == styleThemed && isThemed() ? styleStandard : m_look.buttonStyle);
    const int w = width(), h = height();
    if (m_regionShape == ButtonRegion::Rect) {
        // Removes the mask an earlier rounded style may have left.
        clearMask();
        return;
    }
    QRegion r(0, 0, w, h);
    const bool four = m_regionShape == ButtonRegion::Round4;
    for (const QPoint c :
         { QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1) }) {
        // One pixel goes at each corner, four in all; the Round4 shape loses three at each, twelve
        // in all.
        r -= QRegion(c.x(), c.y(), 1, 1);
        if (four) {
            // The 4 x 4 ellipse also trims the pixels next to the corner.
            const int dx = c.x() == 0 ? 1 : -1, dy = c.y() == 0 ? 1 : -1;
            // The steps point inwards: on a 20 x 20 button the corner (19, 0) has dx = -1 and dy =
            // 1, so (18, 0) and (19, 1) go as well. The minimum size keeps the corners from
            // meeting.
            r -= QRegion(c.x() + dx, c.y(), 1, 1);
            r -= QRegion(c.x(), c.y() + dy, 1, 1);
        }
    }
    setMask(r);
}

void PkButtonBase::paintEvent(QPaintEvent *)
{
    // Catches a size change that has not been rendered yet. redrawButton() asks for another
    // repaint, but by then the sizes are meant to agree, so the next paint just copies.
    if (m_surface.size() != size())
        redrawButton();
    QPainter p(this);
    p.drawImage(0, 0, m_surface);
}

void PkButtonBase::resizeEvent(QResizeEvent *)
{
    applyButtonRegion();
    redrawButton();
}

// The early return spares a full render when the state repeats, as it may on a run of mouse
// events.
void PkButtonBase::setState(int state)
{
    if (m_look.buttonState == state)
        return;
    m_look.buttonState = state;
    redrawButton();
}

void PkButtonBase::changeEvent(QEvent *e)
{
    switch (e->type()) {
    // Also arrives when a parent is enabled or disabled, not just on setEnabled() of the button
    // itself.
    case QEvent::EnabledChange:
        m_look.enabled = isEnabled();
        redrawButton();
        report(QStringLiteral("Enabled"));
        break;
    case QEvent::FontChange:
        mFont_FontChanged(QString());
        break;
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        redrawButton(); // the theme or the system colours changed
        break;
    default:
        break;
    }
    QWidget::changeEvent(e);
}

// The text argument is not used; the font is taken from the widget, which has already changed when
// this runs.
void PkButtonBase::mFont_FontChanged(const QString &)
{
    m_look.font = font();
    redrawButton();
    report(QStringLiteral("Font"));
}

// --- style defaults -------------------------------------------------------------------

void PkButtonBase::applyStyleScheme()
{
    switch (m_look.buttonStyle) {
    case styleFramedGradient:
    case styleWhiteTop:
        m_look.colorScheme = schemeSilver;
        break;
    case styleStandard:
    case styleFlatEdged:
    case styleBevelGradient:
    case styleToolbar:
    case styleSoftRounded:
    case styleBlueFrameHover:
    case styleGlossyBar:
    case styleRoundedGlass:
        m_look.colorScheme = schemeBlue;
        break;
    default:
        break; // 5 and 11 to 14 keep their scheme
    }
}

// Resets the colours and the focus rectangle flag to the defaults of the current style and scheme.
// Since it overwrites earlier choices, a caller who wants its own text colour or focus setting has
// to apply it after choosing the style or scheme.
void PkButtonBase::applyStyleColors()
{
    const int s = m_look.colorScheme;
    // Any scheme other than these three, such as custom, matches no branch and leaves the back
    // colour as it was.
    auto pick = [&](ColorRef blue, ColorRef olive, ColorRef silver) {
        if (s == schemeBlue)
            m_look.backColor = translateColor(blue);
        else if (s == schemeOlive)
            m_look.backColor = translateColor(olive);
        else if (s == schemeSilver)
            m_look.backColor = translateColor(silver);
    };
    switch (m_look.buttonStyle) {
    case styleStandard:
    case styleFlatEdged:
    case styleToolbar:
    case styleSoftRounded:
    case styleBlueFrameHover:
    case styleFlatRaisedHover:
    case styleFlatThinHover:
        // These styles take the system's button face colour whatever the scheme is.
        m_look.backColor = systemColorRef(COLOR_BTNFACE);
        break;
    case styleBevelGradient:
        pick(rgbColor(236, 235, 231), rgbColor(243, 238, 219), rgbColor(240, 241, 252));
        break;
    case styleFramedGradient:
        pick(rgbColor(224, 236, 253), rgbColor(232, 237, 222),
             shiftColor(rgbColor(212, 212, 212), 0.06f));
        break;
    case styleOrangeHighlight:
        pick(rgbColor(202, 225, 252), rgbColor(212, 214, 186),
             shiftColor(rgbColor(160, 158, 186), 0.15f));
        break;
    case styleGlossyBar:
    case styleRoundedGlass:
        pick(rgbColor(173, 209, 255), rgbColor(212, 214, 186), rgbColor(224, 223, 227));
        break;
    case styleWhiteTop:
        pick(rgbColor(173, 209, 255), rgbColor(212, 214, 186), rgbColor(213, 214, 225));
        break;
    default:
        break; // 13 and 14 keep their colour
    }
    m_look.foreColor = systemColorRef(COLOR_BTNTEXT);
    m_look.showFocusRect = m_look.buttonStyle == styleStandard
        || m_look.buttonStyle == styleFlatEdged || m_look.buttonStyle == styleWhiteTop;
    // Only ever turned on here; the other styles leave the flag as it stands.
    if (m_look.buttonStyle == styleToolbar)
        m_look.picturePushOnHover = true;
}

// --- properties -----------------------------------------------------------------------

void PkButtonBase::setBackcolor(ColorRef c)
{
    m_look.backColor = c;
    // A colour chosen by hand belongs to no scheme, so the scheme becomes custom. The toolbar
    // style keeps the scheme it has.
    if (m_look.buttonStyle != styleToolbar)
        m_look.colorScheme = schemeCustom;
    redrawButton();
    report(QStringLiteral("BackColor"));
}

// The new style brings its own scheme and colours where it defines them, so a back colour set
// earlier may be lost. The shape is renewed here because a redraw reapplies it only when the
// painter asks.
void PkButtonBase::setButtonStyle(int style)
{
    m_look.buttonStyle = style;
    applyStyleScheme();
    applyStyleColors();
    applyButtonRegion();
    redrawButton();
    report(QStringLiteral("ButtonStyle"));
}

void PkButtonBase::setCaption(const QString &caption)
{
    m_look.caption = caption;
    // The key is derived from the caption, so the old shortcut must be released and the new one
    // grabbed with each change.
    updateAccessKey();
    redrawButton();
    report(QStringLiteral("Caption"));
}

void PkButtonBase::setCaptionAlign(int align)
{
    m_look.captionAlign = align;
    redrawButton();
    report(QStringLiteral("CaptionAlign"));
}

void PkButtonBase::setDropDownSymbol(int symbol)
{
    m_look.dropDownSymbol = symbol;
    redrawButton();
    report(QStringLiteral("DropDownSymbol"));
}

void PkButtonBase::setDropDownSeparator(bool on)
{
    m_look.dropDownSeparator = on;
    redrawButton();
    report(QStringLiteral("DropDownSeparator"));
}

void PkButtonBase::setDisabledPictureMode(int mode)
{
    m_look.disabledPictureMode = mode;
    redrawButton();
    report(QStringLiteral("DisabledPictureMode"));
}

void PkButtonBase::setForeColor(ColorRef c)
{
    m_look.foreColor = c;
    redrawButton();
    report(QStringLiteral("ForeColor"));
}

void PkButtonBase::setForeColorHover(ColorRef c)
{
    m_look.foreColorHover = c;
    redrawButton();
    report(QStringLiteral("ForeColorHover"));
}

void PkButtonBase::setHandPointer(bool on)
{
    m_handPointer = on;
    // Turning the hand on drops any pointer code; turning it off does not bring the old code back.
    if (on)
        m_mousePointer = 0;
    applyCursor();
    redrawButton();
    report(QStringLiteral("HandPointer"));
}

void PkButtonBase::setMaskColor(ColorRef c)
{
    m_look.maskColor = c;
    redrawButton();
    report(QStringLiteral("MaskColor"));
}

void PkButtonBase::setMode(int mode)
{
    m_look.mode = mode;
    // A command button cannot stay down, so a button that was held down as a check or option
    // button is released. The value field itself is kept. Value is reported along with Mode.
    if (mode == modeCommand)
        m_look.buttonState = stateNormal;
    redrawButton();
    report(QStringLiteral("Value"));
    report(QStringLiteral("Mode"));
}

void PkButtonBase::setMouseIcon(const ButtonPicture &icon)
{
    m_mouseIcon = icon;
    // An icon displaces the hand pointer, which would otherwise win in applyCursor(), and selects
    // code 99, the one that shows the icon. An empty icon resets the code to 0, whichever code was
    // set before.
    if (!icon.isNull()) {
        m_handPointer = false;
        report(QStringLiteral("HandPointer"));
        m_mousePointer = 99;
    } else {
        m_mousePointer = 0;
    }
    applyCursor();
    report(QStringLiteral("MouseIcon"));
}

// Accepts 0 to 15 and 99. Any other code returns false and changes nothing. The hand pointer is
// not cleared, so while it is on it still hides the code set here.
bool PkButtonBase::setMousePointer(int code)
{
    if (!((code >= 0 && code <= 15) || code == 99))
        return false;
    m_mousePointer = code;
    applyCursor();
    return true;
}

// Picks the cursor in order of rank: the hand, then the icon under code 99, then the table. Code
// 0, and 99 without an icon, fall through to unsetCursor(), which lets the parent's cursor show.
// The range test also protects the table from codes loaded from a bag, which do not pass through
// setMousePointer(): a stored 40 ends in the last branch.
void PkButtonBase::applyCursor()
{
    static const Qt::CursorShape shapes[16]
        = { Qt::ArrowCursor,     Qt::ArrowCursor,   Qt::CrossCursor,     Qt::IBeamCursor,
            Qt::ArrowCursor,     Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
            Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor,   Qt::WaitCursor,
            Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::WhatsThisCursor, Qt::SizeAllCursor };
    if (m_handPointer)
        setCursor(Qt::PointingHandCursor);
    else if (m_mousePointer == 99 && !m_mouseIcon.isNull())
        setCursor(QCursor(QPixmap::fromImage(m_mouseIcon.image)));
    else if (m_mousePointer > 0 && m_mousePointer < 16)
        setCursor(shapes[m_mousePointer]);
    else
        unsetCursor();
}

void PkButtonBase::setOLEDropMode(int mode)
{
    m_oleDropMode = mode;
    // Mode 1 is the only one that lets Qt deliver drops to the button.
    setAcceptDrops(mode == 1);
    report(QStringLiteral("OLEDropMode"));
}

void PkButtonBase::setPictureNormal(const ButtonPicture &picture)
{
    m_look.pictureNormal = picture;
    if (!picture.isNull()) {
        redrawButton();
        report(QStringLiteral("PictureNormal"));
        return;
    }
    // Without a normal picture the others go too, since the hot and down setters take an empty
    // normal picture to mean that none has been given yet.
    m_look.pictureHot = {};
    m_look.pictureDown = {};
    applyButtonRegion();
    redrawButton();
    report(QStringLiteral("PictureHot"));
    report(QStringLiteral("PictureDown"));
}

void PkButtonBase::setPictureHot(const ButtonPicture &picture)
{
    if (m_look.pictureNormal.isNull()) {
        // The first picture given is the normal one, whichever setter it came through.
        m_look.pictureNormal = picture;
        report(QStringLiteral("PictureNormal"));
        return;
    }
    m_look.pictureHot = picture;
    report(QStringLiteral("PictureHot"));
    redrawButton();
}

void PkButtonBase::setPictureDown(const ButtonPicture &picture)
{
    // Same rule as for the hot picture: on a button without pictures, a first call makes its
    // picture the normal one, and a second call sets the down picture.
    if (m_look.pictureNormal.isNull()) {
        m_look.pictureNormal = picture;
        report(QStringLiteral("PictureNormal"));
        return;
    }
    m_look.pictureDown = picture;
    report(QStringLiteral("PictureDown"));
    redrawButton();
}

void PkButtonBase::setPictureAlign(int align)
{
    m_look.pictureAlign = align;
    // With no picture the alignment has nothing to move, so the render is skipped.
    if (!m_look.pictureNormal.isNull())
        redrawButton();
    report(QStringLiteral("PictureAlign"));
}

void PkButtonBase::setPictureShadow(bool on)
{
    m_look.pictureShadow = on;
    redrawButton();
    report(QStringLiteral("PictureShadow"));
}

void PkButtonBase::setPictureEffectOnOver(int effect)
{
    m_look.pictureEffectOnOver = effect;
    redrawButton();
    report(QStringLiteral("PictureEffectOnOver"));
}

void PkButtonBase::setPictureEffectOnDown(int effect)
{
    m_look.pictureEffectOnDown = effect;
    redrawButton();
    report(QStringLiteral("PictureEffectOnDown"));
}

void PkButtonBase::setPicturePushOnHover(bool on)
{
    m_look.picturePushOnHover = on;
    redrawButton();
    report(QStringLiteral("PicturePushOnHover"));
}

void PkButtonBase::setPictureOpacity(int opacity)
{
    // Keeps the low byte, which wraps instead of clamping: 256 becomes 0, 300 becomes 44 and -1
    // becomes 255.
    m_look.pictureOpacity = opacity & 0xFF;
    redrawButton();
    report(QStringLiteral("PictureOpacity"));
}

void PkButtonBase::setPictureOpacityOnOver(int opacity)
{
    m_look.pictureOpacityOnOver = opacity & 0xFF;
    redrawButton();
    report(QStringLiteral("PictureOpacityOnOver"));
}

void PkButtonBase::setRightToLeft(bool on)
{
    m_look.rightToLeft = on;
    // The tooltip has its own flag but follows the button's; loading fills both from the one
    // stored key as well.
    m_tooltipRightToLeft = on;
    redrawButton();
    report(QStringLiteral("RightToLeft"));
}

void PkButtonBase::setCaptionEffects(int effects)
{
    m_look.captionEffects = effects;
    redrawButton();
    report(QStringLiteral("CaptionEffects"));
}

void PkButtonBase::setShowFocusRect(bool on)
{
    m_look.showFocusRect = on;
    report(QStringLiteral("ShowFocusRect"));
}

void PkButtonBase::setUseMaskColor(bool on)
{
    m_look.useMaskColor = on;
    if (!m_look.pictureNormal.isNull())
        redrawButton();
    report(QStringLiteral("UseMaskColor"));
}

void PkButtonBase::setValue(bool value)
{
    // In command mode the argument is ignored, and Value is not reported. In the other modes false
    // also releases the button, while true leaves its drawn state to the redraw.
    if (m_look.mode == modeCommand) {
        // A plain push button has no value; it only drops back to its normal look.
        m_look.buttonState = stateNormal;
        redrawButton();
        return;
    }
    m_look.value = value;
    if (!value)
        m_look.buttonState = stateNormal;
    redrawButton();
    report(QStringLiteral("Value"));
}

void PkButtonBase::setTooltipTitle(const QString &title)
{
    m_tooltipTitle = title;
    redrawButton();
    report(QStringLiteral("TooltipTitle"));
}

// Hides QWidget's setToolTip(), which is not virtual: the text goes to m_tooltip and Qt's own
// tooltip is untouched. A call through a QWidget pointer would reach Qt's version instead.
void PkButtonBase::setToolTip(const QString &text)
{
    m_tooltip = text;
    redrawButton();
    report(QStringLiteral("ToolTip"));
}

void PkButtonBase::setTooltipBackColor(ColorRef c)
{
    m_tooltipBackColor = c;
    redrawButton();
    report(QStringLiteral("TooltipBackcolor"));
}

void PkButtonBase::setToolTipIcon(int icon)
{
    m_tooltipIcon = icon;
    redrawButton();
    report(QStringLiteral("TooltipIcon"));
}

void PkButtonBase::setToolTipType(int type)
{
    m_tooltipType = type;
    redrawButton();
    report(QStringLiteral("ToolTipType"));
}

void PkButtonBase::setColorScheme(int scheme)
{
    // Choosing a scheme recolours the button at once, except that a custom scheme keeps the back
    // colour in styles that pick by scheme. The text colour returns to the system's in either
    // case.
    m_look.colorScheme = scheme;
    applyStyleColors();
    redrawButton();
    report(QStringLiteral("ColorScheme"));
}

// --- access key -----------------------------------------------------------------------

QChar PkButtonBase::accessKeyOf(const QString &caption)
{
    if (caption.size() <= 1)
        return {};
    const qsizetype a = caption.indexOf(QLatin1Char('&'));
    if (a < 0 || a == caption.size() - 1)
        return {};
    if (caption.at(a + 1) != QLatin1Char('&'))
        return caption.at(a + 1).toLower();
    // "&&" is a literal ampersand: look for the next marker after it.
    const qsizetype b = caption.indexOf(QLatin1Char('&'), a + 2);
    // In "R&&D &Go" the pair is at 1 and 2, the search from 3 finds the marker at 5, and the key
    // is 'g'. "A && B" finds nothing more and has none, and a second pair ends the search without
    // a key.
    if (b < 0 || b == caption.size() - 1 || caption.at(b + 1) == QLatin1Char('&'))
        return {};
    return caption.at(b + 1).toLower();
}

void PkButtonBase::updateAccessKey()
{
    // Released first, or the button would go on answering to its old key. An id of 0 stands for no
    // shortcut held.
    if (m_accessShortcut) {
        releaseShortcut(m_accessShortcut);
        m_accessShortcut = 0;
    }
    m_accessKey = accessKeyOf(m_look.caption);
    if (!m_accessKey.isNull()) {
        const QKeySequence seq(QStringLiteral("Alt+") + m_accessKey.toUpper());
        // A character that yields no key sequence is not grabbed, though m_accessKey still holds
        // it.
        if (!seq.isEmpty())
            m_accessShortcut = grabShortcut(seq);
    }
}

// --- stored properties ----------------------------------------------------------------

void PkButtonBase::readProperties(const PropertyBag &bag)
{
    m_reading = true;
    auto i32 = [&](const char *key, int def) {
        return bag.readProperty(QLatin1String(key), def).toInt();
    };
    auto flag = [&](const char *key, bool def) {
        return bag.readProperty(QLatin1String(key), def).toBool();
    };
    auto color = [&](const char *key, ColorRef def) {
        return colorFrom(bag.readProperty(QLatin1String(key), toStored(def)));
    };
    auto text = [&](const char *key, const QString &def) {
        return bag.readProperty(QLatin1String(key), def).toString();
    };
    auto picture = [&](const char *key) {
        return pictureFrom(bag.readProperty(QLatin1String(key), pictureVariant({})));
    };

    // A missing key means the flat edged style, not the themed one a newly placed button starts
    // with; writeProperties() gives the same default.
    m_look.buttonStyle = i32("ButtonStyle", styleFlatEdged);
    m_look.showFocusRect = flag("ShowFocusRect", false);
    const QVariant f = bag.readProperty(QStringLiteral("Font"), hostFont(this));
    // A changed font sends a FontChange event, which already redraws with the fields loaded so
    // far; the redraw at the end puts that right.
    setFont(f.canConvert<QFont>() ? f.value<QFont>() : hostFont(this));
    m_look.font = font();
    m_look.backColor = color("BackColor", sysColor(COLOR_BTNFACE));
    // Only remembered here. setEnabled() sends an event that redraws and reports, so it waits
    // until the rest is loaded.
    const bool enabled = flag("Enabled", true);
    m_look.caption = text("Caption", QStringLiteral("pkbutton"));
    m_look.value = flag("Value", false);
    m_mousePointer = i32("MousePointer", 0);
    m_handPointer = flag("HandPointer", false);
    m_mouseIcon = picture("MouseIcon");
    m_look.pictureNormal = picture("PictureNormal");
    m_look.pictureHot = picture("PictureHot");
    m_look.pictureDown = picture("PictureDown");
    m_look.pictureShadow = flag("PictureShadow", false);
    // Cut to one byte just as the setter does, so a stored number outside 0 to 255 wraps.
    m_look.pictureOpacity = i32("PictureOpacity", 255) & 0xFF;
    m_look.pictureOpacityOnOver = i32("PictureOpacityOnOver", 255) & 0xFF;
    m_look.disabledPictureMode = i32("DisabledPictureMode", disabledFaded);
    m_look.picturePushOnHover = flag("PicturePushOnHover", false);
    m_look.pictureEffectOnOver = i32("PictureEffectOnOver", pictureEffectLighten);
    m_look.pictureEffectOnDown = i32("PictureEffectOnDown", pictureEffectDarken);
    m_look.maskColor = color("MaskColor", rgbColor(224, 224, 224));
    m_look.useMaskColor = flag("UseMaskColor", true);
    m_look.captionEffects = i32("CaptionEffects", captionEffectNone);
    m_look.mode = i32("Mode", modeCommand);
    m_look.pictureAlign = i32("PictureAlign", pictureLeftOfCaption);
    m_look.captionAlign = i32("CaptionAlign", captionCenter);
    m_look.foreColor = color("ForeColor", translateColor(systemColorRef(COLOR_BTNTEXT)));
    m_look.foreColorHover = color("ForeColorHover", translateColor(systemColorRef(COLOR_BTNTEXT)));
    m_look.dropDownSeparator = flag("DropDownSeparator", false);
    m_tooltipTitle = text("TooltipTitle", QString());
    m_tooltip = text("ToolTip", QString());
    m_tooltipIcon = i32("TooltipIcon", 0);
    m_tooltipType = i32("TooltipType", 0);
    m_tooltipBackColor = color("TooltipBackColor", translateColor(systemColorRef(COLOR_INFOBK)));
    m_look.rightToLeft = flag("RightToLeft", false);
    m_tooltipRightToLeft = flag("RightToLeft", false);
    m_look.dropDownSymbol = i32("DropDownSymbol", 0);
    // Assigned without applyStyleColors(), so that the colours read above are kept and not
    // replaced by the scheme's own.
    m_look.colorScheme = i32("ColorScheme", schemeBlue);
    m_oleDropMode = i32("OLEDropMode", 0);

    setEnabled(enabled);
    m_look.enabled = enabled;
    // These three carry the loaded caption, pointer settings and drop mode over to Qt, which the
    // plain assignments above did not do.
    updateAccessKey();
    applyCursor();
    setAcceptDrops(m_oleDropMode == 1);
    // Set before the last redraw so that the image is rendered with it. Nothing in this class
    // turns it off again.
    m_look.runMode = true;
    applyButtonRegion();
    redrawButton();
    m_reading = false;
}

// Hands the bag each value together with its default. Colours go through toStored() on both sides,
// so that value and default are compared as the same kind of number.
void PkButtonBase::writeProperties(PropertyBag &bag) const
{
    auto put = [&](const char *key, const QVariant &v, const QVariant &def) {
        bag.writeProperty(QLatin1String(key), v, def);
    };
    // Worked out from the system colours at the time of saving, as the reading side does at the
    // time of loading.
    const qint32 buttonText = toStored(translateColor(systemColorRef(COLOR_BTNTEXT)));
    put("ButtonStyle", m_look.buttonStyle, int(styleFlatEdged));
    put("ShowFocusRect", m_look.showFocusRect, false);
    // The attribute marks a button that was itself disabled. isEnabled() would also be false under
    // a disabled parent, and the button would then be stored as disabled for good.
    put("Enabled", !testAttribute(Qt::WA_ForceDisabled), true);
    put("Font", font(), hostFont(this));
    put("BackColor", toStored(m_look.backColor), toStored(sysColor(COLOR_BTNFACE)));
    put("Caption", m_look.caption, QStringLiteral("pkbutton1"));
    put("ForeColor", toStored(m_look.foreColor), buttonText);
    put("ForeColorHover", toStored(m_look.foreColorHover), buttonText);
    put("Mode", m_look.mode, int(modeCommand));
    put("Value", m_look.value, false);
    put("MousePointer", m_mousePointer, 0);
    put("HandPointer", m_handPointer, false);
    put("MouseIcon", pictureVariant(m_mouseIcon), pictureVariant({}));
    put("PictureNormal", pictureVariant(m_look.pictureNormal), pictureVariant({}));
    put("PictureHot", pictureVariant(m_look.pictureHot), pictureVariant({}));
    put("PictureDown", pictureVariant(m_look.pictureDown), pictureVariant({}));
    put("PictureAlign", m_look.pictureAlign, int(pictureLeftOfCaption));
    put("PictureEffectOnOver", m_look.pictureEffectOnOver, int(pictureEffectLighten));
    put("PictureEffectOnDown", m_look.pictureEffectOnDown, int(pictureEffectDarken));
    put("PicturePushOnHover", m_look.picturePushOnHover, false);
    put("PictureShadow", m_look.pictureShadow, false);
    put("PictureOpacity", m_look.pictureOpacity, 255);
    put("PictureOpacityOnOver", m_look.pictureOpacityOnOver, 255);
    put("DisabledPictureMode", m_look.disabledPictureMode, int(disabledFaded));
    // Its write default is an empty text, so the number is always stored.
    put("CaptionEffects", m_look.captionEffects, QString());
    put("UseMaskColor", m_look.useMaskColor, true);
    put("MaskColor", toStored(m_look.maskColor), toStored(rgbColor(224, 224, 224)));
    put("CaptionAlign", m_look.captionAlign, int(captionCenter));
    put("ToolTip", m_tooltip, QString());
    put("TooltipType", m_tooltipType, 0);
    put("TooltipIcon", m_tooltipIcon, 0);
    put("TooltipTitle", m_tooltipTitle, QString());
    put("TooltipBackColor", toStored(m_tooltipBackColor),
        toStored(translateColor(systemColorRef(COLOR_INFOBK))));
    put("RightToLeft", m_look.rightToLeft, false);
    put("DropDownSymbol", m_look.dropDownSymbol, 0);
    put("DropDownSeparator", m_look.dropDownSeparator, false);
    put("ColorScheme", m_look.colorScheme, int(schemeBlue));
    put("OLEDropMode", m_oleDropMode, 0);
}

} // namespace kvx
