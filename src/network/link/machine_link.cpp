/*
 * Keeps one machine in one of three roles, master, slave or off the link, and passes cue commands,
 * chat and alerts between machines. A slave searches by UDP datagram, a master answers with its
 * address after a short wait, and the slave then opens a TCP connection to it. Bytes read at
 * either end go through splitLinkMessages with that connection's own read state, and each message
 * reaches handleAtSlave or handleAtMaster by way of the inbox. Effects on the show leave through
 * optional hooks. The search timer, the discovery socket and the indicator are shared by the
 * roles, so each role change has to reset them.
 */
#include "network/link/machine_link.h"

#include "network/local_address.h"
#include "network/udp_datagram.h"
#include "platform/text/windows_1252.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <utility>

namespace kvx {

namespace {

const QString kHeader = QStringLiteral("Connected machines");

// The settings keep flags as numbers, with -1 for yes (see enableMaster), so any nonzero value
// counts as on; a test for 1 would miss -1.
bool on(qint16 flag)
{
    return flag != 0;
}

} // namespace

// Without a timer service given, the clock comes from the global one. The clock is used only to
// time the reads, so that splitLinkMessages can tell a pause from a cut write.
MachineLink::MachineLink(TimerService *timers, QObject *parent)
    : QObject(parent)
    , m_searchTimer(timers)
    , m_clock(timers ? *timers : timerService())
{
    // One timer serves both roles: at a master it ends the wait before an answer, at a slave it
    // repeats the search. The role is looked up when it fires, so a role change must stop or
    // restart it.
    m_searchTimer.setTimeoutHandler([this] {
        if (m_role == Role::Master)
            answerSearch();
        else if (m_role == Role::Slave)
            searchOnce();
    });
}

MachineLink::~MachineLink() = default;

// An open discovery socket keeps its old binding; the new bind address counts from the next
// openDiscoveryListener, the target from the next datagram sent.
void MachineLink::setDiscoveryAddresses(const QHostAddress &bindAddress, const QHostAddress &target)
{
    m_bindAddress = bindAddress;
    m_target = target;
}

// A timer already running keeps its interval: the answer time is applied when a search arrives,
// the search time in enableSlave.
void MachineLink::setSearchIntervals(int answerMs, int searchMs)
{
    m_answerMs = answerMs;
    m_searchMs = searchMs;
}

QHostAddress MachineLink::listenAddress() const
{
    // Broadcasts reach only a socket bound to every address, so the setting names the
    // master's listening socket and the address it gives out; discovery hears all.
    const QString &named = settings().network.netListenAddress;
    // Text that is no IP address gives a null address here, which enableMaster treats as a failure
    // to listen.
    if (!named.isEmpty())
        return QHostAddress(named);
    return m_bindAddress == QHostAddress::AnyIPv4 ? QHostAddress(QHostAddress::Any) : m_bindAddress;
}

// The same number serves TCP listening, TCP connecting and UDP discovery, so both ends must agree
// on it. A fixed port wins and leaves the settings alone. Otherwise a setting outside 1 to 9999,
// such as 0 or 12000, is replaced by the default and saved, so the reference writes into the
// settings.
quint16 MachineLink::linkPort()
{
    if (m_fixedPort != 0)
        return m_fixedPort;
    qint16 &port = settings().network.netport;
    if (port < 1 || port > 9999) {
        port = kDefaultPort;
        registrycontrols::saveNetworkSettings();
    }
    return quint16(port);
}

void MachineLink::report(const QString &title, const QString &text)
{
    if (m_hooks.showError)
        m_hooks.showError(title, text);
}

void MachineLink::log(const QString &line)
{
    if (m_hooks.log)
        m_hooks.log(line);
}

// No value means that any master may be followed. A value limits both the answers taken in
// onDiscoveryData and the addresses that slaveconnect accepts.
std::optional<QHostAddress> MachineLink::pinnedMaster() const
{
    const QString named = settings().network.masterAddress.trimmed();
    if (named.isEmpty())
        return std::nullopt;
    // A name that is no address pins the slave to nothing rather than to anyone.
    return plainAddress(QHostAddress(named));
}

// Signals only a real change, so callers may set the same state repeatedly. The new value is
// stored before the signal, and a listener that reads it back sees the new one.
void MachineLink::setIndicator(Indicator indicator)
{
    if (m_indicator == indicator)
        return;
    m_indicator = indicator;
    emit indicatorChanged(indicator);
}

// The header is always the first entry, even with no slave connected, so the slave at position 0
// of the order stands at entry 1.
QStringList MachineLink::connectedMachines() const
{
    QStringList list { kHeader };
    for (int index : m_slaveOrder)
        list << m_slaves.value(index).address;
    return list;
}

// 2 is connected, 1 is looking up or connecting, and 0 is everything else, including a socket that
// is closing. onDiscoveryData takes a new master only at 0, so a connection attempt under way is
// not disturbed either.
int MachineLink::slaveState() const
{
    if (!m_slaveSocket)
        return 0;
    switch (m_slaveSocket->state()) {
    case QAbstractSocket::ConnectedState:
        return 2;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return 1;
    default:
        return 0;
    }
}

// Set as soon as a connection is attempted, so a non-empty result does not yet mean that the link
// is up.
QString MachineLink::slaveMasterAddress() const
{
    return m_followedMaster.isNull() ? QString() : m_followedMaster.toString();
}

// --- roles ------------------------------------------------------------------------------------

void MachineLink::enableMaster()
{
    settings().network.netmaster = -1;
    settings().network.nonet = 0;
    m_role = Role::Master;
    // A search timer left over from the slave role would fire as a master's and send an answer
    // nobody asked for.
    m_searchTimer.stop();
    dropSlaveSocket();
    const quint16 port = linkPort();

    if (m_server)
        m_server->deleteLater();
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &MachineLink::onNewConnection);
    const QHostAddress listenOn = listenAddress();
    const bool listening = !listenOn.isNull() && m_server->listen(listenOn, port);
    openDiscoveryListener();
    if (!listening) {
        report(QStringLiteral("Networking"),
               QStringLiteral("KVX Network tracking port unavailable. Tracking will not function"));
        // Forces the change: if the indicator already stood at Error, setIndicator would return
        // early and a repeated failure would not be signalled.
        m_indicator = Indicator::Hidden;
        setIndicator(Indicator::Error);
        // Leaves before updateMasterStatus, which would replace the error with the idle or
        // connected state.
        return;
    }
    updateMasterStatus();
}

