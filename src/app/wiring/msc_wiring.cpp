/*
 * Gives the cue list its MSC actions and manages the MSC editor and the transport panel.
 * wireMscModule installs the delete and paste hooks at once, while firing, refreshing and the menu
 * handlers wait until loadMsc runs as the loader of the service window. The editor is built once
 * and reused after closing; the panel is destroyed on closing and built anew.
 */
#include "app/wiring/msc_wiring.h"
#include "app/wiring/wiring_order.h"

#include "cuelist/cue_list.h"
#include "midi/msc/msc_control.h"
#include "midi/msc/ui/machine_control_window.h"
#include "midi/msc/ui/msc_window.h"
#include "shell/show_commands.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/show_data.h"

#include <QPointer>

namespace kvx {

namespace {

QPointer<MscWindow> g_mscWindow;
QPointer<MachineControlWindow> g_machineControl;

const QString kShowControlItem = QStringLiteral("mnuShowControl");
const QString kMachineControlItem = QStringLiteral("mnuMachineControl");

void showTool(QWidget &w)
{
    w.show();
    w.raise();
    w.activateWindow();
}

// What the start-up's loading of the hidden service window `MSC` does.
void loadMsc()
{
    CueListHooks &hooks = clist().hooks();
    hooks.cueMsc = [] {
        return MSC().cueMsc();
    };
    hooks.updateMsc = [] {
        MSC().updatemsc();
        return true;
    };
    mscWindow();
    MainWindow &main = KVX();
    main.setClickHandler(kShowControlItem, [] { mnuShowControl_Click(); });
    main.setClickHandler(kMachineControlItem, [] { mnuMachineControl_Click(); });
    // Only an existing editor is recoloured; without the first test, mscWindow() would create one.
    main.setColourOperation(
        QStringLiteral("MSC"), [] { return bool(g_mscWindow); },
        [] { mscWindow().updateColourTheme(); });
}

} // namespace

MscWindow &mscWindow()
{
    if (!g_mscWindow) {
        g_mscWindow = new MscWindow(MSC(), &KVX());
        g_mscWindow->setClosedHandler([] { KVX().setTicked(kShowControlItem, false); });
    }
    return *g_mscWindow;
}

MachineControlWindow *machineControlWindow()
{
    // Null before the first opening and again once a closed panel has been deleted, so callers
    // must test it each time.
    return g_machineControl;
}

void mnuShowControl_Click()
{
    MscWindow &w = mscWindow();
    showData().workspaceLayout.MSC.visible = -1;
    KVX().setTicked(kShowControlItem, true);
    showTool(w);
}

void mnuMachineControl_Click()
{
    if (!g_machineControl) {
        g_machineControl = new MachineControlWindow(nullptr, &KVX());
        // Deletion on closing empties g_machineControl, which is what makes the next click build a
        // new panel.
        g_machineControl->setAttribute(Qt::WA_DeleteOnClose);
        g_machineControl->setClosedHandler([] { KVX().setTicked(kMachineControlItem, false); });
    }
    showData().workspaceLayout.machineControl.visible = -1;
    KVX().setTicked(kMachineControlItem, true);
    showTool(*g_machineControl);
}

void wireMscModule(StartupServices &services)
{
    clist().hooks().deleteMscEvents = [] {
        // The comma drops whatever the call returns and reports true.
        return MSC().deleteAll(), true;
    };
    clist().hooks().pasteMscEvents = [](int a, int b) {
        return MSC().pasteMscCue(a, b), true;
    };
    services.serviceWindowLoaders[QStringLiteral("MSC")].add(wiringorder::msc, [] {
        loadMsc();
        return true;
    });
    // The window's widgets, hidden, while the splash waits; loading it only links it then.
    services.buildDuringSecondWait.add(wiringorder::msc, [] { mscWindow(); });
    showCommands().hooks().refreshWindows.add(wiringorder::msc, [] {
        // Before the editor is loaded, opening a show skips this refresh.
        if (MSC().isLoaded())
            MSC().updatemsc();
    });
}

} // namespace kvx
