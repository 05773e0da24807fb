#pragma once
// A file decoder delivering interleaved 32-bit float frames at exact frame positions, and
// the factory that picks a back end (libsndfile first, FFmpeg for the rest). One thread
// at a time: the UI thread for checks and conversion, or the feeder thread once a
// buffered source owns it.
#include <QString>

#include <cstdint>
#include <memory>

namespace kvx::audio {

// Why a file could not be opened.
enum class DecodeError {
    None = 0,
    FileOpen, // empty path, no such file, not a regular file, or not readable
    UnknownFormat, // no back end recognises the file
    Codec, // the container is known but no decoder for its codec is available
    SampleFormat, // the stream's sample layout cannot be decoded (no channels or rate)
    Damaged, // recognised, but the header or the data is broken
};

QString decodeErrorText(DecodeError error);

enum class DecoderBackend { Sndfile, Ffmpeg };

struct DecoderInfo
{
    int sampleRate = 0;
    int channels = 0;
    // Resolution of the stored samples: 8, 16, 24, 32 (integer or float), 64 (double);
    // 0 for compressed formats that have none.
    int bits = 0;
    bool isFloat = false; // the file stores floating-point samples
    int64_t lengthFrames = -1; // -1 when the file does not say
    QString container; // upper case: "WAV", "AIFF", "FLAC", "OGG", "MP3", "MP4", ...
    QString codec; // e.g. "PCM_16", "FLOAT", "VORBIS", "MPEG_LAYER_III", "aac", "ape"
    DecoderBackend backend = DecoderBackend::Sndfile;

    bool isWav() const { return container == QLatin1String("WAV"); }
};

class Decoder
{
public:
    virtual ~Decoder() = default;

    const DecoderInfo &info() const { return m_info; }

    // Reads up to `frames` frames into `dst` (info().channels floats each). Returns the
    // number read; 0 at the end. When the length is known, exactly lengthFrames frames
    // come out in all: a stream that ends early is padded with silence and one that runs
    // on is cut, so positions and the reported length always agree.
    int64_t read(float *dst, int64_t frames);

    // Continues at `frame` exactly (0 <= frame <= length). False when out of range or
    // the back end failed; the position is then unchanged or at a safe frame.
    bool seek(int64_t frame);

    // Frame index of the next frame read() delivers.
    int64_t position() const { return m_position; }

    // Count of damaged blocks skipped while decoding (the gap is filled with silence).
    int64_t damagedBlocks() const { return m_damagedBlocks; }

protected:
    // Back-end reads: up to `frames` frames, fewer only at the end of the data; 0 at
    // the end; negative on a hard error.
    virtual int64_t readFrames(float *dst, int64_t frames) = 0;
    virtual bool seekFrame(int64_t frame) = 0;

    DecoderInfo m_info;
    int64_t m_damagedBlocks = 0;

private:
    int64_t m_position = 0;
    bool m_sourceEnded = false;
};

// Opens `path` with the first back end that can decode it. On failure returns null and
// sets *error (when given).
std::unique_ptr<Decoder> openDecoder(const QString &path, DecodeError *error = nullptr);
// The same for one of many files opened on several threads at once: null when the file
// cannot be opened so, without a reason; openDecoder() then says why.
std::unique_ptr<Decoder> openDecoderAlongside(const QString &path);

} // namespace kvx::audio
