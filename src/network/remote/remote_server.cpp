/*
 * Serves one TCP client that asks about trigger lists and moves or fires them. A new connection
 * closes the listener and takes the single slot; its reads are split into messages, posted to the
 * inbox and handled one by one in dispatchRemoteMessage, which ignores everything but a login
 * until the password has matched. Replies leave through the paced writer. A closed socket, an
 * unanswered ping, a full send queue or a refused login all end in dropApp, which frees the slot
 * and listens again if the settings still enable the server.
 */
#include "network/remote/remote_server.h"

#include "network/local_address.h"
#include "network/remote/remote_message.h"
#include "platform/numeric/numeric.h"
#include "platform/text/windows_1252.h"
#include "show/settings/settings.h"
#include "triggers/trigger_lists.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <string_view>

namespace kvx {

namespace {

QByteArray ansi(const QString &text)
{
    return text::toWindows1252(text);
}

// The payload's leading number as a position; nothing when it does not start with one.
std::optional<int> position(const QByteArray &payload, bool emptyIsZero)
{
    if (payload.isEmpty())
        return emptyIsZero ? std::optional<int>(0) : std::nullopt;
    const char first = payload.at(0);
    // A sign passes here, so a negative position can get through; the range checks in
    // returnListName and returnListCueNumber deal with it.
    if (!emptyIsZero && !(first >= '0' && first <= '9') && first != '-' && first != '+')
        return std::nullopt;
    const double v = numeric::val(std::string_view(payload.constData(), size_t(payload.size())));
    const std::optional<int16_t> n = numeric::toInt16(v);
    return n ? std::optional<int>(*n) : std::nullopt;
}

} // namespace

RemoteServer::RemoteServer(TriggerLists &lists, TimerService *timers, QObject *parent)
    : QObject(parent)
    , m_lists(lists)
    , m_pingTimer(timers)
    , m_pingTimeout(timers)
    , m_flashTimer(timers)
    , m_loginTimeout(timers)
    , m_clock(timers ? *timers : timerService())
{
    // Whatever the app sends next stops the timeout through pingAnswered; it need not be a
    // particular reply.
    m_pingTimer.setTimeoutHandler([this] {
        sendRemoteMessage("KVX52:0:?");
        m_pingTimeout.start();
        m_pingPending = true;
    });
    m_pingTimeout.setTimeoutHandler([this] {
        m_pingPending = false;
        dropApp();
    });
    m_loginTimeout.setIntervalMs(kLoginTimeoutMs);
    m_loginTimeout.setTimeoutHandler([this] {
        refuseApp(QStringLiteral("Remote app: %1 did not log in in time").arg(m_appAddress));
    });
    // Twenty ticks of 100 ms make the flash last about two seconds. The count returns to 0 only
    // after step 20 has been emitted.
    m_flashTimer.setIntervalMs(100);
    m_flashTimer.setTimeoutHandler([this] {
        ++m_flashTicks;
        emit flashStep(m_flashTicks);
        if (m_flashTicks >= 20) {
            m_flashTimer.stop();
            m_flashTicks = 0;
        }
    });
}

RemoteServer::~RemoteServer() = default;

// The state is stored before the signal, so a slot that reads indicator() sees the new one.
// Setting the same state twice, as dropApp and then enableRemoteNet do with Waiting, signals once.
void RemoteServer::setIndicator(Indicator indicator)
{
    if (m_indicator == indicator)
        return;
    m_indicator = indicator;
    emit indicatorChanged(indicator);
}

bool RemoteServer::isListening() const
{
    return m_server && m_server->isListening();
}

// Reads 0 while an app is connected too, because onNewConnection closes the listener for that
// time.
quint16 RemoteServer::listeningPort() const
{
    return isListening() ? m_server->serverPort() : 0;
}

bool RemoteServer::appConnected() const
{
    return m_app && m_app->state() == QAbstractSocket::ConnectedState;
}

// May be called at any time: with an app connected it neither listens nor touches the connection,
// and returns true.
bool RemoteServer::enableRemoteNet()
{
    const qint16 setting = settings().network.remotePort;
    // Zero and negative settings select kDefaultPort; the signed 16-bit value means that 32767 is
    // the highest port that can be chosen.
    const quint16 port = setting < 1 ? quint16(kDefaultPort) : quint16(setting);
    if (!isListening() && !m_app) {
        // The server object is created once and only closed and reopened later, so newConnection
        // is connected a single time.
        if (!m_server) {
            m_server = new QTcpServer(this);
            connect(m_server, &QTcpServer::newConnection, this, &RemoteServer::onNewConnection);
        }
        // Every interface unless the operator named one; a name that is no address listens
        // nowhere rather than everywhere.
        const QString &on = settings().network.remoteListenAddress;
        const QHostAddress address
            = on.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(on);
        if (address.isNull() || !m_server->listen(address, port)) {
            if (m_hooks.message)
                m_hooks.message(PromptIcon::Critical, QStringLiteral("Networking"),
                                QStringLiteral("Remote Network Port in use. Remote Control "
                                               "networking unavailable"));
            setIndicator(Indicator::Error);
            return false;
        }
    }
    if (!m_app) {
        setIndicator(Indicator::Waiting);
        stopPing();
    }
    return true;
}

void RemoteServer::disableRemoteNet()
{
    m_loginTimeout.stop();
    if (m_server)
        m_server->close();
    if (m_app) {
        // Disconnected first, because abort() would otherwise signal into dropApp, which calls
        // updateRemoteStatus and could start listening again in the middle of the shutdown.
        m_app->disconnect(this);
        m_app->abort();
        m_app->deleteLater();
        m_app = nullptr;
    }
    setIndicator(Indicator::Hidden);
    stopPing();
}

void RemoteServer::updateRemoteStatus()
{
    if (settings().network.remoteEnable != 0)
        enableRemoteNet();
    else
        disableRemoteNet();
}

// Expired entries are removed on each call, so the table does not keep old addresses. With a pause
// of 2000 ms, an address refused at 10000 is still turned away at 11999 and accepted at 12000.
bool RemoteServer::isPaused(const QString &address)
{
    const int64_t now = m_clock.nowMs();
    for (auto it = m_pausedUntil.begin(); it != m_pausedUntil.end();)
        it = it.value() <= now ? m_pausedUntil.erase(it) : std::next(it);
    return m_pausedUntil.contains(address);
}

void RemoteServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        const QString address = plainAddress(socket->peerAddress()).toString();
        // An address that just failed is turned away at the door; the slot stays free for
        // every other one.
        if (m_app || isPaused(address)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // One app at a time: nobody else can connect while this one is there.
        m_server->close();
        // Taken before anything else is set up, so a further connection from the same loop finds
        // the slot occupied and is turned away.
        m_app = socket;
        // An app that pours bytes in waits in TCP, not in this program's memory.
        socket->setReadBufferSize(kMaxQueuedBytes);
        m_appAddress = address;
        // The writer is a child of the socket and is deleted with it; m_writer then becomes null
        // by itself.
        m_writer = new PacedWriter(socket);
        // What the previous app left unfinished must not be put in front of this one's first
        // message.
        m_held.clear();
        m_loggedIn = false;
        m_pingPending = false;
        connect(socket, &QTcpSocket::readyRead, this, &RemoteServer::onData);
        connect(socket, &QTcpSocket::disconnected, this, [this] { dropApp(); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this] { dropApp(); });
        setIndicator(Indicator::Connected);
        startPing();
        m_loginTimeout.start();
        // Comes last because sending needs m_app and m_writer, and a failed send may call dropApp,
        // which must find the timers already started in order to stop them.
        sendRemoteMessage("KVX10:0:?");
    }
}

