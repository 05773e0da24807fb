// The comms windows driven as the operator would, with screenshots for review.
#include "comms_fixture.h"
#include "comms_peers.h"
#include "support/screenshot.h"

#include "comms/com_device_map.h"
#include "comms/comms_ports.h"
#include "comms/ui/comms_setup_window.h"
#include "comms/ui/serial_favourites_window.h"
#include "comms/ui/serial_window.h"
#include "comms/ui/telnet_terminal_window.h"
#include "platform/timer/virtual_timer_clock.h"
#include "show/settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeWidget>

namespace kvx {
namespace {

using Fmt = SerialEventFields;

// Drives the event editor, the set-up window, the Telnet terminal and the favourites grid through
// their widgets and handlers, then checks the widgets, the show tables and the bytes that reach a
// peer. The windows work on the fixture's show through events and ports, so a change made in a
// window can be read straight from the tables. Two kinds of time are in play: sockets need the
// real event loop, run by qWaitFor, while the timers given to ports move only when the test
// advances the virtual clock. Settings and device paths are shared by the whole process, so the
// fixture resets them around each test.
class CommsWindows : public test::CommsShowFixture
{
protected:
    CommsWindows()
    {
        settings() = Settings {};
        // The members below are already constructed when this body runs, so the address of ports
        // is valid here.
        events = SerialEvents(&show, &ports);
        // The cue is read at each call, not captured now, so a test can change selected later and
        // the next add follows it.
        events.setSelectedCue([this] { return selected; });
    }
    ~CommsWindows() override
    {
        // Done in the destructor so that it also happens when a failed ASSERT leaves a test early;
        // otherwise the next test would inherit these settings and device paths.
        settings() = Settings {};
        for (int n = comdevices::kFirstCom; n <= comdevices::kLastCom; ++n)
            comdevices::setDevicePath(n, QString());
    }

