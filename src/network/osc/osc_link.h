#pragma once
// The OSC sockets: the receive socket that hands each datagram to the dispatcher, and the
// sender of every outgoing OSC message (cue names, feedback, replies). Replies go to the
// client whose datagram is being handled. UI thread only; datagrams arrive through the
// event loop and are acted on through a PeerInbox.
#include "network/osc/osc_dispatch.h"
#include "network/peer_inbox.h"

#include <QHostAddress>
#include <QObject>

#include <functional>

class QUdpSocket;

namespace kvx {

class OscLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultPort = 51000;
    static constexpr int kDefaultResponsePort = 51001;

    explicit OscLink(QObject *parent = nullptr);
    ~OscLink() override;

    OscDispatch &dispatch() { return m_dispatch; }
    // Incoming triggers switched off: datagrams are dropped unread.
    void setTriggersDisabledQuery(std::function<bool()> query) { m_triggersDisabled = query; }
    void setErrorReporter(std::function<void(const QString &title, const QString &text)> r)
    {
        m_report = std::move(r);
    }

    bool enableOscNet();
    void disableOscNet();
    bool isOpen() const;
    quint16 boundPort() const;
    // The address the receive socket is reached at, as the operator is shown it; "" closed.
    QString boundAddressText() const;

    void oscSendResponseString(const QString &address, const QString &responseString,
                               bool isResponse);
    void oscSendResponseFloat(const QString &address, float responseFloat, bool isResponse);
    void oscSendResponseInteger(const QString &address, qint32 responseInteger, bool isResponse);
    void oscSendCueCurrentName(const QString &title);
    void oscSendCueNextName(const QString &title);
    void oscReplyCueCurrentName(const QString &title);
    void oscReplyCueNextName(const QString &title);

    QString oscLastSender() const
    {
        return m_lastSender.isNull() ? QString() : m_lastSender.toString();
    }

    // Hands one datagram from `source` to the dispatcher as if it had arrived.
    void receive(const QByteArray &datagram, const QHostAddress &source);

signals:
    void datagramHandled();

private:
    void onReadyRead();
    void send(const QByteArray &message, bool isResponse);

    OscDispatch m_dispatch;
    PeerInbox m_inbox;
    QUdpSocket *m_in = nullptr;
    QUdpSocket *m_out = nullptr;
    quint16 m_responsePort = kDefaultResponsePort;
    QHostAddress m_lastSender;
    std::function<bool()> m_triggersDisabled;
    std::function<void(const QString &, const QString &)> m_report;
};

} // namespace kvx