// Can be reached from inside a socket signal or a write by the paced writer. Clearing m_app first
// makes a nested call return at once, and deleteLater keeps the socket and its writer alive until
// the calls on the stack have returned.
void RemoteServer::dropApp()
{
    if (!m_app)
        return;
    QTcpSocket *socket = m_app;
    m_app = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    m_loggedIn = false;
    m_loginTimeout.stop();
    setIndicator(Indicator::Waiting);
    stopPing();
    // Listens again when the server is enabled; otherwise the indicator goes on from Waiting to
    // Hidden.
    updateRemoteStatus();
}

void RemoteServer::refuseApp(const QString &why)
{
    // Recorded before the drop, since dropApp reopens the listener and the same address may
    // reconnect immediately.
    m_pausedUntil.insert(m_appAddress, m_clock.nowMs() + kWrongPasswordPauseMs);
    log(why);
    dropApp();
}

void RemoteServer::log(const QString &line)
{
    if (m_hooks.log)
        m_hooks.log(line);
}

// Without the hook, incoming triggers count as switched on.
bool RemoteServer::triggersOff() const
{
    return m_hooks.triggersDisabled && m_hooks.triggersDisabled();
}

void RemoteServer::startPing()
{
    NetworkSettings &n = settings().network;
    if (n.remotePingEnable == 0)
        return;
    // Values out of range are corrected in the settings themselves, not just for this connection:
    // an interval of 90 becomes 10 seconds, and a timeout of 0 becomes 2.
    if (n.remotePingInterval < 2 || n.remotePingInterval > 60)
        n.remotePingInterval = 10;
    if (n.remotePingTimeout < 1 || n.remotePingTimeout > 10)
        n.remotePingTimeout = 2;
    m_pingTimeout.setIntervalMs(n.remotePingTimeout * 1000);
    m_pingTimer.setIntervalMs(n.remotePingInterval * 1000);
    m_pingTimer.start();
}

