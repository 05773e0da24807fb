#include "platform/audio/decode/buffered_file_source.h"

#include "platform/audio/decode/buffered_source_core.h"
#include "platform/audio/decode/file_feeder.h"
#include "platform/audio/decode/file_stamp.h"
#include "platform/audio/decode/open_workers.h"
#include "platform/audio/decode/opened_together.h"
#include "platform/audio/decode/read_ahead.h"
#include "platform/audio/decode/ring_pool.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

namespace kvx::audio {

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

void BufferedFileSource::setLoopMemory(int64_t bytes)
{
    setLoopMemoryLimit(bytes);
}

int64_t BufferedFileSource::loopMemory()
{
    return loopMemoryLimit();
}

int64_t BufferedFileSource::loopMemoryInUse()
{
    return kvx::audio::loopMemoryInUse();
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
    releaseFinishedSection();
    m_atEnd.store(false, std::memory_order_relaxed);
    m_position.store(frame, std::memory_order_relaxed);
    // Read once, before the ring is looked at: a refill that lands between that look and
    // the test below has filled the ring from the frame it was asked for, which is no
    // reason to ask for it again (and have a GO wait a cycle for the feeder).
    const bool refilling = c.ringGen.load(std::memory_order_acquire) != m_requestGen;
    if (seekInRing(frame) || seekInLoopSection(frame))
        return true;
    leaveLoopSection();
    m_seekPending = true;
    // The refill under way starts there already (a stream moved before it was started,
    // then seeking again when it plays).
    if (refilling && m_requestFrame == frame)
        return true;
    postRefill(frame);
    return true;
}

// Render thread.
void BufferedFileSource::releaseFinishedSection() noexcept
{
    if (m_finishedSection >= 0) {
        m_core->sections[m_finishedSection].inUse.store(-1);
        m_finishedSection = -1;
    }
}

// Render thread.
int64_t BufferedFileSource::read(float *dst, int64_t frames) noexcept
{
    const int ch = m_core->channels;
    int64_t done = 0;
    while (done < frames) {
        const float *data = nullptr;
        const int64_t n = readInPlace(&data, frames - done);
        if (n <= 0)
            break;
        std::memcpy(dst + done * ch, data, size_t(n * ch) * sizeof(float));
        done += n;
    }
    return done;
}

// Render thread.
int64_t BufferedFileSource::readInPlace(const float **data, int64_t frames) noexcept
{
    Core &c = *m_core;
    const int ch = c.channels;
    // The caller is done with what the last call handed out.
    releaseFinishedSection();
    if (frames <= 0)
        return 0;
    frames = std::min(frames, kInPlaceFrames);
    if (m_loopSection >= 0) {
        const LoopSlot &slot = c.sections[m_loopSection].buffers[m_loopSlot];
        // fileFrames first: frames added meanwhile are covered by it or not yet seen.
        const int64_t fileFrames = slot.fileFrames.load(std::memory_order_acquire);
        const int64_t held
            = std::min(slot.frames.load(std::memory_order_acquire), c.fileToOut(fileFrames));
        const int64_t n = std::min(frames, std::max<int64_t>(held - m_loopPos, 0));
        *data = slot.data.data() + m_loopPos * ch;
        m_loopPos += n;
        const bool out = m_loopPos >= held;
        const int64_t end = slot.startFile + fileFrames;
        m_position.store(out ? end : slot.startFile + c.outToFile(m_loopPos),
                         std::memory_order_relaxed);
        if (out) {
            // Its last frames are still being mixed: the feeder keeps off the slot until
            // the next call.
            m_finishedSection = m_loopSection;
            m_loopSection = -1;
            m_loopSlot = -1;
            if (n == 0)
                releaseFinishedSection();
            // The section grew after the ring was sent to its old end.
            if (m_requestFrame != end)
                postRefill(end);
        }
        if (n > 0)
            return n;
    }
    if (c.ringGen.load(std::memory_order_acquire) != m_requestGen) {
        // Refill under way: silence. Only a refill that should have been ready
        // (the ring behind a loop section) counts as an underrun.
        if (!m_seekPending)
            c.underruns.fetch_add(1, std::memory_order_relaxed);
        return 0;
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
        return 0;
    }
    const int64_t at = r % c.capacity;
    const int64_t n = std::min({ frames, w - r, c.capacity - at });
    *data = c.ring.get() + at * ch;
    // Passed on at once: the feeder keeps kInPlaceFrames behind the read position, so it
    // does not write over these while they are mixed.
    c.readCount.store(r + n, std::memory_order_release);
    m_ringTouched = true;
    // Below half: the feeder may be asleep (nothing was read for a while).
    if (w - (r + n) < c.capacity / 2 && c.eofCount.load(std::memory_order_relaxed) < 0)
        FileFeeder::instance().want();
    int64_t pos = c.ringStartFile + c.outToFile(r + n);
    if (c.length >= 0)
        pos = std::min(pos, c.length);
    m_position.store(pos, std::memory_order_relaxed);
    return n;
}

const void *BufferedFileSource::hotState() const noexcept
{
    return &m_core->channels; // what a read takes of it, up to the ring's counts
}

// Render thread.
int64_t BufferedFileSource::inPlaceAvailable() const noexcept
{
    const Core &c = *m_core;
    int64_t n = 0;
    if (m_loopSection >= 0) {
        const LoopSlot &slot = c.sections[m_loopSection].buffers[m_loopSlot];
        const int64_t fileFrames = slot.fileFrames.load(std::memory_order_acquire);
        n = std::min(slot.frames.load(std::memory_order_acquire), c.fileToOut(fileFrames))
            - m_loopPos;
    } else if (c.ringGen.load(std::memory_order_acquire) == m_requestGen) {
        const int64_t r = c.readCount.load(std::memory_order_relaxed);
        const int64_t w = c.writeCount.load(std::memory_order_acquire);
        n = std::min(w - r, c.capacity - r % c.capacity);
    }
    return std::clamp<int64_t>(n, 0, kInPlaceFrames);
}

} // namespace kvx::audio
