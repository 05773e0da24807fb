#pragma once
// An audio file opened once for reading: checked to be a regular file on its open
// descriptor, read by position through a small buffer, and handed to libsndfile as its
// virtual I/O. libsndfile on a path reads a container's header a few bytes at a time and
// asks the descriptor for its position around each chunk, one system call each: dozens per
// file, which a GO of many files not read ahead pays on every one. One thread at a time.
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct SF_VIRTUAL_IO;

namespace kvx::audio {

class ReadFile
{
public:
    // Null when the file cannot be opened for reading or is not a regular file.
    static std::unique_ptr<ReadFile> open(const QString &path);
    ~ReadFile();
    ReadFile(const ReadFile &) = delete;
    ReadFile &operator=(const ReadFile &) = delete;

    // Up to `bytes` bytes from `offset` into `dst`; fewer at the end, -1 on a read error.
    int64_t readAt(int64_t offset, void *dst, int64_t bytes);
    int64_t size() const;

    // libsndfile's virtual I/O over a ReadFile (its user data), reading from `position`.
    static SF_VIRTUAL_IO *sndfileIo();
    int64_t position = 0;

private:
    explicit ReadFile(int fd);
    int64_t readDirect(int64_t offset, char *dst, int64_t bytes);

    int m_fd = -1;
    std::vector<char> m_buffer;
    int64_t m_bufferStart = 0;
    int64_t m_bufferBytes = 0; // valid bytes from m_bufferStart
};

} // namespace kvx::audio
