/*
 * Keeps one System Level window and one level object over the audio control, and ties both to
 * start-up, shut-down and the audio control's view hooks. The appearance settings carry the state
 * between runs: creating the window turns the flag on, closing it stores its place and, unless the
 * program is exiting, turns the flag off. At start-up a set flag opens the window through the
 * workspace, under the name registered here.
 */
#include "app/wiring/system_level_wiring.h"

#include "audio/control/audio_control.h"
#include "audio/overview/system_level.h"
#include "audio/overview/ui/system_level_window.h"
#include "network/network_service.h"
#include "network/osc/control_surface_bridge.h"
#include "platform/numeric/numeric.h"
#include "shell/shell_state.h"
#include "shell/shut_down.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"

#include <QPointer>

#include <cmath>

namespace kvx {

namespace {

const QString kWindow = QStringLiteral("systemLevel");
QPointer<SystemLevelWindow> g_window;

SystemLevel &systemLevel()
{
    // Built once, on first use; levelChanged passes a level change on to the remote control.
    static SystemLevel level = [] {
        SystemLevel l(audioControl());
        l.levelChanged = [] {
            remoteControl().masterLevelChanged();
        };
        return l;
    }();
    return level;
}

// Places are stored in twips, 1440 to the inch: 100 pixels at 96 dpi give 100 * 1440 / 96 = 1500.
int toTwips(const QWidget *w, int pixels)
{
    return int(std::lround(pixels * 1440.0 / w->logicalDpiX()));
}

// The inverse at the same dpi: 1500 twips give 100 pixels at 96 dpi, and 125 at 120 dpi.
int toPixels(const QWidget *w, int twips)
{
    return int(std::lround(twips * double(w->logicalDpiX()) / 1440.0));
}

SystemLevelWindow &window()
{
    if (!g_window) {
        g_window = new SystemLevelWindow(systemLevel(), &KVX());
        g_window->setAttribute(Qt::WA_DeleteOnClose);
        AppearanceSettings &a = settings().appearance;
        // Zero in either coordinate counts as no stored place, and the window stays where Qt puts
        // it.
        if (a.sysLevelLeft != 0 && a.sysLeveltop != 0)
            g_window->move(toPixels(g_window, a.sysLevelLeft), toPixels(g_window, a.sysLeveltop));
        a.showsyslevel = numeric::kOn;
        QObject::connect(g_window, &SystemLevelWindow::closed, [] {
            AppearanceSettings &s = settings().appearance;
            // Open at shut-down: it opens again at the next start.
            if (!shellState().appExiting)
                s.showsyslevel = numeric::kOff;
            // The place is read through g_window, so this has to run before the closed window is
            // deleted.
            s.sysLevelLeft = toTwips(g_window, g_window->x());
            s.sysLeveltop = toTwips(g_window, g_window->y());
        });
    }
    return *g_window;
}

} // namespace

SystemLevelWindow *systemLevelWindow()
{
    return g_window;
}

void wireSystemLevel(StartupServices &s)
{
    workspace().registerWindow(
        kWindow, mdiModuleWindow([] { return &window(); }, [] { return !g_window.isNull(); }));
    // Open at the shut-down, it closes with the other child windows: its place is stored
    // before the settings are written, and it opens again at the next start.
    shutDown().hooks().unloadChildWindows = [] {
        if (g_window)
            g_window->close();
    };
    s.setStaticWindows = [] {
        if (settings().appearance.showsyslevel != 0)
            workspace().openWindow(kWindow);
        return true;
    };
}

void wireSystemLevelViews(AudioControl &control)
{
    AudioViewHooks &v = control.views;
    // The flag alone does not prove the window is on screen: it stays on when the window closes at
    // exit, so the window itself is asked too.
    v.sysLevelShown = [] {
        return settings().appearance.showsyslevel != 0 && g_window && g_window->isVisible();
    };
    v.updateSysLevel = [] {
        if (g_window)
            g_window->updateSysLevel();
    };
}

} // namespace kvx
