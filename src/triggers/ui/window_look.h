#pragma once
// Small look helpers the trigger and system-command windows share. UI thread only.
#include <QColor>
#include <QStyle>

#include <cstdint>

class QPushButton;
class QWidget;

namespace kvx::triggerui {

// An RGB value as the show and settings store it (0xRRGGBB).
inline QColor rgb(uint32_t value)
{
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

QPushButton *pictureButton(QWidget *parent, QStyle::StandardPixmap picture, const QString &tooltip);
void setButtonBack(QPushButton *button, const QColor &colour);
// The system's button face and window colours.
QColor buttonFace();
QColor windowColour();
// A list's colours: the dark theme's, or `lightBack` with black text.
void applyListTheme(QWidget *list, const QColor &lightBack);

} // namespace kvx::triggerui
