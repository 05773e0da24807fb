/*
 * Drives a show's serial ports, telnet connections and UDP destinations, which share one range of
 * output numbers that sendSerial splits up. The settings tables come from the caller and also
 * carry state: isOpen in a serial or telnet entry is written here on open, close and error, and
 * the senders test it. Nothing goes out until a port is opened or a UDP destination aimed. Telnet
 * and host lookups finish through Qt's event loop, some time after the call that began them. Once
 * start() has run, a periodic tick gives up unanswered telnet calls and redials.
 */
#include "comms/comms_ports.h"

#include "comms/com_device_map.h"
#include "comms/osc_encoder.h"
#include "platform/text/windows_1252.h"
#include "platform/ui/prompter.h"

#include <QHostInfo>
#include <QSerialPort>
#include <QTcpSocket>
#include <QUdpSocket>

#include <utility>

namespace kvx {

namespace {

const QByteArray kCrLf("\r\n", 2);

// "0.0.0.0" and an empty address mean "not set": Linux would take either for this host.
bool addressIsSet(const QString &address)
{
    return !address.isEmpty() && address != QLatin1String("0.0.0.0");
}

void reportOpenFailure(int messageNumber)
{
    showMessage(PromptIcon::Critical, QStringLiteral("Serial Settings"),
                QStringLiteral("Unable to Open Comm Port %1 with given settings. Review "
                               "Settings or Un-enable port!")
                    .arg(messageNumber));
}

void reportTelnetFailure(int messageNumber)
{
    showMessage(PromptIcon::Critical, QStringLiteral("Telnet Settings"),
                QStringLiteral("Unable to Open Telnet Port %1 with given settings. Review "
                               "Settings or Un-enable port!")
                    .arg(messageNumber));
}

} // namespace

CommsPorts::CommsPorts(std::vector<SerialPortSettings> *serialTable,
                       std::vector<NetConnection> *netTable, TimerService *timers, QObject *parent)
    : QObject(parent)
    , m_serialTable(serialTable)
    , m_netTable(netTable)
    , m_upkeep(timers)
{
    for (int i = 0; i < kSerialPorts; ++i)
        m_serial[size_t(i)] = new QSerialPort(this);
    for (int i = 0; i < kTelnetConnections; ++i) {
        auto *socket = new QTcpSocket(this);
        m_telnet[size_t(i)] = socket;
        connect(socket, &QAbstractSocket::errorOccurred, this, [this, i] { onTelnetError(i); });
        connect(socket, &QIODevice::readyRead, this, [this, i] { onTelnetData(i); });
        // Getting through clears the flag, so that upkeepTick logs the next outage again.
        connect(socket, &QAbstractSocket::connected, this,
                [this, i] { m_noAnswerSaid[size_t(i)] = false; });
    }
    for (int i = 0; i < kUdpDestinations; ++i) {
        m_udp[size_t(i)] = new QUdpSocket(this);
        // -1 stands for no lookup under way; aimUdp and the destructor abort only ids from 0 up.
        m_udpLookup[size_t(i)] = -1;
    }
    m_upkeep.setIntervalMs(kUpkeepIntervalMs);
    m_upkeep.setTimeoutHandler([this] { upkeepTick(); });
}

CommsPorts::~CommsPorts()
{
    for (int id : m_udpLookup) {
        if (id >= 0)
            QHostInfo::abortHostLookup(id);
    }
    // Sockets and ports close with their QObject parent; no event reaches the tables then.
    for (QTcpSocket *socket : m_telnet)
        socket->disconnect(this);
}

// Swaps the pointers only; ports, sockets and upkeep go on as they are. serialEntry and netEntry
// read the table on each call, so the next send or tick already works on the new entries. The
// caller must keep both tables alive while they are set here.
void CommsPorts::setTables(std::vector<SerialPortSettings> *serialTable,
                           std::vector<NetConnection> *netTable)
{
    m_serialTable = serialTable;
    m_netTable = netTable;
}

// Null covers a missing table, an index out of range and a table shorter than the port count, so
// callers need to test just the pointer. It points into the vector and must not be kept, as a
// resize would invalidate it.
SerialPortSettings *CommsPorts::serialEntry(int index) const
{
    if (!m_serialTable || index < 0 || index >= kSerialPorts
        || size_t(index) >= m_serialTable->size())
        return nullptr;
    return &(*m_serialTable)[size_t(index)];
}

// One table holds both kinds: telnet connections first, then UDP destination d at
// kTelnetConnections + d. A non-null result therefore does not prove a telnet index, and
// closeTelnet and testTelnet check that range themselves.
NetConnection *CommsPorts::netEntry(int index) const
{
    if (!m_netTable || index < 0 || index >= kTelnetConnections + kUdpDestinations
        || size_t(index) >= m_netTable->size())
        return nullptr;
    return &(*m_netTable)[size_t(index)];
}

void CommsPorts::log(const QString &text) const
{
    if (m_log)
        m_log(text);
}

// --- serial ports ------------------------------------------------------------------------------

QChar CommsPorts::parityLetter(int parity)
{
    static const char letters[] = { 'N', 'O', 'E', 'M', 'S' };
    if (parity < 0 || parity > 4)
        return QChar(u'N');
    return QChar::fromLatin1(letters[parity]);
}

// Builds the text that applySerialSettings takes apart again: baud 9600, parity 0, 8 data bits and
// 1 stop bit give "9600,N,8,1".
QString CommsPorts::settingsText(const SerialPortSettings &port)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(port.baud)
        .arg(parityLetter(port.parity))
        .arg(port.dataBits)
        .arg(port.stopBits);
}