// Also the way back after a lost link, since slaveLost calls it. It searches at once and then
// leaves the repeats to the timer, until an accepted answer stops it.
void MachineLink::enableSlave()
{
    settings().network.netmaster = 0;
    settings().network.nonet = 0;
    m_role = Role::Slave;
    m_connectedMachineCount = 0;
    if (m_server) {
        m_server->close();
        // Qt makes accepted sockets children of their server. Deletion waits for the event loop,
        // so they still exist when closemasterconnections goes through them below; deleting the
        // server at once would destroy them first.
        m_server->deleteLater();
        m_server = nullptr;
    }
    closemasterconnections();
    m_searchTimer.setIntervalMs(m_searchMs);
    m_searchTimer.start();
    searchOnce();
    setIndicator(Indicator::Offline);
}

void MachineLink::disableNetwork()
{
    settings().network.netmaster = 0;
    settings().network.nonet = -1;
    m_role = Role::None;
    setIndicator(Indicator::Hidden);
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    closemasterconnections();
    dropSlaveSocket();
    m_followedMaster.clear();
    m_connectedMachineCount = 0;
    // A machine taken off the link stops searching too, so it cannot join a master later.
    m_searchTimer.stop();
    closeDiscovery();
}

// Does nothing and signals nothing when no slave is connected. It leaves the machine count and the
// indicator to the caller.
void MachineLink::closemasterconnections()
{
    if (m_slaveOrder.isEmpty())
        return;
    const QList<int> order = m_slaveOrder;
    // Emptied before any socket is aborted, so that a late onSlaveSocketGone finds its index gone
    // and returns without a second round of signals.
    m_slaveOrder.clear();
    for (int index : order) {
        if (QTcpSocket *s = m_slaves.value(index).socket) {
            // Cut before abort(), which would otherwise report the disconnection and run
            // onSlaveSocketGone inside this loop.
            s->disconnect(this);
            s->abort();
            s->deleteLater();
        }
    }
    m_slaves.clear();
    m_nextSlaveIndex = 0;
    emit connectionsChanged();
    if (m_hooks.connectionsChanged)
        m_hooks.connectionsChanged();
}

