#pragma once
// Value sets of the button control and the snapshot of everything one paint reads
// (properties plus hover, focus and activation state). UI thread only.
#include "widgets/button_colors.h"
#include "widgets/button_picture.h"

#include <QFont>
#include <QString>

namespace kvx {

enum ButtonStyleValue : int {
    styleStandard = 0,
    styleFlatEdged = 1,
    styleBevelGradient = 2,
    styleFramedGradient = 3,
    styleToolbar = 4,
    styleOrangeHighlight = 5,
    styleSoftRounded = 6,
    styleBlueFrameHover = 7,
    styleGlossyBar = 8,
    styleWhiteTop = 9,
    styleRoundedGlass = 10,
    styleFlatRaisedHover = 11,
    styleFlatThinHover = 12,
    styleThemed = 13,
    styleThreeBand = 14,
};
constexpr int kButtonStyleCount = 15;

enum ColorSchemeValue : int { schemeBlue = 0, schemeOlive = 1, schemeSilver = 2, schemeCustom = 3 };
enum ButtonModeValue : int { modeCommand = 0, modeCheck = 1, modeOption = 2 };
enum ButtonStateValue : int { stateNormal = 0, stateHot = 1, stateDown = 2 };
enum CaptionAlignValue : int { captionLeft = 0, captionCenter = 1, captionRight = 2 };
enum PictureAlignValue : int {
    pictureLeftEdge = 0,
    pictureLeftOfCaption = 1,
    pictureRightEdge = 2,
    pictureRightOfCaption = 3,
    pictureBehindCaption = 4,
    pictureTopEdge = 5,
    pictureAboveCaption = 6,
    pictureBottomEdge = 7,
    pictureBelowCaption = 8,
};
enum CaptionEffectValue : int {
    captionEffectNone = 0,
    captionEffectRaised = 1,
    captionEffectSunken = 2,
    captionEffectShadow = 3,
    captionEffectOutlineLight = 4,
    captionEffectOutlineDark = 5,
};
enum DisabledPictureModeValue : int { disabledFaded = 0, disabledGreyed = 1 };

// Window shapes of the styles: square, or corners rounded by a 3 x 3 or 4 x 4 ellipse.
enum class ButtonRegion { Rect, Round3, Round4 };

// The window shape that a style uses.
ButtonRegion regionForStyle(int buttonStyle);

struct ButtonLook
{
    int buttonStyle = styleThemed;
    int colorScheme = schemeBlue;
    ColorRef backColor = 0;
    ColorRef foreColor = systemColorRef(COLOR_BTNTEXT);
    ColorRef foreColorHover = 0;
    QString caption;
    int captionAlign = captionCenter;
    int captionEffects = captionEffectNone;
    int dropDownSymbol = 0;
    bool dropDownSeparator = false;
    int disabledPictureMode = disabledFaded;
    bool enabled = true;
    QFont font;
    ColorRef maskColor = rgbColor(224, 224, 224);
    bool useMaskColor = true;
    int mode = modeCommand;
    bool value = false;
    ButtonPicture pictureNormal;
    ButtonPicture pictureHot;
    ButtonPicture pictureDown;
    int pictureAlign = pictureLeftOfCaption;
    bool pictureShadow = false;
    int pictureEffectOnOver = pictureEffectNone;
    int pictureEffectOnDown = pictureEffectNone;
    bool picturePushOnHover = false;
    int pictureOpacity = 255;
    int pictureOpacityOnOver = 255;
    bool rightToLeft = false;
    bool showFocusRect = false;
    // The button text of the host's palette: the themed face's caption colour.
    ColorRef platformText = 0;

    int buttonState = stateNormal;
    bool hasFocus = false;
    bool isDefault = false;
    bool parentActive = false;
    bool runMode = true;
    bool mouseIsOver = false;

    bool checked() const { return mode != modeCommand && value; }
    bool focused() const { return hasFocus || isDefault; }
};

} // namespace kvx