    // Declared before ports, which takes its address: the clock is then built first and destroyed
    // last.
    VirtualTimerClock clock;
    CommsPorts ports { &show.serialPortTable, &show.netConnectionTable, &clock };
};

TEST_F(CommsWindows, EditorAddsEditsAndFiltersWhatIsTyped)
{
    SerialWindow w(events);
    // The window is refreshed through these hooks, so they are set before the first event is
    // added; the list and recent text checked below depend on them.
    events.hooks().eventsChanged = [&] {
        w.updateEvents();
    };
    events.hooks().recentChanged = [&] {
        w.updateRecentList();
    };
    w.load();
    EXPECT_TRUE(w.formatButton(Fmt::Hex)->isChecked());
    // Four serial ports, eight Telnet and eight UDP connections make 20 entries, so index 4 is the
    // first Telnet connection.
    ASSERT_EQ(w.portCombo()->count(), 20);
    EXPECT_EQ(w.portCombo()->itemText(4), QStringLiteral("Telnet 1"));

    // HEX: letters go upper case, others are dropped. Keys are typed where they arrive: at
    // the editable combo box, which hands them to its line edit itself.
    QComboBox *box = w.eventString();
    QLineEdit *line = box->lineEdit();
    QTest::keyClicks(box, QStringLiteral("a1g 0d"));
    EXPECT_EQ(line->text(), QStringLiteral("A1 0D"));
    // Choosing HEX rewrites the text into pairs.
    line->setText(QStringLiteral("GO!1"));
    // G, O and ! are not hex digits and drop out; the single 1 left over gets a leading zero,
    // giving 01.
    w.formatButton(Fmt::Hex)->click();
    EXPECT_EQ(line->text(), QStringLiteral("01"));
    // ASCII: printable characters only.
    w.formatButton(Fmt::Ascii)->click();
    line->clear();
    QTest::keyClicks(box, QStringLiteral("Go\t"));
    // Built by hand so that the event carries the accented letter as text with no key code. Like
    // the tab before it, it must be dropped.
    QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u00E9"));
    QCoreApplication::sendEvent(box, &accented);
    QTest::keyClicks(box, QStringLiteral("!"));
    EXPECT_EQ(line->text(), QStringLiteral("Go!"));

    // Ports are positions in the 20-entry list: 5 is the second Telnet connection (4 + 1) and 13
    // the second UDP one (12 + 1).
    w.setFields({ QStringLiteral("1.00"), QStringLiteral("PWR ON"), 5, Fmt::Ascii, true });
    w.addEventClick();
    w.setFields({ QStringLiteral("1.00"), QStringLiteral("/go 1"), 13, Fmt::Osc, false });
    w.addEventClick();
    ASSERT_EQ(w.eventList()->topLevelItemCount(), 2);
    EXPECT_EQ(w.eventList()->topLevelItem(0)->text(0), QStringLiteral("Telnet 2"));
    EXPECT_EQ(w.eventList()->topLevelItem(1)->text(1), QStringLiteral("/go 1"));
    EXPECT_EQ(w.eventString()->itemText(0), QStringLiteral("/go 1")); // newest first

    // A click loads an event; an OSC event leaves the CR LF box as it was, disabled.
    w.includeCr()->setChecked(true);
    // itemClick counts events from 1, while topLevelItem counts from 0, so this is the OSC event
    // in row 1.
    w.itemClick(2);
    EXPECT_TRUE(w.formatButton(Fmt::Osc)->isChecked());
    EXPECT_TRUE(w.includeCr()->isChecked());
    EXPECT_FALSE(w.includeCr()->isEnabled());
    w.itemClick(1);
    EXPECT_EQ(w.portCombo()->currentIndex(), 5);
    EXPECT_TRUE(w.includeCr()->isEnabled());

    // Edit mode: double click, change, Enter applies.
    w.eventList()->setCurrentItem(w.eventList()->topLevelItem(0));
    // The double click acts on the list's current item, so that has to be set first.
    w.doubleClick();
    EXPECT_TRUE(w.editMode());
    EXPECT_TRUE(w.applyButton()->isEnabled());
    EXPECT_FALSE(w.addButton()->isEnabled());
    test::saveScreenshot(w, QStringLiteral("serial_editor_edit_mode.png"));
    line->setText(QStringLiteral("PWR OFF"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(w.editMode());
    EXPECT_TRUE(w.addButton()->isEnabled());
    // slotOf turns a cue index into a slot of the event array, and the texts in a slot count from
    // 1: data[1] is the cue's first event.
    EXPECT_EQ(slot(slotOf(1)).data[1], QStringLiteral("PWR OFF"));

    // Leaving the window ends edit mode without storing.
    w.eventList()->setCurrentItem(w.eventList()->topLevelItem(1));
    w.doubleClick();
    line->setText(QStringLiteral("NOT STORED"));
    w.endEditMode();
    EXPECT_FALSE(w.editMode());
    EXPECT_TRUE(w.removeButton()->isEnabled());
    EXPECT_EQ(slot(slotOf(1)).data[2], QStringLiteral("/go 1"));
    test::saveScreenshot(w, QStringLiteral("serial_editor.png"));
}

TEST_F(CommsWindows, SetupOpensPortsAtOnceAndOkChecksEveryField)
{
    test::PtyPair pty;
    ASSERT_TRUE(pty.ready());
    // COM 2 now leads to a pseudo-terminal, so a real open can succeed without hardware. In the
    // port list it is position 1, as the list starts at COM 1.
    ASSERT_TRUE(comdevices::setDevicePath(2, pty.programEnd()));
    QTcpServer server;
    // Port 0 lets the system pick a free port, which the test later reads back with serverPort.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    show.serialPortTable[0].enabled = -1; // opening the window opens nothing
    show.netConnectionTable[1].enabled = -1;

    CommsSetupWindow w(show, ports);
    EXPECT_EQ(show.serialPortTable[0].isOpen, 0);
    EXPECT_EQ(ports.getTelnetState(1), 0);
    test::saveScreenshot(w, QStringLiteral("comms_setup_serial.png"));

    // Ticking Enabled opens the port with the group's settings; another port closes it.
    auto &g = w.serialGroup(1);
    g.port->setCurrentIndex(1);
    // Changing the tick in code runs the same path as a click: the port opens before the call
    // returns, so the state can be checked on the next line.
    g.enabled->setChecked(true);
    EXPECT_EQ(show.serialPortTable[1].isOpen, 1);
    EXPECT_TRUE(CommsSetupWindow::lampIsGreen(g.lamp));
    EXPECT_EQ(show.serialPortTable[1].enabled, 0); // stored only by OK
    g.port->setCurrentIndex(2);
    // Qt sends a combo box's activated signal only for a user's choice, not for setCurrentIndex,
    // so the test calls the handler itself.
    w.commPortClick(1);
    EXPECT_EQ(show.serialPortTable[1].isOpen, 0);
    EXPECT_FALSE(g.enabled->isChecked());
    // A port that does not open: the message, and the box unticked again.
    ASSERT_TRUE(comdevices::setDevicePath(4, QStringLiteral("/nonexistent/tty")));
    w.serialGroup(2).port->setCurrentIndex(3);
    w.serialGroup(2).enabled->setChecked(true);
    // An ASSERT, because the next check reads messages[0] and must not run on an empty list.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Unable to Open Comm Port. The Port may be busy or unavailable."));
    EXPECT_FALSE(w.serialGroup(2).enabled->isChecked());

    // Telnet: typed letters are dropped from the port box; ticking starts the connection.
    w.tabs()->setCurrentIndex(1);
    auto &t = w.telnetGroup(0);
    t.address->setText(QStringLiteral("127.0.0.1"));
    t.port->clear();
    // The leading x must vanish and the digits stay, which leaves the server's port number alone
    // in the box.
    QTest::keyClicks(t.port, QStringLiteral("x") + QString::number(server.serverPort()));
    EXPECT_EQ(t.port->text(), QString::number(server.serverPort()));
    QTest::keyClicks(t.address, QStringLiteral(" "));
    EXPECT_EQ(t.address->text(), QStringLiteral("127.0.0.1"));
    t.enabled->setChecked(true);
    EXPECT_EQ(t.state->text(), QStringLiteral("Connecting..."));
    // Unlike a serial port's switch, which waits for OK, the Telnet switch is in the table as soon
    // as the box is ticked.
    EXPECT_EQ(show.netConnectionTable[0].enabled, -1);
    // State 7 is the connected state, as the label below confirms. The wait runs the event loop,
    // without which the socket could not finish connecting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ports.getTelnetState(0) == 7; }, 3000));
    // The virtual clock stands still during the real wait, so it is moved on by one interval to
    // let the window read the new state.
    clock.advance(CommsSetupWindow::kStateIntervalMs);
    EXPECT_EQ(t.state->text(), QStringLiteral("Connected"));
    EXPECT_TRUE(CommsSetupWindow::lampIsGreen(t.lamp));
    EXPECT_FALSE(t.address->isEnabled());
    test::saveScreenshot(w, QStringLiteral("comms_setup_telnet.png"));

    // OK with one bad field stores nothing and stays open.
    const ShowData before = show;
    // Row 3 is the fourth UDP entry: Comm 13 + 3 = 16 in the message and index 8 + 3 = 11 in the
    // table. The valid name set next must not be stored while this port is wrong.
    w.udpRow(3).port->setText(QStringLiteral("99999"));
    w.serialGroup(0).name->setText(QStringLiteral("Projector"));
    EXPECT_FALSE(w.okClick());
    EXPECT_EQ(prompter.messages.back().text,
              QStringLiteral("Comm 16 (UDP 4): the port must be a number from 0 to 65535."));
    EXPECT_EQ(show.serialPortTable[0].name, before.serialPortTable[0].name);
    w.udpRow(3).port->setText(QStringLiteral("9000"));
    EXPECT_TRUE(w.okClick());
    EXPECT_EQ(show.serialPortTable[0].name, QStringLiteral("Projector"));
    EXPECT_EQ(show.netConnectionTable[11].port, 9000);
    EXPECT_EQ(show.netConnectionTable[0].address, QStringLiteral("127.0.0.1"));
}

TEST_F(CommsWindows, TerminalShowsDeviceTextAndSendsKeys)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    show.netConnectionTable[0] = {
        QStringLiteral("127.0.0.1"), server.serverPort(), QStringLiteral("Projector"), -1, 0, 0
    };
    // This is the application's own show, separate from the fixture's. It is changed through the
    // reference, so a copy is kept and put back at the end.
    ShowData &saved = showData();
    const ShowData original = saved;
    saved.netConnectionTable = show.netConnectionTable; // the terminal names come from the show
    ports.openTelnet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 3000));
    // The device's end of the connection. The server owns the socket, so the test does not delete
    // it.
    QTcpSocket *peer = server.nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ports.getTelnetState(0) == 7; }, 3000));

    settings().appearance.telnetShowName = -1;
    {
        // The inner block ends the window's life before the check that ports no longer counts a
        // terminal as open.
        TelnetTerminalWindow w(ports);
        w.load();
        EXPECT_EQ(w.names()->count(), 8);
        EXPECT_EQ(w.names()->currentIndex(), -1);
        EXPECT_TRUE(w.includeComm()->isChecked());
        // At 15 twips to the pixel, 7000 gives 466 after integer division.
        EXPECT_EQ(w.width(), 7000 / 15); // no stored size: 7000 twips

        peer->write("POWER=1");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.text().isEmpty(); }, 2000));
        EXPECT_EQ(w.text(), QStringLiteral("Projector: \nPOWER=1"));
        w.includeComm()->click();
        EXPECT_EQ(settings().appearance.telnetShowName, 0);
        // With the name switched off no heading comes before the text. The tags must appear as
        // plain characters, and CR LF becomes a single line break. New text is held back until
        // flushPending, so that call must come before the check.
        w.dataArrival(QStringLiteral("<b>2</b>\r\n"), 0);
        w.flushPending();
        EXPECT_EQ(w.text(), QStringLiteral("Projector: \nPOWER=1<b>2</b>\n"));

        // Keys go to the chosen connection as key codes; without echo they stay out.
        QTest::keyClick(w.output(), Qt::Key_A);
        // The key before this had no connection chosen: it was echoed as the final a in the
        // window, but the peer must never receive it.
        w.names()->setCurrentIndex(0);
        w.echo()->setChecked(false);
        QTest::keyClick(w.output(), Qt::Key_A, Qt::ShiftModifier); // Shift goes down first
        QByteArray got;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // TCP may deliver the two bytes separately, so they are collected until both are
                // there.
                got += peer->readAll();
                return got.size() >= 2;
            },
            2000));
        // 0x10 is the code of the Shift key and A that of the letter key. The literal is split
        // because "\x10A" would be read as one longer hex escape.
        EXPECT_EQ(got,
                  QByteArray("\x10"
                             "A"));
        EXPECT_EQ(w.text(), QStringLiteral("Projector: \nPOWER=1<b>2</b>\na"));
        test::saveScreenshot(w, QStringLiteral("telnet_terminal.png"));

        // A flood keeps only the newest text and arrives in one batch.
        const QString chunk(1000, u'x');
        // 500 chunks of 1000 characters plus END come to 500,003. When the text is cut to the
        // limit the oldest part has to go, so END must still be last.
        for (int i = 0; i < 500; ++i)
            w.dataArrival(chunk, 0);
        w.dataArrival(QStringLiteral("END"), 0);
        w.flushPending();
        EXPECT_LE(w.text().size(), TelnetTerminalWindow::kKeptCharacters);
        EXPECT_TRUE(w.text().endsWith(QStringLiteral("xxEND")));
    }
    EXPECT_FALSE(ports.terminalOpen());
    saved = original;
}