// Parses all four parts before touching the port, so a malformed text leaves its settings as they
// were. The setters then run in turn and stop at the first one refused, which can leave earlier
// ones applied.
bool CommsPorts::applySerialSettings(QSerialPort &port, const QString &commSettings)
{
    const QStringList parts = commSettings.split(u',');
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0)
        return false;
    QSerialPort::Parity parity;
    const QString letter = parts[1].trimmed().toUpper();
    switch (letter.size() == 1 ? letter.at(0).unicode() : 0) {
    case u'N':
        parity = QSerialPort::NoParity;
        break;
    case u'O':
        parity = QSerialPort::OddParity;
        break;
    case u'E':
        parity = QSerialPort::EvenParity;
        break;
    case u'M':
        parity = QSerialPort::MarkParity;
        break;
    case u'S':
        parity = QSerialPort::SpaceParity;
        break;
    default:
        return false;
    }
    const int data = parts[2].trimmed().toInt(&ok);
    if (!ok || data < 5 || data > 8)
        return false;
    const QString stopText = parts[3].trimmed();
    QSerialPort::StopBits stop;
    if (stopText == QLatin1String("1"))
        stop = QSerialPort::OneStop;
    else if (stopText == QLatin1String("1.5"))
        stop = QSerialPort::OneAndHalfStop;
    else if (stopText == QLatin1String("2"))
        stop = QSerialPort::TwoStop;
    else
        return false;
    return port.setBaudRate(baud) && port.setParity(parity)
        && port.setDataBits(QSerialPort::DataBits(data)) && port.setStopBits(stop);
}

void CommsPorts::applyHandshake(QSerialPort &port, int handshaking)
{
    // Set-up list order: None, RTS, RTS and XON/XOFF, XON/XOFF. Qt has no combined mode;
    // RTS/CTS is the part that keeps a device from overrunning.
    switch (handshaking) {
    case 1:
    case 2:
        port.setFlowControl(QSerialPort::HardwareControl);
        break;
    case 3:
        port.setFlowControl(QSerialPort::SoftwareControl);
        break;
    default:
        port.setFlowControl(QSerialPort::NoFlowControl);
        break;
    }
}

// commPort counts from 1, as the device map does, while index picks the QSerialPort object; the
// two are independent. The name set here is used at the next open.
bool CommsPorts::selectDevice(int index, int commPort)
{
    QSerialPort &port = *m_serial[size_t(index)];
    // As with the original control, the port number changes only while the port is closed.
    if (port.isOpen())
        return false;
    const QString device = comdevices::devicePath(commPort);
    if (device.isEmpty())
        return false;
    port.setPortName(device);
    return true;
}

