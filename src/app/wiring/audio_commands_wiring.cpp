/*
 * Connects menu items and toolbar buttons that act on all players to the audio control. Wiring
 * only wraps the start-up step that shows the main window; the handlers are installed when that
 * step runs, after any step set before it.
 */
#include "app/wiring/audio_commands_wiring.h"

#include "audio/control/audio_control.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"

#include <QString>

namespace kvx {

namespace {

void registerAudioCommands(MainWindow &main)
{
    // Each command has a menu item and a toolbar button that do the same.
    const struct
    {
        const char *menu;
        const char *toolbar;
        void (AudioControl::*run)();
    } commands[] = {
        { "mnuPauseWav", "PAUSEALL", &AudioControl::pauseAllPlayers },
        { "mnuResumeWav", "RESUMEALL", &AudioControl::resumeAllPlayers },
        { "mnuStopDS", "STOPALL", &AudioControl::stopAllPlayersAndRefresh },
        { "mnuCompFades", "COMFADES", &AudioControl::endAllFades },
    };
    for (const auto &c : commands) {
        // The handlers outlive this table, so they capture a copy of the member pointer and not
        // the entry `c`.
        const auto run = c.run;
        main.setClickHandler(QLatin1String(c.menu), [run] { (audioControl().*run)(); });
        main.setToolbarHandler(QLatin1String(c.toolbar), [run] { (audioControl().*run)(); });
    }
    // The fade of every playing player takes 12 s.
    const auto fadeAll = [] {
        audioControl().fadeAllPlayers(12);
    };
    main.setClickHandler(QStringLiteral("mnuFadeAll"), fadeAll);
    main.setToolbarHandler(QStringLiteral("FADEALL"), fadeAll);
}

} // namespace

void wireAudioCommands(StartupServices &s)
{
    // Copied before the member is replaced: calling the member from inside the new function would
    // make it call itself.
    auto showMain = s.showMainWindowDisabled;
    s.showMainWindowDisabled = [showMain] {
        if (showMain)
            showMain();
        registerAudioCommands(KVX());
    };
}

} // namespace kvx
