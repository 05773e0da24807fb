// The comms set-up's fields: every one checked before any is stored.
#include "comms/comms_ports.h"
#include "comms/comms_setup_form.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

#include <functional>

namespace kvx {
namespace {

// Builds a set-up form from the default device tables, changes fields in it, and checks both what
// the form refuses and what it writes back. The tests enter the form by validate alone, by store
// alone, and by apply, which either returns a message and leaves the tables as they were or stores
// the form. Numbers are text in the form and integers in the tables, so storing includes a
// conversion. The Comm numbers in the messages run on through the three groups: serial from 1,
// Telnet from 5, UDP from 13.
class CommsSetupFormTest : public ::testing::Test
{
protected:
    CommsSetupFormTest()
    {
        // The tables must be filled before the form reads its starting values from them, which is
        // why form is assigned in the body and not where it is declared.
        Startup::initDeviceTables(show);
        form = CommsSetupForm::fromTables(show.serialPortTable, show.netConnectionTable);
    }
    ShowData show;
    RecordingPrompter prompter;
    CommsSetupForm form;
};

TEST_F(CommsSetupFormTest, DefaultsPassAndStoreUnchanged)
{
    EXPECT_EQ(form.validate(), std::nullopt);
    // Storing into a copy keeps show as the reference. The numbers have gone from table to text
    // and now go back, so a conversion that altered a default would show up as a difference.
    ShowData copy = show;
    form.store(copy.serialPortTable, copy.netConnectionTable);
    EXPECT_EQ(copy.serialPortTable, show.serialPortTable);
    EXPECT_EQ(copy.netConnectionTable, show.netConnectionTable);
}

TEST_F(CommsSetupFormTest, ABadFieldAnywhereStoresNothing)
{
    struct Case
    {
        const char *what;
        std::function<void(CommsSetupForm &)> edit;
        const char *message; // nullptr: accepted
    };
    const Case cases[] = {
        { "empty baud", [](auto &f) { f.serial[0].baud.clear(); },
          "Comm 1 (Serial 1): the baud rate must be a whole number." },
        { "baud with letters", [](auto &f) { f.serial[1].baud = QStringLiteral("96OO"); },
          "Comm 2 (Serial 2): the baud rate must be a whole number." },
        { "typed port", [](auto &f) { f.serial[2].portPosition = -1; },
          "Comm 3 (Serial 3): choose a port from 1 to 16." },
        { "typed parity", [](auto &f) { f.serial[3].parity = -1; },
          "Comm 4 (Serial 4): choose a parity from the list." },
        { "data bits 9", [](auto &f) { f.serial[0].dataBits = QStringLiteral("9"); },
          "Comm 1 (Serial 1): data bits must be 5, 6, 7 or 8." },
        { "stop bits 3", [](auto &f) { f.serial[0].stopBits = QStringLiteral("3"); },
          "Comm 1 (Serial 1): stop bits must be 1 or 2." },
        { "typed handshake", [](auto &f) { f.serial[0].handshake = 4; },
          "Comm 1 (Serial 1): choose a handshake from the list." },
        { "empty telnet port", [](auto &f) { f.telnet[7].port.clear(); },
          "Comm 12 (Telnet 8): the port must be a number from 0 to 65535." },
        { "telnet port too big", [](auto &f) { f.telnet[0].port = QStringLiteral("65536"); },
          "Comm 5 (Telnet 1): the port must be a number from 0 to 65535." },
        { "pasted blank in address",
          [](auto &f) { f.telnet[1].address = QStringLiteral("10.0.0.1 ; rm"); },
          "Comm 6 (Telnet 2): the host address is not valid." },
        { "dotted but not an address", [](auto &f) { f.udp[0].host = QStringLiteral("1.2.3.999"); },
          "Comm 13 (UDP 1): the host address is not valid." },
        { "negative UDP port", [](auto &f) { f.udp[7].port = QStringLiteral("-1"); },
          "Comm 20 (UDP 8): the port must be a number from 0 to 65535." },
        // Good values that look unusual.
        { "host name", [](auto &f) { f.udp[2].host = QStringLiteral("desk.local"); }, nullptr },
        { "empty address", [](auto &f) { f.telnet[2].address.clear(); }, nullptr },
        { "padded number", [](auto &f) { f.serial[0].baud = QStringLiteral(" 19200 "); }, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CommsSetupForm edited = form;
        // A valid change that goes along with every case: it must stay out of the table when
        // another field is refused and arrive there when the form is accepted.
        edited.serial[0].name = QStringLiteral("Projector");
        c.edit(edited);
        ShowData before = show;
        CommsPorts ports(&show.serialPortTable, &show.netConnectionTable);
        const std::optional<QString> problem
            = edited.apply(show.serialPortTable, show.netConnectionTable, ports);
        if (c.message) {
            EXPECT_EQ(problem, QString::fromUtf8(c.message));
            EXPECT_EQ(show.serialPortTable, before.serialPortTable);
            EXPECT_EQ(show.netConnectionTable, before.netConnectionTable);
        } else {
            EXPECT_EQ(problem, std::nullopt);
            EXPECT_EQ(show.serialPortTable[0].name, QStringLiteral("Projector"));
        }
        // An accepted case has written to show, so the old tables are put back before the next
        // case.
        show = before;
    }
}

TEST_F(CommsSetupFormTest, StoresSwitchesAsMinusOneAndUdpWithoutSwitches)
{
    // Starting from -1 makes the zeros expected below prove that store clears both switches.
    show.netConnectionTable[9].enabled = -1; // not something a UDP entry keeps
    show.netConnectionTable[9].reconnect = -1;
    form.serial[1] = { true,
                       3,
                       QStringLiteral("Desk"),
                       QStringLiteral("38400"),
                       2,
                       QStringLiteral("7"),
                       QStringLiteral("2"),
                       3,
                       true,
                       false,
                       true };
    form.telnet[4] = { false, true, QStringLiteral("Proj"), QStringLiteral("127.0.0.1"),
                       QStringLiteral("4352") };
    // UDP entries follow the eight Telnet entries in the same table, so udp[1] lands at index 8 +
    // 1 = 9.
    form.udp[1] = { QStringLiteral("Media"), QStringLiteral("127.0.0.1"), QStringLiteral("7000") };
    form.store(show.serialPortTable, show.netConnectionTable);
    const SerialPortSettings &p = show.serialPortTable[1];
    // The fifth value goes in as 2 and is stored as 3, the eighth goes in as 3 and is stored as 2:
    // form value and table value are not the same number. The extra parentheses keep the commas
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ(
        p, (SerialPortSettings { -1, 3, QStringLiteral("Desk"), 38400, 3, 7, 2, 2, -1, 0, -1, 0 }));
    EXPECT_EQ(
        show.netConnectionTable[4],
        (NetConnection { QStringLiteral("127.0.0.1"), 4352, QStringLiteral("Proj"), 0, 0, -1 }));
    EXPECT_EQ(
        show.netConnectionTable[9],
        (NetConnection { QStringLiteral("127.0.0.1"), 7000, QStringLiteral("Media"), 0, 0, 0 }));
}

} // namespace
} // namespace kvx