int32_t CommsPorts::openSerial()
{
    for (int i = 0; i < kSerialPorts; ++i) {
        SerialPortSettings *entry = serialEntry(i);
        if (!entry || entry->enabled == 0)
            continue;
        QSerialPort &port = *m_serial[size_t(i)];
        const int messageNumber = i + 1;
        if (!applySerialSettings(port, settingsText(*entry)))
            reportOpenFailure(messageNumber);
        // The entry's portNumber counts from 0 and the device map from 1: portNumber 2 is COM3, by
        // default /dev/ttyS2.
        if (!selectDevice(i, entry->portNumber + 1))
            reportOpenFailure(messageNumber);
        applyHandshake(port, entry->handshaking);
        entry->isOpen = 0;
        if (!port.isOpen() && !port.open(QIODevice::WriteOnly))
            reportOpenFailure(messageNumber);
        if (port.isOpen()) {
            entry->isOpen = 1;
            // The line switches need an open port. A pty or an adapter without modem
            // lines refuses them; only a switch the show asks for is reported.
            if (entry->dtrEnable != 0 && !port.setDataTerminalReady(true))
                reportOpenFailure(messageNumber);
            // Qt refuses to set RTS by hand under hardware flow control, where the driver runs the
            // line, so the switch counts only with handshaking 0.
            if (entry->rtsEnable != 0 && entry->handshaking == 0 && !port.setRequestToSend(true))
                reportOpenFailure(messageNumber);
        }
    }
    return 0;
}

// Covers disabled entries too, so a port opened by testSerial is closed as well.
void CommsPorts::closeSerial()
{
    for (int i = 0; i < kSerialPorts; ++i) {
        if (m_serial[size_t(i)]->isOpen())
            m_serial[size_t(i)]->close();
        if (SerialPortSettings *entry = serialEntry(i))
            entry->isOpen = 0;
    }
}

// Returns 0 when done and 2 when refused, without a message. Device and settings come from the
// arguments, not the entry, but after a good test the port stays open with isOpen set, so
// sendSerial writes to it until it is closed.
int32_t CommsPorts::testSerial(int index, int commPort, const QString &commSettings,
                               bool actionOpen)
{
    SerialPortSettings *entry = serialEntry(index);
    if (!entry)
        return 2;
    QSerialPort &port = *m_serial[size_t(index)];
    if (!actionOpen) {
        if (port.isOpen())
            port.close();
        entry->isOpen = 0;
        return 0;
    }
    entry->isOpen = 0;
    if (!selectDevice(index, commPort) || !applySerialSettings(port, commSettings))
        return 2;
    if (!port.open(QIODevice::WriteOnly))
        return 2;
    entry->isOpen = port.isOpen() ? 1 : 0;
    return 0;
}

bool CommsPorts::serialIsOpen(int index) const
{
    return index >= 0 && index < kSerialPorts && m_serial[size_t(index)]->isOpen();
}

qint64 CommsPorts::serialBytesPending(int index) const
{
    return serialIsOpen(index) ? m_serial[size_t(index)]->bytesToWrite() : 0;
}

// --- sending -------------------------------------------------------------------------------------

void CommsPorts::sendSerial(const QByteArray &data, int kvxport, bool cr, int messageType)
{
    // The flag holds back serial output as well as telnet and UDP.
    if (m_netOutputDisabled)
        return;
    // A missing port selection (-1) or a damaged event never reaches a device.
    if (kvxport < 0 || kvxport >= kOutputPorts)
        return;
    if (messageType == Osc) {
        sendOscMessage(data, kvxport);
        return;
    }
    // Ranges are tested from the top down, so each needs only its lower bound: UDP, then telnet,
    // then serial as the rest. UDP data goes out as one datagram, without the CR LF that cr adds
    // elsewhere.
    if (kvxport >= kFirstUdpPort) {
        if (udpEntryUsable(kvxport - kFirstUdpPort))
            writeUdp(kvxport - kFirstUdpPort, data);
        return;
    }
    if (kvxport >= kFirstTelnetPort) {
        const int connection = kvxport - kFirstTelnetPort;
        const NetConnection *entry = netEntry(connection);
        if (!entry || entry->isOpen == 0)
            return;
        writeTelnet(connection, data);
        if (cr)
            writeTelnet(connection, kCrLf);
        return;
    }
    const SerialPortSettings *entry = serialEntry(kvxport);
    QSerialPort &port = *m_serial[size_t(kvxport)];
    if (!entry || entry->isOpen == 0 || !port.isOpen())
        return;
    port.write(data);
    if (cr)
        port.write(kCrLf);
}

