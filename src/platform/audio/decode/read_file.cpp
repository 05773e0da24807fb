/*
 * Reads a regular file by position and offers it to libsndfile through callbacks. Small reads are
 * served from one buffer that readAt() refills at the offset asked for, while large ones bypass
 * it. The callbacks keep libsndfile's place in `position`, since pread() neither uses nor moves
 * the descriptor's own offset.
 */
#include "platform/audio/decode/read_file.h"

#include <QFile>

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx::audio {

namespace {
// A header's reads of a few bytes each come out of one read of this size; reads this
// large or larger (the decoders' data) go straight to the caller, copied once.
constexpr int64_t kBufferBytes = 4 * 1024;
} // namespace

ReadFile::ReadFile(int fd)
    : m_fd(fd)
    , m_buffer(size_t(kBufferBytes))
{
}

ReadFile::~ReadFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<ReadFile> ReadFile::open(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    // Not blocking: a named pipe or a device must not hold the caller before it is refused.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    // Asked of the descriptor rather than the path, so the file checked is the one that will be
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<ReadFile>(new ReadFile(fd));
}

int64_t ReadFile::size() const
{
    struct stat st {};
    return ::fstat(m_fd, &st) == 0 ? int64_t(st.st_size) : -1;
}

int64_t ReadFile::readDirect(int64_t offset, char *dst, int64_t bytes)
{
    int64_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::pread(m_fd, dst + done, size_t(bytes - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Bytes already read win over the error: the caller gets a short count now, and -1 only
        // when nothing was read.
        if (n < 0)
            return done > 0 ? done : -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

int64_t ReadFile::readAt(int64_t offset, void *dst, int64_t bytes)
{
    if (offset < 0 || bytes <= 0)
        return 0;
    auto *out = static_cast<char *>(dst);
    // Large reads go straight to the caller's memory.
    if (bytes >= kBufferBytes)
        return readDirect(offset, out, bytes);
    // The whole range must lie in the buffer. With bytes 0 to 4095 held, 8 bytes at 4090 would end
    // at 4098, so the buffer is refilled from 4090.
    if (offset < m_bufferStart || offset + bytes > m_bufferStart + m_bufferBytes) {
        const int64_t got = readDirect(offset, m_buffer.data(), kBufferBytes);
        if (got < 0)
            return -1;
        m_bufferStart = offset;
        m_bufferBytes = got;
    }
    // Short near the end of the file: 100 bytes asked at 4950 of a 5000-byte file give 50, and an
    // offset past the end gives 0.
    const int64_t n = std::clamp<int64_t>(m_bufferStart + m_bufferBytes - offset, 0, bytes);
    std::memcpy(out, m_buffer.data() + (offset - m_bufferStart), size_t(n));
    return n;
}

SF_VIRTUAL_IO *ReadFile::sndfileIo()
{
    // One table serves all ReadFiles, because the state is in the user pointer. The entries are
    // positional: length, seek, read, write, tell.
    static SF_VIRTUAL_IO io = {
        [](void *user) -> sf_count_t { return static_cast<ReadFile *>(user)->size(); },
        [](sf_count_t offset, int whence, void *user) -> sf_count_t {
            auto *f = static_cast<ReadFile *>(user);
            const int64_t base = whence == SEEK_CUR ? f->position
                : whence == SEEK_END                ? f->size()
                                                    : 0;
            // In a 1000-byte file, SEEK_END with -128 gives 872. A seek before the start stops at
            // 0; one past the end is kept, and reads there return 0.
            f->position = std::max<int64_t>(0, base + offset);
            return f->position;
        },
        [](void *ptr, sf_count_t count, void *user) -> sf_count_t {
            auto *f = static_cast<ReadFile *>(user);
            const int64_t n = f->readAt(f->position, ptr, count);
            if (n <= 0)
                return 0;
            f->position += n;
            return n;
        },
        [](const void *, sf_count_t, void *) -> sf_count_t { return 0; }, // read only
        [](void *user) -> sf_count_t { return static_cast<ReadFile *>(user)->position; },
    };
    return &io;
}

} // namespace kvx::audio
