#pragma once
// What the engine tests share: running sox, jack_lsp and python3 (posix_spawn, which
// ThreadSanitizer follows where QProcess's fork confuses it), a private JACK server on the
// dummy back end, and small float WAV files written byte by byte.
#include <QFile>
#include <QString>
#include <QStringList>

#include "../../platform/audio/jack/jack_server.h"

#include <jack/jack.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace kvx::test {

namespace detail {

inline pid_t spawn(const std::vector<QByteArray> &args, int stdoutFd)
{
    std::vector<QByteArray> storage = args;
    std::vector<char *> argv;
    for (QByteArray &b : storage)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline int waitExit(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace detail

// Runs `program` with `args`; true on exit status 0. Standard output goes to `out` when
// given (else it is dropped, as is standard error).
inline bool runProgram(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    std::vector<QByteArray> argv { program.toLocal8Bit() };
    for (const QString &a : args)
        argv.push_back(a.toLocal8Bit());
    int fds[2] = { -1, -1 };
    if (out && pipe(fds) != 0)
        return false;
    const pid_t pid = detail::spawn(argv, out ? fds[1] : -1);
    if (out) {
        close(fds[1]);
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            out->append(buf, n);
        }
        close(fds[0]);
    }
    return pid > 0 && detail::waitExit(pid) == 0;
}

// jackd --no-realtime -d dummy under a name of its own (prefix "kvxeng_" unless given), waited for
// until clients can connect; stopped when destroyed or by stop().
class JackTestServer : public audio::test::JackServer
{
public:
    explicit JackTestServer(int playbackPorts = 4, int period = 256, int rate = 48000,
                            const char *prefix = "kvxeng_")
        : JackServer(rate, period, playbackPorts, prefix)
    {
    }
    QString qname() const { return QString::fromStdString(name()); }
};

// A 32-bit float WAV of interleaved `samples`.
inline bool writeFloatWav(const QString &path, int rate, int channels,
                          const std::vector<float> &samples)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const uint32_t dataBytes = uint32_t(samples.size() * 4);
    QByteArray h;
    auto u32 = [&h](uint32_t v) {
        h.append(reinterpret_cast<const char *>(&v), 4);
    };
    auto u16 = [&h](uint16_t v) {
        h.append(reinterpret_cast<const char *>(&v), 2);
    };
    h.append("RIFF");
    u32(36 + dataBytes);
    h.append("WAVEfmt ");
    u32(16);
    u16(3); // IEEE float
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * 4));
    u16(uint16_t(channels * 4));
    u16(32);
    h.append("data");
    u32(dataBytes);
    f.write(h);
    f.write(reinterpret_cast<const char *>(samples.data()), qint64(dataBytes));
    return f.error() == QFile::NoError;
}

} // namespace kvx::test
