/*
 * Opens an audio file through libsndfile and serves it as interleaved float frames. open() hands
 * the library a ReadFile to read through, turns the format it reports into m_info and leaves the
 * handle in m_file, on which readFrames() and seekFrame() then work without a lock. Opens do take
 * sndfileOpenLock(), and so does the reopening inside seekFrame(). The ReadFile and the handle are
 * a pair: one is replaced or destroyed only after the other is closed.
 */
#include "platform/audio/decode/sndfile_decoder.h"

#include "platform/audio/decode/read_file.h"
#include "platform/audio/decode/sndfile_library.h"
#include "platform/audio/decode/sndfile_lock.h"

namespace kvx::audio {

std::shared_mutex &sndfileOpenLock()
{
    static std::shared_mutex lock;
    return lock;
}

namespace {

// The mask drops the sample type and byte order, so WAV with PCM_16 (0x010002) is looked up as
// 0x010000 and gives "WAV".
QString containerName(int format)
{
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
        return QStringLiteral("WAV");
    case SF_FORMAT_RF64:
        return QStringLiteral("RF64");
    case SF_FORMAT_W64:
        return QStringLiteral("W64");
    case SF_FORMAT_AIFF:
        return QStringLiteral("AIFF");
    case SF_FORMAT_AU:
        return QStringLiteral("AU");
    case SF_FORMAT_CAF:
        return QStringLiteral("CAF");
    case SF_FORMAT_FLAC:
        return QStringLiteral("FLAC");
    case SF_FORMAT_OGG:
        return QStringLiteral("OGG");
    case SF_FORMAT_MPEG:
        return QStringLiteral("MP3");
    default:
        break;
    }
    // Types without a case above are named by the library's own table: this command needs no
    // handle, returns 0 on success and gives the usual extension, so a VOC file becomes "VOC".
    SF_FORMAT_INFO fi {};
    fi.format = format & SF_FORMAT_TYPEMASK;
    if (sndfile().sf_command(nullptr, SFC_GET_FORMAT_INFO, &fi, sizeof fi) == 0 && fi.extension)
        return QString::fromLatin1(fi.extension).toUpper();
    return QStringLiteral("UNKNOWN");
}

struct SubtypeFacts
{
    const char *name;
    // 0 for codecs that have no fixed sample width, such as Vorbis or ADPCM.
    int bits;
    bool isFloat;
};

SubtypeFacts subtypeFacts(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
        return { "PCM_S8", 8, false };
    case SF_FORMAT_PCM_U8:
        return { "PCM_U8", 8, false };
    case SF_FORMAT_PCM_16:
        return { "PCM_16", 16, false };
    case SF_FORMAT_PCM_24:
        return { "PCM_24", 24, false };
    case SF_FORMAT_PCM_32:
        return { "PCM_32", 32, false };
    case SF_FORMAT_FLOAT:
        return { "FLOAT", 32, true };
    case SF_FORMAT_DOUBLE:
        return { "DOUBLE", 64, true };
    case SF_FORMAT_ULAW:
        return { "ULAW", 0, false };
    case SF_FORMAT_ALAW:
        return { "ALAW", 0, false };
    case SF_FORMAT_IMA_ADPCM:
        return { "IMA_ADPCM", 0, false };
    case SF_FORMAT_MS_ADPCM:
        return { "MS_ADPCM", 0, false };
    case SF_FORMAT_GSM610:
        return { "GSM610", 0, false };
    case SF_FORMAT_VORBIS:
        return { "VORBIS", 0, false };
    case SF_FORMAT_OPUS:
        return { "OPUS", 0, false };
    case SF_FORMAT_MPEG_LAYER_I:
        return { "MPEG_LAYER_I", 0, false };
    case SF_FORMAT_MPEG_LAYER_II:
        return { "MPEG_LAYER_II", 0, false };
    case SF_FORMAT_MPEG_LAYER_III:
        return { "MPEG_LAYER_III", 0, false };
    default:
        return { "OTHER", 0, false };
    }
}

// Codes without a case, SF_ERR_UNRECOGNISED_FORMAT among them, end as UnknownFormat.
DecodeError mapOpenError(int sfError)
{
    switch (sfError) {
    case SF_ERR_SYSTEM:
        return DecodeError::FileOpen;
    case SF_ERR_MALFORMED_FILE:
        return DecodeError::Damaged;
    case SF_ERR_UNSUPPORTED_ENCODING:
        return DecodeError::Codec;
    default:
        return DecodeError::UnknownFormat;
    }
}

} // namespace

SndfileDecoder::~SndfileDecoder()
{
    // The body runs before the members are destroyed, so the handle closes while the m_io it reads
    // through still exists.
    if (m_file)
        sndfile().sf_close(m_file);
}

