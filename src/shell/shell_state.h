#pragma once
// The shell's own run-time globals (debug view, title, theme colours) and the rules that
// derive the main window's caption and frame colour from them. UI thread only.
#include <QString>
#include <cstdint>

namespace kvx {

struct ShellState
{
    int16_t debugView = 0;
    QString appTitle;
    uint32_t darkThemeBackColour = 0; // 0xRRGGBB
    uint32_t darkThemeForeColour = 0;
    int16_t altBackColour = 0; // set by the settings dialog only, never stored
    // The open show's path and name; an empty name means no show is open.
    QString showFilePath;
    QString showFileName;
    // -1 once the close has been confirmed; never set back.
    int16_t appExiting = 0;
    // True from the start of the start-up until it has read the settings: a shut-down in
    // between reads them first, so that it never writes defaults over the stored values.
    bool settingsPending = false;
    // A copy refused at start because another one runs: the settings are the other copy's,
    // and it writes none.
    bool refusedCopy = false;
};

// The program's instance.
ShellState &shellState();

// The path and name of a new, never saved show: "newshow.kvx3" in the user's documents
// folder (the program's own folder is no place for shows on Linux).
QString newShowFileName();
QString newShowFilePath();

// Main window caption: the title, then " [path] " while a show is open, or the title and
// one blank when no show is open.
QString mainCaption(const QString &appTitle, const QString &showFilePath);
QString closedCaption(const QString &appTitle);

// Background of the frame's client area as 0xRRGGBB.
uint32_t mainBackColour(bool darkTheme, bool altBackColour);

} // namespace kvx
