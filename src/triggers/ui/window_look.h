#pragma once
// Small look helpers the trigger and system-command windows share. UI thread only.
#include <QColor>
#include <QStyle>

#include <cstdint>

class QPushButton;
class QWidget;

namespace kvx::triggerui {

QPushButton *pictureButton(QWidget *parent, QStyle::StandardPixmap picture, const QString &tooltip);
void setButtonBack(QPushButton *button, const QColor &colour);
// The system's button face and window colours.
QColor buttonFace();
QColor windowColour();
// A list's colours: the dark theme's, or `lightBack` with black text.
void applyListTheme(QWidget *list, const QColor &lightBack);

} // namespace kvx::triggerui
