/*
 * Lets the user view and edit the show's serial, Telnet and UDP connections on four tabs, with a
 * lamp for the state of each serial and Telnet connection. The two tables in ShowData become a
 * CommsSetupForm, which showForm() spreads over the widgets; on OK, form() gathers it again and
 * apply() takes it back or returns a message. Some clicks act before OK: the Enabled boxes open
 * and close connections through CommsPorts at once, and the Telnet boxes also write to the table.
 * Filling widgets from code fires the same toggled signals as a click, so the handlers hold back
 * by m_loadingSettings or by the current tab. A timer polls the Telnet states, because a
 * connection can change after the click that started it.
 */
#include "comms/ui/comms_setup_window.h"

#include "comms/comms_ports.h"
#include "platform/numeric/numeric.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"
#include "show/show_data.h"
#include "widgets/typed_key.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kvx {

namespace {

const QColor kLampRed(192, 0, 0);
const QColor kLampGreen(0, 255, 0);

// The values are tab positions and must follow the order of the addTab() calls in the constructor,
// because the click handlers compare them with currentIndex().
enum Tab { SerialTab = 0, Telnet1Tab = 1, Telnet2Tab = 2, UdpTab = 3 };

// Editable, so a value outside the list can be typed or shown, such as an unusual baud rate.
// NoInsert keeps typed text from becoming a new entry, which would shift the meaning of the
// positions that form() reads.
QComboBox *listBox(QWidget *parent, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

// Both ends are included: numbers(5, 8) gives "5", "6", "7", "8". For numbers(1, 16) the entry at
// position n reads n + 1, which is why the port handlers add 1 to currentIndex().
QStringList numbers(int from, int to)
{
    QStringList list;
    for (int n = from; n <= to; ++n)
        list.append(QString::number(n));
    return list;
}

} // namespace

CommsSetupWindow::CommsSetupWindow(ShowData &show, CommsPorts &ports, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_show(show)
    , m_ports(ports)
{
    setObjectName(QStringLiteral("commsSetup"));
    setWindowTitle(QStringLiteral("Comms Setup"));
    // Closing destroys the window, so it has to be created with new, and no pointer to it may be
    // used once close() has taken effect.
    setAttribute(Qt::WA_DeleteOnClose);

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(buildSerialTab(), QStringLiteral("Serial 1-4"));
    m_tabs->addTab(buildTelnetTab(0), QStringLiteral("Telnet 1-4"));
    m_tabs->addTab(buildTelnetTab(4), QStringLiteral("Telnet 5-8"));
    m_tabs->addTab(buildUdpTab(), QStringLiteral("UDP 1-8"));
    // The serial tab has to be current before showForm() runs. telnetEnabledClick() does not look
    // at m_loadingSettings; it stays quiet during loading only because neither Telnet tab is in
    // front.
    m_tabs->setCurrentIndex(SerialTab);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, [this] { okClick(); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);

    // Opening shows the tables; the handlers stay quiet meanwhile.
    m_loadingSettings = true;
    showForm(CommsSetupForm::fromTables(show.serialPortTable, show.netConnectionTable));
    // The two tables mark an open connection differently: isOpen is 1 for a serial port but -1 for
    // a Telnet connection. A table with fewer entries than the window has groups leaves the
    // remaining lamps red.
    for (int i = 0; i < 4; ++i)
        setLamp(m_serial[size_t(i)].lamp,
                size_t(i) < show.serialPortTable.size()
                    && show.serialPortTable[size_t(i)].isOpen == 1);
    for (int i = 0; i < 8; ++i) {
        const bool started = size_t(i) < show.netConnectionTable.size()
            && show.netConnectionTable[size_t(i)].isOpen == -1;
        setLamp(m_telnet[size_t(i)].lamp, started);
        // Address and port stay locked while a connection is started, so the fields keep showing
        // the values it was opened with.
        setTelnetBoxesEnabled(i, !started);
    }
    m_loadingSettings = false;

    m_stateTimer.setIntervalMs(kStateIntervalMs);
    m_stateTimer.setTimeoutHandler([this] { refreshTelnetStates(); });
    m_stateTimer.start();
}

CommsSetupWindow::~CommsSetupWindow() = default;

// The page is created without a parent; addTab() takes ownership of it. The index i of a group is
// also its index in serialPortTable and the one passed to CommsPorts.
QWidget *CommsSetupWindow::buildSerialTab()
{
    static const char *captions[]
        = { "Comm 1 (Serial 1)", "Comm2 (Serial 2)", "Comm 3 (Serial 3)", "Comm 4 (Serial 4)" };
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    for (int i = 0; i < 4; ++i) {
        auto *box = new QGroupBox(QString::fromLatin1(captions[i]), page);
        box->setObjectName(QStringLiteral("Comm%1").arg(i + 1));
        SerialGroup &g = m_serial[size_t(i)];
        g.enabled = new QCheckBox(QStringLiteral("Enabled"), box);
        g.lamp = new QLabel(box);
        g.port = listBox(box, numbers(1, 16));
        g.baud = listBox(
            box,
            { "300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200" });
        g.parity = listBox(box, { "None", "Odd", "Even", "Mark", "Space" });
        g.dataBits = listBox(box, numbers(5, 8));
        g.stopBits = listBox(box, numbers(1, 2));
        g.handshake = listBox(box, { "None", "RTS", "RTSXonXoff", "XonXoff" });
        g.name = new QLineEdit(box);
        g.rts = new QCheckBox(QStringLiteral("RTSEn"), box);
        g.dtr = new QCheckBox(QStringLiteral("DTREn"), box);
        g.nullDiscard = new QCheckBox(QStringLiteral("Null Discard"), box);
        auto *form = new QGridLayout(box);
        form->addWidget(g.enabled, 0, 0);
        form->addWidget(g.lamp, 0, 1);
        form->addWidget(new QLabel(QStringLiteral("Name:"), box), 0, 2);
        form->addWidget(g.name, 0, 3, 1, 3);
        const std::pair<const char *, QComboBox *> lists[] = {
            { "Port:", g.port },     { "Baud:", g.baud },     { "Parity:", g.parity },
            { "Data:", g.dataBits }, { "Stop:", g.stopBits }, { "Hand:", g.handshake },
        };
        // Three label and list pairs go on each row, below the row with the name. For k = 4,
        // "Stop:", the row is 1 + 4 / 3 = 2, the label column (4 % 3) * 2 = 2 and the list column
        // 3.
        for (int k = 0; k < 6; ++k) {
            form->addWidget(new QLabel(QString::fromLatin1(lists[k].first), box), 1 + k / 3,
                            (k % 3) * 2);
            form->addWidget(lists[k].second, 1 + k / 3, (k % 3) * 2 + 1);
        }
        form->addWidget(g.rts, 3, 1);
        form->addWidget(g.dtr, 3, 3);
        form->addWidget(g.nullDiscard, 3, 5);
        grid->addWidget(box, i / 2, i % 2);
        // toggled also fires when code changes the box, and commEnabledClick() relies on that to
        // close a port after a failed open. activated fires only for a choice by the user, so
        // showForm() does not set off commPortClick().
        connect(g.enabled, &QCheckBox::toggled, this, [this, i] { commEnabledClick(i); });
        connect(g.port, &QComboBox::activated, this, [this, i] { commPortClick(i); });
    }
    return page;
}

// Builds four groups starting at `first`, which is 0 or 4. The index i runs on across both tabs,
// so it addresses m_telnet, netConnectionTable and CommsPorts without conversion; only the grid
// position is taken relative to `first`.
QWidget *CommsSetupWindow::buildTelnetTab(int first)
{
    static const char *captions[]
        = { "Comm5 (Telnet 1)",  "Comm 6 (Telnet 2)",  "Comm 7 (Telnet 3)",  "Comm 8 (Telnet 4)",
            "Comm 9 (Telnet 5)", "Comm 10 (Telnet 6)", "Comm 11 (Telnet 7)", "Comm 12 (Telnet 8)" };
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    for (int i = first; i < first + 4; ++i) {
        auto *box = new QGroupBox(QString::fromLatin1(captions[i]), page);
        TelnetGroup &g = m_telnet[size_t(i)];
        g.enabled = new QCheckBox(QStringLiteral("Enabled"), box);
        g.lamp = new QLabel(box);
        g.name = new QLineEdit(box);
        g.address = new QLineEdit(box);
        g.port = new QLineEdit(box);
        g.state = new QLineEdit(QStringLiteral("Closed"), box);
        g.state->setReadOnly(true);
        g.reconnect = new QCheckBox(QStringLiteral("Reconnect"), box);
        // The window itself filters the keys of these fields; see eventFilter(), which tells
        // address fields from port fields by comparing pointers.
        g.address->installEventFilter(this);
        g.port->installEventFilter(this);
        auto *form = new QGridLayout(box);
        form->addWidget(g.enabled, 0, 0);
        form->addWidget(g.lamp, 0, 1);
        form->addWidget(g.state, 0, 2);
        form->addWidget(g.reconnect, 0, 3);
        form->addWidget(new QLabel(QStringLiteral("Port Name:"), box), 1, 0);
        form->addWidget(g.name, 1, 1, 1, 3);
        // The groups of telnet 2 and 6 have always read with two blanks.
        const bool wide = i == 1 || i == 5;
        form->addWidget(
            new QLabel(wide ? QStringLiteral("Host  Address:") : QStringLiteral("Host Address:"),
                       box),
            2, 0);
        form->addWidget(g.address, 2, 1);
        form->addWidget(new QLabel(QStringLiteral("Port:"), box), 2, 2);
        form->addWidget(g.port, 2, 3);
        grid->addWidget(box, (i - first) / 2, (i - first) % 2);
        connect(g.enabled, &QCheckBox::toggled, this, [this, i] { telnetEnabledClick(i); });
        connect(g.reconnect, &QCheckBox::toggled, this, [this, i] { telnetReconnectClick(i); });
    }
    return page;
}

// UDP rows have no Enabled box and no lamp, so nothing here acts before OK. Grid row 0 holds the
// headings, which is why entry i sits in row i + 1.
QWidget *CommsSetupWindow::buildUdpTab()
{
    auto *page = new QWidget;
    auto *outer = new QVBoxLayout(page);
    auto *box = new QGroupBox(QStringLiteral("Comm 13-20 (UDP 1-8)"), page);
    box->setObjectName(QStringLiteral("udpFrame"));
    outer->addWidget(box);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Port Name:"), box), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Host Address:"), box), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Port:"), box), 0, 3);
    for (int i = 0; i < 8; ++i) {
        UdpRow &r = m_udp[size_t(i)];
        r.name = new QLineEdit(box);
        r.host = new QLineEdit(box);
        r.port = new QLineEdit(box);
        r.host->installEventFilter(this);
        r.port->installEventFilter(this);
        grid->addWidget(new QLabel(QStringLiteral("UDP %1:").arg(i + 1), box), i + 1, 0);
        grid->addWidget(r.name, i + 1, 1);
        grid->addWidget(r.host, i + 1, 2);
        grid->addWidget(r.port, i + 1, 3);
    }
    return page;
}

