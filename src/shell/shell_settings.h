#pragma once
// The settings the shell reads while starting and loading the main window, named like
// their registry values (flags -1/0). Filled from the settings store; UI thread only.
#include <QString>
#include <cstdint>

namespace kvx {

struct ShellSettings
{
    // General
    int16_t allowMultipleInstances = 0;
    QString recent1, recent2, recent3, recent4;
    int16_t recentopen = 0;
    int16_t optionsLoadStartup = -1;
    int16_t startMinimised = 0;
    int16_t expandedView = 0;
    int16_t joyControl = 0;
    int16_t useDefaultTemplate = -1;
    int16_t allowBackup = 0;
    int16_t hotsceneCaseSense = 0;
    int16_t hotsceneShowLast = 0;
    // Appearance
    int16_t modernGuiRun = 0;
    int16_t darkTheme = -1;
    int16_t colCue = 1, colLink = 1, colTime = 1, colPage = 0, colMem = 0;
    int16_t hotCueMode = 1;
    int16_t hotCuePage = 1;
    int16_t hotCueVertical = -1;
    // Network
    int16_t nonet = -1;
    int16_t netmaster = 0;
    int16_t remoteEnable = 0;
    int16_t oscEnable = 0;
    // Audio
    int16_t systemMuted = 0;
};

// The program's instance.
ShellSettings &shellSettings();

} // namespace kvx
