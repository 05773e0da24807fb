/*
 * Turns one source into a WAV file: decoded float frames pass through the resampler if the rates
 * differ, then through emitFrames() to the writer. The calls must come in the order openSource(),
 * prepare(), run(), finish(). Output goes to a temporary file that gets its final name only in
 * finish(), so a failed or cancelled run never leaves a half-written target. The running flag and
 * the position are atomic, which lets run() work on another thread. Failures leave their reason in
 * m_error.
 */
#include "audio/setup/audio_converter_pipeline.h"

#include "audio/cdplayer/cd_track_decoder.h"

#include "media/media_copy.h"
#include "platform/audio/decode/decoder.h"
#include "show/file_operations.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace kvx {

AudioConverterPipeline::AudioConverterPipeline() = default;

AudioConverterPipeline::~AudioConverterPipeline()
{
    // A pipeline dropped without finish() leaves no stray file behind (the temporary goes
    // with m_file).
    m_writer.close();
}

audio::WavSampleFormat AudioConverterPipeline::formatOfPcmType(int pcmType)
{
    switch (pcmType) {
    case 0:
        return audio::WavSampleFormat::Pcm16;
    case 1:
        return audio::WavSampleFormat::Pcm24;
    case 2:
        return audio::WavSampleFormat::Pcm32;
    // Any other number, negative ones included, selects float samples.
    default:
        return audio::WavSampleFormat::Float32;
    }
}

bool AudioConverterPipeline::openSource(const QString &path)
{
    // A CD track is read off the disc; there is no file to decode.
    if (QFileInfo(path).suffix().compare(QLatin1String("cda"), Qt::CaseInsensitive) == 0) {
        m_decoder = CdTrackDecoder::open(path, m_error);
        return m_decoder != nullptr;
    }
    audio::DecodeError error = audio::DecodeError::None;
    m_decoder = audio::openDecoder(path, &error);
    if (!m_decoder)
        m_error = audio::decodeErrorText(error);
    return m_decoder != nullptr;
}

int AudioConverterPipeline::channels() const
{
    return m_decoder ? m_decoder->info().channels : 0;
}

// Counts decoded float samples, not bytes on disk, in the same unit as m_position: one second of
// stereo at 48000 Hz is 48000 * 2 * 4 = 384000. An unknown length, marked by a negative frame
// count, gives 0.
int64_t AudioConverterPipeline::sourceLengthBytes() const
{
    if (!m_decoder || m_decoder->info().lengthFrames < 0)
        return 0;
    return m_decoder->info().lengthFrames * channels() * int64_t(sizeof(float));
}

bool AudioConverterPipeline::prepare(const QString &outputPath, int sampleRate,
                                     audio::WavSampleFormat format)
{
    if (!m_decoder || sampleRate <= 0)
        return false;
    const audio::DecoderInfo &info = m_decoder->info();
    m_outputPath = outputPath;
    m_written = 0;
    // A negative value means the length is unknown; it stays negative and turns off both the
    // trimming in emitFrames() and the padding in run().
    m_expectedFrames = info.lengthFrames;
    // With equal rates the resampler is not initialised here, and run() copies the blocks straight
    // through when it is not valid.
    if (info.sampleRate != sampleRate) {
        if (!m_resampler.init(info.sampleRate, sampleRate, info.channels)) {
            m_error = QStringLiteral("the resampler refused the rates");
            return false;
        }
        // From here on the expectation is in output frames: 44100 source frames taken to 48000 Hz
        // become about 48000.
        if (m_expectedFrames >= 0)
            m_expectedFrames = m_resampler.outputFramesFor(m_expectedFrames);
    }

    // The temporary sits in the target's folder, so the final rename stays on one file
    // system; the folder is first cleared of what interrupted conversions left there.
    const QFileInfo target(outputPath);
    MediaCopy::removeStaleTemporaries(target.absolutePath());
    m_file = std::make_unique<SafeFileSave>(outputPath);
    if (!m_file->open()) {
        m_error = outputPath + QStringLiteral(": ") + m_file->errorString();
        m_file.reset();
        return false;
    }
    // The writer works on the descriptor of m_file, so that object has to stay open while anything
    // is written.
    if (!m_writer.openOn(m_file->fileDescriptor(), sampleRate, info.channels, format)) {
        noteWriteFailure();
        // Without m_file, a later finish() returns an empty path at once.
        m_file.reset();
        return false;
    }
    return true;
}

void AudioConverterPipeline::noteWriteFailure()
{
    // A system error number gives the reason text for that error; 0 means the writer has its own
    // explanation.
    const int e = m_writer.errorNumber();
    m_error = m_outputPath + QStringLiteral(": ")
        + (e != 0 ? SafeFileSave::reasonText(e) + QStringLiteral(" (while writing the file).")
                  : m_writer.errorString());
}

