// Button properties: new-button defaults, the setters' side effects and change reports,
// and the store/read-back of the window layout.
#include "widgets/pk_button_mod.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kvx;

namespace {

// Takes the first argument of each recorded emission, in the order of emission, so a comparison
// with the result checks names, count and order at once. The spied signal must carry at least one
// argument.
QStringList reports(const QSignalSpy &spy)
{
    QStringList out;
    for (const auto &args : spy)
        out << args.at(0).toString();
    return out;
}

// Builds a new image on each call. The round trip compares stored pictures with freshly built
// ones, so equality of two ButtonPicture values has to rest on their content.
ButtonPicture solidPicture(QColor c, int size = 8)
{
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(c);
    return ButtonPicture(img);
}

} // namespace

// Pins the state straight after construction, before any store is read. The second constructor
// argument comes back as the caption.
TEST(ButtonProperties, NewButtonDefaults)
{
    PkButtonMod b(nullptr, QStringLiteral("pkbutton3"));
    EXPECT_EQ(b.ButtonStyle(), styleThemed);
    EXPECT_EQ(b.Caption(), QStringLiteral("pkbutton3"));
    EXPECT_EQ(b.font().family(), QStringLiteral("Tahoma"));
    EXPECT_FALSE(b.ShowFocusRect()); // style 13's colours switch it off again
    EXPECT_EQ(b.backcolor(), 0u);
    EXPECT_EQ(b.colorScheme(), schemeBlue);
    EXPECT_EQ(b.ForeColorHover(), 0u);
    EXPECT_EQ(b.TooltipBackColor(), 0u);
    // The text colour is held as a reference to a system colour, not as a fixed RGB value.
    EXPECT_EQ(b.ForeColor(), systemColorRef(COLOR_BTNTEXT));
    EXPECT_EQ(b.MaskColor(), rgbColor(224, 224, 224));
    EXPECT_TRUE(b.UseMaskColor());
    EXPECT_EQ(b.PictureOpacity(), 255);
    EXPECT_EQ(b.PictureOpacityOnOver(), 255);
    EXPECT_EQ(b.PictureEffectOnOver(), 0); // stored defaults are 1 and 2, new buttons 0
    EXPECT_EQ(b.PictureEffectOnDown(), 0);
    EXPECT_EQ(b.CaptionAlign(), captionCenter);
    EXPECT_EQ(b.PictureAlign(), pictureLeftOfCaption);
    EXPECT_EQ(b.mode(), modeCommand);
    EXPECT_TRUE(b.isEnabled());
}

// With no keys in the bag, each property falls to its read default, which need not be the value of
// a new button: the style becomes styleFlatEdged instead of styleThemed, and the two picture
// effects become lighten and darken instead of 0.
TEST(ButtonProperties, EmptyStoreReadsTheReadDefaults)
{
    PkButtonMod b;
    b.readProperties(PropertyBag());
    EXPECT_EQ(b.ButtonStyle(), styleFlatEdged);
    EXPECT_EQ(b.Caption(), QStringLiteral("pkbutton"));
    EXPECT_TRUE(b.isEnabled());
    EXPECT_EQ(b.PictureOpacity(), 255);
    EXPECT_EQ(b.PictureOpacityOnOver(), 255);
    EXPECT_EQ(b.PictureEffectOnOver(), pictureEffectLighten);
    EXPECT_EQ(b.PictureEffectOnDown(), pictureEffectDarken);
    EXPECT_EQ(b.MaskColor(), rgbColor(224, 224, 224));
    EXPECT_TRUE(b.UseMaskColor());
    EXPECT_EQ(b.backcolor(), sysColor(COLOR_BTNFACE));
    EXPECT_EQ(b.ForeColor(), sysColor(COLOR_BTNTEXT));
    EXPECT_EQ(b.TooltipBackColor(), sysColor(COLOR_INFOBK));
    EXPECT_EQ(b.CaptionEffects(), 0);
    // The default caption has no ampersand, so there is no access key and the null QChar is
    // returned.
    EXPECT_EQ(b.accessKey(), QChar());
}

