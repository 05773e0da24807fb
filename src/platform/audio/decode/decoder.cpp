#include "platform/audio/decode/decoder.h"

#include "platform/audio/decode/ffmpeg_decoder.h"
#include "platform/audio/decode/read_file.h"
#include "platform/audio/decode/sndfile_decoder.h"

#include <algorithm>
#include <cstring>

namespace kvx::audio {

QString decodeErrorText(DecodeError error)
{
    switch (error) {
    case DecodeError::None:
        return QStringLiteral("no error");
    case DecodeError::FileOpen:
        return QStringLiteral("the file cannot be opened");
    case DecodeError::UnknownFormat:
        return QStringLiteral("the file format is not recognised");
    case DecodeError::Codec:
        return QStringLiteral("no decoder for the file's codec");
    case DecodeError::SampleFormat:
        return QStringLiteral("unsupported sample format");
    case DecodeError::Damaged:
        return QStringLiteral("the file is damaged");
    }
    return QString();
}

namespace {

bool hasAudioSignature(const QByteArray &head)
{
    if (head.size() < 4)
        return false;
    const bool riff = head.startsWith("RIFF") || head.startsWith("RF64");
    return (riff && (head.size() < 12 || head.mid(8, 4) == "WAVE")) || head.startsWith("FORM")
        || head.startsWith("fLaC") || head.startsWith("OggS") || head.startsWith("ID3")
        || head.startsWith("MAC ") || head.mid(4, 4) == "ftyp";
}

} // namespace

int64_t Decoder::read(float *dst, int64_t frames)
{
    const int ch = m_info.channels;
    const int64_t len = m_info.lengthFrames;
    if (frames <= 0)
        return 0;
    if (len >= 0)
        frames = std::min(frames, len - m_position);
    int64_t done = 0;
    while (done < frames && !m_sourceEnded) {
        const int64_t n = readFrames(dst + done * ch, frames - done);
        if (n <= 0) {
            if (n < 0)
                ++m_damagedBlocks;
            m_sourceEnded = true;
            break;
        }
        done += n;
    }
    if (done < frames && len >= 0) {
        // The data stopped short of the announced length: keep positions honest.
        std::memset(dst + done * ch, 0, size_t((frames - done) * ch) * sizeof(float));
        done = frames;
    }
    m_position += done;
    return done;
}

bool Decoder::seek(int64_t frame)
{
    if (frame < 0 || (m_info.lengthFrames >= 0 && frame > m_info.lengthFrames))
        return false;
    if (frame == m_position && !m_sourceEnded)
        return true;
    if (!seekFrame(frame))
        return false;
    m_position = frame;
    m_sourceEnded = false;
    return true;
}

namespace {

std::unique_ptr<Decoder> openWith(const QString &path, DecodeError *error, bool alongside)
{
    auto fail = [error](DecodeError e) {
        if (error)
            *error = e;
        return std::unique_ptr<Decoder>();
    };
    // Opened once: its first bytes, then libsndfile reads the same descriptor.
    std::unique_ptr<ReadFile> file = ReadFile::open(path);
    if (!file)
        return fail(DecodeError::FileOpen);
    char first[12];
    const int64_t got = file->readAt(0, first, sizeof first);
    const QByteArray head(first, int(std::max<int64_t>(0, got)));
    // libsndfile's Vorbis seek drifts after earlier seeks; FFmpeg places Ogg pages by
    // their granule positions exactly, so Ogg goes there first.
    const bool oggFirst = head.startsWith("OggS");
    // Beside other opens only libsndfile is tried, and a container it does not read (MP4,
    // APE) fails there anyway: at once, without the error text that every failed libsndfile
    // open writes to the one place all threads share.
    if (alongside && (head.mid(4, 4) == "ftyp" || head.startsWith("MAC ")))
        return fail(DecodeError::FileOpen);

    DecodeError sfError = DecodeError::None;
    DecodeError ffError = DecodeError::None;
    std::unique_ptr<Decoder> d;
    if (oggFirst)
        d = FfmpegDecoder::open(path, &ffError);
    if (!d)
        d = SndfileDecoder::open(path, &sfError, alongside, std::move(file));
    if (!d && (alongside || sfError == DecodeError::FileOpen))
        return fail(sfError);
    if (!d && !oggFirst)
        d = FfmpegDecoder::open(path, &ffError);
    if (d) {
        if (error)
            *error = DecodeError::None;
        return d;
    }
    // FFmpeg knows more containers, so its verdict wins; but a file that starts like an
    // audio file and still fails is broken rather than unknown.
    if (ffError == DecodeError::UnknownFormat
        && (sfError == DecodeError::Damaged || hasAudioSignature(head)))
        return fail(DecodeError::Damaged);
    return fail(ffError != DecodeError::None ? ffError : sfError);
}

} // namespace

std::unique_ptr<Decoder> openDecoder(const QString &path, DecodeError *error)
{
    return openWith(path, error, false);
}

std::unique_ptr<Decoder> openDecoderAlongside(const QString &path)
{
    return openWith(path, nullptr, true);
}

} // namespace kvx::audio
