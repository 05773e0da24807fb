#pragma once
// Writes the messages of one TCP connection one at a time: a message goes to the socket only
// once the peer has acknowledged everything written before it and a few milliseconds have
// passed, so a peer that takes each read as one message (as older peers do) reads each on
// its own. The caller never waits: messages queue, and a queue past its limit is refused.
// UI thread only.
#include "platform/timer/periodic_timer.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <deque>

class QTcpSocket;

namespace kvx {

class PacedWriter : public QObject
{
    Q_OBJECT
public:
    // A peer acknowledges at once (the peer's program may not have read yet) or holds
    // its acknowledgement back (up to 40 ms on Linux, 200 ms on Windows): a message leaves
    // no sooner than kMinGapMs after the one before, and waits kMaxWaitMs at most.
    static constexpr int kMinGapMs = 5;
    static constexpr int kMaxWaitMs = 50;

    // Lives as a child of `socket`.
    explicit PacedWriter(QTcpSocket *socket);
    ~PacedWriter() override;

    // Queues `message` unless the bytes not yet acknowledged would then pass `limit`;
    // false (nothing queued) then.
    bool send(const QByteArray &message, qint64 limit);
    // Queued here, in the socket's buffer or in flight to the peer.
    qint64 pendingBytes() const;
    // Forgets what is queued (the connection is about to close).
    void clear();

private:
    void pump();
    bool previousAcknowledged() const;

    QPointer<QTcpSocket> m_socket;
    std::deque<QByteArray> m_queue;
    qint64 m_queuedBytes = 0;
    bool m_written = false; // a message has gone that may not be acknowledged yet
    int64_t m_writtenAtMs = 0;
    PeriodicTimer m_poll;
};

} // namespace kvx
