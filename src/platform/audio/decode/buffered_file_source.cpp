#include "platform/audio/decode/buffered_file_source.h"

#include "platform/audio/decode/file_feeder.h"
#include "platform/audio/decode/file_stamp.h"
#include "platform/audio/decode/open_workers.h"
#include "platform/audio/decode/resampler.h"
#include "platform/audio/decode/ring_pool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace kvx::audio {

namespace {

constexpr int64_t kChunkFrames = 4096; // one decode step of the feeder
// Filled before a refill is handed over, and all a start waits for: sixteen periods of 256
// frames, one of the longest a device takes. The feeder, woken by the start, fills the
// rest behind the playing.
constexpr int64_t kFirstFillFrames = 4096;
// Most one source gets per feeder pass: short passes let a source that is opened or
// sought meanwhile get its first frames soon.
constexpr int64_t kSliceFrames = 8192;
constexpr int64_t kMinRingFrames = 4 * kChunkFrames;

// Decoder plus optional resampler, producing output frames from a start frame. Feeder
// thread only.
class Pull
{
public:
    void setUp(std::unique_ptr<Decoder> decoder, int outRate)
    {
        m_decoder = std::move(decoder);
        m_channels = m_decoder->info().channels;
        if (outRate != m_decoder->info().sampleRate) {
            m_resampler = std::make_unique<Resampler>();
            if (!m_resampler->init(m_decoder->info().sampleRate, outRate, m_channels))
                m_resampler.reset();
            m_in.resize(size_t(kChunkFrames * m_channels));
        }
    }
    bool resampling() const { return m_resampler != nullptr; }
    const Decoder *decoder() const { return m_decoder.get(); }

    void restart(int64_t fileFrame)
    {
        const int64_t len = m_decoder->info().lengthFrames;
        if (!m_decoder->seek(fileFrame))
            m_decoder->seek(len >= 0 ? len : 0); // out of reach: deliver nothing
        m_inAvail = m_inOffset = m_produced = 0;
        m_decoderEnded = false;
        m_limit = -1;
        if (m_resampler) {
            m_resampler->reset();
            if (len >= 0)
                m_limit = m_resampler->outputFramesFor(std::max<int64_t>(len - fileFrame, 0));
        }
    }

    // True when the known end has been delivered, before a pull has to come back empty.
    bool finished() const
    {
        if (m_resampler)
            return m_limit >= 0 && m_produced >= m_limit;
        const int64_t len = m_decoder->info().lengthFrames;
        return len >= 0 && m_decoder->position() >= len;
    }

    // Up to `frames` output frames; 0 at the end.
    int64_t pull(float *dst, int64_t frames)
    {
        if (!m_resampler)
            return m_decoder->read(dst, frames);
        if (m_limit >= 0)
            frames = std::min(frames, m_limit - m_produced);
        int64_t got = 0;
        while (frames > 0 && got == 0) {
            if (m_inOffset >= m_inAvail && !m_decoderEnded) {
                m_inAvail = m_decoder->read(m_in.data(), kChunkFrames);
                m_inOffset = 0;
                m_decoderEnded = m_inAvail == 0;
            }
            if (m_inOffset < m_inAvail) {
                int64_t used = 0;
                got = m_resampler->process(m_in.data() + m_inOffset * m_channels,
                                           m_inAvail - m_inOffset, dst, frames, &used);
                m_inOffset += used;
                if (used == 0 && got == 0)
                    break;
            } else {
                got = m_resampler->flush(dst, frames);
                if (got == 0) {
                    // The filter is drained; pad so the output length matches the file's.
                    if (m_limit < 0)
                        break;
                    got = std::min(frames, m_limit - m_produced);
                    std::memset(dst, 0, size_t(got * m_channels) * sizeof(float));
                    break;
                }
            }
        }
        m_produced += got;
        return got;
    }

private:
    std::unique_ptr<Decoder> m_decoder;
    std::unique_ptr<Resampler> m_resampler;
    int m_channels = 0;
    std::vector<float> m_in;
    int64_t m_inAvail = 0;
    int64_t m_inOffset = 0;
    int64_t m_produced = 0;
    int64_t m_limit = -1;
    bool m_decoderEnded = false;
};

// Memory all loop sections together may take beyond the read-ahead's own size, so that
// loops that fit are decoded once and then played from memory.
constexpr int64_t kLoopMemoryBytes = int64_t(256) << 20;
std::atomic<int64_t> g_loopMemory { 0 };

bool reserveLoopMemory(int64_t bytes)
{
    int64_t used = g_loopMemory.load(std::memory_order_relaxed);
    do {
        if (used + bytes > kLoopMemoryBytes)
            return false;
    } while (!g_loopMemory.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
    return true;
}

// A section's frames. The feeder may add to a published slot (a whole loop decoded a
// slice at a time after its first part): the render thread reads up to `frames` only.
struct LoopSlot
{
    ~LoopSlot() { g_loopMemory.fetch_sub(reserved, std::memory_order_relaxed); }
    std::vector<float> data;
    int64_t startFile = 0; // file frame of its first frame
    std::atomic<int64_t> frames { 0 }; // output frames held
    std::atomic<int64_t> fileFrames { 0 }; // file frames they cover
    int64_t target = 0; // feeder thread: output frames it is to hold
    int64_t reserved = 0; // feeder thread: bytes taken from the loop memory
};

int64_t ringFrames(int rate, int bufferMs)
{
    return std::max<int64_t>(kMinRingFrames, int64_t(rate) * std::max(bufferMs, 0) / 1000);
}

} // namespace

// State shared by the source (render and UI threads) and the feeder thread. The ring
// is single-producer (feeder) / single-consumer (render). A seek outside the ring bumps
// requestGen; the feeder then owns the whole ring, refills it from requestFrame and
// hands it back by setting ringGen to the same number. The render thread touches the
// ring only while ringGen equals the generation it asked for.
struct BufferedFileSource::Core final : FeedTask
{
    ~Core() override { RingPool::instance().give(std::move(ring), ringFloats); }

