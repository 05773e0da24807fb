// The module's one wiring call: the cue list's hooks, the two service windows and their
// menu commands.
#include "comms/comms_ports.h"
#include "comms/comms_service.h"
#include "cuelist/cue_list.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/show_data.h"
#include "triggers/system_commands.h"
#include "triggers/trigger_lists.h"
#include "triggers/triggers_service.h"
#include "triggers/ui/sys_command_window.h"
#include "triggers/ui/trigger_list_window.h"
#include "app/wiring/triggers_wiring.h"

#include <gtest/gtest.h>

namespace kvx {
namespace {

// Wiring fills hooks on objects reached through free functions such as clist() and
// systemCommands(), so the test looks at those objects rather than at anything wireTriggers
// returns.
TEST(TriggersWiring, FillsTheCueListHooksAndLoadsBothWindows)
{
    StartupServices services;
    QStringList othersLoaded;
    // This loader has to be in place before wireTriggers runs. The wiring answers for its own two
    // window names and passes other names on to the loader it found, which is why "serial" alone
    // ends up in othersLoaded.
    services.loadServiceWindow = [&](const QString &window) {
        othersLoaded.append(window);
        return true;
    };
    wireTriggers(services);
    CueListHooks &h = clist().hooks();
    // An assertion is used because three of these hooks are called further down, and an empty one
    // could not be.
    ASSERT_TRUE(h.cueCommand && h.cueCommandArrayPos && h.updateCommand && h.updateTriglist);
    // The commands that are the cue list's own operations reach its operator.
    const SystemCommandHooks &commands = systemCommands().hooks();
    EXPECT_TRUE(commands.restartShow && commands.stopEverything && commands.stopMidiSequences);

    EXPECT_TRUE(services.loadServiceWindow(QStringLiteral("serial")));
    EXPECT_TRUE(services.loadServiceWindow(QStringLiteral("sysCommand")));
    EXPECT_TRUE(services.loadServiceWindow(QStringLiteral("extTrig")));
    EXPECT_EQ(othersLoaded, QStringList { QStringLiteral("serial") });
    EXPECT_TRUE(sysCommand().isLoaded());
    EXPECT_TRUE(extTrig().isLoaded());
    EXPECT_TRUE(triggerLists().isLoaded());
    // The layout stored with the show records a loaded window as -1.
    EXPECT_EQ(showData().workspaceLayout.sysCommand.loaded, -1);

    // The header cue has no commands; the hooks succeed and change nothing.
    clist().state().selectedCueIndex = 0;
    EXPECT_TRUE(h.cueCommand());
    EXPECT_TRUE(h.updateCommand());
    EXPECT_TRUE(h.updateTriglist());

    // Net output is switched for real by its commands.
    systemCommands().executeSystemCommand(QStringLiteral("DSO"), 0, 0, 0, 0, {});
    EXPECT_TRUE(comms().ports().netOutputDisabled());
    systemCommands().executeSystemCommand(QStringLiteral("ESO"), 0, 0, 0, 0, {});
    // Switching output back on also leaves the shared comms object enabled for whatever runs next
    // in this process.
    EXPECT_FALSE(comms().ports().netOutputDisabled());
}

TEST(TriggersWiring, MenuCommandsShowTheWindows)
{
    StartupServices services;
    wireTriggers(services);
    services.showMainWindowDisabled();
    MainWindow &main = KVX();
    main.click(QStringLiteral("mnuSysCommand"));
    EXPECT_TRUE(sysCommand().isVisible());
    EXPECT_TRUE(main.isTicked(QStringLiteral("mnuSysCommand")));
    sysCommand().close();
    EXPECT_FALSE(sysCommand().isVisible());
    // The window was closed directly, not through its menu item, so the tick has to follow the
    // window's visibility and not just the clicks.
    EXPECT_FALSE(main.isTicked(QStringLiteral("mnuSysCommand")));

    main.click(QStringLiteral("mnuExtTrig"));
    EXPECT_TRUE(extTrig().isVisible());
    // Showing the window also writes to the show's layout, where visible is -1, as loaded is in
    // the test above.
    EXPECT_EQ(showData().workspaceLayout.extTrig.visible, -1);
    extTrig().close();
    EXPECT_FALSE(extTrig().isVisible());
    EXPECT_FALSE(main.isTicked(QStringLiteral("mnuExtTrig")));
}

} // namespace
} // namespace kvx