// A QLabel paints its Window colour only with autoFillBackground on. The state is also kept as the
// "green" property, so lampIsGreen() can read it back without comparing colours.
void CommsSetupWindow::setLamp(QLabel *lamp, bool green)
{
    lamp->setFixedSize(16, 16);
    lamp->setAutoFillBackground(true);
    QPalette p = lamp->palette();
    p.setColor(QPalette::Window, green ? kLampGreen : kLampRed);
    lamp->setPalette(p);
    lamp->setProperty("green", green);
}

bool CommsSetupWindow::lampIsGreen(const QLabel *lamp)
{
    return lamp->property("green").toBool();
}

void CommsSetupWindow::setTelnetBoxesEnabled(int i, bool enabled)
{
    m_telnet[size_t(i)].address->setEnabled(enabled);
    m_telnet[size_t(i)].port->setEnabled(enabled);
}

// The braces fill the form's structs by position, so their order must match the member order in
// CommsSetupForm; two swapped texts or two swapped switches would still compile.
CommsSetupForm CommsSetupWindow::form() const
{
    CommsSetupForm f;
    // A typed text that matches no entry of a list leaves no position (-1).
    const auto position = [](const QComboBox *box) {
        // Looks up the visible text instead of using currentIndex(), since typing into an editable
        // list need not move the index. In the port list "5" gives 4 and "17" gives -1.
        return box->findText(box->currentText());
    };
    for (size_t i = 0; i < 4; ++i) {
        const SerialGroup &g = m_serial[i];
        f.serial[i]
            = { g.enabled->isChecked(),    position(g.port),          g.name->text(),
                g.baud->currentText(),     position(g.parity),        g.dataBits->currentText(),
                g.stopBits->currentText(), position(g.handshake),     g.rts->isChecked(),
                g.dtr->isChecked(),        g.nullDiscard->isChecked() };
    }
    for (size_t i = 0; i < 8; ++i) {
        const TelnetGroup &g = m_telnet[i];
        f.telnet[i] = { g.enabled->isChecked(), g.reconnect->isChecked(), g.name->text(),
                        g.address->text(), g.port->text() };
        const UdpRow &r = m_udp[i];
        f.udp[i] = { r.name->text(), r.host->text(), r.port->text() };
    }
    return f;
}