// The order list is the measure of who is connected, so call this after the list has changed.
void MachineLink::updateMasterStatus()
{
    m_connectedMachineCount = int(m_slaveOrder.size());
    setIndicator(m_connectedMachineCount > 0 ? Indicator::Connected : Indicator::MasterIdle);
}

// --- discovery -------------------------------------------------------------------------------

void MachineLink::closeDiscovery()
{
    if (m_discovery) {
        m_discovery->disconnect(this);
        m_discovery->close();
        m_discovery->deleteLater();
        m_discovery = nullptr;
    }
}

// Always starts with a fresh socket, so m_discovery is never null afterwards, even when the bind
// fails. In that case the address text from the last successful bind stays in use for answers.
void MachineLink::openDiscoveryListener()
{
    closeDiscovery();
    m_discovery = new QUdpSocket(this);
    connect(m_discovery, &QUdpSocket::readyRead, this, &MachineLink::onDiscoveryData);
    // Several slaves may share one computer, so the port is shared.
    if (m_discovery->bind(m_bindAddress, linkPort(),
                          QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        m_masterAddressText = settings().network.netListenAddress.isEmpty()
            ? shownLocalAddress(m_discovery->localAddress())
            : plainAddress(listenAddress()).toString();
}

void MachineLink::searchOnce()
{
    // Opened before the question goes out: masters answer to the link port, not to the port the
    // question came from, so an answer could arrive with nobody listening.
    openDiscoveryListener();
    m_discovery->writeDatagram(link::kFindMaster, m_target, linkPort());
}

// Runs once for each wait, hence the stop. The answer goes to the common target and not to one
// asker, so all slaves that searched in the meantime can hear it. Listening starts again only
// after it has been sent.
void MachineLink::answerSearch()
{
    m_searchTimer.stop();
    QUdpSocket answer;
    // Slaves follow only a master that answers for itself: the answer leaves from the
    // address it names.
    if (!settings().network.netListenAddress.isEmpty())
        answer.bind(listenAddress(), 0);
    answer.writeDatagram(link::kMasterLocation + text::toWindows1252(m_masterAddressText), m_target,
                         linkPort());
    openDiscoveryListener();
}

void MachineLink::onDiscoveryData()
{
    QUdpSocket *socket = m_discovery;
    // The handlers and hooks called in the loop may replace or close the discovery socket. The
    // pointer comparison comes before the call on the socket, so reading stops as soon as it is no
    // longer the current one.
    while (socket && socket == m_discovery && socket->hasPendingDatagrams()) {
        QHostAddress source;
        const std::optional<QByteArray> read = readDatagram(*socket, source);
        if (!read)
            continue;
        const QByteArray &datagram = *read;
        // Both discovery codes are eight characters long. In an answer the rest is the master's
        // address as text: "KVXMLOC:" and then the address from position 8. Machines also hear
        // datagrams meant for the other role, and the role checks below drop those.
        const QByteArray code = datagram.left(8);
        if (m_role == Role::Master && code == link::kFindMaster) {
            // Searches that come in during the wait are served by the same answer.
            closeDiscovery();
            m_searchTimer.setIntervalMs(m_answerMs);
            m_searchTimer.start();
            return;
        }
        if (m_role != Role::Slave || code != link::kMasterLocation)
            continue;
        const QHostAddress advertised(text::fromWindows1252(datagram.mid(8)));
        // Only a master that answers for itself is followed, so a stray datagram cannot
        // point this machine somewhere else.
        if (advertised.isNull() || plainAddress(advertised) != plainAddress(source))
            continue;
        // Any host can answer for itself: a slave pinned to its master follows no other.
        const std::optional<QHostAddress> pinned = pinnedMaster();
        if (pinned && plainAddress(advertised) != *pinned) {
            if (!m_strangerLogged) {
                m_strangerLogged = true;
                log(QStringLiteral("Machine link: an answer from %1 was ignored: this slave "
                                   "follows only its master at %2")
                        .arg(plainAddress(advertised).toString(),
                             settings().network.masterAddress.trimmed()));
            }
            continue;
        }
        // A slave with a link keeps it: only a slave whose link is down searches, so a host
        // that merely announces itself cannot take a live link over.
        if (slaveState() != 0) {
            // The followed master answers other slaves' searches too, so its own address is no
            // news. A different one is logged once, until slaveconnect clears the flag for the
            // next link.
            if (plainAddress(advertised) != m_followedMaster && !m_secondMasterLogged) {
                m_secondMasterLogged = true;
                if (m_hooks.log)
                    m_hooks.log(
                        QStringLiteral("Machine link: a second master at %1 was ignored "
                                       "while connected to %2")
                            .arg(plainAddress(advertised).toString(), m_followedMaster.toString()));
            }
            continue;
        }
        m_searchTimer.stop();
        slaveconnect(advertised.toString());
    }
}

// Expects an IP address as text; a host name is not looked up and ends in the error report. The
// old link is dropped before the check, so a refused address also leaves the slave without a
// connection.
void MachineLink::slaveconnect(const QString &connectaddress)
{
    const quint16 port = linkPort();
    dropSlaveSocket();
    const QHostAddress address(connectaddress);
    const std::optional<QHostAddress> pinned = pinnedMaster();
    if (address.isNull() || (pinned && plainAddress(address) != *pinned)) {
        report(QStringLiteral("Network Connect"),
               QStringLiteral("Unable to Connect to Master Machine (%1)").arg(connectaddress));
        return;
    }
    m_followedMaster = plainAddress(address);
    // Half a code or an open chat left from the old connection would otherwise be joined to the
    // first bytes of the new one, and the greeting could be swallowed as chat text.
    m_masterReadState = {};
    m_secondMasterLogged = false;
    m_strangerLogged = false;
    m_slaveSocket = new QTcpSocket(this);
    QTcpSocket *socket = m_slaveSocket;
    // Bounds what Qt holds unread; beyond that, TCP makes the sender wait.
    socket->setReadBufferSize(kReadBufferBytes);
    m_slaveWriter = new PacedWriter(socket);
    connect(socket, &QTcpSocket::connected, this,
            [socket] { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    connect(socket, &QTcpSocket::readyRead, this, &MachineLink::onSlaveData);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // A socket that has been replaced can no longer tear down its successor.
        if (socket == m_slaveSocket)
            slaveLost(true);
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        // An error on a connected socket, such as the master closing, is followed by disconnected,
        // which handles it. Only a failed attempt to connect ends here, so one loss is not handled
        // twice.
        if (socket == m_slaveSocket && socket->state() != QAbstractSocket::ConnectedState)
            slaveLost(false);
    });
    socket->connectToHost(address, port);
}

// Forgets the master and, while the role is still slave, starts the search again through
// enableSlave. It runs inside a signal of the very socket it drops, which is why that socket is
// deleted later and not at once.
void MachineLink::slaveLost(bool wasClosedByMaster)
{
    dropSlaveSocket();
    m_followedMaster.clear();
    if (!wasClosedByMaster || m_connectedMachineCount != 0) {
        m_connectedMachineCount = 0;
        setIndicator(Indicator::Offline);
    }
    if (m_role == Role::Slave)
        enableSlave();
}

// --- master side connections ------------------------------------------------------------------

void MachineLink::onNewConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        // Indexes count up from 1 and are not reused while any slave is connected, so the handlers
        // below can hold an index where a pointer could go stale.
        const int index = ++m_nextSlaveIndex;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket->setReadBufferSize(kReadBufferBytes);
        SlaveConnection &slave = m_slaves[index];
        slave.socket = socket;
        slave.writer = new PacedWriter(socket);
        slave.address = plainAddress(socket->peerAddress()).toString();
        // An older slave knows the greeting only as a read of its own.
        slave.writer->send(link::kGreeting, kMaxQueuedBytes);
        m_slaveOrder.append(index);
        connect(socket, &QTcpSocket::readyRead, this, [this, index] { onMasterSideData(index); });
        connect(socket, &QTcpSocket::disconnected, this,
                [this, index] { onSlaveSocketGone(index); });
        connect(socket, &QTcpSocket::errorOccurred, this,
                [this, index] { onSlaveSocketGone(index); });
        emit connectionsChanged();
        if (m_hooks.connectionsChanged)
            m_hooks.connectionsChanged();
        updateMasterStatus();
    }
}