    // Fixed at open.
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
    Pull main;
    Pull loop;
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
    bool holds(int64_t frames, bool wholeLoops) const
    {
        const uint32_t gen = requestGen.load(std::memory_order_acquire);
        if (ringGen.load(std::memory_order_acquire) != gen)
            return false;
        for (const Section &s : sections) {
            if (s.wanted.load() != s.ready.load() || (wholeLoops && !s.whole.load()))
                return false;
        }
        const int64_t held = writeCount.load(std::memory_order_acquire)
            - readCount.load(std::memory_order_acquire);
        return eofCount.load(std::memory_order_acquire) >= 0 || held >= frames;
    }
    // Ready for a preload: loops held whole are complete too. Startable for a GO: their
    // first part is enough, the rest comes long before the loop comes round.
    bool ready() const { return holds(capacity / 2, true); }
    bool startable() const { return holds(std::min(capacity / 2, kFirstFillFrames), false); }

    // True when it changed anything a reader waits for (frames or the end mark).
    bool fillRing(int64_t maxFrames)
    {
        const int64_t eofBefore = eofCount.load(std::memory_order_relaxed);
        int64_t written = 0;
        while (written < maxFrames && eofCount.load(std::memory_order_relaxed) < 0) {
            const int64_t w = writeCount.load(std::memory_order_relaxed);
            const int64_t r = readCount.load(std::memory_order_acquire);
            // Decoded straight into the ring, up to its end: a buffer of its own for each
            // source would be fresh memory, faulted in while a GO opens its files.
            const int64_t at = w % capacity;
            const int64_t n = std::min(
                { capacity - (w - r), capacity - at, kChunkFrames, maxFrames - written });
            if (n <= 0)
                break;
            const int64_t got = main.pull(ring.get() + at * channels, n);
            if (got <= 0) {
                eofCount.store(w, std::memory_order_release);
                break;
            }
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

    bool updateLoops()
    {
        bool worked = false;
        for (Section &s : sections)
            worked |= updateLoop(s);
        return worked;
    }

    bool updateLoop(Section &sec)
    {
        const int64_t want = sec.wanted.load();
        const int64_t wantEnd = sec.wantedEnd.load();
        if (want == sec.made && (want < 0 || wantEnd == sec.madeEnd))
            return extendLoop(sec);
        if (want < 0) {
            sec.published.store(-1);
            sec.made = -1;
            sec.ready.store(-1);
            sec.whole.store(true);
            return true;
        }
        const int k = sec.published.load() == 0 ? 1 : 0;
        if (sec.inUse.load() == k)
            return false; // still playing from it; the next pass tries again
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
        g_loopMemory.fetch_sub(s.reserved, std::memory_order_relaxed);
        s.reserved = 0;
        if (wantEnd > want) {
            const int64_t whole = fileToOut(wantEnd - want) + 1;
            const int64_t extra = (whole - loopCapacity) * channels * int64_t(sizeof(float));
            if (whole > loopCapacity && reserveLoopMemory(extra)) {
                target = whole;
                s.reserved = extra;
            }
        }
        s.data.resize(size_t(target * channels));
        loop.restart(want);
        int64_t got = 0;
        while (got < loopCapacity) {
            const int64_t n = loop.pull(s.data.data() + got * channels,
                                        std::min(kChunkFrames, loopCapacity - got));
            if (n <= 0)
                break;
            got += n;
        }
        s.startFile = want;
        s.target = got < loopCapacity ? got : target;
        publishFrames(s, got);
        sec.whole.store(s.target <= got);
        loopAt = &s;
        sec.published.store(k);
        sec.made = want;
        sec.madeEnd = wantEnd;
        sec.ready.store(want);
        return true;
    }

    void publishFrames(LoopSlot &s, int64_t frames)
    {
        int64_t file = outToFile(frames);
        if (length >= 0)
            file = std::min(file, length - s.startFile);
        s.fileFrames.store(file, std::memory_order_release);
        s.frames.store(frames, std::memory_order_release);
    }

    // One more slice of a loop held whole; the render thread may be reading the slot.
    bool extendLoop(Section &sec)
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

    // Serves the refill asked for last, if not yet: its first frames. The feeder thread's
    // job, or the opening thread's before the feeder is given the source. True when it
    // did.
    bool fillFirst()
    {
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
        ringGen.store(gen, std::memory_order_release);
        return true;
    }

    // A refill asked for (the first one at open, or a seek): the first frames, at once.
    bool feedUrgent() override
    {
        if (closed.load() || !fillFirst())
            return false;
        std::lock_guard lock(waitMutex);
        waitCv.notify_all();
        return true;
    }

    bool consumed() override
    {
        const int64_t r = readCount.load(std::memory_order_relaxed);
        const uint32_t g = requestGen.load(std::memory_order_relaxed);
        const bool moved = r != seenRead || g != seenGen;
        seenRead = r;
        seenGen = g;
        return moved && !closed.load();
    }

    bool feed() override
    {
        if (closed.load())
            return false;
        bool worked = feedUrgent();
        worked |= updateLoops();
        worked |= fillRing(kSliceFrames);
        if (worked) {
            std::lock_guard lock(waitMutex);
            waitCv.notify_all();
        }
        return worked;
    }
};

namespace {

// Opens the decoder and sets up the ring; the feeder starts filling once it is added.
// `alongside`: one of many opened at once on several threads (no reason on failure).
std::shared_ptr<BufferedFileSource::Core> openCore(const QString &path,
                                                   const BufferedSourceOptions &options,
                                                   DecodeError *error, bool alongside = false)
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
    if (core->resampling != core->main.resampling()) {
        if (error)
            *error = DecodeError::SampleFormat;
        return nullptr;
    }
    return core;
}

void letGo(const std::shared_ptr<BufferedFileSource::Core> &core)
{
    core->closed.store(true);
    FileFeeder::instance().remove(core.get());
}

// Files read ahead on a thread of their own: opened, and filled from frame 0 by the
// feeder, before anyone asks for them. An open() of one takes it over, so the opening
// thread pays neither the decoder's open nor the first fill.
class ReadAhead
{
public:
    using CorePtr = std::shared_ptr<BufferedFileSource::Core>;
    static constexpr size_t kMaxKept = 128;

    static ReadAhead &instance()
    {
        static ReadAhead readAhead;
        return readAhead;
    }

    ~ReadAhead()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        for (const Kept &k : m_kept)
            letGo(k.core);
    }

    void want(std::vector<QString> paths, const BufferedSourceOptions &options)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
            m_wanted = std::move(paths);
            m_options = options;
            ++m_wantGen;
        }
        m_cv.notify_all();
    }