// Fires the toggled handlers while it sets the check boxes, so the caller must have
// m_loadingSettings set and the serial tab in front. Baud, data bits and stop bits go in as text
// and may hold values missing from their lists; parity, handshake and port are set by position.
void CommsSetupWindow::showForm(const CommsSetupForm &f)
{
    for (size_t i = 0; i < 4; ++i) {
        const CommsSetupForm::Serial &s = f.serial[i];
        SerialGroup &g = m_serial[i];
        g.baud->setEditText(s.baud);
        g.parity->setCurrentIndex(s.parity);
        g.handshake->setCurrentIndex(s.handshake);
        g.dataBits->setEditText(s.dataBits);
        g.stopBits->setEditText(s.stopBits);
        g.enabled->setChecked(s.enabled);
        g.rts->setChecked(s.rts);
        g.dtr->setChecked(s.dtr);
        g.nullDiscard->setChecked(s.nullDiscard);
        g.name->setText(s.name);
        g.port->setCurrentIndex(s.portPosition);
    }
    for (size_t i = 0; i < 8; ++i) {
        const CommsSetupForm::Telnet &t = f.telnet[i];
        TelnetGroup &g = m_telnet[i];
        g.enabled->setChecked(t.enabled);
        g.reconnect->setChecked(t.reconnect);
        g.port->setText(t.port);
        g.address->setText(t.address);
        g.name->setText(t.name);
        m_udp[i].name->setText(f.udp[i].name);
        m_udp[i].host->setText(f.udp[i].host);
        m_udp[i].port->setText(f.udp[i].port);
    }
}