void RemoteServer::stopPing()
{
    m_pingTimer.stop();
    m_pingTimeout.stop();
    m_pingPending = false;
}

// Does nothing without a connected app. The app may be gone when this returns, so callers must not
// rely on m_app afterwards.
void RemoteServer::sendRemoteMessage(const QByteArray &text)
{
    if (!appConnected() || !m_writer)
        return;
    // Replies leave one at a time, as the app reads them; an app that reads none goes.
    if (!m_writer->send(text, kMaxQueuedBytes))
        dropApp();
}

void RemoteServer::onData()
{
    if (!m_app)
        return;
    const QList<QByteArray> messages = remote::splitRemoteMessages(m_app->readAll(), m_held);
    // Whatever arrived answers a ping, also the start of a message still cut.
    pingAnswered();
    // Messages are handled later from the event loop. The captured pointer ties each to its own
    // socket, so those of a dropped app are not carried out for the next one.
    const QPointer<QTcpSocket> from = m_app;
    for (const QByteArray &message : messages)
        m_inbox.post([this, from, message] {
            // An app refused on the way, or gone, asks nothing more.
            if (from && m_app == from)
                dispatchRemoteMessage(message);
        });
    // Posted once per read, behind that read's messages, and also when the read held only the
    // start of a message.
    m_inbox.post([this] { emit messageHandled(); });
}

void RemoteServer::pingAnswered()
{
    if (m_pingPending) {
        m_pingTimeout.stop();
        m_pingPending = false;
    }
}

void RemoteServer::dispatchRemoteMessage(const QByteArray &text)
{
    pingAnswered();
    const std::optional<remote::RemoteMessage> m = remote::parseRemoteMessage(text);
    if (!m)
        return;
    // A login is checked even when the app is already logged in; a wrong password then ends the
    // connection as well.
    if (m->code == "KVX11:") {
        const QString &password = settings().network.remotePassword;
        // A stored password that could not be opened accepts nothing, an empty one neither;
        // nor does one the app cannot send, since its bytes stand for other characters.
        const bool sendable = text::isWindows1252(password);
        if (!settings().secretSealed(QStringLiteral("remotePassword"), password) && sendable
            && m->payload == ansi(password)) {
            m_loggedIn = true;
            m_loginTimeout.stop();
        } else {
            if (m_app && m_writer) {
                // Written directly to the socket: refuseApp aborts the connection straight after,
                // and a paced message could still be waiting in the queue. Clearing drops replies
                // not yet written.
                m_writer->clear();
                m_app->write("KVX36:0:?");
                m_app->flush();
            }
            refuseApp(sendable
                          ? QStringLiteral("Remote app: wrong password from %1").arg(m_appAddress)
                          : QStringLiteral("Remote app: login from %1 refused: the password "
                                           "holds characters the app cannot send")
                                .arg(m_appAddress));
        }
        return;
    }
    // Until the login has succeeded, every other message is ignored without a reply.
    if (!m_loggedIn)
        return;
    const int list = m->list;
    const QByteArray &code = m->code;
    // The reply carries the same list digit: "KVX14:3:" for a list of 12 entries is answered with
    // "KVX15:3:12", and for a list that does not exist with "KVX15:3:0".
    if (code == "KVX14:") {
        sendRemoteMessage(
            remote::remoteMessage("KVX15:", list, QByteArray::number(returnListCount(list))));
    } else if (code == "KVX16:" || code == "KVX18:") {
        // An empty or non-numeric position gets no reply at all, while a number outside the list
        // gets the placeholder text of the lookup.
        const std::optional<int> pos = position(m->payload, false);
        if (!pos)
            return;
        if (code == "KVX16:")
            sendRemoteMessage(
                remote::remoteMessage("KVX17:", list, ansi(returnListName(list, *pos))));
        else
            sendRemoteMessage(
                remote::remoteMessage("KVX19:", list, ansi(returnListCueNumber(list, *pos))));
    } else if (code == "KVX20:") {
        sendRemoteMessage(
            remote::remoteMessage("KVX21:", list, QByteArray::number(returnListPosition(list))));
    } else if ((code == "KVX21:" || code == "KVX30:") && triggersOff()) {
        // Held back like every trigger from outside; the app is told where the list stands.
        log(QStringLiteral("Remote app: trigger list %1 left as it is: incoming triggers are off")
                .arg(list));
        // A list that does not exist gets no answer here, unlike KVX20, which reports position 0
        // for it.
        if (m_lists.list(list))
            sendRemoteMessage(remote::remoteMessage("KVX21:", list,
                                                    QByteArray::number(returnListPosition(list))));
    } else if (code == "KVX21:") {
        // An empty payload means position 0 here, so "KVX21:2:" sets list 2 to 0.
        if (const std::optional<int> pos = position(m->payload, true))
            m_lists.receiveRemotePositionSet(list, *pos);
    } else if (code == "KVX30:") {
        m_lists.receiveRemoteFireList(list);
    } else if (code == "KVX31:") {
        // A request during a running flash starts it over from tick 1.
        m_flashTicks = 0;
        m_flashTimer.start();
        sendRemoteMessage("KVX42:0:?");
    } else if (code == "KVX34:") {
        // Without the hook the app receives "KVX35:0:" with an empty name.
        const QString name = m_hooks.showFileName ? m_hooks.showFileName() : QString();
        sendRemoteMessage(QByteArrayLiteral("KVX35:0:") + ansi(name));
    } else if (code == "KVX40:") {
        showAppBox(PromptIcon::Warning, QStringLiteral("Remote Device Sync Fail!"));
    } else if (code == "KVX41:") {
        showAppBox(PromptIcon::Information, QStringLiteral("Remote Device Sync Success!"));
    }
}

