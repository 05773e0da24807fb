#pragma once
// Paints one button face from a ButtonLook: the common pipeline (face renderer of the
// style, then caption, pictures, effects and drop-down symbol) onto a GdiSurface.
// UI thread only; one painter per paint, nothing survives it.
#include "widgets/button_look.h"
#include "widgets/gdi_surface.h"

class QWidget;

namespace kvx {

class ButtonPainter
{
public:
    // `styleWidget` supplies the platform style for the themed look (may be null).
    ButtonPainter(const ButtonLook &look, const QWidget *styleWidget = nullptr);

    // Clears a surface of the given size and paints the button on it. Style 13 must have
    // been resolved by the caller when themes are off.
    void paint(int width, int height);

    const GdiSurface &surface() const { return m_s; }
    GdiSurface &surface() { return m_s; }
    // The state that the paint ended with (a checked button is drawn pressed).
    int buttonState() const { return m_look.buttonState; }
    // Set when the renderer asked for the style's window shape to be applied.
    bool regionRequested() const { return m_regionRequested; }

    WinRect captionRect() const { return m_captionRect; }
    WinRect pictureRect() const { return m_pictureRect; }
    WinRect dropDownRect() const { return m_dropDownRect; }

    // Linear colour ramp from a to b; 0 horizontal, 1 vertical, 2 and 3 diagonal.
    static void drawGradient(GdiSurface &s, int x, int y, int width, int height, ColorRef a,
                             ColorRef b, int direction);

private:
    // Shorthands of the renderers.
    ColorRef B() const;
    void fill(ColorRef c);
    void V(int x, int y, int cx, int cy, ColorRef a, ColorRef b);
    void H(int x, int y, int cx, int cy, ColorRef a, ColorRef b);
    void line(int x1, int y1, int x2, int y2, ColorRef c);
    void frame(int x, int y, int cx, int cy, ColorRef c);
    void corners(ColorRef c);
    void edge(int kind);
    void focusRect(int l, int t, int r, int b);
    void region() { m_regionRequested = true; }
    void content();

    // Renderers, one per style family.
    void renderStandardFamily();
    void renderBevelGradient();
    void renderFramedGradient();
    void renderToolbar();
    void renderOrangeHighlight();
    void renderSoftRounded();
    void renderBlueFrameHover();
    void renderGlossyBar();
    void renderWhiteTop();
    void renderRoundedGlass();
    void renderThemed();
    void renderThreeBand();

    ButtonLook m_look;
    const QWidget *m_styleWidget = nullptr;
    GdiSurface m_s;
    int m_w = 0;
    int m_h = 0;
    bool m_regionRequested = false;
    WinRect m_captionRect;
    WinRect m_pictureRect;
    WinRect m_dropDownRect;
};

} // namespace kvx