// `error` must not be null: it is written on every path, success included. The decoder takes
// `file` over; on failure it is closed with the parameter.
std::unique_ptr<SndfileDecoder> SndfileDecoder::open(const QString &path, DecodeError *error,
                                                     bool alongside,
                                                     std::unique_ptr<ReadFile> file)
{
    if (!file)
        file = ReadFile::open(path);
    // This check has to come before the first sndfile() call, which dereferences the library
    // pointer without testing it.
    if (!file || !SndfileLibrary::get()) {
        *error = DecodeError::FileOpen;
        return nullptr;
    }
    SF_INFO sfi {};
    SNDFILE *f = nullptr;
    // Shared holders may open side by side but still keep out an exclusive opener, whose failure
    // reason a failing open here could otherwise overwrite before it is read.
    if (alongside) {
        std::shared_lock lock(sndfileOpenLock());
        f = sndfile().sf_open_virtual(ReadFile::sndfileIo(), SFM_READ, &sfi, file.get());
        if (!f) {
            *error = DecodeError::FileOpen; // no reason looked up
            return nullptr;
        }
    } else {
        // Held until mapOpenError() has its code, because sf_error(nullptr) reads the process-wide
        // reason.
        std::lock_guard lock(sndfileOpenLock());
        f = sndfile().sf_open_virtual(ReadFile::sndfileIo(), SFM_READ, &sfi, file.get());
        if (!f) {
            *error = mapOpenError(sndfile().sf_error(nullptr));
            return nullptr;
        }
    }
    // No decoder owns the handle yet, so it is closed by hand, while `file` is still alive.
    if (sfi.channels <= 0 || sfi.samplerate <= 0) {
        sndfile().sf_close(f);
        *error = DecodeError::SampleFormat;
        return nullptr;
    }
    std::unique_ptr<SndfileDecoder> d(new SndfileDecoder);
    // Moving the pointer leaves the ReadFile at its address, so the one given to sf_open_virtual()
    // stays valid.
    d->m_io = std::move(file);
    d->m_file = f;
    d->m_path = path;
    const SubtypeFacts facts = subtypeFacts(sfi.format);
    d->m_info.sampleRate = sfi.samplerate;
    d->m_info.channels = sfi.channels;
    d->m_info.bits = facts.bits;
    d->m_info.isFloat = facts.isFloat;
    d->m_info.lengthFrames = sfi.frames >= 0 ? int64_t(sfi.frames) : -1;
    d->m_info.container = containerName(sfi.format);
    d->m_info.codec = QString::fromLatin1(facts.name);
    d->m_info.backend = DecoderBackend::Sndfile;
    // Integer files come out in [-1, 1); float files pass through unscaled.
    sndfile().sf_command(f, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    *error = DecodeError::None;
    return d;
}

// Returns the frames read, fewer than asked near the end, 0 at the end and -1 on an error. Frames
// obtained before an error are still returned; only an empty read is checked for one.
int64_t SndfileDecoder::readFrames(float *dst, int64_t frames)
{
    const sf_count_t n = sndfile().sf_readf_float(m_file, dst, frames);
    if (n == 0 && sndfile().sf_error(m_file) != SF_ERR_NO_ERROR)
        return -1;
    return n;
}

bool SndfileDecoder::seekFrame(int64_t frame)
{
    // sf_seek() returns the new position or -1, so one comparison covers refusal and landing
    // elsewhere.
    if (sndfile().sf_seek(m_file, frame, SEEK_SET) == frame)
        return true;
    // After damaged data some formats (FLAC) refuse every further seek; a fresh handle
    // on the same file can still reach the good parts.
    std::unique_ptr<ReadFile> io = ReadFile::open(m_path);
    // Until the fresh handle is open the old pair stays in place, so a failure up to there leaves
    // the decoder as it was.
    if (!io)
        return false;
    SF_INFO sfi {};
    SNDFILE *fresh = nullptr;
    {
        std::lock_guard lock(sndfileOpenLock());
        fresh = sndfile().sf_open_virtual(ReadFile::sndfileIo(), SFM_READ, &sfi, io.get());
    }
    if (!fresh)
        return false;
    // The setting belongs to the handle, so the new one needs it again.
    sndfile().sf_command(fresh, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    // The order matters: assigning m_io destroys the old ReadFile, which the old handle may use
    // until it is closed.
    sndfile().sf_close(m_file);
    m_file = fresh;
    m_io = std::move(io);
    return sndfile().sf_seek(m_file, frame, SEEK_SET) == frame;
}

} // namespace kvx::audio