void CommsPorts::sendOscMessage(const QByteArray &text, int kvxport)
{
    if (m_netOutputDisabled || kvxport < kFirstTelnetPort || kvxport >= kOutputPorts)
        return;
    // Serial numbers were turned away above, so OSC leaves by telnet or UDP only. A text that
    // gives no message is dropped without a log line.
    const std::optional<QByteArray> message = osc::encodeMessage(text);
    if (!message)
        return;
    if (kvxport >= kFirstUdpPort) {
        if (udpEntryUsable(kvxport - kFirstUdpPort))
            writeUdp(kvxport - kFirstUdpPort, *message);
        return;
    }
    const int connection = kvxport - kFirstTelnetPort;
    const NetConnection *entry = netEntry(connection);
    if (entry && entry->isOpen != 0)
        writeTelnet(connection, *message);
}

void CommsPorts::writeTelnet(int connection, const QByteArray &bytes)
{
    // The senders' isOpen test also passes while a call is still being made, because connectTelnet
    // sets -1 as soon as it has dialled. Only the socket's own state tells whether bytes can leave
    // now.
    QTcpSocket &socket = *m_telnet[size_t(connection)];
    // Qt would hold the bytes until the connection is up; the show expects a send to a
    // connection that is still being made to be lost, so say so instead.
    if (socket.state() != QAbstractSocket::ConnectedState) {
        const NetConnection *entry = netEntry(connection);
        log(QStringLiteral("Telnet send lost: %1 is not connected")
                .arg(entry ? entry->name : QStringLiteral("Telnet %1").arg(connection + 1)));
        return;
    }
    socket.write(bytes);
}

// Looks at the table, where writeUdp looks at what aimUdp made of it. An unset destination is
// skipped silently here; one that is set but not resolved is logged there.
bool CommsPorts::udpEntryUsable(int destination) const
{
    const NetConnection *entry = netEntry(kTelnetConnections + destination);
    return entry && addressIsSet(entry->address) && entry->port != 0;
}

void CommsPorts::writeUdp(int destination, const QByteArray &bytes)
{
    // Both values date from the last aimUdp, so a table edit counts only once the destination is
    // aimed again. While a host lookup is running the host is null and the datagram is logged as
    // lost.
    const QHostAddress &host = m_udpHost[size_t(destination)];
    const quint16 port = m_udpPort[size_t(destination)];
    if (host.isNull() || port == 0) {
        log(QStringLiteral("UDP send lost: UDP %1 has no usable destination").arg(destination + 1));
        return;
    }
    m_udp[size_t(destination)]->writeDatagram(bytes, host, port);
}

// --- telnet and UDP ------------------------------------------------------------------------------

void CommsPorts::connectTelnet(int connection, bool reportFailure)
{
    NetConnection *entry = netEntry(connection);
    if (!entry)
        return;
    QTcpSocket &socket = *m_telnet[size_t(connection)];
    // Drops whatever the socket was doing, unsent bytes included, because Qt dials only from the
    // unconnected state.
    socket.abort();
    entry->isOpen = 0;
    if (!addressIsSet(entry->address) || entry->port <= 0 || entry->port > 65535) {
        // Never dialled: what the socket's error event would have left behind.
        if (reportFailure)
            reportTelnetFailure(connection + 1);
        return;
    }
    noteDialled(connection);
    socket.connectToHost(entry->address, quint16(entry->port));
    // -1 means dialled, not yet connected; an error, a close or the upkeep sets it back to 0.
    entry->isOpen = -1;
}

int32_t CommsPorts::openTelnet()
{
    for (int i = 0; i < kTelnetConnections; ++i) {
        const NetConnection *entry = netEntry(i);
        if (!entry || entry->enabled == 0)
            continue;
        if (m_telnet[size_t(i)]->state() == QAbstractSocket::ConnectedState)
            continue;
        connectTelnet(i, true);
    }
    for (int d = 0; d < kUdpDestinations; ++d)
        aimUdp(d);
    return 0;
}

