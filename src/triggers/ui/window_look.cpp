/*
 * Supplies colours for the trigger windows: two are read from the application palette, and one
 * routine recolours a list for the dark or light theme.
 */
#include "triggers/ui/window_look.h"

#include "shell/shell_state.h"
#include "show/settings/settings.h"
#include "show/ui/window_utils.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>

namespace kvx::triggerui {

QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor windowColour()
{
    return QApplication::palette().color(QPalette::Base);
}

// lightBack counts only while darkTheme is 0; the dark branch takes both colours from
// shellState().
void applyListTheme(QWidget *list, const QColor &lightBack)
{
    QPalette p = list->palette();
    if (settings().appearance.darkTheme != 0) {
        p.setColor(QPalette::Base, declarations::storedColour(shellState().darkThemeBackColour));
        p.setColor(QPalette::Text, declarations::storedColour(shellState().darkThemeForeColour));
    } else {
        p.setColor(QPalette::Base, lightBack);
        p.setColor(QPalette::Text, Qt::black);
    }
    list->setPalette(p);
}

} // namespace kvx::triggerui