// Values such as the opacities 128 and 200, where the default is 255, are chosen so that a key
// lost on the way shows up as a default after reading.
TEST(ButtonProperties, StoreAndReadBackRoundTrip)
{
    QWidget host;
    PkButtonMod a(&host);
    // The order matters: choosing a style or a scheme can replace the back colour and the focus
    // rectangle setting, so the style comes first, then the scheme, then the colour. Setting those
    // last two the other way round would lose the colour given here.
    a.setButtonStyle(styleOrangeHighlight);
    a.setColorScheme(schemeOlive);
    a.setBackcolor(systemColorRef(COLOR_INFOBK)); // a system reference survives as such
    a.setCaption(QStringLiteral("&Fade && stop"));
    a.setCaptionAlign(captionRight);
    a.setCaptionEffects(captionEffectShadow);
    a.setDropDownSymbol(6);
    a.setDropDownSeparator(true);
    a.setDisabledPictureMode(disabledGreyed);
    a.setForeColor(0x0000FF);
    a.setForeColorHover(0x00FF00);
    a.setMaskColor(0xFF00FF);
    a.setUseMaskColor(false);
    // The mode has to come before the value, because a button in command mode drops a value of
    // true.
    a.setMode(modeCheck);
    a.setValue(true);
    // The normal picture has to be set first; a hot picture given while there is none would land
    // in the normal slot.
    a.setPictureNormal(solidPicture(Qt::red));
    a.setPictureHot(solidPicture(Qt::green));
    a.setPictureDown(solidPicture(Qt::blue));
    a.setPictureAlign(pictureRightOfCaption);
    a.setPictureShadow(true);
    a.setPictureEffectOnOver(pictureEffectDarken);
    a.setPictureEffectOnDown(pictureEffectNone);
    a.setPicturePushOnHover(true);
    a.setPictureOpacity(128);
    a.setPictureOpacityOnOver(200);
    a.setRightToLeft(true);
    a.setShowFocusRect(true);
    a.setTooltipTitle(QStringLiteral("Fade"));
    a.setToolTip(QStringLiteral("Fades the cue out"));
    a.setTooltipBackColor(0x00FFFF);
    a.setToolTipIcon(2);
    a.setToolTipType(1);
    a.setOLEDropMode(1);
    a.setHandPointer(true);
    QFont f(QStringLiteral("DejaVu Sans"), 11);
    f.setBold(true);
    a.setFont(f);
    a.setEnabled(false);

    PropertyBag bag;
    a.writeProperties(bag);
    PkButtonMod b(&host);
    // The spy is attached after construction, so only reports raised by readProperties itself
    // would be counted.
    QSignalSpy changes(&b, &PkButtonMod::PropertyChanged);
    b.readProperties(bag);
    EXPECT_EQ(changes.size(), 0); // reading is not a change

    EXPECT_EQ(b.ButtonStyle(), styleOrangeHighlight);
    // Olive was set above, but the back colour set after it turned the scheme into custom, and
    // that is what was stored.
    EXPECT_EQ(b.colorScheme(), schemeCustom);
    EXPECT_EQ(b.backcolor(), systemColorRef(COLOR_INFOBK));
    EXPECT_EQ(b.Caption(), QStringLiteral("&Fade && stop"));
    // In "&Fade && stop" the single ampersand marks the F, while the doubled one is a literal
    // ampersand and marks nothing. The key is kept in lower case.
    EXPECT_EQ(b.accessKey(), QLatin1Char('f'));
    EXPECT_EQ(b.CaptionAlign(), captionRight);
    EXPECT_EQ(b.CaptionEffects(), captionEffectShadow);
    EXPECT_EQ(b.DropDownSymbol(), 6);
    EXPECT_TRUE(b.DropDownSeparator());
    EXPECT_EQ(b.DisabledPictureMode(), disabledGreyed);
    EXPECT_EQ(b.ForeColor(), 0x0000FFu);
    EXPECT_EQ(b.ForeColorHover(), 0x00FF00u);
    EXPECT_EQ(b.MaskColor(), 0xFF00FFu);
    EXPECT_FALSE(b.UseMaskColor());
    EXPECT_EQ(b.mode(), modeCheck);
    EXPECT_TRUE(b.value());
    EXPECT_EQ(b.PictureNormal(), solidPicture(Qt::red));
    EXPECT_EQ(b.PictureHot(), solidPicture(Qt::green));
    EXPECT_EQ(b.PictureDown(), solidPicture(Qt::blue));
    EXPECT_EQ(b.PictureAlign(), pictureRightOfCaption);
    EXPECT_TRUE(b.PictureShadow());
    EXPECT_EQ(b.PictureEffectOnOver(), pictureEffectDarken);
    EXPECT_EQ(b.PictureEffectOnDown(), pictureEffectNone);
    EXPECT_TRUE(b.PicturePushOnHover());
    EXPECT_EQ(b.PictureOpacity(), 128);
    EXPECT_EQ(b.PictureOpacityOnOver(), 200);
    EXPECT_TRUE(b.RightToLeft());
    EXPECT_TRUE(b.ShowFocusRect());
    EXPECT_EQ(b.TooltipTitle(), QStringLiteral("Fade"));
    EXPECT_EQ(b.ToolTip(), QStringLiteral("Fades the cue out"));
    EXPECT_EQ(b.TooltipBackColor(), 0x00FFFFu);
    EXPECT_EQ(b.ToolTipIcon(), 2);
    EXPECT_EQ(b.ToolTipType(), 1);
    EXPECT_EQ(b.OLEDropMode(), 1);
    EXPECT_TRUE(b.acceptDrops());
    EXPECT_TRUE(b.HandPointer());
    EXPECT_EQ(b.font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(b.font().bold());
    EXPECT_EQ(b.font().pointSize(), 11);
    EXPECT_FALSE(b.isEnabled());

    // Writing the read-back button gives the same store.
    PropertyBag again;
    b.writeProperties(again);
    // Comparing whole stores also covers keys that have no expectation of their own above.
    EXPECT_EQ(again.values(), bag.values());
    EXPECT_EQ(bag.writeOrder().size(), 38);
}

// A property equal to its write default is left out of the store, and a missing key reads as the
// read default. For the caption these differ: "pkbutton1" is not stored and comes back as
// "pkbutton", while "pkbutton" is stored although reading would give it anyway.
TEST(ButtonProperties, WriteDefaultsThatDifferFromReadDefaults)
{
    struct Case
    {
        QString caption;
        bool stored;
        QString readBack;
    };
    const Case cases[] = {
        { QStringLiteral("pkbutton1"), false, QStringLiteral("pkbutton") },
        { QStringLiteral("pkbutton"), true, QStringLiteral("pkbutton") },
        { QStringLiteral("GO"), true, QStringLiteral("GO") },
    };
    for (const Case &c : cases) {
        PkButtonMod a;
        a.setCaption(c.caption);
        PropertyBag bag;
        a.writeProperties(bag);
        EXPECT_EQ(bag.contains(QStringLiteral("Caption")), c.stored) << c.caption.toStdString();
        // The effect number never equals its text write default, so it is always stored.
        EXPECT_TRUE(bag.contains(QStringLiteral("CaptionEffects")));
        // The fallback of -1 tells a missing key from a stored 0.
        EXPECT_EQ(bag.readProperty(QStringLiteral("CaptionEffects"), -1).toInt(), 0);
        EXPECT_FALSE(bag.contains(QStringLiteral("PictureOpacity")));
        PkButtonMod b;
        b.readProperties(bag);
        EXPECT_EQ(b.Caption(), c.readBack);
    }
    // Keys are matched without regard to case.
    PropertyBag bag(QVariantMap { { QStringLiteral("buttonstyle"), 7 } });
    PkButtonMod b;
    b.readProperties(bag);
    // The style is stored as its number, so renumbering the style constants would change what
    // existing layouts read as.
    EXPECT_EQ(b.ButtonStyle(), styleBlueFrameHover);
}

// Setting a back colour makes the scheme custom, and the next style change decides whether that
// colour survives. Going from styleFlatEdged to styleBevelGradient returns to the blue scheme and
// its 236, 235, 231, while going to styleThreeBand keeps both the custom scheme and 0x336699.
TEST(ButtonProperties, BackColorAndStyleChangesFollowTheSchemeRules)
{
    const ColorRef mine = 0x336699;
    struct Case
    {
        int from;
        int to;
        int scheme;
        ColorRef back;
    };
    // The last row is the mixed case: the scheme stays custom, yet the colour is replaced by the
    // button face reference.
    const Case cases[] = {
        { styleFlatEdged, styleBevelGradient, schemeBlue, rgbColor(236, 235, 231) },
        { styleFlatEdged, styleWhiteTop, schemeSilver, rgbColor(213, 214, 225) },
        { styleFlatEdged, styleOrangeHighlight, schemeCustom, mine },
        { styleFlatEdged, styleThreeBand, schemeCustom, mine },
        { styleFlatEdged, styleFlatRaisedHover, schemeCustom, systemColorRef(COLOR_BTNFACE) },
    };
    for (const Case &c : cases) {
        PkButtonMod b;
        b.setButtonStyle(c.from);
        b.setBackcolor(mine);
        // Checked before the second style change, so that a blue or silver scheme afterwards can
        // only come from that change.
        EXPECT_EQ(b.colorScheme(), schemeCustom);
        b.setButtonStyle(c.to);
        EXPECT_EQ(b.colorScheme(), c.scheme) << c.from << "->" << c.to;
        EXPECT_EQ(b.backcolor(), c.back) << c.from << "->" << c.to;
    }
    PkButtonMod t;
    t.setButtonStyle(styleToolbar);
    t.setBackcolor(mine);
    EXPECT_EQ(t.colorScheme(), schemeBlue); // the toolbar style keeps its scheme
    EXPECT_TRUE(t.PicturePushOnHover());
    t.setColorScheme(schemeOlive);
    // Choosing a scheme replaces the colour set by hand, and under the toolbar style even olive
    // gives the system button face.
    EXPECT_EQ(t.backcolor(), systemColorRef(COLOR_BTNFACE));

    PkButtonMod s;
    s.setButtonStyle(styleFramedGradient);
    s.setColorScheme(schemeOlive);
    EXPECT_EQ(s.backcolor(), rgbColor(232, 237, 222));
    EXPECT_FALSE(s.ShowFocusRect());
    // The focus rectangle setting follows the style: it is off under the framed gradient and comes
    // on with the standard style, without a call to its own setter.
    s.setButtonStyle(styleStandard);
    EXPECT_TRUE(s.ShowFocusRect());
}

TEST(ButtonProperties, SetterSideEffectsAndReports)
{
    PkButtonMod b;
    QSignalSpy spy(&b, &PkButtonMod::PropertyChanged);

    // A plain push button keeps no value.
    b.setValue(true);
    EXPECT_FALSE(b.value());
    EXPECT_EQ(b.buttonState(), stateNormal);
    EXPECT_TRUE(reports(spy).isEmpty());

    b.setMode(modeCheck);
    // A mode change reports the value first, then the mode, even though the value was already
    // false.
    EXPECT_EQ(reports(spy), (QStringList { "Value", "Mode" }));
    spy.clear();
    b.setValue(true);
    EXPECT_TRUE(b.value());
    EXPECT_EQ(reports(spy), QStringList { "Value" });

    // Hot or down pictures given first become the normal picture.
    spy.clear();
    b.setPictureHot(solidPicture(Qt::green));
    EXPECT_EQ(b.PictureNormal(), solidPicture(Qt::green));
    EXPECT_TRUE(b.PictureHot().isNull());
    // A normal picture exists by now, so this one stays in the down slot.
    b.setPictureDown(solidPicture(Qt::blue));
    EXPECT_EQ(b.PictureDown(), solidPicture(Qt::blue));
    // Clearing the normal picture clears the down picture with it.
    b.setPictureNormal(ButtonPicture());
    EXPECT_TRUE(b.PictureDown().isNull());
    // The hot setter ran first, but the first name is PictureNormal, since that is the slot that
    // was filled. Clearing the normal picture does not report its name a second time.
    EXPECT_EQ(reports(spy),
              (QStringList { "PictureNormal", "PictureDown", "PictureHot", "PictureDown" }));

    // A mouse icon switches the hand pointer off; clearing it returns to the default.
    b.setHandPointer(true);
    // Drops the hand pointer's own report, so the HandPointer name expected below comes from
    // setMouseIcon.
    spy.clear();
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::black);
    b.setMouseIcon(ButtonPicture(icon, ButtonPicture::Icon));
    EXPECT_FALSE(b.HandPointer());
    EXPECT_EQ(b.MousePointer(), 99);
    EXPECT_EQ(reports(spy), (QStringList { "HandPointer", "MouseIcon" }));
    b.setMouseIcon(ButtonPicture());
    EXPECT_EQ(b.MousePointer(), 0);
    // The setter returns whether it accepts the number: 42 is refused, 11 is taken.
    EXPECT_FALSE(b.setMousePointer(42));
    EXPECT_TRUE(b.setMousePointer(11));
    EXPECT_EQ(b.MousePointer(), 11);

    spy.clear();
    b.setTooltipBackColor(0x00FFFF);
    b.setToolTipIcon(1);
    b.setColorScheme(schemeSilver);
    b.setEnabled(false);
    b.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    // The reported names are matched as exact strings and do not always follow the setters'
    // spelling: setTooltipBackColor reports "TooltipBackcolor" and setToolTipIcon reports
    // "TooltipIcon". Listeners depend on these spellings.
    EXPECT_EQ(
        reports(spy),
        (QStringList { "TooltipBackcolor", "TooltipIcon", "ColorScheme", "Enabled", "Font" }));
}

TEST(ButtonProperties, ThemedStyleFallsBackForGoodWithoutThemes)
{
    // This switch is static and so shared by all buttons; it has to be turned on again here, or
    // later tests would get the fallback too.
    PkButtonMod::setThemesAvailable(false);
    PkButtonMod b; // the first paint happens while it is set up
    PkButtonMod::setThemesAvailable(true);
    EXPECT_EQ(b.ButtonStyle(), styleBevelGradient);
    EXPECT_EQ(b.colorScheme(), schemeBlue);
    EXPECT_EQ(b.backcolor(), rgbColor(236, 235, 231));
    b.setButtonStyle(styleThemed);
    EXPECT_EQ(b.ButtonStyle(), styleBevelGradient); // the answer is kept per button
    PropertyBag bag;
    b.writeProperties(bag);
    // The store receives the fallback style, so a layout written by this button no longer asks for
    // the themed one.
    EXPECT_EQ(bag.readProperty(QStringLiteral("ButtonStyle"), -1).toInt(), styleBevelGradient);

    // A button created once themes are back keeps the themed style, which shows that the earlier
    // fallback did not spread beyond its own button.
    PkButtonMod themed;
    EXPECT_EQ(themed.ButtonStyle(), styleThemed);
}
