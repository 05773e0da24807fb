#pragma once
// An outside program for a test, written in Python (python3-rtmidi and the like): started
// with the test's JACK server as its default, fed commands line by line, asked to "quit"
// when the test is done and killed when it does not end in time.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <string>

namespace kvx::test {

class ScriptPeer
{
public:
    ScriptPeer(const ScriptPeer &) = delete;
    ScriptPeer &operator=(const ScriptPeer &) = delete;

    bool ready() const { return m_ready; }
    void command(const QString &line)
    {
        m_process.write(line.toLatin1() + '\n');
        m_process.waitForBytesWritten(1000);
    }

protected:
    // `script` is relative to the source tree. /usr/bin/python3: the system's modules.
    ScriptPeer(const QString &script, const QStringList &args, const std::string &jackServer)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), QString::fromStdString(jackServer));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(
            QStringLiteral("/usr/bin/python3"),
            QStringList { qEnvironmentVariable("KVX_TEST_SOURCE_DIR") + QLatin1Char('/') + script }
                + args);
        m_started = m_process.waitForStarted(5000);
    }
    ~ScriptPeer()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("quit\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    // A subclass's constructor: started and the first line it printed was "ready".
    template<class ReadLine> void awaitReady(ReadLine nextLine)
    {
        m_ready = m_started && nextLine(10000) == QLatin1String("ready");
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    QProcess m_process;

private:
    bool m_started = false;
    bool m_ready = false;
};

} // namespace kvx::test
