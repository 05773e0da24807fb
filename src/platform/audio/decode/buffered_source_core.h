#pragma once
// What a buffered file source shares with the feeder thread: the ring it reads ahead into,
// the loop sections kept ready, and the feeder's work on them. Made on the UI thread or an
// opening thread; each member says which threads touch it.
#include "platform/audio/decode/buffered_file_source.h"
#include "platform/audio/decode/decode_pull.h"
#include "platform/audio/decode/file_feeder.h"
#include "platform/audio/decode/ring_pool.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace kvx::audio {

// Filled before a refill is handed over, and all a start waits for: sixteen periods of 256
// frames, one of the longest a device takes. The feeder, woken by the start, fills the
// rest behind the playing.
constexpr int64_t kFirstFillFrames = 4096;
// Most one source gets per feeder pass: short passes let a source that is opened or
// sought meanwhile get its first frames soon.
constexpr int64_t kSliceFrames = 8192;
constexpr int64_t kMinRingFrames = 4 * kChunkFrames;

// A section's frames. The feeder may add to a published slot (a whole loop decoded a
// slice at a time after its first part): the render thread reads up to `frames` only.
struct LoopSlot
{
    ~LoopSlot();
    std::vector<float> data;
    int64_t startFile = 0; // file frame of its first frame
    std::atomic<int64_t> frames { 0 }; // output frames held
    std::atomic<int64_t> fileFrames { 0 }; // file frames they cover
    int64_t target = 0; // feeder thread: output frames it is to hold
    int64_t reserved = 0; // feeder thread: bytes taken from the loop memory
};

int64_t ringFrames(int rate, int bufferMs);

// The loop memory: set by BufferedFileSource::setLoopMemory(), taken by the feeder.
void setLoopMemoryLimit(int64_t bytes);
int64_t loopMemoryLimit();
int64_t loopMemoryInUse();

// State shared by the source (render and UI threads) and the feeder thread. The ring
// is single-producer (feeder) / single-consumer (render). A seek outside the ring bumps
// requestGen; the feeder then owns the whole ring, refills it from requestFrame and
// hands it back by setting ringGen to the same number. The render thread touches the
// ring only while ringGen equals the generation it asked for.
struct BufferedFileSource::Core final : FeedTask
{
    ~Core() override;

    // Fixed at open. From `channels` to the ring's counts: what every read takes (two lines).
    QString path;
    DecoderInfo info;
    int channels = 0;
    int outRate = 0;
    int64_t length = -1;
    int64_t capacity = 0;
    int64_t loopCapacity = 0;
    bool resampling = false;

    RingPool::Ring ring; // from the pool, and back to it with the source
    size_t ringFloats = 0;
    std::atomic<int64_t> writeCount { 0 };
    std::atomic<int64_t> readCount { 0 };
    std::atomic<int64_t> eofCount { -1 }; // writeCount where the data ends, -1 before that
    int64_t ringStartFile = 0; // handed over with ringGen
    std::atomic<uint32_t> ringGen { 0 };
    std::atomic<uint32_t> requestGen { 1 };
    std::atomic<int64_t> requestFrame { 0 };

    // Loop sections, each double-buffered: the feeder fills the slot that is neither
    // published nor in use by the render thread, then publishes it.
    struct Section
    {
        LoopSlot buffers[2];
        std::atomic<int> published { -1 };
        std::atomic<int> inUse { -1 };
        std::atomic<int64_t> wanted { -1 };
        std::atomic<int64_t> wantedEnd { -1 };
        std::atomic<int64_t> ready { -1 };
        int64_t made = -1; // feeder thread
        int64_t madeEnd = -1; // feeder thread
        std::atomic<bool> whole { true }; // all it is to hold is there
    };
    Section sections[FrameSource::kLoopSections];

    std::atomic<uint64_t> underruns { 0 };
    std::atomic<bool> closed { false };

    mutable std::mutex waitMutex;
    mutable std::condition_variable waitCv;

    // Feeder thread only.
    int64_t seenRead = -1;
    uint32_t seenGen = 0;
    DecodePull main;
    DecodePull loop;
    bool loopOpened = false;
    const LoopSlot *loopAt = nullptr; // the slot `loop` decodes on into, at its end

    int64_t fileToOut(int64_t fileFrames) const
    {
        return resampling ? (fileFrames * outRate + info.sampleRate / 2) / info.sampleRate
                          : fileFrames;
    }
    int64_t outToFile(int64_t outFrames) const
    {
        return resampling ? (outFrames * info.sampleRate + outRate / 2) / outRate : outFrames;
    }

    // Serves ready() (half the ring held) and startable() (the first fill held).
    bool holds(int64_t frames, bool wholeLoops) const;
    // Ready for a preload: loops held whole are complete too. Startable for a GO: their
    // first part is enough, the rest comes long before the loop comes round.
    bool ready() const { return holds(capacity / 2, true); }
    bool startable() const { return holds(std::min(capacity / 2, kFirstFillFrames), false); }

    // True when it changed anything a reader waits for (frames or the end mark).
    bool fillRing(int64_t maxFrames);
    bool updateLoops();
    bool updateLoop(Section &sec);
    void publishFrames(LoopSlot &s, int64_t frames);
    // One more slice of a loop held whole; the render thread may be reading the slot.
    bool extendLoop(Section &sec);
    // Serves the refill asked for last, if not yet: its first frames. The feeder thread's
    // job, or the opening thread's before the feeder is given the source. True when it
    // did.
    bool fillFirst();

    // A refill asked for (the first one at open, or a seek): the first frames, at once.
    bool feedUrgent() override;
    bool consumed() override;
    bool feed() override;
};

// Opens the decoder and sets up the ring; the feeder starts filling once it is added.
// `alongside`: one of many opened at once on several threads (no reason on failure).
std::shared_ptr<BufferedFileSource::Core> openCore(const QString &path,
                                                   const BufferedSourceOptions &options,
                                                   DecodeError *error, bool alongside = false);

// A core no source took: the feeder lets go of it.
void letGo(const std::shared_ptr<BufferedFileSource::Core> &core);

} // namespace kvx::audio
