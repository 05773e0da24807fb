#pragma once
// Lays out and draws what sits on a button face: the caption and its effects, the
// picture for the current state and the drop-down symbol and separator. Used by
// ButtonPainter once per paint, on the UI thread.
#include "widgets/button_look.h"
#include "widgets/gdi_surface.h"

#include <QColor>
#include <QRect>
#include <optional>

namespace kvx {

class ButtonContent
{
public:
    ButtonContent(const ButtonLook &look, GdiSurface &surface);

    // Lays out and draws everything on the face painted so far.
    void draw();

    WinRect captionRect() const { return m_captionRect; }
    WinRect pictureRect() const { return m_pictureRect; }
    WinRect dropDownRect() const { return m_dropDownRect; }

private:
    const ButtonPicture &choosePicture() const;
    QRect measureCaption(int width, int height) const;
    void placePicture();
    void drawPicture(const WinRect &r, std::optional<ColorRef> silhouette);
    void drawPictureShadow();
    void drawCaptionEffects();
    void drawCaptionText(const WinRect &r, ColorRef color, int dx, int dy);
    ColorRef foreColour() const;
    QColor faceUnderCaption() const;
    ColorRef readableCaption(ColorRef chosen) const;
    void drawDropDownGlyph(int symbol);

    const ButtonLook &m_look;
    GdiSurface &m_s;
    WinRect m_captionRect;
    WinRect m_pictureRect;
    WinRect m_dropDownRect;
    QColor m_captionFace;
    const ButtonPicture *m_currentPicture = nullptr;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
};

} // namespace kvx