// Opens or closes the port as soon as the box changes, using the values on screen and not those in
// the table. Runs for clicks and for setChecked() calls alike.
void CommsSetupWindow::commEnabledClick(int i)
{
    if (m_loadingSettings || m_tabs->currentIndex() != SerialTab)
        return;
    SerialGroup &g = m_serial[size_t(i)];
    const int portNumber = g.port->currentIndex() + 1;
    const bool ticked = g.enabled->isChecked();
    int32_t result = 0;
    if (ticked) {
        // Builds a settings text such as "9600,N,8,1". One letter is enough for the parity because
        // the five entries begin with different letters.
        const QString text = g.baud->currentText() + u',' + g.parity->currentText().left(1) + u','
            + g.dataBits->currentText() + u',' + g.stopBits->currentText();
        result = m_ports.testSerial(i, portNumber, text, true);
    } else {
        m_ports.testSerial(i, portNumber, QStringLiteral("close"), false);
    }
    // result stays 0 when the box is cleared, so the lamp needs both tests: red on closing and red
    // on a failed open. It turns red before the message box appears.
    if (!ticked || result != 0)
        setLamp(g.lamp, false);
    if (ticked && result != 0) {
        declarations::beforeMessageBox();
        showMessage(
            PromptIcon::Critical, QStringLiteral("Serial Comms"),
            QStringLiteral("Unable to Open Comm Port. The Port may be busy or unavailable."));
        declarations::afterMessageBox();
        g.enabled->setChecked(false); // runs this handler again, which closes the port
        // The nested run has already closed the port and set the lamp red. `ticked` still holds
        // true in this outer run, so without the return the lamp would turn green.
        return;
    }
    if (ticked)
        setLamp(g.lamp, true);
}

// Choosing another port number closes the port and clears Enabled, so the new number is opened
// only when the user ticks the box again.
void CommsSetupWindow::commPortClick(int i)
{
    if (m_loadingSettings || m_tabs->currentIndex() != SerialTab)
        return;
    SerialGroup &g = m_serial[size_t(i)];
    m_ports.testSerial(i, g.port->currentIndex() + 1, QStringLiteral("close"), false);
    setLamp(g.lamp, false);
    const QSignalBlocker quiet(g.enabled); // the port is already closed
    g.enabled->setChecked(false);
}

// The tab test also keeps this quiet while the constructor fills the boxes. Unlike the serial
// handler, it writes `enabled` to the show's table at once, as -1 or 0, without waiting for OK.
void CommsSetupWindow::telnetEnabledClick(int i)
{
    const int tab = m_tabs->currentIndex();
    if (tab != Telnet1Tab && tab != Telnet2Tab)
        return;
    TelnetGroup &g = m_telnet[size_t(i)];
    NetConnection &entry = m_show.netConnectionTable[size_t(i)];
    if (!g.enabled->isChecked()) {
        entry.enabled = 0;
        m_ports.closeTelnet(i);
        g.state->setText(QStringLiteral("Closed"));
        setTelnetBoxesEnabled(i, true);
        return;
    }
    entry.enabled = -1;
    // A result of 0 from testTelnet() does not yet mean connected. The text stays as set here
    // until refreshTelnetStates() reads the real state, which also locks the address and port
    // fields.
    g.state->setText(QStringLiteral("Connecting..."));
    const double port = numeric::val(g.port->text());
    // The range is tested before the cast, since converting a double that does not fit an int32_t
    // is undefined. A port of 70000 is passed on as 0.
    const int32_t portNumber = port >= 0 && port <= 65535 ? int32_t(port) : 0;
    if (m_ports.testTelnet(i, portNumber, g.address->text()) != 0) {
        declarations::beforeMessageBox();
        showMessage(PromptIcon::Critical, QStringLiteral("Telnet"),
                    QStringLiteral("Unable to open Telnet Communications. The port may be busy or "
                                   "the address invalid."));
        declarations::afterMessageBox();
        // Runs this handler again for the cleared box, which puts entry.enabled back to 0, shows
        // "Closed" and unlocks the address and port fields.
        g.enabled->setChecked(false);
        m_ports.closeTelnet(i);
    }
}