    // `seen`: how the file looks now, when it is taken.
    CorePtr take(const QString &path, const BufferedSourceOptions &options,
                 FileStamp *seen = nullptr)
    {
        CorePtr core;
        FileStamp stamp;
        {
            std::lock_guard lock(m_mutex);
            auto it = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept &k) {
                return k.path == path && same(k.options, options);
            });
            if (it == m_kept.end())
                return nullptr;
            core = std::move(it->core);
            stamp = it->stamp;
            m_kept.erase(it);
        }
        // A file changed since it was read ahead is opened afresh.
        if (stampOf(path) != stamp) {
            letGo(core);
            return nullptr;
        }
        if (seen)
            *seen = stamp;
        return core;
    }

    bool waitIdle(int timeoutMs)
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this] { return m_doneGen == m_wantGen; });
    }

    size_t kept()
    {
        std::lock_guard lock(m_mutex);
        return m_kept.size();
    }

private:
    struct Kept
    {
        QString path;
        BufferedSourceOptions options;
        FileStamp stamp;
        CorePtr core;
    };

    ReadAhead() { FileFeeder::instance(); } // made first, so it outlives us

    static bool same(const BufferedSourceOptions &a, const BufferedSourceOptions &b)
    {
        return a.bufferMs == b.bufferMs && a.outputRate == b.outputRate;
    }

    // Only ordinary files are read ahead; anything else stamps as absent.
    static FileStamp stampOf(const QString &path)
    {
        const FileStamp stamp = FileStamp::of(path);
        return stamp.regular ? stamp : FileStamp {};
    }

    void run()
    {
        pthread_setname_np(pthread_self(), "kvx-readahead");
        std::unique_lock lock(m_mutex);
        while (true) {
            m_cv.wait(lock, [this] { return m_stop || m_doneGen != m_wantGen; });
            if (m_stop)
                return;
            const uint64_t gen = m_wantGen;
            const std::vector<QString> wanted = m_wanted;
            const BufferedSourceOptions options = m_options;
            // What is no longer wanted goes; a path wanted twice keeps two.
            std::vector<bool> claimed(wanted.size(), false);
            std::vector<Kept> keep;
            std::vector<CorePtr> drop;
            for (Kept &k : m_kept) {
                bool wantedHere = false;
                for (size_t w = 0; w < wanted.size() && !wantedHere; ++w)
                    if (!claimed[w] && wanted[w] == k.path && same(k.options, options))
                        claimed[w] = wantedHere = true;
                if (wantedHere)
                    keep.push_back(std::move(k));
                else
                    drop.push_back(std::move(k.core));
            }
            m_kept = std::move(keep);
            lock.unlock();
            for (const CorePtr &c : drop)
                letGo(c);
            drop.clear();
            std::vector<CorePtr> opened;
            for (size_t w = 0; w < wanted.size(); ++w) {
                if (claimed[w])
                    continue;
                {
                    std::lock_guard check(m_mutex);
                    if (m_stop || m_wantGen != gen || m_kept.size() >= kMaxKept)
                        break;
                }
                const FileStamp stamp = stampOf(wanted[w]);
                if (stamp.size < 0)
                    continue;
                CorePtr core = openCore(wanted[w], options, nullptr);
                if (!core)
                    continue;
                FileFeeder::instance().add(core);
                opened.push_back(core);
                std::lock_guard add(m_mutex);
                m_kept.push_back({ wanted[w], options, stamp, std::move(core) });
            }
            // Done once their first frames are there (bounded: a slow disk only delays
            // the read-ahead, never the caller).
            for (const CorePtr &c : opened) {
                std::unique_lock wait(c->waitMutex);
                c->waitCv.wait_for(wait, std::chrono::seconds(2),
                                   [&c] { return c->closed.load() || c->startable(); });
            }
            opened.clear();
            lock.lock();
            if (m_wantGen == gen)
                m_doneGen = gen;
            m_cv.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::thread m_thread;
    bool m_stop = false;
    std::vector<QString> m_wanted;
    BufferedSourceOptions m_options;
    uint64_t m_wantGen = 0;
    uint64_t m_doneGen = 0;
    std::vector<Kept> m_kept;
};

// The files of the last GO that opened them together, until its open() calls take them
// (UI thread; the opening threads work on the items). Each file is opened by whoever gets
// to it first: an opening thread, or open() itself when no thread has yet; an opening
// thread gives it its first fill, or open() when the threads' fills went by it. open()
// never waits for a thread: while the file it wants is being opened, it opens the next
// ones nobody has started on, which it wants next, and a file whose thread is held up past
// those is opened again.
class OpenedTogether
{
public:
    using CorePtr = std::shared_ptr<BufferedFileSource::Core>;

    static OpenedTogether &instance()
    {
        static OpenedTogether opened;
        return opened;
    }
    ~OpenedTogether() { letGoAll(); }

    void open(std::vector<QString> paths, const BufferedSourceOptions &options)
    {
        letGoAll();
        if (paths.empty())
            return;
        auto batch = std::make_shared<Batch>(paths.size());
        batch->options = options;
        bool toOpen = false;
        for (size_t i = 0; i < paths.size(); ++i) {
            Item &item = batch->items[i];
            item.path = std::move(paths[i]);
            // Those read ahead are taken over as they are.
            if ((item.core = ReadAhead::instance().take(item.path, options, &item.stamp))) {
                item.state.store(Open);
                item.fillClaimed.store(true);
                ++batch->settled;
            } else {
                toOpen = true;
            }
        }
        m_batch = batch;
        batch->posted = toOpen;
        if (toOpen)
            OpenWorkers::instance().post(2 * batch->items.size(),
                                         [batch](size_t k) { visit(*batch, k); });
    }

    // A core the feeder fills (or is about to), or null: open() then opens the file
    // itself, which says why it does not open.
    CorePtr take(const QString &path, const BufferedSourceOptions &options)
    {
        if (!m_batch || m_batch->options.bufferMs != options.bufferMs
            || m_batch->options.outputRate != options.outputRate)
            return nullptr;
        Batch &batch = *m_batch;
        for (size_t i = 0; i < batch.items.size(); ++i) {
            Item &item = batch.items[i];
            if (item.taken || item.path != path)
                continue;
            item.taken = true;
            batch.taking.store(i);
            openHere(batch, item);
            for (size_t j = i + 1; j < batch.items.size() && item.state.load() == Opening; ++j)
                openHere(batch, batch.items[j]);
            int state = item.state.load(std::memory_order_acquire);
            if (state == Opening && item.state.compare_exchange_strong(state, Dropped)) {
                settle(batch, false);
                CorePtr core = openCore(path, options, nullptr, true);
                if (core)
                    fillAndFeed(core);
                return core;
            }
            return state == Open ? std::move(item.core) : nullptr;
        }
        return nullptr;
    }

    // How the file the next take() of `path` takes looked when it was opened, if it is
    // open by now.
    bool stampOf(const QString &path, FileStamp &stamp) const
    {
        if (m_batch)
            for (const Item &item : m_batch->items)
                if (!item.taken && item.path == path) {
                    if (item.state.load(std::memory_order_acquire) != Open)
                        return false;
                    stamp = item.stamp;
                    return true;
                }
        return false;
    }

    size_t held() const
    {
        size_t n = 0;
        if (m_batch)
            for (const Item &item : m_batch->items)
                n += !item.taken && item.state.load() <= Open;
        return n;
    }

    bool waitSettled(int timeoutMs) const
    {
        if (!m_batch || !m_batch->posted)
            return true;
        Batch &b = *m_batch;
        std::unique_lock lock(b.mutex);
        return b.settledCv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&b] { return b.settled.load() == b.items.size(); });
    }

    void letGoAll()
    {
        if (!m_batch)
            return;
        for (Item &item : m_batch->items) {
            if (item.taken) {
                // Taken, and no thread has filled it yet: the GO's start waits for it, and
                // a thread that has not woken by now can take longer than the fill.
                if (item.state.load() == Open)
                    fill(*m_batch, item, false);
                continue;
            }
            // Not started: nobody will. Being opened: its thread lets it go.
            int state = Waiting;
            if (item.state.compare_exchange_strong(state, Dropped)
                || (state == Opening && item.state.compare_exchange_strong(state, Dropped)))
                continue;
            if (state == Open) {
                letGo(item.core);
                item.core.reset();
            }
        }
        m_batch.reset();
    }