void CommsPorts::aimUdp(int destination)
{
    const NetConnection *entry = netEntry(kTelnetConnections + destination);
    const size_t d = size_t(destination);
    // A late answer to the previous lookup would otherwise overwrite the destination set below.
    if (m_udpLookup[d] >= 0) {
        QHostInfo::abortHostLookup(m_udpLookup[d]);
        m_udpLookup[d] = -1;
    }
    // Cleared before the checks, so that a bad port, an empty address or a pending lookup leaves a
    // destination that writeUdp refuses.
    m_udpHost[d] = QHostAddress();
    m_udpPort[d] = 0;
    if (!entry)
        return;
    if (entry->port < 0 || entry->port > 65535) {
        reportTelnetFailure(kTelnetConnections);
        return;
    }
    m_udpPort[d] = quint16(entry->port);
    QHostAddress address;
    if (address.setAddress(entry->address)) {
        m_udpHost[d] = address;
        return;
    }
    if (entry->address.isEmpty())
        return;
    // A host name: resolve it in the background rather than stall the show.
    m_udpLookup[d] = QHostInfo::lookupHost(entry->address, this, [this, d](const QHostInfo &info) {
        m_udpLookup[d] = -1;
        if (info.error() == QHostInfo::NoError && !info.addresses().isEmpty())
            m_udpHost[d] = info.addresses().constFirst();
        else
            log(QStringLiteral("UDP %1: cannot resolve %2").arg(d + 1).arg(info.hostName()));
    });
}

void CommsPorts::closeTelnet(int connection)
{
    NetConnection *entry = netEntry(connection);
    if (connection < 0 || connection >= kTelnetConnections || !entry)
        return;
    m_telnet[size_t(connection)]->abort();
    entry->isOpen = 0;
}

void CommsPorts::closeTelnetAll()
{
    for (int i = 0; i < kTelnetConnections; ++i)
        closeTelnet(i);
}

// Dials the given address and port instead of the entry's. A result of 0 does not mean that the
// far end answered: getTelnetState shows how the call goes, and a failure arrives later through
// onTelnetError.
int32_t CommsPorts::testTelnet(int connection, int32_t port, const QString &address)
{
    NetConnection *entry = netEntry(connection);
    if (!entry || connection >= kTelnetConnections || !addressIsSet(address) || port <= 0
        || port > 65535) {
        showMessage(PromptIcon::Critical, QStringLiteral("Telnet"),
                    QStringLiteral("Cannot test telnet port."));
        return 2;
    }
    QTcpSocket &socket = *m_telnet[size_t(connection)];
    if (socket.state() == QAbstractSocket::UnconnectedState) {
        noteDialled(connection);
        socket.connectToHost(address, quint16(port));
    }
    entry->isOpen = -1;
    return 0;
}

int CommsPorts::getTelnetState(int connection) const
{
    if (connection < 0 || connection >= kTelnetConnections)
        return StateClosed;
    switch (m_telnet[size_t(connection)]->state()) {
    case QAbstractSocket::UnconnectedState:
        return StateClosed;
    case QAbstractSocket::HostLookupState:
        return StateResolving;
    case QAbstractSocket::ConnectingState:
        return StateConnecting;
    case QAbstractSocket::ConnectedState:
        return StateConnected;
    case QAbstractSocket::BoundState:
        return StateOpen;
    case QAbstractSocket::ListeningState:
        return StateListening;
    case QAbstractSocket::ClosingState:
        return StateClosing;
    }
    return StateClosed;
}

void CommsPorts::sendTelnetChar(int tChar, int connection)
{
    if (m_netOutputDisabled || connection < 0 || connection >= kTelnetConnections)
        return;
    const NetConnection *entry = netEntry(connection);
    // Takes one byte value and adds no line end: 13 sends a bare carriage return.
    if (!entry || entry->isOpen != -1 || tChar < 0 || tChar > 255)
        return;
    writeTelnet(connection, QByteArray(1, char(tChar)));
}

// Closing comes first because selectDevice refuses an open port and openTelnet passes over a
// connected socket; without it, changed settings would not take hold.
void CommsPorts::restartComms()
{
    closeSerial();
    closeTelnetAll();
    openSerial();
    openTelnet();
}