// Stores the switch in the table at once, whichever tab is in front. During loading the box is
// being set from that same table, so there is nothing to write back.
void CommsSetupWindow::telnetReconnectClick(int i)
{
    if (m_loadingSettings)
        return;
    m_show.netConnectionTable[size_t(i)].reconnect
        = numeric::toSwitch(m_telnet[size_t(i)].reconnect->isChecked());
}

// Runs on each timer tick for all eight connections, including those on a hidden tab. Address and
// port are locked while connecting or connected and can be edited in the closed, closing and error
// states. The Enabled box is never changed here, so a dropped connection stays ticked.
void CommsSetupWindow::refreshTelnetStates()
{
    for (int i = 0; i < 8; ++i) {
        TelnetGroup &g = m_telnet[size_t(i)];
        if (!g.enabled->isChecked()) {
            // The text and the fields are left alone for an unticked connection;
            // telnetEnabledClick() has already set them when the box was cleared.
            setLamp(g.lamp, false);
            continue;
        }
        switch (m_ports.getTelnetState(i)) {
        case CommsPorts::StateClosed:
            g.state->setText(QStringLiteral("Closed"));
            setLamp(g.lamp, false);
            setTelnetBoxesEnabled(i, true);
            break;
        case CommsPorts::StateConnecting:
            g.state->setText(QStringLiteral("Connecting..."));
            setLamp(g.lamp, false);
            setTelnetBoxesEnabled(i, false);
            break;
        case CommsPorts::StateConnected:
            g.state->setText(QStringLiteral("Connected"));
            setLamp(g.lamp, true);
            setTelnetBoxesEnabled(i, false);
            break;
        case CommsPorts::StateClosing:
            g.state->setText(QStringLiteral("Disconnected"));
            setLamp(g.lamp, false);
            setTelnetBoxesEnabled(i, true);
            break;
        case CommsPorts::StateError:
            g.state->setText(QStringLiteral("Error"));
            setLamp(g.lamp, false);
            setTelnetBoxesEnabled(i, true);
            break;
        // An unknown state leaves the lamp, text and fields as the last tick set them.
        default:
            break;
        }
    }
}

// When apply() returns a problem, its text is shown and the window stays open with the entries
// intact, so the user can correct them. Returns true only after the window has been told to close.
bool CommsSetupWindow::okClick()
{
    const std::optional<QString> problem
        = form().apply(m_show.serialPortTable, m_show.netConnectionTable, m_ports);
    if (problem) {
        declarations::beforeMessageBox();
        showMessage(PromptIcon::Critical, QStringLiteral("Comms Setup"), *problem);
        declarations::afterMessageBox();
        return false;
    }
    // The callback is optional. It runs only after apply() has succeeded, and before close(),
    // while the window is still in use.
    if (m_namesChanged)
        m_namesChanged();
    close();
    return true;
}

bool CommsSetupWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const QChar c = typedChar(static_cast<QKeyEvent *>(event));
    if (c.isNull() || c == QLatin1Char('\b'))
        return false; // editing keys act as usual
    bool isAddress = false;
    for (int i = 0; i < 8; ++i)
        isAddress = isAddress || watched == m_telnet[size_t(i)].address
            || watched == m_udp[size_t(i)].host;
    // isDigit() also accepts digits of other scripts; the limit of 128 leaves only 0 to 9.
    const bool accepted = c.isDigit() && c.unicode() < 128 ? true : (isAddress && c == u'.');
    return !accepted;
}

// OK and Cancel both end here through close(). Stopping the timer first keeps a tick from polling
// for a window that is about to be deleted.
void CommsSetupWindow::closeEvent(QCloseEvent *event)
{
    m_stateTimer.stop();
    QWidget::closeEvent(event);
}

} // namespace kvx
