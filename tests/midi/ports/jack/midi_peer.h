#pragma once
// An outside MIDI program on the test's JACK server (midi_peer.py, python3-rtmidi):
// "send" owns the output port peersend:out and sends what the test writes to it; "listen"
// owns peerlisten:in and reports every message it receives as a line of hex.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <string>

namespace kvx::test {

class MidiPeer
{
public:
    MidiPeer(const char *mode, const std::string &server)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), QString::fromStdString(server));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        { qEnvironmentVariable("KVX_TEST_SOURCE_DIR")
                              + QStringLiteral("/tests/midi/ports/jack/midi_peer.py"),
                          QLatin1String(mode) });
        m_ready = m_process.waitForStarted(5000) && nextLine(10000) == QLatin1String("ready");
    }
    ~MidiPeer()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("quit\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(1000);
        }
    }
    MidiPeer(const MidiPeer &) = delete;
    MidiPeer &operator=(const MidiPeer &) = delete;

    bool ready() const { return m_ready; }
    // One command: hex bytes to send ("90 3C 64"), "wait <ms>", or "sync" (answers
    // "synced" once everything before it was done).
    void command(const QString &line)
    {
        m_process.write(line.toLatin1() + '\n');
        m_process.waitForBytesWritten(1000);
    }
    // The next line the peer printed, or an empty text after `timeoutMs`.
    QString nextLine(int timeoutMs)
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(timeoutMs))
                return {};
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }

private:
    QProcess m_process;
    bool m_ready = false;
};

} // namespace kvx::test
