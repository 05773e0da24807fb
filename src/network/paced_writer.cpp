#include "network/paced_writer.h"

#include "platform/timer/steady_timer_service.h"

#include <QTcpSocket>

#include <linux/sockios.h>
#include <sys/ioctl.h>

namespace kvx {

namespace {

// The peer's acknowledgements come in real time: the wait for them runs on the real clock,
// also while a test steps the program's timers by hand.
TimerService &acknowledgementClock()
{
    static SteadyTimerService clock;
    return clock;
}

// Bytes the kernel still holds for the peer: not sent, or sent and not acknowledged.
qint64 unacknowledged(const QTcpSocket &socket)
{
    int bytes = 0;
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0 || ::ioctl(int(fd), SIOCOUTQ, &bytes) != 0)
        return 0;
    return bytes;
}

} // namespace

PacedWriter::PacedWriter(QTcpSocket *socket)
    : QObject(socket)
    , m_socket(socket)
    , m_poll(&acknowledgementClock())
{
    m_poll.setIntervalMs(1);
    m_poll.setTimeoutHandler([this] { pump(); });
}

PacedWriter::~PacedWriter() = default;

bool PacedWriter::previousAcknowledged() const
{
    return m_socket->bytesToWrite() == 0 && unacknowledged(*m_socket) == 0;
}

qint64 PacedWriter::pendingBytes() const
{
    if (!m_socket)
        return m_queuedBytes;
    return m_queuedBytes + m_socket->bytesToWrite() + unacknowledged(*m_socket);
}

bool PacedWriter::send(const QByteArray &message, qint64 limit)
{
    if (pendingBytes() + message.size() > limit)
        return false;
    m_queue.push_back(message);
    m_queuedBytes += message.size();
    pump();
    return true;
}

void PacedWriter::clear()
{
    m_queue.clear();
    m_queuedBytes = 0;
    m_poll.stop();
}

void PacedWriter::pump()
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        clear();
        return;
    }
    while (!m_queue.empty() && m_socket->state() == QAbstractSocket::ConnectedState) {
        const int64_t now = acknowledgementClock().nowMs();
        const int64_t since = now - m_writtenAtMs;
        if (m_written && since < kMaxWaitMs && (since < kMinGapMs || !previousAcknowledged())) {
            m_poll.setEnabled(true);
            return;
        }
        const QByteArray message = std::move(m_queue.front());
        m_queue.pop_front();
        m_queuedBytes -= message.size();
        m_socket->write(message);
        m_socket->flush();
        m_written = true;
        m_writtenAtMs = now;
    }
    // Writing may have closed the connection: nothing queued is left for it then.
    if (m_socket && m_socket->state() != QAbstractSocket::ConnectedState) {
        clear();
        return;
    }
    m_poll.stop();
}

} // namespace kvx