private:
    OpenedTogether() { ReadAhead::instance(); } // made first, so they outlive us

    enum State : int { Waiting, Opening, Open, Failed, Dropped };
    struct Item
    {
        QString path;
        std::atomic<int> state { Waiting };
        // Set by whoever opened it, before the state says Open: one for open() to take, one
        // for whoever gives it its first fill.
        CorePtr core;
        CorePtr toFill;
        FileStamp stamp; // as the file looked when it was opened
        std::atomic<bool> fillClaimed { false };
        std::atomic<bool> visited { false }; // the opening threads' fills went by it
        bool taken = false; // UI thread
    };
    struct Batch
    {
        explicit Batch(size_t count)
            : items(count)
        {
        }
        BufferedSourceOptions options;
        std::vector<Item> items;
        static constexpr size_t kNone = size_t(-1);
        std::atomic<size_t> taking { kNone }; // the item open() took last
        bool posted = false;
        // Items filled, or found not to open (for tests).
        std::atomic<size_t> settled { 0 };
        std::mutex mutex;
        std::condition_variable settledCv;
    };

    // Opens the item if nobody has started on it: false when somebody had. Open, it is for
    // open() to take and for an opening thread to fill.
    static bool claimAndOpen(Batch &batch, Item &item, bool worker)
    {
        int state = Waiting;
        if (!item.state.compare_exchange_strong(state, Opening))
            return false;
        // One look at the file for the GO's checks, which would otherwise take it themselves.
        item.stamp = FileStamp::of(item.path);
        // A file that fails here is opened again by open(), which says why.
        CorePtr core = openCore(item.path, batch.options, nullptr, true);
        state = Opening;
        if (!core) {
            if (item.state.compare_exchange_strong(state, Failed))
                settle(batch, worker);
            return true;
        }
        item.core = core;
        item.toFill = core;
        if (!item.state.compare_exchange_strong(state, Open)) {
            // Let go of meanwhile: by the next GO, or by an open() that did not wait.
            item.core.reset();
            item.toFill.reset();
        }
        return true;
    }

    // The first frames of an open item, once: on an opening thread (`worker`), beside the
    // others' (on the one feeder thread the first fills of a GO of many players would come
    // one after another); or on the UI thread, for one open() opened after the threads'
    // fills went by, and for those taken that no thread has filled when the GO is done.
    static void fill(Batch &batch, Item &item, bool worker)
    {
        if (item.fillClaimed.exchange(true))
            return;
        fillAndFeed(std::move(item.toFill));
        settle(batch, worker);
    }

    // Its first frames here, then the feeder's. Not left to the feeder on the UI thread
    // either: the GO's start waits for them, and the feeder, woken from its sleep, can take
    // longer than the fill (a few thousand frames).
    static void fillAndFeed(CorePtr core)
    {
        if (core->closed.load())
            return;
        core->fillFirst();
        {
            std::lock_guard lock(core->waitMutex);
            core->waitCv.notify_all();
        }
        FileFeeder::instance().add(core);
        // Its source was closed, or the GO let go of it, while it was filled.
        if (core->closed.load())
            FileFeeder::instance().remove(core.get());
    }

    // `notify`: from an opening thread (the UI thread never takes the lock).
    static void settle(Batch &batch, bool notify)
    {
        ++batch.settled;
        if (notify) {
            std::lock_guard lock(batch.mutex);
            batch.settledCv.notify_all();
        }
    }

    // Opening thread: item `k` of the headers, the order in which open() wants them, then
    // the first fills (k - count), which come after every header has been read.
    static void visit(Batch &batch, size_t k)
    {
        const size_t count = batch.items.size();
        Item &item = batch.items[k % count];
        if (k < count) {
            // open() takes it next, and would find it half open: left to open().
            const size_t taking = batch.taking.load();
            if (taking != Batch::kNone && k <= taking + 1)
                return;
            // Opened here after the fills went by it: filled here too.
            if (claimAndOpen(batch, item, true) && item.visited.load()
                && item.state.load() == Open)
                fill(batch, item, true);
        } else {
            // Whoever opens it after this sees the mark, or this sees it open (both are
            // sequentially consistent): one of the two fills it.
            item.visited.store(true);
            if (item.state.load() == Open)
                fill(batch, item, true);
        }
    }

    // open(), for an item nobody has started on: opened here, and filled by an opening
    // thread on its way through the fills, or by the feeder when they went by it.
    static void openHere(Batch &batch, Item &item)
    {
        if (claimAndOpen(batch, item, false) && item.visited.load()
            && item.state.load() == Open)
            fill(batch, item, false);
    }

    std::shared_ptr<Batch> m_batch;
};

} // namespace

