#pragma once
// The settings variables of the General section (names as the registry values; flags are
// -1/0). Plain data, owned by the settings object; read and changed on the UI thread.
#include <QString>
#include <array>

namespace kvx {

struct GeneralSettings
{
    std::array<QString, 5> recent; // recent[1]..recent[4] ("recent1".."recent4"), newest first
    qint16 recentopen = 0;
    QString lockPasscode; // "systemLock"; never logged or shown
    qint16 optionsCueGrid = 0;
    qint16 optionsAudioSearch = 0;
    qint16 optionsCueStop = 0;
    qint16 optionsLoadStartup = 0;
    qint16 optionsHoldShift = 0;
    qint16 optionsLoadSpace = 0;
    qint16 optionsForcePlayer = 0;
    qint16 expandedView = 0;
    qint16 dsUseProgress = 0;
    qint16 dsUseCountdown = 0;
    qint16 joyControl = 0;
    qint16 joyControlEx = 0;
    qint16 cancelGo = 0;
    qint16 cancelAuto = 0;
    qint16 fireNext = 0;
    qint16 showNextCue = 0;
    qint16 showBoldExpanded = 0;
    qint16 allowBackup = 0; // read at start, never saved
    qint16 smoothStop = 0;
    qint16 showLinkTime = 0;
    qint16 mixerPlayerLink = 0;
    qint16 use2kTheme = 0;
    qint16 disableSpacebar = 0;
    qint16 allowMultipleInstances = 0;
    qint16 linkJumped = 0;
    qint16 hotsceneCaseSense = 0;
    qint16 hotsceneShowLast = 0;
    qint16 useDefaultTemplate = 0;
    qint16 startMinimised = 0;
    std::array<qint16, 9> button {}; // button[1]..button[8] ("button1".."button8")
    qint16 goDebounce = 0;
    qint32 joyAxisThreshold = 0;
    // Kept and written back without other use.
    qint16 softwareSync = 0;
    qint16 useKeyboardControl = 0;
    qint16 telnetEcho = 0;
    qint16 showTL = 0;
    qint16 gameScanRate = 0;

    bool operator==(const GeneralSettings &) const = default;
};

} // namespace kvx
