#pragma once
// The properties of the owner-drawn button, their store in the window layout and the
// painting of its face; PkButtonMod adds the user's input on top. UI thread only.
#include "widgets/button_look.h"
#include "widgets/gdi_surface.h"
#include "widgets/property_bag.h"

#include <QImage>
#include <QWidget>
#include <optional>

namespace kvx {

class PkButtonBase : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(uint backcolor READ backcolor WRITE setBackcolor)
    Q_PROPERTY(int ButtonStyle READ ButtonStyle WRITE setButtonStyle)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int CaptionAlign READ CaptionAlign WRITE setCaptionAlign)
    Q_PROPERTY(int DropDownSymbol READ DropDownSymbol WRITE setDropDownSymbol)
    Q_PROPERTY(bool DropDownSeparator READ DropDownSeparator WRITE setDropDownSeparator)
    Q_PROPERTY(int DisabledPictureMode READ DisabledPictureMode WRITE setDisabledPictureMode)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint ForeColorHover READ ForeColorHover WRITE setForeColorHover)
    Q_PROPERTY(bool HandPointer READ HandPointer WRITE setHandPointer)
    Q_PROPERTY(uint MaskColor READ MaskColor WRITE setMaskColor)
    Q_PROPERTY(int mode READ mode WRITE setMode)
    Q_PROPERTY(int OLEDropMode READ OLEDropMode WRITE setOLEDropMode)
    Q_PROPERTY(int PictureAlign READ PictureAlign WRITE setPictureAlign)
    Q_PROPERTY(bool PictureShadow READ PictureShadow WRITE setPictureShadow)
    Q_PROPERTY(int PictureEffectOnOver READ PictureEffectOnOver WRITE setPictureEffectOnOver)
    Q_PROPERTY(int PictureEffectOnDown READ PictureEffectOnDown WRITE setPictureEffectOnDown)
    Q_PROPERTY(bool PicturePushOnHover READ PicturePushOnHover WRITE setPicturePushOnHover)
    Q_PROPERTY(int PictureOpacity READ PictureOpacity WRITE setPictureOpacity)
    Q_PROPERTY(int PictureOpacityOnOver READ PictureOpacityOnOver WRITE setPictureOpacityOnOver)
    Q_PROPERTY(bool RightToLeft READ RightToLeft WRITE setRightToLeft)
    Q_PROPERTY(int CaptionEffects READ CaptionEffects WRITE setCaptionEffects)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(bool UseMaskColor READ UseMaskColor WRITE setUseMaskColor)
    Q_PROPERTY(bool value READ value WRITE setValue)
    Q_PROPERTY(QString TooltipTitle READ TooltipTitle WRITE setTooltipTitle)
    Q_PROPERTY(QString ToolTip READ ToolTip WRITE setToolTip)
    Q_PROPERTY(uint TooltipBackColor READ TooltipBackColor WRITE setTooltipBackColor)
    Q_PROPERTY(int ToolTipIcon READ ToolTipIcon WRITE setToolTipIcon)
    Q_PROPERTY(int ToolTipType READ ToolTipType WRITE setToolTipType)
    Q_PROPERTY(int colorScheme READ colorScheme WRITE setColorScheme)

