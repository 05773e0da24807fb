// The module's one wiring call: the cue list's hooks and the start-up's service windows.
#include "comms/comms_service.h"
#include "app/wiring/comms_wiring.h"
#include "comms/ui/serial_window.h"
#include "comms/ui/telnet_terminal_window.h"
#include "cuelist/cue_list.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/show_data.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMenuBar>

namespace kvx {
namespace {

// The recording loader is set before the wiring, so the two ways a window name can go are told
// apart: "MSC" must still reach that loader, while "serial" must load the serial window and not be
// passed on.
TEST(CommsWiring, FillsTheCueListHooksAndLoadsTheSerialWindowOnly)
{
    StartupServices services;
    QStringList othersLoaded;
    services.loadServiceWindow = [&](const QString &window) {
        othersLoaded.append(window);
        return true;
    };
    wireComms(services);
    // These stop the test on an empty hook, because both are called further down.
    ASSERT_TRUE(clist().hooks().cueSerial);
    ASSERT_TRUE(clist().hooks().updateSerial);

    EXPECT_TRUE(services.loadServiceWindow(QStringLiteral("MSC")));
    EXPECT_FALSE(serial().isLoaded());
    EXPECT_TRUE(services.loadServiceWindow(QStringLiteral("serial")));
    EXPECT_EQ(othersLoaded, QStringList { QStringLiteral("MSC") });
    EXPECT_TRUE(serial().isLoaded());
    // One entry for each port number an event can have, 0 to 19.
    EXPECT_EQ(serial().portCombo()->count(), 20);
    EXPECT_TRUE(comms().ports().upkeepTimer().isEnabled());

    // The header cue has no events: firing it sends nothing and succeeds.
    clist().state().selectedCueIndex = 0;
    EXPECT_TRUE(clist().hooks().cueSerial());
    EXPECT_TRUE(clist().hooks().updateSerial());
    // The timer belongs to the shared comms() object and would go on ticking into later tests.
    comms().ports().upkeepTimer().stop();
}

TEST(CommsWiring, MenuCommandsOpenTheWindows)
{
    StartupServices services;
    bool mainShown = false;
    services.showMainWindowDisabled = [&] {
        mainShown = true;
    };
    wireComms(services);
    // The function set before the wiring must still run when it is called after it.
    services.showMainWindowDisabled();
    EXPECT_TRUE(mainShown);

    MainWindow &main = KVX();
    main.click(QStringLiteral("mnuSerial"));
    EXPECT_TRUE(serial().isVisible());
    EXPECT_TRUE(main.isTicked(QStringLiteral("mnuSerial")));
    // Closing only hides it and unticks the item.
    serial().close();
    EXPECT_FALSE(serial().isVisible());
    EXPECT_FALSE(main.isTicked(QStringLiteral("mnuSerial")));

    main.click(QStringLiteral("mnuTelnet"));
    // Stops here on null, because the window is used two lines on.
    ASSERT_NE(telnetResponse(), nullptr);
    EXPECT_TRUE(comms().ports().terminalOpen());
    telnetResponse()->close();
    // No event loop runs in the test, so the deletion that closing has posted is carried out by
    // hand; until then telnetResponse() would still give the window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(telnetResponse(), nullptr);
    EXPECT_FALSE(comms().ports().terminalOpen());

    // The set-up window holds the main menus until it closes.
    main.click(QStringLiteral("mnuCommsSetup"));
    EXPECT_FALSE(main.menuBar()->isEnabled());
    QWidget *setup = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("commsSetup"))
            setup = w;
    ASSERT_NE(setup, nullptr);
    setup->close();
    // As above, the window must really be deleted before the menus are checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.menuBar()->isEnabled());
    comms().ports().upkeepTimer().stop();
}

} // namespace
} // namespace kvx