// Reached from the socket's error and disconnected signals and from sendToSlaves when a queue is
// full. One loss can raise both signals; the first call removes the index and the second finds
// nothing and returns.
void MachineLink::onSlaveSocketGone(int index)
{
    QPointer<QTcpSocket> socket = m_slaves.take(index).socket;
    if (!m_slaveOrder.removeOne(index))
        return;
    if (socket) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    emit connectionsChanged();
    if (m_hooks.connectionsChanged)
        m_hooks.connectionsChanged();
    if (m_role == Role::Master)
        updateMasterStatus();
}

// --- sending ----------------------------------------------------------------------------------

void MachineLink::sendnetworkdata(const QByteArray &dataout)
{
    sendToSlaves(dataout, kMaxQueuedBytes);
}

// The limit also sets what a full queue means. With kMaxQueuedBytes the message is a command that
// must not be missed, so a slave that cannot take it is disconnected. With the chat limit the
// message is merely skipped for that slave.
void MachineLink::sendToSlaves(const QByteArray &message, qint64 limit)
{
    // Each connection queues its messages and sends each once the one before has reached
    // the slave: GO never waits for a slave, and a slave that stopped reading is cut off.
    const QList<int> order = m_slaveOrder;
    // Goes over a copy, because onSlaveSocketGone changes m_slaveOrder. A slave that vanishes
    // during the loop yields an empty entry and is passed over.
    for (int index : order) {
        const SlaveConnection slave = m_slaves.value(index);
        if (!slave.socket || !slave.writer
            || slave.socket->state() != QAbstractSocket::ConnectedState)
            continue;
        if (!slave.writer->send(message, limit) && limit == kMaxQueuedBytes)
            onSlaveSocketGone(index);
    }
}

