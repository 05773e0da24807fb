#include "app/wiring/media_wiring.h"

#include "app/wiring/cue_list_wiring.h"
#include "audio/engine/audio_file_check.h"
#include "audio/setup/audio_converter.h"
#include "audio/setup/media_scan_engine.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_operator.h"
#include "media/media_actions.h"
#include "media/media_list.h"
#include "media/media_scan.h"
#include "media/ui/media_manager_window.h"
#include "media/ui/media_options_tabs.h"
#include "media/ui/media_scan_window.h"
#include "platform/ui/prompter.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/shut_down.h"
#include "shell/startup_timing.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/system_commands.h"
#include "triggers/triggers_service.h"

#include <QCoreApplication>
#include <QPointer>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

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

MediaManagerWindow &manager();

} // namespace

MediaList &mediaList()
{
    static MediaList list(showData(), kShowPlayers,
                          { &AudioFileCheck::audioFileRate, systemSampleRate, processEvents });
    return list;
}

MediaActions &mediaActions()
{
    static MediaActions actions = [] {
        MediaActionHost host;
        host.runJob = [](MediaCopy &job, const QString &status) {
            manager().options()->runJob(job, status);
        };
        host.listChanged = [] {
            manager().refresh_Click();
        };
        host.restartShow = [] {
            cueListOperator().restartShow();
        };
        // The check runs once the manager has closed.
        host.scanShow = [] {
            if (g_manager)
                g_manager->close();
            scanShowMedia(false);
        };
        host.saveShowForExport
            = [](QString &folder, const std::function<void(ShowData &)> &adjust) {
                  return showCommands().saveShowForExport(folder, adjust);
              };
        host.showFilePath = [] {
            return shellState().showFilePath;
        };
        host.systemRate = [] {
            return int(std::lround(systemSampleRate()));
        };
        return MediaActions(showData(), kShowPlayers, engineMediaCopyServices(), std::move(host));
    }();
    return actions;
}

namespace {

// Created on first use over the main window; it locks the main window while open.
MediaManagerWindow &manager()
{
    if (!g_manager) {
        g_manager = new MediaManagerWindow(mediaList(), &KVX());
        g_manager->attachOptions(showData(), mediaActions(), systemSampleRate());
        g_manager->options()->selectedCue = [] {
            return clist().state().selectedCueIndex;
        };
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

namespace {

// One check runs at a time over the one show; what waits for its close is told then.
bool g_checkRunning = false;
quint64 g_checksBegun = 0;
std::vector<std::function<void()>> g_afterCheck;

void beginMediaCheck()
{
    g_checkRunning = true;
    ++g_checksBegun;
    showData().workspaceLayout.validatemedia.loaded = -1;
    startupTiming().mark(QStringLiteral("media check begins"));
    startupTiming().timerWait(QStringLiteral("media check's start timer"),
                              MediaScanWindow::startDelayMs());
}

void endMediaCheck()
{
    if (!g_checkRunning)
        return;
    g_checkRunning = false;
    if (mediaScan().state() == MediaScan::State::DoneClean)
        startupTiming().timerWaited(QStringLiteral("media check's close timer"),
                                    MediaScanWindow::closeDelayMs());
    startupTiming().mark(
        QStringLiteral("media check ended: %1 entries").arg(mediaScan().logCount()));
    ShowData &show = showData();
    show.workspaceLayout.validatemedia.loaded = 0;
    show.workspaceLayout.validatemedia.visible = 0;
    const std::vector<std::function<void()>> after = std::exchange(g_afterCheck, {});
    for (const std::function<void()> &closed : after)
        closed();
}

} // namespace

void scanShowMedia(bool searchShowFolder)
{
    // Only a caller past the open check's modal window gets here; that check goes on.
    if (g_checkRunning)
        return;
    beginMediaCheck();
    MediaScanWindow::scanShow(mediaScan(), searchShowFolder, shellState().showFilePath, &KVX());
    endMediaCheck();
}

void openMediaCheck(std::function<void()> closed)
{
    if (closed)
        g_afterCheck.push_back(std::move(closed));
    if (g_checkRunning)
        return;
    beginMediaCheck();
    MediaScanWindow *window
        = MediaScanWindow::openScan(mediaScan(), false, shellState().showFilePath, &KVX());
    // A window gone without closing (the main window's end) ends its check too, and
    // never one begun after its close.
    const quint64 check = g_checksBegun;
    auto end = [check] {
        if (check == g_checksBegun)
            endMediaCheck();
    };
    QObject::connect(window, &QDialog::finished, end);
    QObject::connect(window, &QObject::destroyed, end);
}

void setMediaCheckUnattended(bool on)
{
    MediaScanWindow::setUnattended(on);
}

MediaManagerWindow *mediaManagerWindow()
{
    return g_manager;
}

void wireMedia(StartupServices &)
{
    // A signal that ends the program stops the copy and the conversion in their tracks.
    shutDown().hooks().cancelFileJobs = [] {
        if (g_manager && g_manager->options())
            g_manager->options()->cancelRunning();
        if (audioConverterBass().isRunning())
            audioConverterBass().butCancelClick();
    };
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
    ShowCommandHooks &hooks = showCommands().hooks();
    // The live media folder travels in the show's media record.
    hooks.storeShowMediaSettings = [] {
        ShowData &show = showData();
        show.showMediaSettings.mediaLocation = show.mediaLocation;
        show.showMediaSettings.valid = -1;
    };
    hooks.applyShowMediaSettings = [] {
        showData().mediaLocation = showData().showMediaSettings.mediaLocation;
    };
    // "Export Show to New Folder": the manager's copy with the cue rules, its window
    // loaded but not shown unless the copy runs.
    hooks.justCopy = [](std::function<void(ShowData &)> &pointAtCopies) {
        MediaManagerWindow &window = manager();
        window.refresh_Click();
        const QString folder = mediaActions().justCopy(mediaList().usedFiles(), &pointAtCopies);
        window.close();
        return folder;
    };
    // VSI holds no loop of its own: the rest of its cue waits for the window's close.
    systemCommands().hooks().validateShow = [](std::function<void()> closed) {
        openMediaCheck(std::move(closed));
        return true;
    };
}

} // namespace kvx
