/*
 * Creates the media player and the CD player, gives both the audio engine's current default
 * output, and registers their windows with the workspace. The media player's model is made during
 * wiring, because the cue list's hooks need it, and it lives on without a window. The CD player
 * belongs to its window and goes with it. Close handlers keep the menu ticks and the show's layout
 * marks in step.
 */
#include "app/wiring/media_player_wiring.h"
#include "app/wiring/expanded_view_wiring.h"
#include "app/wiring/wiring_order.h"

#include "audio/cdplayer/cd_player.h"
#include "audio/cdplayer/libcdio_cd_device.h"
#include "audio/cdplayer/ui/cd_player_window.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/wave_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "audio/mediaplayer/library_media_device.h"
#include "audio/mediaplayer/media_player.h"
#include "audio/mediaplayer/ui/media_player_window.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_expanded.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace kvx {

namespace {

std::unique_ptr<MediaPlayer> g_player;
QPointer<MediaPlayerWindow> g_window;
QPointer<CdPlayerWindow> g_cdWindow;

// The active driver's default output: the JACK client, or the first ALSA output device.
LibraryMediaDevice::Output defaultOutput()
{
    AudioEngine &e = audioEngine();
    // Device 0 stands for no particular device; it is also the answer when the search below finds
    // none.
    if (!e.audioEngineRunning)
        return { &e.library(), 0 };
    if (e.active().activeDriverType == 1)
        return { &e.library(), e.asio().libraryDevice() };
    // Device numbers start at 1, and an id of 0 is passed over: if device 1 gives 0 and device 2
    // gives 5, the result is 5.
    for (int i = 1; i <= e.deviceCount; ++i)
        if (const audio::DeviceId d = e.wave().libraryDevice(i))
            return { &e.library(), d };
    return { &e.library(), 0 };
}

// KVX_SOUND_FONT names another GM sound font for MIDI files than the packaged one.
std::unique_ptr<MediaDevice> makeDevice()
{
    // Both arguments are functions, not values, so the device can ask for the output and sound
    // font when it needs them, after the engine has started or changed driver.
    return std::make_unique<LibraryMediaDevice>(
        defaultOutput, [] { return qEnvironmentVariable("KVX_SOUND_FONT"); });
}

bool windowExists()
{
    return !g_window.isNull();
}

// The drive, or a disc image, that KVX_CD_DEVICE names; else the system's default drive.
QString cdSource()
{
    return qEnvironmentVariable("KVX_CD_DEVICE");
}

// Made with the window and freed with it: closing the window closes the drive.
CdPlayerWindow &cdPlayerWindow()
{
    if (!g_cdWindow) {
        // Between this line and setParent() nothing owns the player. The window only receives a
        // reference, so the player must live at least as long as the window.
        auto *player = new CdPlayer(std::make_unique<LibcdioCdDevice>(cdSource(), defaultOutput));
        g_cdWindow = new CdPlayerWindow(*player);
        // As a child object the player is deleted by the window's base destructor, after the
        // window's own destructor has run, so the window can still use it while closing down.
        player->setParent(g_cdWindow);
        QMdiSubWindow *frame = KVX().mdiArea()->addSubWindow(g_cdWindow);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWindowTitle(g_cdWindow->windowTitle());
        g_cdWindow->setClosedHandler([] {
            KVX().setTicked(QStringLiteral("mnuCD"), false);
            showData().workspaceLayout.CDplayer.visible = 0;
            showData().workspaceLayout.CDplayer.loaded = 0;
        });
        // The form is loaded before the timers start, so no tick meets a player that is not set
        // up.
        player->formLoad();
        player->setTimersRunning(true);
        showData().workspaceLayout.CDplayer.loaded = -1;
    }
    return *g_cdWindow;
}

} // namespace

MediaPlayer &mediaPlayer()
{
    if (!g_player) {
        // The player gets two separate devices, each with the same default output and sound font
        // lookup.
        g_player = std::make_unique<MediaPlayer>(showData(), clist(), makeDevice(), makeDevice());
        // Read from the settings on each call, so a changed option applies without rebuilding the
        // player.
        g_player->setOptions([] {
            const GeneralSettings &g = settings().general;
            return MediaPlayer::Options { g.optionsCueStop != 0, g.optionsForcePlayer != 0,
                                          g.optionsAudioSearch != 0 };
        });
        MediaPlayer::Surroundings around;
        // Tests the pointer instead of calling mediaPlayerWindow(), which would create the window
        // merely to answer that it is hidden.
        around.windowVisible = [] {
            return g_window && g_window->isVisible();
        };
        around.focusWindow = [] {
            if (g_window)
                g_window->activateWindow();
        };
        around.modalOpen = [] {
            return showData().workspaceLayout.modalOpen != 0;
        };
        around.cueListVisible = [] {
            return showData().workspaceLayout.clist.visible != 0;
        };
        around.focusCueList = [] {
            workspace().focusWindow(QStringLiteral("clist"));
        };
        around.expandedView = [] {
            return settings().general.expandedView != 0;
        };
        around.addExpanded = [] {
            cueListExpanded().addexpanded();
        };
        around.delExpanded = [] {
            cueListExpanded().delexpanded();
        };
        around.editExpanded = [](int cue) {
            cueListExpanded().editSpecifiedCue(cue);
        };
        g_player->setSurroundings(std::move(around));
    }
    return *g_player;
}

MediaPlayerWindow &mediaPlayerWindow()
{
    if (!g_window) {
        g_window = new MediaPlayerWindow(mediaPlayer());
        QMdiSubWindow *frame = KVX().mdiArea()->addSubWindow(g_window);
        frame->setWindowTitle(g_window->windowTitle());
        frame->resize(520, 200);
        // Only the visible mark is cleared. The loaded mark, set by the start-up loader, stays, as
        // the player itself goes on working for the cue list.
        g_window->setClosedHandler([] {
            KVX().setTicked(QStringLiteral("mnuWave"), false);
            showData().workspaceLayout.mediaPlayer.visible = 0;
        });
    }
    return *g_window;
}

void wireMediaPlayer(StartupServices &services)
{
    // This first call builds the player, so the show data and the cue list must be usable by now.
    mediaPlayer().hookUp(clist().hooks());
    // Loads the player's form at the service window stage without creating its window, which waits
    // for the first request through the registry.
    services.serviceWindowLoaders[QStringLiteral("mediaPlayer")].add(wiringorder::mediaPlayer, [] {
        mediaPlayer().formLoad();
        showData().workspaceLayout.mediaPlayer.loaded = -1;
        return true;
    });
    workspace().registerWindow(QStringLiteral("mediaPlayer"),
                               mdiModuleWindow([] { return &mediaPlayerWindow(); }, windowExists));
    workspace().registerWindow(
        QStringLiteral("CDplayer"),
        mdiModuleWindow([] { return &cdPlayerWindow(); }, [] { return !g_cdWindow.isNull(); }));
}

} // namespace kvx
