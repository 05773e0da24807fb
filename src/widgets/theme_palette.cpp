/*
 * Lays shades worked out from the two given colours over the platform's palette when dark, then in
 * either theme darkens the selection blue until white reads on it.
 */
#include "widgets/theme_palette.h"

#include "widgets/contrast.h"

namespace kvx {

QPalette themePalette(const QPalette &platform, bool dark, const QColor &back, const QColor &fore)
{
    QPalette pal = platform;
    if (dark) {
        pal.setColor(QPalette::Window, back);
        pal.setColor(QPalette::WindowText, fore);
        // With the default back of 48, boxes come out near 36 and buttons near 55.
        pal.setColor(QPalette::Base, back.darker(130));
        pal.setColor(QPalette::AlternateBase, back);
        pal.setColor(QPalette::Text, fore);
        pal.setColor(QPalette::Button, back.lighter(115));
        pal.setColor(QPalette::ButtonText, fore);
        pal.setColor(QPalette::ToolTipBase, back);
        pal.setColor(QPalette::ToolTipText, fore);
        pal.setColor(QPalette::Highlight, QColor(0x3b, 0x82, 0xd6));
        pal.setColor(QPalette::Light, back.lighter(150));
        pal.setColor(QPalette::Mid, back.lighter(120));
        pal.setColor(QPalette::Dark, back.darker(150));
        // The calls above set a role for all groups at once, so the disabled grey has to follow
        // them.
        for (QPalette::ColorRole role :
             { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            pal.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    }
    // The active caption bar shades the blue up to a seventh lighter.
    pal.setColor(QPalette::HighlightedText, Qt::white);
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        QColor blue = pal.color(group, QPalette::Highlight);
        // The lighter shade is tested because white stands out less on it; each round takes about
        // a twentieth off the brightness.
        while (contrastRatio(Qt::white, blue.lighter(115)) < kChosenContrast)
            blue = blue.darker(105);
        pal.setColor(group, QPalette::Highlight, blue);
    }
    return pal;
}

} // namespace kvx