void MachineLink::slavenetworksend(const QByteArray &dataout)
{
    if (!m_slaveSocket || !m_slaveWriter
        || m_slaveSocket->state() != QAbstractSocket::ConnectedState)
        return;
    // A slave sends only chat lines and alerts: a master that takes none of them misses
    // the later ones.
    m_slaveWriter->send(dataout, kMaxQueuedChatBytes);
}

// The key follows the code directly: key "12.5" goes out as "KVX1112.5", and the slave takes
// everything from the sixth character on as the key.
void MachineLink::advance(const QString &key)
{
    sendnetworkdata(link::goMessage(text::toWindows1252(key)));
}

void MachineLink::advanceDataOnly(const QString &key)
{
    sendnetworkdata(link::dataOnlyMessage(text::toWindows1252(key)));
}

void MachineLink::backcue()
{
    sendnetworkdata(QByteArrayLiteral("KVX12"));
}

void MachineLink::stopcue()
{
    sendnetworkdata(QByteArrayLiteral("KVX13"));
}

void MachineLink::restartcue()
{
    sendnetworkdata(QByteArrayLiteral("KVX14"));
}

// List 2 and position 15 become "KVX7215". The slave reads exactly one character as the list, so
// tList must be a single digit, 0 to 9; the position may have up to nine digits.
void MachineLink::triggerSend(int tList, int pos)
{
    sendnetworkdata(link::triggerMessage(tList, pos));
}

