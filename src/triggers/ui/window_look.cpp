#include "triggers/ui/window_look.h"

#include "shell/shell_state.h"
#include "show/settings/settings.h"
#include "show/ui/window_utils.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>

namespace kvx::triggerui {

QPushButton *pictureButton(QWidget *parent, QStyle::StandardPixmap picture, const QString &tooltip)
{
    auto *b = new QPushButton(parent);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setToolTip(tooltip);
    b->setAutoDefault(false);
    return b;
}

void setButtonBack(QPushButton *button, const QColor &colour)
{
    QPalette p = button->palette();
    p.setColor(QPalette::Button, colour);
    button->setPalette(p);
    button->setAutoFillBackground(true);
}

QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor windowColour()
{
    return QApplication::palette().color(QPalette::Base);
}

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