std::unique_ptr<BufferedFileSource> BufferedFileSource::open(const QString &path,
                                                             const BufferedSourceOptions &options,
                                                             DecodeError *error)
{
    if (error)
        *error = DecodeError::None;
    std::shared_ptr<Core> core = OpenedTogether::instance().take(path, options);
    if (!core)
        core = ReadAhead::instance().take(path, options);
    const bool readAhead = core != nullptr;
    if (!core)
        core = openCore(path, options, error);
    if (!core)
        return nullptr;
    std::unique_ptr<BufferedFileSource> source(new BufferedFileSource(core));
    if (!readAhead)
        FileFeeder::instance().add(core);
    return source;
}

void BufferedFileSource::readAhead(std::vector<QString> paths, const BufferedSourceOptions &options)
{
    ReadAhead::instance().want(std::move(paths), options);
}

void BufferedFileSource::openTogether(std::vector<QString> paths,
                                      const BufferedSourceOptions &options)
{
    OpenedTogether::instance().open(std::move(paths), options);
}

size_t BufferedFileSource::filesOpenedTogether()
{
    return OpenedTogether::instance().held();
}

FileStamp BufferedFileSource::stampOfFileToOpen(const QString &path)
{
    FileStamp stamp;
    if (!OpenedTogether::instance().stampOf(path, stamp))
        stamp = FileStamp::of(path);
    return stamp;
}

