#pragma once
// A decoded file as a FrameSource: the feeder thread reads ahead into a lock-free ring,
// the render thread mixes straight out of it (or copies). Opened and destroyed on the UI
// thread; read(), readInPlace(), seek() on the render thread (on the UI thread before any
// render thread reads it); the rest from any thread.
#include "platform/audio/audio_types.h"
#include "platform/audio/decode/decoder.h"
#include "platform/audio/decode/file_stamp.h"
#include "platform/audio/frame_source.h"

#include <QString>

#include <memory>
#include <vector>

namespace kvx::audio {

struct BufferedSourceOptions
{
    // Read-ahead held in the ring, in milliseconds of output. Also the length of the
    // loop section kept ready by setLoopStart().
    int bufferMs = 1000;
    // Rate read() delivers; 0 keeps the file's own rate. Resampled on the feeder thread.
    int outputRate = 0;
};

class BufferedFileSource final : public FrameSource
{
public:
    // UI thread. Opens the file and starts reading ahead from frame 0. Null on failure,
    // with *error set.
    static std::unique_ptr<BufferedFileSource> open(const QString &path,
                                                    const BufferedSourceOptions &options = {},
                                                    DecodeError *error = nullptr);
    // UI thread. The files a GO is expected to open next: a thread of their own opens
    // them and the feeder fills them from frame 0, so that open() of one of them takes it
    // over at no cost. Replaces the last set (files not in it are let go); a file changed
    // meanwhile is opened afresh.
    static void readAhead(std::vector<QString> paths, const BufferedSourceOptions &options);
    // UI thread. The files a GO is about to open: those not read ahead are opened on a few
    // threads at once, each given its first fill there, and this returns at once. open()
    // of each takes it over without waiting for them: as a thread opened it, or opened on
    // the spot when none has come to it yet. Files that open() does not take are let go at
    // the next call (an empty list lets go of them at once), which also gives the first
    // fill to those taken that no thread has filled yet.
    static void openTogether(std::vector<QString> paths, const BufferedSourceOptions &options);
    // UI thread. How the file at `path` looks (one stat): as it looked when it was opened
    // together for the open() about to take it, if it is open by then, else now.
    static FileStamp stampOfFileToOpen(const QString &path);
    // For tests: files opened together, or being opened, that open() has not taken yet.
    static size_t filesOpenedTogether();
    // For tests: waits until the threads are done with the last set (each file open and
    // filled, or found not to open).
    static bool waitForOpenedTogether(int timeoutMs);
    // For tests: waits until the last set is read ahead; the files held ready.
    static bool waitForReadAhead(int timeoutMs);
    static size_t filesReadAhead();
    // Sources opened at `outputRate` with `channels` will be many (a GO of a cue of
    // players): their rings and the threads that open them together are made ready in
    // advance.
    static void expectSources(int outputRate, int channels = 2,
                              int bufferMs = BufferedSourceOptions {}.bufferMs);
    // Any thread. Memory all sources together may take for loops held whole beyond their
    // read-ahead's length (a loop that does not fit keeps the read-ahead's length and
    // refills behind it); taken from the next loop made. And what they take now.
    static constexpr int64_t kDefaultLoopMemoryBytes = int64_t(256) << 20;
    static void setLoopMemory(int64_t bytes);
    static int64_t loopMemory();
    static int64_t loopMemoryInUse();
    // UI thread, once the render thread no longer reads this source.
    ~BufferedFileSource() override;

    const DecoderInfo &fileInfo() const;

    int channels() const noexcept override;
    // The rate read() delivers (the output rate when one was asked for).
    int sampleRate() const noexcept override;
    // The file's own rate, which lengths and positions count in.
    int positionRate() const noexcept override;
    SourceFormat format() const override;
    // Length and positions count frames of the file at its own rate, also when
    // read() delivers another rate, so that markers stored in file frames apply as is.
    int64_t lengthFrames() const noexcept override;
    int64_t position() const noexcept override;

    // Render thread: no locks, no allocation, no I/O (a seek outside the buffer posts a
    // request to the feeder and wakes it through an eventfd).
    int64_t read(float *dst, int64_t frames) noexcept override;
    // Frames handed out in place stay as they are until the next read, readInPlace or seek
    // (the caller mixes them before it calls again): the feeder keeps the last
    // kInPlaceFrames behind the read position, and a loop section's slot stays claimed.
    // At most kInPlaceFrames at a time.
    int64_t readInPlace(const float **data, int64_t frames) noexcept override;
    int64_t inPlaceAvailable() const noexcept override;
    // Within a loop section: its slot stays as the feeder left it.
    bool inPlaceHeld() const noexcept override { return m_loopSection >= 0; }
    const void *hotState() const noexcept override;
    bool seek(int64_t frame) noexcept override;

    static constexpr int64_t kInPlaceFrames = kBlockFrames;

    void setLoopSection(int index, int64_t frame, int64_t endFrame) noexcept override;
    bool atEnd() const noexcept override;

    // Ready when a pending seek has been served and the ring is full (or holds the rest
    // of the file), and every loop section asked for is filled.
    bool ready() const override;
    bool startable() const override;
    bool waitUntilReady(int timeoutMs) const override;

    // Read calls that found the ring empty before the end of the file.
    uint64_t underruns() const noexcept override;
    // Output frames ready in the ring ahead of the read position.
    int64_t bufferedFrames() const noexcept;

    struct Core;

private:
    explicit BufferedFileSource(std::shared_ptr<Core> core);
    void postRefill(int64_t fileFrame) noexcept;
    bool seekInRing(int64_t frame) noexcept;
    bool seekInLoopSection(int64_t frame) noexcept;
    void leaveLoopSection() noexcept;
    void releaseFinishedSection() noexcept;

    std::shared_ptr<Core> m_shared;
    Core *m_core; // the same, without reference counting on the render path

    // Render-thread state.
    uint32_t m_requestGen = 0;
    int64_t m_requestFrame = 0; // where the last refill was asked to start
    bool m_seekPending = false; // silence is expected until that refill arrives
    bool m_ringTouched = false; // frames of that refill were read or skipped
    int m_loopSection = -1; // section being read, -1 for the ring
    int m_loopSlot = -1;
    int64_t m_loopPos = 0;
    int m_finishedSection = -1; // read to its end by the last call, still claimed

    std::atomic<int64_t> m_position { 0 };
    std::atomic<bool> m_atEnd { false };
};

} // namespace kvx::audio
