/*
 * Receives OSC datagrams on one UDP socket and sends every outgoing message from a second one. A
 * datagram passes from onReadyRead through the inbox to receive, which notes its sender, parses it
 * and routes it; a reply made by a hook during that call goes through send to the sender just
 * noted. Nothing arrives until enableOscNet has succeeded, but sending needs only the OSC setting
 * switched on and a known destination.
 */
#include "network/osc/osc_link.h"

#include "network/local_address.h"
#include "network/udp_datagram.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"

#include <QUdpSocket>

namespace kvx {

OscLink::OscLink(QObject *parent)
    : QObject(parent)
    , m_out(new QUdpSocket(this))
{
}

OscLink::~OscLink() = default;

bool OscLink::isOpen() const
{
    return m_in && m_in->state() == QAbstractSocket::BoundState;
}

quint16 OscLink::boundPort() const
{
    return isOpen() ? m_in->localPort() : 0;
}

QString OscLink::boundAddressText() const
{
    return isOpen() ? shownLocalAddress(m_in->localAddress()) : QString();
}

bool OscLink::enableOscNet()
{
    NetworkSettings &n = settings().network;
    // n refers to the live settings, so a port outside 1024 to 65535 is replaced there too, not
    // just for this call.
    if (n.oscPort < 1024 || n.oscPort > 65535)
        n.oscPort = kDefaultPort;
    if (n.oscPortResponse < 1024 || n.oscPortResponse > 65535)
        n.oscPortResponse = kDefaultResponsePort;

    auto *socket = new QUdpSocket(this);
    const QHostAddress address = n.oscListenAddress.isEmpty() ? QHostAddress(QHostAddress::Any)
                                                              : QHostAddress(n.oscListenAddress);
    // A socket already open stays as it is; a second bind on its port fails like any other.
    const bool bound = !address.isNull() && socket->bind(address, quint16(n.oscPort));
    if (!bound) {
        delete socket;
        if (m_report)
            m_report(QStringLiteral("OSC Control"),
                     QStringLiteral("Unable to open socket: Address may be in use or the "
                                    "network interface is disconnected"));
        return false;
    }
    // The old socket is given up only after the new one is bound, so a failed call leaves
    // reception as it was. deleteLater is used because onReadyRead may still be looping over the
    // old socket.
    if (m_in)
        m_in->deleteLater();
    m_in = socket;
    connect(m_in, &QUdpSocket::readyRead, this, &OscLink::onReadyRead);
    // Outgoing messages keep using this copy; a changed response port takes effect at the next
    // successful call.
    m_responsePort = quint16(n.oscPortResponse);
    return true;
}

void OscLink::disableOscNet()
{
    if (!m_in)
        return;
    m_in->disconnect(this);
    m_in->close();
    m_in->deleteLater();
    // Clearing the pointer also ends a running loop in onReadyRead, which compares its socket with
    // m_in. The last sender is kept.
    m_in = nullptr;
}

void OscLink::onReadyRead()
{
    QUdpSocket *socket = m_in;
    while (socket && socket == m_in && socket->hasPendingDatagrams()) {
        QHostAddress source;
        // The lambda holds its own copies of the data and the source, because the loop moves on to
        // further datagrams.
        if (const std::optional<QByteArray> datagram = readDatagram(*socket, source))
            m_inbox.post([this, data = *datagram, source] { receive(data, source); });
    }
}

void OscLink::receive(const QByteArray &datagram, const QHostAddress &source)
{
    if (m_triggersDisabled && m_triggersDisabled())
        return;
    // The sender is known before the message acts, so a reply goes back to the client
    // that asked and not to whoever spoke before it.
    bool v4 = false;
    // An IPv4 sender seen through an IPv6 socket has an IPv4-mapped address; it is stored as plain
    // IPv4, which the IPv4 reply path and the shown text can use.
    const quint32 ip = source.toIPv4Address(&v4);
    m_lastSender = v4 ? QHostAddress(ip) : source;
    // What cannot be done is said in a notice and the log: a box would stop every datagram
    // behind this one until the operator closed it.
    const PeerRequestScope fromClient;
    // The prefix is matched in any case and selects the text form; anything else is parsed as a
    // binary packet.
    if (datagram.left(3).toUpper() == "KVX") {
        if (const std::optional<osc::OscMessage> m = osc::parseText(datagram))
            m_dispatch.route(*m);
    } else if (const std::optional<osc::OscMessage> m = osc::parsePacket(datagram)) {
        m_dispatch.route(*m);
    }
    emit datagramHandled();
}

void OscLink::send(const QByteArray &message, bool isResponse)
{
    const NetworkSettings &n = settings().network;
    if (n.oscEnable == 0)
        return;
    // A response ignores the fixed destination and goes to the last sender. Other messages do so
    // only with the automatic destination on; with neither a sender nor a valid configured address
    // nothing is sent.
    QHostAddress to;
    if (isResponse || n.oscAutoDestinationIp != 0)
        to = m_lastSender;
    else if (!n.oscDestinationIp.isEmpty())
        to = QHostAddress(n.oscDestinationIp);
    if (to.isNull())
        return;
    m_out->writeDatagram(message, to, m_responsePort);
}

void OscLink::oscSendResponseString(const QString &address, const QString &responseString,
                                    bool isResponse)
{
    send(osc::encodeString(address, responseString), isResponse);
}

void OscLink::oscSendResponseFloat(const QString &address, float responseFloat, bool isResponse)
{
    send(osc::encodeFloat(address, responseFloat), isResponse);
}

void OscLink::oscSendResponseInteger(const QString &address, qint32 responseInteger,
                                     bool isResponse)
{
    if (m_lastSender.isNull())
        return;
    send(osc::encodeInteger(address, responseInteger), isResponse);
}

void OscLink::oscSendCueCurrentName(const QString &title)
{
    // The setting governs only names sent unasked; oscReplyCueCurrentName skips this check.
    if (settings().network.oscAllowResponse != 0)
        oscReplyCueCurrentName(title);
}

void OscLink::oscSendCueNextName(const QString &title)
{
    if (settings().network.oscAllowResponse != 0)
        oscReplyCueNextName(title);
}

void OscLink::oscReplyCueCurrentName(const QString &title)
{
    oscSendResponseString(QStringLiteral("/cuelist/currentName"), title, true);
}

void OscLink::oscReplyCueNextName(const QString &title)
{
    oscSendResponseString(QStringLiteral("/cuelist/nextName"), title, true);
}

} // namespace kvx