bool BufferedFileSource::waitForOpenedTogether(int timeoutMs)
{
    return OpenedTogether::instance().waitSettled(timeoutMs);
}

bool BufferedFileSource::waitForReadAhead(int timeoutMs)
{
    return ReadAhead::instance().waitIdle(timeoutMs);
}

size_t BufferedFileSource::filesReadAhead()
{
    return ReadAhead::instance().kept();
}

void BufferedFileSource::expectSources(int outputRate, int channels, int bufferMs)
{
    if (outputRate > 0 && channels > 0) {
        RingPool::instance().expect(size_t(ringFrames(outputRate, bufferMs) * channels));
        OpenWorkers::instance().start();
    }
}

BufferedFileSource::BufferedFileSource(std::shared_ptr<Core> core)
    : m_shared(std::move(core))
    , m_core(m_shared.get())
    , m_requestGen(1) // the first fill from frame 0 is already asked for
{
    m_seekPending = true;
}

BufferedFileSource::~BufferedFileSource()
{
    m_core->closed.store(true);
    FileFeeder::instance().remove(m_core);
}

const DecoderInfo &BufferedFileSource::fileInfo() const
{
    return m_core->info;
}

int BufferedFileSource::channels() const noexcept
{
    return m_core->channels;
}

int BufferedFileSource::sampleRate() const noexcept
{
    return m_core->outRate;
}

