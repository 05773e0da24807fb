#pragma once
// What the CD player window shows: the track count, the track, the time, which caption
// is over it, and which buttons are lit. Written by CdPlayer, read by the window.
#include <QString>

namespace kvx {

struct CdPlayerDisplay
{
    QString total = QStringLiteral("00");
    QString tracknum = QStringLiteral(" --");
    QString time = QStringLiteral("--:--");
    bool remainingShown = false; // "Remaining" instead of "Elapsed"
    bool playLit = false;
    bool pauseLit = false;
};

} // namespace kvx
