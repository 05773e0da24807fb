#pragma once
// Small look helpers the trigger and system-command windows share. UI thread only.
#include "show/ui/window_utils.h"

#include <QColor>
#include <QStyle>

#include <cstdint>

class QPushButton;
class QWidget;

namespace kvx::triggerui {

using declarations::pictureButton;
using declarations::setButtonBack;

// The system's button face and window colours.
QColor buttonFace();
QColor windowColour();
// A list's colours: the dark theme's, or `lightBack` with black text.
void applyListTheme(QWidget *list, const QColor &lightBack);

} // namespace kvx::triggerui