int BufferedFileSource::positionRate() const noexcept
{
    return m_core->info.sampleRate;
}

SourceFormat BufferedFileSource::format() const
{
    const DecoderInfo &i = m_core->info;
    return { i.bits, i.isFloat, i.container.toStdString(), i.codec.toStdString() };
}

int64_t BufferedFileSource::lengthFrames() const noexcept
{
    return m_core->length;
}

int64_t BufferedFileSource::position() const noexcept
{
    return m_position.load(std::memory_order_relaxed);
}

bool BufferedFileSource::atEnd() const noexcept
{
    return m_atEnd.load(std::memory_order_relaxed);
}

uint64_t BufferedFileSource::underruns() const noexcept
{
    return m_core->underruns.load(std::memory_order_relaxed);
}

int64_t BufferedFileSource::bufferedFrames() const noexcept
{
    Core &c = *m_core;
    if (c.ringGen.load(std::memory_order_acquire) != c.requestGen.load(std::memory_order_acquire))
        return 0;
    return c.writeCount.load(std::memory_order_acquire)
        - c.readCount.load(std::memory_order_acquire);
}

void BufferedFileSource::setLoopSection(int index, int64_t frame, int64_t endFrame) noexcept
{
    // Any thread: two atomic stores, and a wake-up when the feeder has work from them (a
    // GO of many players sets every section of each, most to what they are already).
    if (index < 0 || index >= kLoopSections)
        return;
    if (frame < -1 || (m_core->length >= 0 && frame >= m_core->length))
        frame = -1;
    if (m_core->length >= 0 && endFrame > m_core->length)
        endFrame = m_core->length;
    Core::Section &section = m_core->sections[index];
    const bool changed
        = section.wanted.load() != frame || (frame >= 0 && section.wantedEnd.load() != endFrame);
    section.wantedEnd.store(endFrame);
    section.wanted.store(frame);
    if (changed)
        FileFeeder::instance().wake();
}

bool BufferedFileSource::ready() const
{
    return m_core->ready();
}

bool BufferedFileSource::startable() const
{
    return m_core->startable();
}

bool BufferedFileSource::waitUntilReady(int timeoutMs) const
{
    Core &c = *m_core;
    FileFeeder::instance().wake(); // it may be asleep with nothing read
    std::unique_lock lock(c.waitMutex);
    return c.waitCv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&c] { return c.ready(); });
}

// Render thread.
void BufferedFileSource::postRefill(int64_t fileFrame) noexcept
{
    Core &c = *m_core;
    m_requestFrame = fileFrame;
    m_ringTouched = false;
    c.requestFrame.store(fileFrame, std::memory_order_release);
    c.requestGen.store(++m_requestGen, std::memory_order_release);
    FileFeeder::instance().wake();
}

// Render thread.
void BufferedFileSource::leaveLoopSection() noexcept
{
    if (m_loopSection >= 0) {
        m_core->sections[m_loopSection].inUse.store(-1);
        m_loopSection = -1;
        m_loopSlot = -1;
    }
}

// Render thread.
bool BufferedFileSource::seekInRing(int64_t frame) noexcept
{
    Core &c = *m_core;
    if (c.ringGen.load(std::memory_order_acquire) != m_requestGen)
        return false;
    const int64_t start = c.ringStartFile;
    if (frame < start)
        return false;
    const int64_t count = c.fileToOut(frame - start);
    const int64_t r = c.readCount.load(std::memory_order_relaxed);
    const int64_t w = c.writeCount.load(std::memory_order_acquire);
    if (count < r || count > w)
        return false;
    leaveLoopSection();
    m_seekPending = false;
    m_ringTouched = true;
    c.readCount.store(count, std::memory_order_release);
    return true;
}

