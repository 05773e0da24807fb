#pragma once
// The settings variables of the Appearance section (names as the registry values; flags are
// -1/0; colours 0x00BBGGRR). Plain data, owned by the settings object; UI thread.
#include <QString>

namespace kvx {

struct AppearanceSettings
{
    QString cuelistfont;
    QString messagefont;
    QString notepadfont;
    qint32 cuelistsize = 0;
    qint32 messagesize = 0;
    qint32 notepadsize = 0;
    qint16 cuelistbold = 0;
    qint16 cuelistitalic = 0;
    qint16 messagebold = 0;
    qint16 messageitalic = 0;
    qint16 notepadbold = 0;
    qint16 notepaditalic = 0;
    qint32 cuelistBackground = 0;
    qint32 notesBackground = 0;
    qint16 colCue = 0;
    qint16 colLink = 0;
    qint16 colTime = 0;
    qint16 colPage = 0;
    qint16 colMem = 0;
    qint16 showsyslevel = 0; // "showSysLevel"
    qint32 sysLeveltop = 0; // "sysLevelTop"
    qint32 sysLevelLeft = 0;
    qint16 telnetTop = 0;
    qint16 telnetLeft = 0;
    qint16 telnetWidth = 0;
    qint16 telnetHeight = 0;
    qint16 telnetShowName = 0;
    qint16 timelineColourTheme = 0;
    qint16 darkTheme = 0;
    qint16 modernGuiRun = 0; // always saved as set
    qint16 mixerNarrowMode = 0;
    qint16 hotCueMode = 0; // 1..2
    qint16 hotCuePage = 0; // 1..5
    qint16 hotCueVertical = 0;
    qint32 extendedTimelineMultiplier = 0;
    // Where the main window stood when the program last ended (pixels; a width of 0: not
    // stored yet) and whether it was maximised. Not values of the original, whose frame
    // came back as Windows kept it; the show's window layout is relative to this frame.
    qint32 mainWindowLeft = 0;
    qint32 mainWindowTop = 0;
    qint32 mainWindowWidth = 0;
    qint32 mainWindowHeight = 0;
    qint16 mainWindowMaximised = 0;
    // Kept without other use: showTelnet is written back, altBackColour is only read.
    qint16 showTelnet = 0;
    qint32 altBackColour = 0;

    bool operator==(const AppearanceSettings &) const = default;
};

} // namespace kvx