void MachineLink::sendUnlock()
{
    sendnetworkdata(QByteArrayLiteral("KVX8"));
}

// Slaves obey this only with their update filter on, while masterforceupdate's code passes that
// filter. With either one, a slave that has unsaved changes keeps its show.
void MachineLink::mastersendupdate()
{
    if (!m_slaveOrder.isEmpty())
        sendnetworkdata(QByteArrayLiteral("KVX5"));
}

void MachineLink::masterforceupdate()
{
    if (!m_slaveOrder.isEmpty())
        sendnetworkdata(QByteArrayLiteral("KVX6"));
}

// The master shows its own line at once. A slave shows nothing here: its line appears when the
// master relays it to all slaves, the sender included.
void MachineLink::sendChat(const QString &line)
{
    const QByteArray message = link::chatMessage(text::toWindows1252(line));
    if (m_role == Role::Master) {
        if (m_hooks.appendChatLine)
            m_hooks.appendChatLine(line);
        sendToSlaves(message, kMaxQueuedChatBytes);
    } else {
        slavenetworksend(message);
    }
}

void MachineLink::callAlert()
{
    if (m_role == Role::Master) {
        if (m_hooks.startCallFlash)
            m_hooks.startCallFlash();
        sendToSlaves(QByteArrayLiteral("KVX3"), kMaxQueuedChatBytes);
    } else {
        slavenetworksend(QByteArrayLiteral("KVX3"));
    }
}

// --- receiving --------------------------------------------------------------------------------

void MachineLink::onSlaveData()
{
    if (!m_slaveSocket)
        return;
    const QByteArray received = m_slaveSocket->readAll();
    for (const QByteArray &message :
         link::splitLinkMessages(received, m_masterReadState, m_clock.nowMs()))
        m_inbox.post([this, message] {
            handleAtSlave(message);
            emit messageReceived(message, false);
        });
}

void MachineLink::onMasterSideData(int index)
{
    // A missing entry reads as no socket. Returning here also keeps the m_slaves[index] below from
    // creating an entry for a slave that has gone.
    QTcpSocket *socket = m_slaves.value(index).socket;
    if (!socket)
        return;
    const QByteArray received = socket->readAll();
    const QList<QByteArray> messages
        = link::splitLinkMessages(received, m_slaves[index].readState, m_clock.nowMs());
    for (const QByteArray &message : messages)
        m_inbox.post([this, message] {
            handleAtMaster(message);
            emit messageReceived(message, true);
        });
}

