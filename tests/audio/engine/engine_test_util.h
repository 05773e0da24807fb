#pragma once
// What the engine tests share: running sox, jack_lsp and python3 (posix_spawn, which
// ThreadSanitizer follows where QProcess's fork confuses it), a private JACK server on the
// dummy back end, and small float WAV files written byte by byte.
#include <QString>
#include <QStringList>

#include <string>
#include <sys/types.h>
#include <vector>

namespace kvx::test {

// Runs `program` with `args`; true on exit status 0. Standard output goes to `out` when
// given (else it is dropped, as is standard error).
bool runProgram(const QString &program, const QStringList &args, QByteArray *out = nullptr);

// jackd --no-realtime -d dummy under a name of its own (prefix "kvxeng_"), waited for until
// clients can connect; stopped when destroyed or by stop().
class JackTestServer
{
public:
    explicit JackTestServer(int playbackPorts = 4, int period = 256, int rate = 48000);
    ~JackTestServer();
    JackTestServer(const JackTestServer &) = delete;
    JackTestServer &operator=(const JackTestServer &) = delete;

    bool up() const { return m_up; }
    const std::string &name() const { return m_name; }
    QString qname() const { return QString::fromStdString(m_name); }
    void stop();

private:
    std::string m_name;
    pid_t m_pid = -1;
    bool m_up = false;
};

// A 32-bit float WAV of interleaved `samples`.
bool writeFloatWav(const QString &path, int rate, int channels, const std::vector<float> &samples);

} // namespace kvx::test
