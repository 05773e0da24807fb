/*
 * Writes float frames to a WAV file along one of two routes. Float32 goes through a QFile, with a
 * 44-byte header built here and patched at the end; the PCM formats go through a libsndfile
 * handle. At most one of m_float and m_file is set, and write() and close() pick the route by
 * which it is. A failed write sets m_failed, which stays until the next open, so close() reports
 * it even when closing itself succeeds.
 */
#include "platform/audio/decode/wav_writer.h"

#include "platform/audio/decode/sndfile_library.h"
#include "platform/audio/decode/sndfile_lock.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <vector>

namespace kvx::audio {

namespace {

// The parameter's type sets how many bytes go out: four here, two in putLe16().
void putLe32(char *at, uint32_t v)
{
    qToLittleEndian(v, at);
}

void putLe16(char *at, uint16_t v)
{
    qToLittleEndian(v, at);
}

} // namespace

WavWriter::~WavWriter()
{
    // The result is lost here, so a caller that needs it calls close() first.
    close();
}

bool WavWriter::open(const QString &path, int sampleRate, int channels, WavSampleFormat format)
{
    return openAny(path, -1, sampleRate, channels, format);
}

bool WavWriter::openOn(int fd, int sampleRate, int channels, WavSampleFormat format)
{
    // The empty path is what keeps discard() from removing the caller's file.
    return openAny(QString(), fd, sampleRate, channels, format);
}

void WavWriter::noteFailure(const QString &text)
{
    // Taken at once: the library's and Qt's texts do not keep the reason's number.
    if (m_errno == 0)
        m_errno = errno;
    // Unlike the number, the text is replaced by each later failure.
    m_error = text;
}

bool WavWriter::openAny(const QString &path, int fd, int sampleRate, int channels,
                        WavSampleFormat format)
{
    // Must come before the resets: closeFloat() works out the previous file's sizes from m_frames
    // and m_channels.
    close();
    m_path = path;
    m_error.clear();
    m_errno = 0;
    m_frames = 0;
    m_failed = false;
    if (sampleRate <= 0 || channels <= 0) {
        m_error = QStringLiteral("invalid sample rate or channel count");
        return false;
    }

    if (format == WavSampleFormat::Float32) {
        // Set ahead of the call because openFloat() builds the header from them.
        m_rate = sampleRate;
        m_channels = channels;
        return openFloat(path, fd);
    }

    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = channels;
    int sub = SF_FORMAT_FLOAT;
    switch (format) {
    case WavSampleFormat::Pcm16:
        sub = SF_FORMAT_PCM_16;
        break;
    case WavSampleFormat::Pcm24:
        sub = SF_FORMAT_PCM_24;
        break;
    case WavSampleFormat::Pcm32:
        sub = SF_FORMAT_PCM_32;
        break;
    case WavSampleFormat::Float32:
        sub = SF_FORMAT_FLOAT;
        break;
    }
    info.format = SF_FORMAT_WAV | sub;

    if (!SndfileLibrary::get()) {
        noteFailure(QStringLiteral("libsndfile is not available"));
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    {
        // Covers the sf_strerror(nullptr) call too, which reads the reason shared by all opens.
        std::lock_guard lock(sndfileOpenLock());
        // Cleared so that noteFailure() cannot pick up a number left by some earlier call.
        errno = 0;
        // SF_FALSE tells the library not to close the descriptor, which stays the caller's;
        // DontCloseHandle does the same on the float route.
        m_file = fd >= 0 ? sndfile().sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE)
                         : sndfile().sf_open(native.constData(), SFM_WRITE, &info);
        if (!m_file) {
            noteFailure(QString::fromLocal8Bit(sndfile().sf_strerror(nullptr)));
            return false;
        }
    }
    // A plain RIFF file: no PEAK chunk, and PCM output clips instead of wrapping.
    sndfile().sf_command(m_file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    if (sub != SF_FORMAT_FLOAT)
        sndfile().sf_command(m_file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    m_rate = sampleRate;
    m_channels = channels;
    return true;
}

bool WavWriter::openFloat(const QString &path, int fd)
{
    m_float = std::make_unique<QFile>(path);
    const bool opened = fd >= 0
        ? m_float->open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)
        : m_float->open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!opened) {
        noteFailure(m_float->errorString());
        m_float.reset();
        return false;
    }
    // The sizes are completed by close().
    char header[44] = {};
    memcpy(header, "RIFF", 4);
    memcpy(header + 8, "WAVEfmt ", 8);
    putLe32(header + 16, 16);
    putLe16(header + 20, 3); // IEEE float
    putLe16(header + 22, uint16_t(m_channels));
    putLe32(header + 24, uint32_t(m_rate));
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 48000 x 2 x 4 = 384000 and 2 x
    // 4 = 8.
    putLe32(header + 28, uint32_t(m_rate * m_channels * 4));
    putLe16(header + 32, uint16_t(m_channels * 4));
    putLe16(header + 34, 32);
    memcpy(header + 36, "data", 4);
    if (m_float->write(header, sizeof header) != qint64(sizeof header)) {
        noteFailure(m_float->errorString());
        m_float.reset();
        return false;
    }
    return true;
}

// Fills in the two sizes left zero by openFloat(), at offsets 4 and 40. One second of 48 kHz
// stereo has 384000 data bytes and a RIFF size of 384036: the 44 header bytes count without the
// first 8.
bool WavWriter::closeFloat()
{
    const uint64_t dataBytes = uint64_t(m_frames) * uint64_t(m_channels) * 4u;
    // The RIFF size is the larger of the two 32-bit fields, so it sets the limit: 4294967259 data
    // bytes. The file is still closed below, but the result is false.
    if (dataBytes > 0xFFFFFFFFu - 36u) {
        m_failed = true;
        m_errno = EFBIG;
        m_error = QStringLiteral("the file is too large for a WAV file");
    }
    char size[4];
    putLe32(size, uint32_t(36 + dataBytes));
    bool ok = m_float->seek(4) && m_float->write(size, 4) == 4;
    putLe32(size, uint32_t(dataBytes));
    ok = ok && m_float->seek(40) && m_float->write(size, 4) == 4;
    // The buffered data goes out here: a full disk may show only now.
    ok = m_float->flush() && ok;
    // flush() stands first in its expression, so buffered samples are sent out even when patching
    // a size failed.
    if (!ok || m_float->error() != QFileDevice::NoError) {
        m_failed = true;
        noteFailure(m_float->errorString());
    }
    m_float->close();
    m_float.reset();
    return !m_failed;
}

bool WavWriter::write(const float *interleaved, int64_t frames)
{
    if (!isOpen() || frames < 0)
        return false;
    if (frames == 0)
        return true;
    if (m_float) {
        const int64_t samples = frames * m_channels;
        qint64 written = 0;
        // Here floats in memory already have the file's byte order, so the caller's buffer is
        // written without a copy; otherwise each sample is swapped into a temporary one.
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            written = m_float->write(reinterpret_cast<const char *>(interleaved), samples * 4);
        } else {
            std::vector<char> bytes(size_t(samples) * 4);
            for (int64_t i = 0; i < samples; ++i)
                qToLittleEndian(interleaved[i], bytes.data() + 4 * i);
            written = m_float->write(bytes.data(), qint64(bytes.size()));
        }
        if (written != samples * 4) {
            m_failed = true;
            noteFailure(m_float->errorString());
            // Counts only the whole frames that got in, so the sizes written at close match them:
            // 1004 bytes of stereo are 125 frames, and -1 counts as none.
            m_frames += std::max<qint64>(written, 0) / (4 * m_channels);
            return false;
        }
        m_frames += frames;
        return true;
    }
    const sf_count_t done = sndfile().sf_writef_float(m_file, interleaved, frames);
    // Added before the check, so a partial write still counts in framesWritten().
    m_frames += done;
    if (done != frames) {
        m_failed = true;
        noteFailure(QString::fromLocal8Bit(sndfile().sf_strerror(m_file)));
        return false;
    }
    return true;
}

bool WavWriter::close()
{
    if (m_float)
        return closeFloat();
    // Closing again repeats the earlier answer; a writer that never opened a file gives true.
    if (!m_file)
        return !m_failed;
    // sf_close rewrites the RIFF and data sizes.
    errno = 0;
    const int rc = sndfile().sf_close(m_file);
    // The handle is gone whatever sf_close() returned, so the text below is looked up by number
    // instead of through it.
    m_file = nullptr;
    if (rc != 0) {
        m_failed = true;
        noteFailure(QString::fromLocal8Bit(sndfile().sf_error_number(rc)));
    }
    return !m_failed;
}

// m_path outlives close(), so a file that is already closed can still be removed.
void WavWriter::discard()
{
    close();
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

} // namespace kvx::audio
