#include "app/wiring/media_wiring.h"

#include "audio/engine/audio_file_check.h"
#include "audio/setup/media_scan_engine.h"
#include "media/media_list.h"
#include "media/media_scan.h"
#include "media/ui/media_manager_window.h"
#include "media/ui/media_scan_window.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/system_commands.h"
#include "triggers/triggers_service.h"

#include <QCoreApplication>
#include <QPointer>

namespace kvx {

namespace {

QPointer<MediaManagerWindow> g_manager;

double systemSampleRate()
{
    const AudioSettings &audio = settings().audio;
    return double(audio.sampleRate > 0 ? audio.sampleRate : audio.activeSampleRate);
}

void processEvents()
{
    QCoreApplication::processEvents();
}

// Created on first use over the main window; it locks the main window while open.
MediaManagerWindow &manager()
{
    if (!g_manager) {
        static MediaList list(showData(), kShowPlayers,
                              { &AudioFileCheck::audioFileRate, systemSampleRate, processEvents });
        g_manager = new MediaManagerWindow(list, &KVX());
        g_manager->setAttribute(Qt::WA_DeleteOnClose);
        g_manager->showFileName = [] {
            return shellState().showFileName;
        };
        const QRect main = KVX().geometry();
        g_manager->move(main.center() - QPoint(g_manager->width() / 2, g_manager->height() / 2));
        workspace().lockMainToolbar();
        g_manager->setEnabled(true);
        showData().workspaceLayout.mediafiles.loaded = -1;
        QObject::connect(g_manager, &MediaManagerWindow::closed, [] {
            WindowLayout &layout = showData().workspaceLayout.mediafiles;
            layout.loaded = 0;
            layout.visible = 0;
            workspace().unlockMainToolbar();
        });
    }
    return *g_manager;
}

} // namespace

MediaScan &mediaScan()
{
    static MediaScan scan = [] {
        MediaScanServices s = engineMediaScanServices(showData(), kShowPlayers, systemSampleRate);
        s.processEvents = processEvents;
        return MediaScan(showData(), kShowPlayers, std::move(s));
    }();
    return scan;
}

void scanShowMedia(bool searchShowFolder)
{
    ShowData &show = showData();
    show.workspaceLayout.validatemedia.loaded = -1;
    MediaScanWindow::scanShow(mediaScan(), searchShowFolder, shellState().showFilePath, &KVX());
    show.workspaceLayout.validatemedia.loaded = 0;
    show.workspaceLayout.validatemedia.visible = 0;
}

MediaManagerWindow *mediaManagerWindow()
{
    return g_manager;
}

void wireMedia(StartupServices &)
{
    // The menu item shows the window and then builds its list.
    ModuleWindow window
        = mdiModuleWindow([] { return &manager(); }, [] { return !g_manager.isNull(); });
    window.show = [show = window.show] {
        show();
        manager().refresh_Click();
    };
    workspace().registerWindow(QStringLiteral("mediafiles"), window);

    // Open searches the show's own folder for moved files; the menu and VSI do not.
    showCommands().hooks().scanMedia = [] {
        scanShowMedia(true);
    };
    KVX().setClickHandler(QStringLiteral("mnuValidate"), [] { scanShowMedia(false); });
    systemCommands().hooks().validateShow = [] {
        scanShowMedia(false);
        return true;
    };
}

} // namespace kvx
