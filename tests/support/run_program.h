#pragma once
// Runs a program for a test (sox, python3, jack_lsp ...) through posix_spawn, which
// ThreadSanitizer follows; QProcess's fork confuses it, and its later reports on the
// calling thread are false.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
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

} // namespace kvx::test