// The constructor only sets the interval and the handler. Until this runs, unanswered calls are
// not given up and dropped connections are not redialled.
void CommsPorts::start()
{
    m_upkeep.start();
}

void CommsPorts::reconnectTelnet(int connection)
{
    if (m_telnet[size_t(connection)]->state() == QAbstractSocket::ConnectedState)
        return;
    // The upkeep runs unattended: a connection that cannot be made stays quiet.
    connectTelnet(connection, false);
}

// Serves the telnet entries whose enabled and reconnect are both -1. A call left unanswered for a
// whole period is aborted and its isOpen falls to 0, so the last test dials it again in the same
// tick; entries cleared earlier by onTelnetError or closeTelnet are redialled the same way.
void CommsPorts::upkeepTick()
{
    ++m_upkeepTicks;
    m_inUpkeep = true;
    for (int i = 0; i < kTelnetConnections; ++i) {
        NetConnection *entry = netEntry(i);
        if (!entry || entry->enabled != -1 || entry->reconnect != -1)
            continue;
        if (entry->isOpen == -1 && stillDialling(i)) {
            m_telnet[size_t(i)]->abort();
            entry->isOpen = 0;
            // exchange returns the old value, so the line is logged at the first missed answer and
            // not again until a connection succeeds.
            if (!std::exchange(m_noAnswerSaid[size_t(i)], true))
                log(QStringLiteral("Telnet: %1 (%2:%3) does not answer; calling again every 10 s")
                        .arg(entry->name, entry->address)
                        .arg(entry->port));
        }
        if (entry->isOpen == 0)
            reconnectTelnet(i);
    }
    m_inUpkeep = false;
}

void CommsPorts::noteDialled(int connection)
{
    // A call made between two ticks has had a whole period only at the second tick after
    // it; one made by a tick, at the next.
    m_dialledAtTick[size_t(connection)] = m_inUpkeep ? m_upkeepTicks : m_upkeepTicks + 1;
}

bool CommsPorts::stillDialling(int connection) const
{
    const QAbstractSocket::SocketState state = m_telnet[size_t(connection)]->state();
    if (state != QAbstractSocket::HostLookupState && state != QAbstractSocket::ConnectingState)
        return false;
    // Say the count stands at 5. A call made between ticks notes 6, gives 0 at tick 6 and 1 at
    // tick 7, where it is given up. A call made by tick 6 itself also notes 6 and is given up at
    // tick 7.
    return m_upkeepTicks - m_dialledAtTick[size_t(connection)] >= 1;
}

// Handles a hang-up and a failed call alike. isOpen goes to 0, which lets upkeepTick redial, and
// an open terminal gets the news as a text line through the same signal as received data.
void CommsPorts::onTelnetError(int connection)
{
    QTcpSocket &socket = *m_telnet[size_t(connection)];
    // Error kind and text are taken before abort(), which closes the device and resets its error
    // text.
    const bool peerClosed = socket.error() == QAbstractSocket::RemoteHostClosedError;
    const QString description = socket.errorString();
    // Read what the device sent before it hung up.
    if (socket.bytesAvailable() > 0)
        onTelnetData(connection);
    socket.abort();
    NetConnection *entry = netEntry(connection);
    if (entry)
        entry->isOpen = 0;
    if (!m_terminalOpen)
        return;
    const QString name = entry ? entry->name : QString();
    if (peerClosed)
        emit telnetDataArrived(QStringLiteral(" ** %1 : CLOSED **\r").arg(name), connection);
    else
        emit telnetDataArrived(QStringLiteral("** %1 : ERROR ** - %2\r").arg(name, description),
                               connection);
}

void CommsPorts::onTelnetData(int connection)
{
    // Read even with the terminal closed, so that bytes do not pile up in the socket. Windows-1252
    // has one byte per character, so a block can end anywhere without splitting one.
    const QByteArray bytes = m_telnet[size_t(connection)]->readAll();
    if (m_terminalOpen && !bytes.isEmpty())
        emit telnetDataArrived(text::fromWindows1252(bytes), connection);
}

} // namespace kvx