// Cuts the output at the expected length: with 48000 expected and 47900 written, a block of 102
// frames is cut to 100. Frames dropped this way, or an empty block, still count as success.
bool AudioConverterPipeline::emitFrames(const float *frames, int64_t count)
{
    // The resampler's tail may run a frame or two past the length the source implies.
    if (m_expectedFrames >= 0)
        count = std::min(count, m_expectedFrames - m_written);
    if (count <= 0)
        return true;
    if (!m_writer.write(frames, count)) {
        noteWriteFailure();
        return false;
    }
    m_written += count;
    return true;
}

AudioConverterPipeline::Outcome AudioConverterPipeline::run()
{
    if (!m_decoder || !m_writer.isOpen())
        return Outcome::Failed;
    const int ch = channels();
    const bool resampling = m_resampler.isValid();
    // A block is kPullBytes worth of whole frames, and at least one frame however many channels
    // there are.
    const int64_t blockFrames = std::max<int64_t>(1, kPullBytes / (ch * int64_t(sizeof(float))));
    std::vector<float> in(size_t(blockFrames * ch));
    const int64_t outCapacity
        = resampling ? m_resampler.outputFramesFor(blockFrames) + 256 : blockFrames;
    std::vector<float> out(size_t(outCapacity * ch));

    for (;;) {
        // Looked at once per block, so a cancel takes effect after the current block. The flag
        // guards no other data, hence the relaxed order.
        if (!m_running.load(std::memory_order_relaxed))
            return Outcome::Cancelled;
        const int64_t n = m_decoder->read(in.data(), blockFrames);
        if (n <= 0)
            break;
        m_position.fetch_add(n * ch * int64_t(sizeof(float)), std::memory_order_relaxed);
        if (!resampling) {
            if (!emitFrames(in.data(), n))
                return Outcome::Failed;
            continue;
        }
        int64_t offset = 0;
        // The resampler may take only part of the input, so the rest is offered again from the
        // offset it reached.
        while (offset < n) {
            int64_t used = 0;
            const int64_t got = m_resampler.process(in.data() + offset * ch, n - offset, out.data(),
                                                    outCapacity, &used);
            if (!emitFrames(out.data(), got))
                return Outcome::Failed;
            // Neither input taken nor output made: without this exit the loop would never end.
            if (used == 0 && got == 0) {
                m_error = QStringLiteral("the resampler stopped");
                return Outcome::Failed;
            }
            offset += used;
        }
    }
    if (resampling) {
        // The filter still holds frames after the last input; they are drawn out until it returns
        // none.
        for (int64_t got; (got = m_resampler.flush(out.data(), outCapacity)) > 0;)
            if (!emitFrames(out.data(), got))
                return Outcome::Failed;
    }
    // Keep the promised length even if the filter gave back a frame less.
    if (m_expectedFrames > m_written) {
        // Silence fills the gap: with 48000 expected and 47999 written, one zero frame follows.
        std::fill(out.begin(), out.end(), 0.f);
        while (m_written < m_expectedFrames)
            if (!emitFrames(out.data(), std::min(outCapacity, m_expectedFrames - m_written)))
                return Outcome::Failed;
    }
    // Closing can fail as well, so it happens before Done is reported and finish() may rename the
    // file.
    if (!m_writer.close()) {
        noteWriteFailure();
        return Outcome::Failed;
    }
    return Outcome::Done;
}

QString AudioConverterPipeline::finish(Outcome outcome, bool replace)
{
    if (!m_file)
        return {};
    // Taking ownership makes a second finish() return an empty path, and the temporary's object
    // ends with this call on every way out.
    const std::unique_ptr<SafeFileSave> file = std::move(m_file);
    if (outcome != Outcome::Done) {
        m_writer.close();
        file->cancel();
        return {};
    }
    QString target = m_outputPath;
    if (replace) {
        // The finished file takes the name at once: the old one stays whole until then.
        if (file->commit())
            return target;
    } else {
        // Never over a file; a name taken since the start gets the next number.
        for (int attempt = 0; attempt < 3 && !target.isEmpty(); ++attempt) {
            if (file->commitNew(target))
                return target;
            // An error number is a real failure that another name would not cure. Only with 0 is
            // the next free name tried, at most three names in all.
            if (file->errorNumber() != 0)
                break;
            target = FileOperations::uniqueFileName(target);
        }
    }
    // The reason is read before cancel() is called on the file.
    m_error = file->errorString().isEmpty()
        ? QStringLiteral("No free name for %1.").arg(m_outputPath)
        : target + QStringLiteral(": ") + file->errorString();
    file->cancel();
    return {};
}

} // namespace kvx
