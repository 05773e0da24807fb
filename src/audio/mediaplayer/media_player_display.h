#pragma once
// What the media player window shows: its boxes, the Autoplay tick, the progress bar and
// which transport buttons are enabled. Written by MediaPlayer, read by the window.
#include <QString>

namespace kvx {

struct MediaPlayerDisplay
{
    QString dispfname = QStringLiteral("<No File Selected>");
    QString posit = QStringLiteral("00:00 / 00:00");
    QString fileplay = QStringLiteral("<No File Playing>");
    QString cuenum = QStringLiteral("Cue: 0.00");
    bool autoTicked = true;
    double progValue = 0.0;
    double progMax = 0.0;
    bool plyEnabled = true;
    bool pauseEnabled = true;
    bool stopEnabled = false;
    bool seekEnabled = false; // Rewind and Forward
};

} // namespace kvx