TEST_F(CommsWindows, FavouritesGridEditsAndAddsToTheCue)
{
    for (const auto &[text, format] : { std::pair(QStringLiteral("01 02"), int(Fmt::Hex)),
                                        std::pair(QStringLiteral("/go"), int(Fmt::Osc)) }) {
        SerialEventFields f;
        f.text = text;
        f.format = format;
        f.port = 4;
        events.addFavourite(f);
    }
    QString editorCue = QStringLiteral("1.00");
    // The callback supplies the editor's cue number and text when the window asks for them.
    SerialFavouritesWindow w(events, [&] { return std::pair(editorCue, QStringLiteral("typed")); });
    ASSERT_EQ(w.grid()->rowCount(), 2);
    EXPECT_EQ(w.grid()->item(0, 0)->text(), QStringLiteral("HEX"));
    EXPECT_EQ(w.grid()->item(1, 1)->text(), QStringLiteral("Telnet 1"));

    // A HEX data cell takes pairs; the stored bytes stay as made.
    w.editStart(1, SerialFavouritesWindow::DataColumn);
    w.dataEditor()->clear();
    // Digits are grouped from the left and a lone last digit gets a leading zero, so abc becomes
    // AB 0C.
    QTest::keyClicks(w.dataEditor(), QStringLiteral("abc"));
    QTest::keyClick(w.dataEditor(), Qt::Key_Return);
    // Favourites are stored from index 1, so grid row 0 is entry 1.
    EXPECT_EQ(show.serialFavourites[1].data, QStringLiteral("AB 0C"));
    EXPECT_EQ(show.serialFavourites[1].hexData, QByteArray("\x01\x02"));
    // Esc leaves the comment as it was.
    w.editStart(2, SerialFavouritesWindow::CommentColumn);
    w.commentEditor()->setText(QStringLiteral("lost"));
    QTest::keyClick(w.commentEditor(), Qt::Key_Escape);
    EXPECT_TRUE(show.serialFavourites[2].comment.isEmpty());
    EXPECT_FALSE(w.commentEditor()->isVisible());
    // CR LF flips for HEX at once, never for OSC.
    w.editStart(1, SerialFavouritesWindow::CrColumn);
    w.editStart(2, SerialFavouritesWindow::CrColumn);
    EXPECT_EQ(show.serialFavourites[1].includeCrLf, -1);
    EXPECT_EQ(show.serialFavourites[2].includeCrLf, 0);
    test::saveScreenshot(w, QStringLiteral("serial_favourites.png"));

    // Added to the cue with the edited text's bytes; the editor's text becomes recent.
    selected = 2;
    w.grid()->selectRow(0);
    w.addClick();
    // Slot 0 stands for a cue with no events, so the check also guards the read that follows.
    ASSERT_NE(slotOf(2), 0);
    // These bytes come from the edited text, not from the hexData stored with the favourite, which
    // still holds 01 02.
    EXPECT_EQ(slot(slotOf(2)).hexData[1], QByteArray("\xAB\x0C"));
    EXPECT_EQ(show.serialRecentMessages.back(), QStringLiteral("typed"));
}

TEST_F(CommsWindows, FavouritesRefuseTheHeaderCueAndDeleteWithoutAsking)
{
    SerialEventFields f;
    f.text = QStringLiteral("A");
    f.format = Fmt::Ascii;
    events.addFavourite(f);
    SerialFavouritesWindow w(events, [] { return std::pair(QStringLiteral("0.00"), QString()); });
    w.grid()->selectRow(0);
    w.addClick();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Cannot add data to default header cue!"));
    // An event array without events still has its element 0, so a size of 1 means that nothing was
    // added.
    EXPECT_EQ(show.serialEventArray.size(), 1u);
    w.deleteClick();
    // Favourites keep an element 0 too, which the grid does not show: one element left means no
    // rows.
    EXPECT_EQ(show.serialFavourites.size(), 1u);
    EXPECT_EQ(w.grid()->rowCount(), 0);
    w.deleteClick(); // nothing left: nothing happens
}

} // namespace
} // namespace kvx
