// The module's one wiring call: the cue list's hooks and the start-up's service windows.
#include "comms/comms_service.h"
#include "comms/ui/comms_wiring.h"
#include "comms/ui/serial_window.h"
#include "cuelist/cue_list.h"
#include "shell/startup_services.h"
#include "show/show_data.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace kvx {
namespace {

TEST(CommsWiring, FillsTheCueListHooksAndLoadsTheSerialWindowOnly)
{
    StartupServices services;
    QStringList othersLoaded;
    services.loadServiceWindow = [&](const QString &window) {
        othersLoaded.append(window);
        return true;
    };
    wireComms(services);
    ASSERT_TRUE(clist().hooks().cueSerial);
    ASSERT_TRUE(clist().hooks().updateSerial);

    EXPECT_TRUE(services.loadServiceWindow(QStringLiteral("MSC")));
    EXPECT_FALSE(serial().isLoaded());
    EXPECT_TRUE(services.loadServiceWindow(QStringLiteral("serial")));
    EXPECT_EQ(othersLoaded, QStringList { QStringLiteral("MSC") });
    EXPECT_TRUE(serial().isLoaded());
    EXPECT_EQ(serial().portCombo()->count(), 20);
    EXPECT_TRUE(comms().ports().upkeepTimer().isEnabled());

    // The header cue has no events: firing it sends nothing and succeeds.
    clist().state().selectedCueIndex = 0;
    EXPECT_TRUE(clist().hooks().cueSerial());
    EXPECT_TRUE(clist().hooks().updateSerial());
    comms().ports().upkeepTimer().stop();
}

} // namespace
} // namespace kvx
