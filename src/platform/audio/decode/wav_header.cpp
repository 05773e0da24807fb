#include "platform/audio/decode/wav_header.h"

#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kvx::audio {

namespace {

// Most headers fit in the first read; one with a long chunk ahead of its data (a broadcast
// WAV's description) gets a second, longer one.
constexpr size_t kFirstBytes = 512;
constexpr size_t kMostBytes = 65536;

uint32_t le32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

uint16_t le16(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint16_t(u[0] | u[1] << 8);
}

} // namespace

std::optional<WavHeaderFacts> parsePlainWavHeader(const char *data, size_t size, int64_t fileSize,
                                                  bool *cutShort)
{
    if (cutShort)
        *cutShort = false;
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::optional<WavHeaderFacts> format;
    int blockAlign = 0;
    size_t at = 12;
    while (at + 8 <= size) {
        const char *id = data + at;
        const uint32_t length = le32(data + at + 4);
        const size_t body = at + 8;
        const bool isData = std::memcmp(id, "data", 4) == 0;
        // A padded chunk before the data: how a reader steps over it varies.
        if (!isData && length % 2 != 0)
            return std::nullopt;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (format || length < 16)
                return std::nullopt;
            if (body + 16 > size)
                break;
            const uint16_t tag = le16(data + body);
            WavHeaderFacts f;
            f.channels = le16(data + body + 2);
            f.sampleRate = int(le32(data + body + 4));
            blockAlign = le16(data + body + 12);
            f.bits = le16(data + body + 14);
            f.isFloat = tag == 3;
            const bool pcm
                = tag == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
            const bool flt = tag == 3 && (f.bits == 32 || f.bits == 64);
            // Only the layouts every reader agrees on; the rest goes to the decoder.
            if (!(pcm || flt) || f.channels < 1 || f.channels > 2 || f.sampleRate < 1000
                || f.sampleRate > 768000 || blockAlign != f.channels * f.bits / 8)
                return std::nullopt;
            format = f;
        } else if (isData) {
            if (!format || length == 0 || int64_t(body) + int64_t(length) > fileSize)
                return std::nullopt;
            format->frames = int64_t(length) / blockAlign;
            return format;
        }
        at = body + length;
    }
    if (cutShort)
        *cutShort = true;
    return std::nullopt;
}

FileLook lookAtAudioFile(const QString &path)
{
    FileLook look;
    if (path.isEmpty())
        return look;
    const QByteArray name = QFile::encodeName(path);
    // Not blocking: a FIFO or a device under the name must not hold the check up.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Not readable is not missing: the stat tells them apart.
        look.stamp = FileStamp::of(path);
        return look;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0) {
        look.stamp = { true, S_ISREG(st.st_mode), int64_t(st.st_size),
                       int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec };
        if (look.stamp.regular && look.stamp.size >= 44) {
            char head[kFirstBytes];
            const ssize_t got = ::read(fd, head, sizeof head);
            bool cutShort = false;
            if (got > 0)
                look.wav = parsePlainWavHeader(head, size_t(got), look.stamp.size, &cutShort);
            if (cutShort && got == ssize_t(sizeof head) && look.stamp.size > got) {
                std::vector<char> more(kMostBytes);
                const ssize_t all = ::pread(fd, more.data(), more.size(), 0);
                if (all > 0)
                    look.wav = parsePlainWavHeader(more.data(), size_t(all), look.stamp.size);
            }
        }
    }
    ::close(fd);
    return look;
}

} // namespace kvx::audio