void RemoteServer::showAppBox(PromptIcon icon, const QString &text)
{
    const QString title = QStringLiteral("Remote Device");
    if (m_appBoxUp) {
        if (m_hooks.log)
            m_hooks.log(title + QStringLiteral(": ") + text);
        return;
    }
    // Set before the notice is shown, so that its callback clears the flag even if it runs at
    // once. The callback holds a guarded pointer because the operator may close the box after the
    // server is gone.
    m_appBoxUp = true;
    prompter().notice({ icon, title, text }, [self = QPointer<RemoteServer>(this)] {
        if (self)
            self->m_appBoxUp = false;
    });
}

void RemoteServer::triggerListStandbyChanged(int listnum)
{
    if (settings().network.remoteEnable == 0)
        return;
    sendRemoteMessage(
        remote::remoteMessage("KVX21:", listnum, QByteArray::number(returnListPosition(listnum))));
}

void RemoteServer::allListsRestart()
{
    // Lists are numbered from 1. Should one message overflow the send queue, the app is dropped
    // and the remaining calls send nothing.
    for (int n = 1; n <= TriggerLists::kLists; ++n)
        triggerListStandbyChanged(n);
}

void RemoteServer::triggerListOutofRange(int)
{
    sendRemoteMessage("KVX37:0:?");
}

void RemoteServer::refreshRemoteList()
{
    sendRemoteMessage("KVX32:0:?");
}

int RemoteServer::returnListCount(int listnum) const
{
    return m_lists.list(listnum) ? m_lists.entryCount(listnum) : 0;
}

QString RemoteServer::returnListName(int listnum, int listpos) const
{
    const std::vector<TriggerListEntry> *l = m_lists.list(listnum);
    // Positions count from 1 and index the vector directly, so element 0 is never returned. With
    // an entryCount of 12, position 12 reads element 12 and position 13 gives "Unknown"; the
    // vector must therefore hold one element more than entryCount.
    if (!l || listpos < 1 || listpos > m_lists.entryCount(listnum))
        return QStringLiteral("Unknown");
    return (*l)[size_t(listpos)].title;
}

QString RemoteServer::returnListCueNumber(int listnum, int listpos) const
{
    const std::vector<TriggerListEntry> *l = m_lists.list(listnum);
    if (!l || listpos < 1 || listpos > m_lists.entryCount(listnum))
        return QStringLiteral("---");
    // One field holds either a command code or a cue index, so isCommand must decide before the
    // cue number is looked up. A cue without a number gives "---".
    const int16_t code = (*l)[size_t(listpos)].cueIndex;
    if (TriggerLists::isCommand(code))
        return returnListCommandName(code);
    const QString number = m_lists.cueNumberText(code);
    return number.isEmpty() ? QStringLiteral("---") : number;
}

// A code other than -1 to -4 gives an empty string, which returnListCueNumber passes on as it is.
QString RemoteServer::returnListCommandName(int commandNum)
{
    switch (commandNum) {
    case -1:
        return QStringLiteral("LOOP");
    case -2:
        return QStringLiteral("STOP");
    case -3:
        return QStringLiteral("GO");
    case -4:
        return QStringLiteral("MARK");
    default:
        return QString();
    }
}

// 0 is also the answer for a list that does not exist.
int RemoteServer::returnListPosition(int listnum) const
{
    return m_lists.list(listnum) ? m_lists.marker(listnum) : 0;
}

} // namespace kvx
