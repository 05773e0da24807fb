#pragma once
// One file conversion: decodes a source as float, resamples it to the target rate and
// writes a WAV file in the chosen sample format as a temporary beside the target that has
// no name until it is complete (a hidden one only where the file system cannot do that),
// so a program that ends meanwhile leaves nothing half-written. Opened and finished on
// the UI thread; run() pulls the blocks on a worker thread while the UI thread reads
// positionBytes() and may cancel(). A failure's reason names the file (disk full ...).
#include "platform/audio/decode/resampler.h"
#include "platform/audio/decode/wav_writer.h"
#include "platform/registry/safe_file_save.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

namespace kvx {

namespace audio {
class Decoder;
}

class AudioConverterPipeline
{
public:
    enum class Outcome { Done, Cancelled, Failed };

    // Each pull decodes this many bytes of float source samples.
    static constexpr int kPullBytes = 20000;

    AudioConverterPipeline();
    ~AudioConverterPipeline();
    AudioConverterPipeline(const AudioConverterPipeline &) = delete;
    AudioConverterPipeline &operator=(const AudioConverterPipeline &) = delete;

    // The WAV sample format of an import format number: 0 16-bit, 1 24-bit, 2 32-bit
    // integer PCM, anything else 32-bit float.
    static audio::WavSampleFormat formatOfPcmType(int pcmType);

    // UI thread. False when the file cannot be decoded.
    bool openSource(const QString &path);
    int channels() const;
    // The source's length as float samples in bytes; 0 when the file does not say.
    int64_t sourceLengthBytes() const;

    // UI thread: clears the folder of stale temporaries, then makes the temporary file in
    // the target's folder and the resampler.
    bool prepare(const QString &outputPath, int sampleRate, audio::WavSampleFormat format);

    // Worker thread: pulls the whole source through. Stops at the next block after cancel().
    Outcome run();

    // Any thread.
    void cancel() { m_running.store(false, std::memory_order_relaxed); }
    int64_t positionBytes() const { return m_position.load(std::memory_order_relaxed); }

    // UI thread, after run(): a finished file replaces `outputPath` (or takes a free
    // numbered name when `replace` is false and the name was taken meanwhile); otherwise
    // the temporary file is removed. Returns the file's path, empty when none was made.
    QString finish(Outcome outcome, bool replace);

    // Why the last step failed: "The disk is full (while writing /media/x.wav)."
    QString errorString() const { return m_error; }

private:
    bool emitFrames(const float *frames, int64_t count);
    // The writer's failure as the operator reads it.
    void noteWriteFailure();

    std::unique_ptr<audio::Decoder> m_decoder;
    audio::Resampler m_resampler;
    audio::WavWriter m_writer;
    QString m_outputPath;
    std::unique_ptr<SafeFileSave> m_file; // the temporary, until finish()
    QString m_error;
    int64_t m_expectedFrames = -1; // output frames the source's length becomes
    int64_t m_written = 0;
    std::atomic<bool> m_running { true };
    std::atomic<int64_t> m_position { 0 };
};

} // namespace kvx