// Render thread.
bool BufferedFileSource::seekInLoopSection(int64_t frame) noexcept
{
    Core &c = *m_core;
    // A seek leaves wherever we were reading; the caller refills when no section holds it.
    leaveLoopSection();
    int k = 0, s = -1;
    for (; k < kLoopSections; ++k) {
        Core::Section &sec = c.sections[k];
        s = sec.published.load();
        if (s < 0)
            continue;
        // Claim the slot, then check it was not replaced meanwhile; the feeder never
        // rewrites a slot that is published or claimed.
        sec.inUse.store(s);
        const LoopSlot &slot = sec.buffers[s];
        if (sec.published.load() == s && frame >= slot.startFile
            && frame < slot.startFile + slot.fileFrames.load(std::memory_order_acquire))
            break;
        sec.inUse.store(-1);
    }
    if (k == kLoopSections)
        return false;
    const LoopSlot &slot = c.sections[k].buffers[s];
    m_loopSection = k;
    m_loopSlot = s;
    m_loopPos = c.fileToOut(frame - slot.startFile);
    // Have the ring continue where the section ends. A loop shorter than the section
    // wraps without ever reading the ring, which then is still waiting at the right
    // place; it need not be refilled on every pass.
    const int64_t end = slot.startFile + slot.fileFrames.load(std::memory_order_acquire);
    if (m_requestFrame != end || m_seekPending || m_ringTouched)
        postRefill(end);
    m_seekPending = false;
    return true;
}

// Render thread.
bool BufferedFileSource::seek(int64_t frame) noexcept
{
    Core &c = *m_core;
    if (frame < 0 || (c.length >= 0 && frame > c.length))
        return false;
    m_atEnd.store(false, std::memory_order_relaxed);
    m_position.store(frame, std::memory_order_relaxed);
    if (seekInRing(frame) || seekInLoopSection(frame))
        return true;
    leaveLoopSection();
    m_seekPending = true;
    // The refill under way starts there already (a stream moved before it was started,
    // then seeking again when it plays).
    if (c.ringGen.load(std::memory_order_acquire) != m_requestGen && m_requestFrame == frame)
        return true;
    postRefill(frame);
    return true;
}

// Render thread.
int64_t BufferedFileSource::read(float *dst, int64_t frames) noexcept
{
    Core &c = *m_core;
    const int ch = c.channels;
    int64_t done = 0;
    while (done < frames) {
        if (m_loopSection >= 0) {
            const LoopSlot &slot = c.sections[m_loopSection].buffers[m_loopSlot];
            // fileFrames first: frames added meanwhile are covered by it or not yet seen.
            const int64_t fileFrames = slot.fileFrames.load(std::memory_order_acquire);
            const int64_t held
                = std::min(slot.frames.load(std::memory_order_acquire), c.fileToOut(fileFrames));
            const int64_t n = std::min(frames - done, std::max<int64_t>(held - m_loopPos, 0));
            std::memcpy(dst + done * ch, slot.data.data() + m_loopPos * ch,
                        size_t(n * ch) * sizeof(float));
            done += n;
            m_loopPos += n;
            const bool out = m_loopPos >= held;
            const int64_t end = slot.startFile + fileFrames;
            m_position.store(out ? end : slot.startFile + c.outToFile(m_loopPos),
                             std::memory_order_relaxed);
            if (out) {
                leaveLoopSection();
                // The section grew after the ring was sent to its old end.
                if (m_requestFrame != end)
                    postRefill(end);
            }
            continue;
        }
        if (c.ringGen.load(std::memory_order_acquire) != m_requestGen) {
            // Refill under way: silence. Only a refill that should have been ready
            // (the ring behind a loop section) counts as an underrun.
            if (!m_seekPending)
                c.underruns.fetch_add(1, std::memory_order_relaxed);
            break;
        }
        m_seekPending = false;
        const int64_t r = c.readCount.load(std::memory_order_relaxed);
        const int64_t w = c.writeCount.load(std::memory_order_acquire);
        if (w == r) {
            const int64_t eof = c.eofCount.load(std::memory_order_acquire);
            if (eof >= 0 && r >= eof)
                m_atEnd.store(true, std::memory_order_relaxed);
            else
                c.underruns.fetch_add(1, std::memory_order_relaxed);
            break;
        }
        const int64_t n = std::min(frames - done, w - r);
        const int64_t at = r % c.capacity;
        const int64_t first = std::min(n, c.capacity - at);
        std::memcpy(dst + done * ch, c.ring.get() + at * ch, size_t(first * ch) * sizeof(float));
        if (n > first)
            std::memcpy(dst + (done + first) * ch, c.ring.get(),
                        size_t((n - first) * ch) * sizeof(float));
        c.readCount.store(r + n, std::memory_order_release);
        m_ringTouched = true;
        // Below half: the feeder may be asleep (nothing was read for a while).
        if (w - (r + n) < c.capacity / 2 && c.eofCount.load(std::memory_order_relaxed) < 0)
            FileFeeder::instance().want();
        done += n;
        int64_t pos = c.ringStartFile + c.outToFile(r + n);
        if (c.length >= 0)
            pos = std::min(pos, c.length);
        m_position.store(pos, std::memory_order_relaxed);
    }
    return done;
}

} // namespace kvx::audio
