#pragma once
// Writes interleaved float frames to a WAV file (16/24/32-bit PCM or 32-bit float) and
// completes its header on close. Owned and called by one thread at a time: the converter
// on the UI thread, or an offline device's render thread through write() only after
// open() (write() then does file I/O, so it is not for a real-time device callback).
#include <QString>

#include <cstdint>
#include <memory>

class QFile;
struct sf_private_tag;

namespace kvx::audio {

enum class WavSampleFormat {
    Pcm16,
    Pcm24,
    Pcm32,
    Float32,
};

class WavWriter
{
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter &) = delete;
    WavWriter &operator=(const WavWriter &) = delete;

    // Creates (or replaces) the file. False on failure; errorString() says why.
    bool open(const QString &path, int sampleRate, int channels, WavSampleFormat format);
    // Writes into an open, empty, seekable file the caller owns (and closes, keeps or
    // removes: discard() leaves it alone).
    bool openOn(int fd, int sampleRate, int channels, WavSampleFormat format);
    bool isOpen() const { return m_file != nullptr || m_float != nullptr; }

    // Appends `frames` frames of channels() floats each. PCM formats clip to [-1, 1].
    // False when the file is not open or the disk refused the data.
    bool write(const float *interleaved, int64_t frames);

    // Finishes the header and closes the file. True when every write succeeded.
    bool close();

    // Removes the file (closing it first), e.g. after a cancelled conversion.
    void discard();

    int sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    int64_t framesWritten() const { return m_frames; }
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }
    // The system's error number of the first failure (ENOSPC ...), 0 when it had none.
    int errorNumber() const { return m_errno; }

private:
    bool openAny(const QString &path, int fd, int sampleRate, int channels, WavSampleFormat format);
    bool openFloat(const QString &path, int fd);
    void noteFailure(const QString &text);
    bool closeFloat();

    sf_private_tag *m_file = nullptr;
    // Float files are written here directly: the library would add "fact" and padding
    // chunks, and players that expect the plain "fmt " and "data" layout stumble on them.
    std::unique_ptr<QFile> m_float;
    QString m_path;
    QString m_error;
    int m_rate = 0;
    int m_channels = 0;
    int64_t m_frames = 0;
    bool m_failed = false;
    int m_errno = 0;
};

} // namespace kvx::audio