// Carries out the master's messages as far as this slave's filter settings allow. Greeting, Reload
// and Unlock have no filter. Kinds without a case, such as CueOther and Unknown, are ignored.
void MachineLink::handleAtSlave(const QByteArray &message)
{
    const NetworkSettings &n = settings().network;
    const link::LinkMessage m = link::parseLinkMessage(message);
    const auto cueFor = [this](const QByteArray &key) {
        return m_hooks.cueForKey ? m_hooks.cueForKey(text::fromWindows1252(key)) : -1;
    };
    switch (m.kind) {
    case link::LinkKind::Greeting:
        // The slave counts as connected only from the greeting on, not from the TCP connection;
        // slaveLost looks at this count.
        m_connectedMachineCount = 1;
        setIndicator(Indicator::Connected);
        break;
    case link::LinkKind::Go:
    case link::LinkKind::DataOnly: {
        if (!on(n.netfiltercue))
            break;
        const int cue = cueFor(m.text);
        // Cue 0 is a valid cue; a negative number means that no cue has this key, or that no hook
        // is set to look it up.
        if (cue < 0)
            break;
        if (m.kind == link::LinkKind::Go && m_hooks.goCue)
            m_hooks.goCue(cue);
        else if (m.kind == link::LinkKind::DataOnly && m_hooks.sendOnly)
            m_hooks.sendOnly(cue);
        break;
    }
    case link::LinkKind::Back:
        if (on(n.netfiltercue) && m_hooks.back)
            m_hooks.back();
        break;
    case link::LinkKind::Stop:
        if (on(n.netfiltercue) && m_hooks.escapePress)
            m_hooks.escapePress();
        break;
    case link::LinkKind::Restart:
        if (on(n.netfiltercue) && m_hooks.restartShow)
            m_hooks.restartShow();
        break;
    case link::LinkKind::Chat:
        if (on(n.netfiltermessage) && m_hooks.appendChatLine)
            m_hooks.appendChatLine(text::fromWindows1252(m.text));
        break;
    case link::LinkKind::CallAlert:
        if (on(n.netfiltercall) && m_hooks.startCallFlash)
            m_hooks.startCallFlash();
        break;
    case link::LinkKind::ShowSaved:
        if (on(n.netfilterupdate))
            reloadUnlessUnsaved();
        break;
    case link::LinkKind::Reload:
        reloadUnlessUnsaved();
        break;
    case link::LinkKind::TriggerPosition:
        // An unreadable list or position is -1 in the message; the valid flag keeps it from
        // reaching the hook.
        if (on(n.netfilterTList) && m.valid && m_hooks.netSetTrigger)
            m_hooks.netSetTrigger(m.list, m.position);
        break;
    case link::LinkKind::Unlock:
        if (m_hooks.unlock)
            m_hooks.unlock();
        break;
    default:
        break;
    }
}

// Without an unsavedChanges hook there is nothing to ask, and the reload goes ahead.
void MachineLink::reloadUnlessUnsaved()
{
    // The slave operator's work comes first: the show stays as it is, and both operators
    // hear of it.
    if (m_hooks.unsavedChanges && m_hooks.unsavedChanges()) {
        log(QStringLiteral("Machine link: the show was not reloaded for the master: it has "
                           "unsaved changes"));
        emit reloadDeclined();
        return;
    }
    if (m_hooks.reloadShow)
        m_hooks.reloadShow();
}

// Acts on chat and call alerts only, so a slave cannot run cues or reload the show at the master.
void MachineLink::handleAtMaster(const QByteArray &message)
{
    const link::LinkMessage m = link::parseLinkMessage(message);
    if (m.kind == link::LinkKind::Chat) {
        if (m_hooks.appendChatLine)
            m_hooks.appendChatLine(text::fromWindows1252(m.text));
        // Relayed as a whole line, so a piece of a chat the stream cut ends at every slave.
        sendToSlaves(link::chatMessage(m.text), kMaxQueuedChatBytes);
    } else if (m.kind == link::LinkKind::CallAlert) {
        callAlert();
        sendToSlaves(QByteArrayLiteral("KVX3"), kMaxQueuedChatBytes);
    }
}

void MachineLink::dropSlaveSocket()
{
    // Taken first: abort() reports the disconnection at once, and the handlers that run
    // then must find the link already without its socket.
    if (QTcpSocket *socket = std::exchange(m_slaveSocket, nullptr)) {
        // With the handlers cut, abort() does not lead into slaveLost, so a deliberate drop does
        // not start a new search.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

} // namespace kvx
