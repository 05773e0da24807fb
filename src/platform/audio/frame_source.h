#pragma once
// A source of interleaved 32-bit float frames as the mixer pulls it on the render thread.
// Decoded files (a feeder thread reads ahead into a ring buffer) and in-memory buffers
// both offer it. Methods marked "render thread" obey the real-time contract: no locks,
// no allocation, no Qt, no I/O.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kvx::audio {

// What a source holds, as stored (for the stream's info).
struct SourceFormat
{
    int bits = 32; // resolution of the stored samples; 0 for compressed formats
    bool isFloat = true; // stored as floating point
    std::string container; // upper case ("WAV", "FLAC", ...); empty for memory
    std::string codec; // e.g. "PCM_16", "FLOAT", "VORBIS"; empty for memory
};

class FrameSource
{
public:
    virtual ~FrameSource() = default;

    virtual int channels() const noexcept = 0;
    virtual int sampleRate() const noexcept = 0;
    // Rate that lengthFrames(), position() and seek() count in. A source that resamples
    // while it reads (file frames in, mixer frames out) gives its file's rate here.
    virtual int positionRate() const noexcept { return sampleRate(); }
    virtual SourceFormat format() const { return {}; }
    // Any thread. Reads that found the read-ahead empty before the end (file sources).
    virtual uint64_t underruns() const noexcept { return 0; }
    // Length in frames of this source; -1 when unknown.
    virtual int64_t lengthFrames() const noexcept = 0;
    // Frame index of the next frame read() delivers.
    virtual int64_t position() const noexcept = 0;

    // Render thread. Writes up to `frames` frames to `dst` (channels() floats each) and
    // returns how many it wrote; fewer than asked means the end of the data (atEnd()
    // true) or, for a file still being read ahead, an underrun (atEnd() false). The
    // caller treats frames not written as silence.
    virtual int64_t read(float *dst, int64_t frames) noexcept = 0;

    // Render thread. Optional zero-copy read for sources that hold their frames in memory:
    // points `*data` at up to `frames` contiguous interleaved frames, moves past them and
    // returns their count (fewer at a wrap or the end, 0 at the end). -1: not offered,
    // use read().
    virtual int64_t readInPlace(const float **data, int64_t frames) noexcept
    {
        (void)data;
        (void)frames;
        return -1;
    }
    // Render thread: how many frames readInPlace() would deliver in one piece now (-1: not
    // offered).
    virtual int64_t inPlaceAvailable() const noexcept { return -1; }
    // Render thread: whether the next frames readInPlace() hands out lie in memory the source
    // keeps as it is (a loop held whole, frames of a memory source), not in a ring that
    // another thread refills behind the reader.
    virtual bool inPlaceHeld() const noexcept { return false; }
    // Where the state a read touches lies, beside the source itself (nullptr: nowhere else),
    // for the mixer to ask for it a source ahead. Any thread; fixed for the source's life.
    virtual const void *hotState() const noexcept { return nullptr; }

    // Render thread. Continues from `frame`. Returns false when the frame is out of range.
    // A buffered file source answers at once from what it holds (so loops wrap without a
    // gap when the loop start was announced with setLoopStart) and otherwise asks its
    // feeder to refill, delivering silence meanwhile.
    virtual bool seek(int64_t frame) noexcept = 0;

    // Loop sections a buffered source keeps ready at once (loop 1, loop 2, and the
    // start marker a repeat of the whole goes back to).
    static constexpr int kLoopSections = 3;
    // Any thread. Tells a buffered source that playback will jump to `frame`, so it
    // keeps the frames from there ready in section `index` (0 .. kLoopSections - 1);
    // -1 clears the section. With `endFrame` (the frame the jump back is made at) the
    // section may hold the whole loop, which then plays from memory. Others ignore it.
    virtual void setLoopSection(int index, int64_t frame, int64_t endFrame) noexcept
    {
        (void)index;
        (void)frame;
        (void)endFrame;
    }
    void setLoopStart(int64_t frame) noexcept { setLoopSection(0, frame, -1); }

    // Not the render thread. True when reading can start without a gap: the read-ahead
    // and every loop section asked for are ready. Sources in memory always are.
    virtual bool ready() const { return true; }
    // Not the render thread. True when playing can start: the first part of the
    // read-ahead is there (the rest comes in faster than it plays). Several sources
    // started together wait for this rather than for ready().
    virtual bool startable() const { return ready(); }
    // Not the render thread. Waits (at most `timeoutMs`) until ready(); false on timeout.
    virtual bool waitUntilReady(int timeoutMs) const
    {
        (void)timeoutMs;
        return true;
    }

    // True once every frame up to the end was delivered.
    virtual bool atEnd() const noexcept = 0;
};

// Frames held in memory (tone generator, tests, benchmarks).
class MemorySource final : public FrameSource
{
public:
    MemorySource(std::vector<float> interleaved, int channels, int sampleRate, bool loop = false)
        : m_data(std::move(interleaved))
        , m_channels(channels)
        , m_rate(sampleRate)
        , m_loop(loop)
        , m_frames(channels > 0 ? int64_t(m_data.size()) / channels : 0)
    {
    }

    int channels() const noexcept override { return m_channels; }
    int sampleRate() const noexcept override { return m_rate; }
    int64_t lengthFrames() const noexcept override { return m_frames; }
    int64_t position() const noexcept override { return m_pos.load(std::memory_order_relaxed); }

    int64_t read(float *dst, int64_t frames) noexcept override
    {
        const int64_t len = lengthFrames();
        int64_t done = 0;
        int64_t pos = m_pos.load(std::memory_order_relaxed);
        while (done < frames) {
            if (pos >= len) {
                if (!m_loop || len == 0)
                    break;
                pos = 0;
            }
            const int64_t n = std::min(frames - done, len - pos);
            std::memcpy(dst + done * m_channels, m_data.data() + pos * m_channels,
                        size_t(n * m_channels) * sizeof(float));
            done += n;
            pos += n;
        }
        m_pos.store(pos, std::memory_order_relaxed);
        return done;
    }

    int64_t readInPlace(const float **data, int64_t frames) noexcept override
    {
        const int64_t len = lengthFrames();
        int64_t pos = m_pos.load(std::memory_order_relaxed);
        if (pos >= len && m_loop && len > 0)
            pos = 0;
        const int64_t n = std::max<int64_t>(0, std::min(frames, len - pos));
        *data = m_data.data() + pos * m_channels;
        m_pos.store(pos + n, std::memory_order_relaxed);
        return n;
    }

    int64_t inPlaceAvailable() const noexcept override
    {
        const int64_t pos = m_pos.load(std::memory_order_relaxed);
        return pos >= m_frames && m_loop ? m_frames : std::max<int64_t>(0, m_frames - pos);
    }
    bool inPlaceHeld() const noexcept override { return true; }

    bool seek(int64_t frame) noexcept override
    {
        if (frame < 0 || frame > lengthFrames())
            return false;
        m_pos.store(frame, std::memory_order_relaxed);
        return true;
    }

    bool atEnd() const noexcept override
    {
        return !m_loop && m_pos.load(std::memory_order_relaxed) >= lengthFrames();
    }

private:
    std::vector<float> m_data;
    int m_channels;
    int m_rate;
    bool m_loop;
    int64_t m_frames; // kept: a division on every read otherwise
    std::atomic<int64_t> m_pos { 0 };
};

} // namespace kvx::audio