public:
    // A new button as first placed on a window: themed style, the Tahoma face, the
    // display name as caption. `enabled` and `font` are QWidget's own properties.
    explicit PkButtonBase(QWidget *parent = nullptr, const QString &displayName = QString());

    ColorRef backcolor() const { return m_look.backColor; }
    void setBackcolor(ColorRef c);
    int ButtonStyle() const { return m_look.buttonStyle; }
    void setButtonStyle(int style);
    QString Caption() const { return m_look.caption; }
    void setCaption(const QString &caption);
    int CaptionAlign() const { return m_look.captionAlign; }
    void setCaptionAlign(int align);
    int DropDownSymbol() const { return m_look.dropDownSymbol; }
    void setDropDownSymbol(int symbol);
    bool DropDownSeparator() const { return m_look.dropDownSeparator; }
    void setDropDownSeparator(bool on);
    int DisabledPictureMode() const { return m_look.disabledPictureMode; }
    void setDisabledPictureMode(int mode);
    ColorRef ForeColor() const { return m_look.foreColor; }
    void setForeColor(ColorRef c);
    ColorRef ForeColorHover() const { return m_look.foreColorHover; }
    void setForeColorHover(ColorRef c);
    bool HandPointer() const { return m_handPointer; }
    void setHandPointer(bool on);
    ColorRef MaskColor() const { return m_look.maskColor; }
    void setMaskColor(ColorRef c);
    int mode() const { return m_look.mode; }
    void setMode(int mode);
    ButtonPicture MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const ButtonPicture &icon);
    int MousePointer() const { return m_mousePointer; }
    // The pointer codes of the platform (0 default ... 15 size all, 99 custom); false
    // and no change for an unknown code.
    bool setMousePointer(int code);
    int OLEDropMode() const { return m_oleDropMode; }
    void setOLEDropMode(int mode);
    ButtonPicture PictureNormal() const { return m_look.pictureNormal; }
    void setPictureNormal(const ButtonPicture &picture);
    ButtonPicture PictureHot() const { return m_look.pictureHot; }
    void setPictureHot(const ButtonPicture &picture);
    ButtonPicture PictureDown() const { return m_look.pictureDown; }
    void setPictureDown(const ButtonPicture &picture);
    int PictureAlign() const { return m_look.pictureAlign; }
    void setPictureAlign(int align);
    bool PictureShadow() const { return m_look.pictureShadow; }
    void setPictureShadow(bool on);
    int PictureEffectOnOver() const { return m_look.pictureEffectOnOver; }
    void setPictureEffectOnOver(int effect);
    int PictureEffectOnDown() const { return m_look.pictureEffectOnDown; }
    void setPictureEffectOnDown(int effect);
    bool PicturePushOnHover() const { return m_look.picturePushOnHover; }
    void setPicturePushOnHover(bool on);
    int PictureOpacity() const { return m_look.pictureOpacity; }
    void setPictureOpacity(int opacity);
    int PictureOpacityOnOver() const { return m_look.pictureOpacityOnOver; }
    void setPictureOpacityOnOver(int opacity);
    bool RightToLeft() const { return m_look.rightToLeft; }
    void setRightToLeft(bool on);
    int CaptionEffects() const { return m_look.captionEffects; }
    void setCaptionEffects(int effects);
    bool ShowFocusRect() const { return m_look.showFocusRect; }
    void setShowFocusRect(bool on);
    bool UseMaskColor() const { return m_look.useMaskColor; }
    void setUseMaskColor(bool on);
    bool value() const { return m_look.value; }
    void setValue(bool value);
    QString TooltipTitle() const { return m_tooltipTitle; }
    void setTooltipTitle(const QString &title);
    QString ToolTip() const { return m_tooltip; }
    void setToolTip(const QString &text);
    ColorRef TooltipBackColor() const { return m_tooltipBackColor; }
    void setTooltipBackColor(ColorRef c);
    int ToolTipIcon() const { return m_tooltipIcon; }
    void setToolTipIcon(int icon);
    int ToolTipType() const { return m_tooltipType; }
    void setToolTipType(int type);
    int colorScheme() const { return m_look.colorScheme; }
    void setColorScheme(int scheme);

    // Whether the host shows the button as its default button.
    bool displayAsDefault() const { return m_look.isDefault; }

    // The window-layout store: read in place of the new-button set-up, write on save.
    void readProperties(const PropertyBag &bag);
    void writeProperties(PropertyBag &bag) const;

    // Whether the platform style draws style 13; off makes such buttons fall back to
    // style 2 at their next paint. Process-wide, read once per button.
    static void setThemesAvailable(bool on);

    // The key that clicks the button with Alt, from an "&" in the caption; null if none.
    static QChar accessKeyOf(const QString &caption);

    // Read-only state for hosts and tests.
    const ButtonLook &look() const { return m_look; }
    int buttonState() const { return m_look.buttonState; }
    const QImage &surfaceImage() const { return m_surface; }
    WinRect captionRect() const { return m_captionRect; }
    ButtonRegion regionShape() const { return m_regionShape; }
    QChar accessKey() const { return m_accessKey; }

signals:
    // A property changed, named by its stored key.
    void PropertyChanged(const QString &key);

public slots:
    // Repaints the whole face now.
    void redrawButton();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

    void report(const QString &key)
    {
        if (!m_reading)
            emit PropertyChanged(key);
    }
    void applyStyleScheme();
    void applyStyleColors();
    void applyButtonRegion();
    void updateAccessKey();
    void applyCursor();
    void mFont_FontChanged(const QString &propertyName);
    bool isThemed();
    // Sets the visual state, repainting only when it changes.
    void setState(int state);

    ButtonLook m_look;
    QImage m_surface;
    WinRect m_captionRect;
    ButtonRegion m_regionShape = ButtonRegion::Rect;

    bool m_handPointer = false;
    int m_mousePointer = 0;
    ButtonPicture m_mouseIcon;
    int m_oleDropMode = 0;
    QString m_tooltipTitle;
    QString m_tooltip;
    ColorRef m_tooltipBackColor = 0;
    int m_tooltipIcon = 0;
    int m_tooltipType = 0;
    bool m_tooltipRightToLeft = false;

    std::optional<bool> m_themed;

    QChar m_accessKey;
    int m_accessShortcut = 0;
    bool m_reading = false; // reading the store reports no changes
};

} // namespace kvx
