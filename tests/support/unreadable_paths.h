#pragma once
// Paths that name no file a reader may read whole, made in `folder` with the extension
// given: a FIFO (a reader that opens it and waits would hang), a link to /dev/zero (one
// that reads to the end would run out of memory), a folder, and a sparse file of `hugeBytes`
// (no room on the disk). A reader that opens the FIFO and waits is let go by a thread that
// feeds it a few bytes and its end once 1.5 s have passed since the last arm(): a test that
// arms before each read and wants it done within a second fails such a reader instead of
// hanging.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kvx::test {

class UnreadablePaths
{
public:
    UnreadablePaths(const QString &folder, const QString &extension, qint64 hugeBytes)
        : fifo(folder + QStringLiteral("/fifo") + extension)
        , zero(folder + QStringLiteral("/zero") + extension)
        , subfolder(folder + QStringLiteral("/folder") + extension)
        , huge(folder + QStringLiteral("/huge") + extension)
    {
        made = ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0
            && QFile::link(QStringLiteral("/dev/zero"), zero) && QDir().mkpath(subfolder);
        QFile f(huge);
        made = made && f.open(QIODevice::WriteOnly) && f.resize(hugeBytes);
        arm();
        m_feeder = std::thread([this] {
            while (!m_done) {
                if (Clock::now() >= Clock::time_point(Clock::duration(m_releaseAt.load()))) {
                    const int fd
                        = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        (void)::write(fd, "KVX", 3);
                        ::close(fd);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~UnreadablePaths()
    {
        m_done = true;
        m_feeder.join();
    }
    UnreadablePaths(const UnreadablePaths &) = delete;
    UnreadablePaths &operator=(const UnreadablePaths &) = delete;

    // A reader of the FIFO from now on is let go in 1.5 s, not before.
    void arm() const
    {
        m_releaseAt = (Clock::now() + std::chrono::milliseconds(1500)).time_since_epoch().count();
    }

    // The three that are no regular file.
    QStringList notFiles() const { return { fifo, zero, subfolder }; }
    QStringList all() const { return { fifo, zero, subfolder, huge }; }

    const QString fifo;
    const QString zero;
    const QString subfolder;
    const QString huge;
    bool made = false;

private:
    using Clock = std::chrono::steady_clock;
    mutable std::atomic<Clock::rep> m_releaseAt { 0 };
    std::atomic<bool> m_done = false;
    std::thread m_feeder;
};

} // namespace kvx::test
