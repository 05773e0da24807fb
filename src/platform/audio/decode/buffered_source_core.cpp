/*
 * Decodes one open file into what the render thread reads: a ring running ahead of playback and,
 * per loop section, a slot held in memory. Each feed() pass first serves a pending refill, then
 * makes or extends loop slots, then tops up the ring by a slice. Reader and feeder meet through
 * atomics: a reader that raises requestGen keeps out of the ring until ringGen carries the same
 * number. The sections share one decoder of their own, so looping leaves the ring's decoder where
 * it is. A process-wide byte count bounds the extra memory of long loops.
 */
#include "platform/audio/decode/buffered_source_core.h"

#include <algorithm>

namespace kvx::audio {

namespace {

// Memory all loop sections together may take beyond the read-ahead's own size, so that
// loops that fit are decoded once and then played from memory.
std::atomic<int64_t> g_loopMemoryLimit { BufferedFileSource::kDefaultLoopMemoryBytes };
std::atomic<int64_t> g_loopMemory { 0 };

// Takes all of the bytes or none. A failed exchange reloads `used`, so the limit is tested again
// against what other threads took meanwhile: with 250 of 256 MiB used, a request for 10 is refused
// and the count stays at 250.
bool reserveLoopMemory(int64_t bytes)
{
    const int64_t limit = g_loopMemoryLimit.load(std::memory_order_relaxed);
    int64_t used = g_loopMemory.load(std::memory_order_relaxed);
    do {
        if (used + bytes > limit)
            return false;
    } while (!g_loopMemory.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
    return true;
}

} // namespace

void setLoopMemoryLimit(int64_t bytes)
{
    // Lowering the limit takes nothing away from slots that already hold a reservation; it only
    // makes later requests fail.
    g_loopMemoryLimit.store(std::max<int64_t>(bytes, 0), std::memory_order_relaxed);
}

int64_t loopMemoryLimit()
{
    return g_loopMemoryLimit.load(std::memory_order_relaxed);
}

int64_t loopMemoryInUse()
{
    return g_loopMemory.load(std::memory_order_relaxed);
}

LoopSlot::~LoopSlot()
{
    g_loopMemory.fetch_sub(reserved, std::memory_order_relaxed);
}

int64_t ringFrames(int rate, int bufferMs)
{
    // 48000 Hz and 1000 ms give 48000 frames. The product is formed in 64 bits before the
    // division, and a negative bufferMs counts as 0, which leaves the minimum.
    return std::max<int64_t>(kMinRingFrames, int64_t(rate) * std::max(bufferMs, 0) / 1000);
}

BufferedFileSource::Core::~Core()
{
    RingPool::instance().give(std::move(ring), ringFloats);
}

bool BufferedFileSource::Core::holds(int64_t frames, bool wholeLoops) const
{
    const uint32_t gen = requestGen.load(std::memory_order_acquire);
    if (ringGen.load(std::memory_order_acquire) != gen)
        return false;
    // A section switched off has -1 in both wanted and ready, so it holds nothing up.
    for (const Section &s : sections) {
        if (s.wanted.load() != s.ready.load() || (wholeLoops && !s.whole.load()))
            return false;
    }
    const int64_t held
        = writeCount.load(std::memory_order_acquire) - readCount.load(std::memory_order_acquire);
    // Once the end is known no more frames will come, so a short rest of the file counts as
    // enough.
    return eofCount.load(std::memory_order_acquire) >= 0 || held >= frames;
}

// Returns whether frames or an end mark were added. The counts run on past the capacity and only
// their remainder is a place in the ring: with capacity 48000, w 60000 and r 20000, writing starts
// at 12000 and at most 48000 - 256 - 40000 = 7744 frames fit.
bool BufferedFileSource::Core::fillRing(int64_t maxFrames)
{
    const int64_t eofBefore = eofCount.load(std::memory_order_relaxed);
    int64_t written = 0;
    while (written < maxFrames && eofCount.load(std::memory_order_relaxed) < 0) {
        const int64_t w = writeCount.load(std::memory_order_relaxed);
        const int64_t r = readCount.load(std::memory_order_acquire);
        // Decoded straight into the ring, up to its end: a buffer of its own for each
        // source would be fresh memory, faulted in while a GO opens its files.
        const int64_t at = w % capacity;
        // The last frames read stay untouched: they may be being mixed in place.
        const int64_t n = std::min({ capacity - BufferedFileSource::kInPlaceFrames - (w - r),
                                     capacity - at, kChunkFrames, maxFrames - written });
        if (n <= 0)
            break;
        const int64_t got = main.pull(ring.get() + at * channels, n);
        if (got <= 0) {
            eofCount.store(w, std::memory_order_release);
            break;
        }
        // Stored after the samples are in place; the reader's acquire load of this count is what
        // lets it touch them.
        writeCount.store(w + got, std::memory_order_release);
        written += got;
        if (main.finished()) {
            // Mark the end with the last frames, so the reader never mistakes the
            // end of the file for an underrun.
            eofCount.store(w + got, std::memory_order_release);
            return true;
        }
    }
    return written > 0 || eofCount.load(std::memory_order_relaxed) != eofBefore;
}

bool BufferedFileSource::Core::updateLoops()
{
    bool worked = false;
    // No short circuit here: every section gets its turn even when an earlier one had work.
    for (Section &s : sections)
        worked |= updateLoop(s);
    return worked;
}

bool BufferedFileSource::Core::updateLoop(Section &sec)
{
    // Start before end, the reverse of setLoopSection's stores: whoever sees a new start also sees
    // an end at least as new.
    const int64_t want = sec.wanted.load();
    const int64_t wantEnd = sec.wantedEnd.load();
    if (want == sec.made && (want < 0 || wantEnd == sec.madeEnd))
        return extendLoop(sec);
    if (want < 0) {
        // Unpublished without waiting for the reader: a slot still claimed keeps its samples,
        // since nothing here writes to them.
        sec.published.store(-1);
        sec.made = -1;
        sec.ready.store(-1);
        sec.whole.store(true);
        return true;
    }
    // Builds in the slot that is not published. A reader claiming it after the inUse test finds
    // that published names another slot and backs off, so the two never share it.
    const int k = sec.published.load() == 0 ? 1 : 0;
    if (sec.inUse.load() == k)
        return false; // still playing from it; the next pass tries again
    // Set before the attempt, so a file that fails to open is tried once and not on every pass.
    if (!loopOpened) {
        loopOpened = true;
        if (auto d = openDecoder(path))
            loop.setUp(std::move(d), outRate);
    }
    if (!loop.decoder()) {
        // The file went away since it was opened: loops fall back to refills.
        sec.made = want;
        sec.madeEnd = wantEnd;
        sec.ready.store(want);
        return true;
    }
    LoopSlot &s = sec.buffers[k];
    // A loop that fits the loop memory is held whole (its first part at once, the rest
    // a slice per pass); others keep the read-ahead's length.
    int64_t target = loopCapacity;
    // The slot's old reservation goes back first, or it would count against the new loop.
    g_loopMemory.fetch_sub(s.reserved, std::memory_order_relaxed);
    s.reserved = 0;
    if (wantEnd > want) {
        // With equal rates, a loop of 480000 frames asks for 480001. For stereo and a loopCapacity
        // of 48000 the extra is 432001 x 2 x 4 = 3456008 bytes.
        const int64_t whole = fileToOut(wantEnd - want) + 1;
        const int64_t extra = (whole - loopCapacity) * channels * int64_t(sizeof(float));
        if (whole > loopCapacity && reserveLoopMemory(extra)) {
            target = whole;
            s.reserved = extra;
        }
    }
    // Sized for the whole target now, because extendLoop() appends while the reader may be playing
    // from this memory and it must not move.
    s.data.resize(size_t(target * channels));
    loop.restart(want);
    int64_t got = 0;
    while (got < loopCapacity) {
        const int64_t n
            = loop.pull(s.data.data() + got * channels, std::min(kChunkFrames, loopCapacity - got));
        if (n <= 0)
            break;
        got += n;
    }
    s.startFile = want;
    // Data that ended early lowers the target, so later passes do not try to extend it.
    s.target = got < loopCapacity ? got : target;
    publishFrames(s, got);
    sec.whole.store(s.target <= got);
    loopAt = &s;
    // Published after the samples, start and counts are set, and before ready, so that a section
    // reported ready can be claimed.
    sec.published.store(k);
    sec.made = want;
    sec.madeEnd = wantEnd;
    sec.ready.store(want);
    return true;
}

void BufferedFileSource::Core::publishFrames(LoopSlot &s, int64_t frames)
{
    int64_t file = outToFile(frames);
    // Converting output frames back to file frames could otherwise land past the end of the file.
    if (length >= 0)
        file = std::min(file, length - s.startFile);
    s.fileFrames.store(file, std::memory_order_release);
    s.frames.store(frames, std::memory_order_release);
}

bool BufferedFileSource::Core::extendLoop(Section &sec)
{
    const int k = sec.published.load();
    if (k < 0 || !loop.decoder())
        return false;
    LoopSlot &s = sec.buffers[k];
    const int64_t have = s.frames.load(std::memory_order_relaxed);
    if (have >= s.target)
        return false;
    if (loopAt != &s) {
        // The decoder served another section meanwhile.
        loop.restart(s.startFile + outToFile(have));
        loopAt = &s;
    }
    int64_t got = have;
    // One slice per pass, so that a long loop does not keep feed() from the ring.
    const int64_t until = std::min(s.target, have + kSliceFrames);
    while (got < until) {
        const int64_t n
            = loop.pull(s.data.data() + got * channels, std::min(kChunkFrames, until - got));
        if (n <= 0) {
            s.target = got;
            break;
        }
        got += n;
    }
    publishFrames(s, got);
    sec.whole.store(got >= s.target);
    return true;
}

bool BufferedFileSource::Core::fillFirst()
{
    // Read before requestFrame, which postRefill() stores first. If a newer request slips in
    // between, ringGen gets the older number, the reader stays out and the next pass refills
    // again.
    const uint32_t gen = requestGen.load(std::memory_order_acquire);
    if (gen == ringGen.load(std::memory_order_relaxed))
        return false;
    // The render thread stays out of the ring until ringGen says it may return.
    const int64_t frame = requestFrame.load(std::memory_order_acquire);
    readCount.store(0, std::memory_order_relaxed);
    writeCount.store(0, std::memory_order_relaxed);
    eofCount.store(-1, std::memory_order_relaxed);
    ringStartFile = frame;
    main.restart(frame);
    fillRing(kFirstFillFrames);
    // Hands the ring back after a short first fill, together with the reset counts and
    // ringStartFile; later slices fill the rest.
    ringGen.store(gen, std::memory_order_release);
    return true;
}

bool BufferedFileSource::Core::feedUrgent()
{
    if (closed.load() || !fillFirst())
        return false;
    // Taking the mutex before notifying keeps a waiter that has just found ready() false from
    // missing the wake-up.
    std::lock_guard lock(waitMutex);
    waitCv.notify_all();
    return true;
}

// Tells whether the reader moved or asked for a refill since the last call. Each call overwrites
// the remembered values, so the same move is reported once.
bool BufferedFileSource::Core::consumed()
{
    const int64_t r = readCount.load(std::memory_order_relaxed);
    const uint32_t g = requestGen.load(std::memory_order_relaxed);
    const bool moved = r != seenRead || g != seenGen;
    seenRead = r;
    seenGen = g;
    return moved && !closed.load();
}

bool BufferedFileSource::Core::feed()
{
    if (closed.load())
        return false;
    // The refill comes first because the reader has only silence until it is served.
    bool worked = feedUrgent();
    worked |= updateLoops();
    worked |= fillRing(kSliceFrames);
    if (worked) {
        std::lock_guard lock(waitMutex);
        waitCv.notify_all();
    }
    return worked;
}

std::shared_ptr<BufferedFileSource::Core> openCore(const QString &path,
                                                   const BufferedSourceOptions &options,
                                                   DecodeError *error, bool alongside)
{
    using Core = BufferedFileSource::Core;
    DecodeError err = DecodeError::None;
    std::unique_ptr<Decoder> decoder
        = alongside ? openDecoderAlongside(path) : openDecoder(path, &err);
    if (error)
        *error = err;
    if (!decoder)
        return nullptr;

    auto core = std::make_shared<Core>();
    core->path = path;
    core->info = decoder->info();
    core->channels = core->info.channels;
    core->outRate = options.outputRate > 0 ? options.outputRate : core->info.sampleRate;
    core->resampling = core->outRate != core->info.sampleRate;
    core->length = core->info.lengthFrames;
    core->capacity = ringFrames(core->outRate, options.bufferMs);
    core->loopCapacity = core->capacity;
    core->ringFloats = size_t(core->capacity * core->channels);
    core->ring = RingPool::instance().take(core->ringFloats);
    core->main.setUp(std::move(decoder), core->outRate);
    // The decoder must resample exactly when the rates differ, or frames would be delivered at the
    // wrong rate. On refusal the core's destructor gives the ring back to the pool.
    if (core->resampling != core->main.resampling()) {
        if (error)
            *error = DecodeError::SampleFormat;
        return nullptr;
    }
    return core;
}

void letGo(const std::shared_ptr<BufferedFileSource::Core> &core)
{
    // Closed before removal, so that a feed() pass starting in between returns at once.
    core->closed.store(true);
    FileFeeder::instance().remove(core.get());
}

} // namespace kvx::audio
