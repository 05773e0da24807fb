#include "platform/audio/detail/decode_node.h"

#include "platform/audio/detail/mix_kernels.h"
#include "platform/audio/detail/split_feed.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvx::audio::detail {

DecodeNode::DecodeNode(std::unique_ptr<FrameSource> source, int positionRate)
    : StreamNode(Kind::Decode, source->channels(), source->sampleRate(),
                 positionRate > 0 ? positionRate : source->positionRate())
    , m_source(std::move(source))
    , m_interleaved(size_t(kBlockFrames) * size_t(channels()))
    , m_mixTemp(size_t(kBlockFrames) * size_t(channels()))
{
    m_hot[0] = m_source.get();
    m_hot[1] = m_source->hotState();
    const int rate = positionRate > 0 ? positionRate : m_source->positionRate();
    if (rate > 0 && rate != sampleRate())
        m_ratio = double(rate) / double(sampleRate());
    m_pos.store(m_source->position());
}

DecodeNode::~DecodeNode() = default;

SplitFeed &DecodeNode::makeFeed()
{
    if (!m_feed)
        m_feed = std::make_unique<SplitFeed>(*this);
    return *m_feed;
}

int64_t DecodeNode::position() const noexcept
{
    const int64_t pending = m_pendingSeek.load(std::memory_order_acquire);
    return pending >= 0 ? pending : m_pos.load(std::memory_order_acquire);
}

bool DecodeNode::requestSeek(int64_t frame) noexcept
{
    const int64_t len = m_source->lengthFrames();
    if (frame < 0 || (len >= 0 && frame > len))
        return false;
    m_pendingSeek.store(frame, std::memory_order_release);
    if (m_feed)
        m_feed->flush();
    return true;
}

bool DecodeNode::seekNow(int64_t frame) noexcept
{
    if (!m_source->seek(frame))
        return false;
    m_pos.store(frame, std::memory_order_release);
    m_ended.store(false, std::memory_order_release);
    m_endFired = false;
    m_checkFrom = frame;
    return true;
}

void DecodeNode::applyPendingSeek() noexcept
{
    // A plain load first: the locked exchange is only paid when a seek is waiting.
    if (m_pendingSeek.load(std::memory_order_acquire) < 0)
        return;
    const int64_t p = m_pendingSeek.exchange(-1, std::memory_order_acq_rel);
    if (p >= 0)
        seekNow(p);
}

void DecodeNode::applyMix(float *const *planes, int n) noexcept
{
    const ChannelMix *mix = m_mix.load(std::memory_order_acquire);
    if (!mix)
        return;
    const int ch = channels();
    float *tmp[kMaxChannels];
    for (int c = 0; c < ch; ++c) {
        tmp[c] = m_mixTemp.data() + size_t(c) * kBlockFrames;
        std::copy(planes[c], planes[c] + n, tmp[c]);
    }
    const float inv = 1.f / float(ch);
    for (int c = 0; c < ch; ++c) {
        const int m = mix->map[c];
        float *d = planes[c];
        if (m >= 0 && m < ch) {
            std::copy(tmp[m], tmp[m] + n, d);
        } else {
            std::fill(d, d + n, 0.f);
            for (int k = 0; k < ch; ++k)
                mixAdd(d, tmp[k], n, inv);
        }
    }
}

void DecodeNode::prefetchFollowing(const float *data, int64_t frames) const noexcept
{
    // The next block's frames mostly follow these in memory: asked for now, they arrive
    // while the other streams mix instead of stalling this one's turn next block. (A
    // prefetch past the end of the memory is harmless: it never faults.)
    const char *next = reinterpret_cast<const char *>(data + frames * channels());
    const size_t bytes = size_t(frames) * size_t(channels()) * sizeof(float);
    for (size_t at = 0; at < bytes; at += 64)
        __builtin_prefetch(next + at);
}

const float *DecodeNode::takeInterleaved(int frames) noexcept
{
    // Only this render thread moves the source, so what it has now it still has below.
    const float *data = nullptr;
    return m_source->inPlaceAvailable() >= frames && pullInterleaved(frames, &data) == frames
        ? data
        : nullptr;
}

int DecodeNode::pullInterleaved(int frames, const float **data) noexcept
{
    if (m_ratio != 1.0 || m_mix.load(std::memory_order_acquire)
        || m_pendingSeek.load(std::memory_order_acquire) >= 0 || !active())
        return -1;
    const int64_t pos = m_pos.load(std::memory_order_relaxed);
    // A position sync still to run before the frames that follow these: the full path
    // runs it. An end sync is the full path's too: it comes where this gives nothing, so a
    // stream whose syncs lie at its end or further on still mixes this way.
    if (m_syncs.any() && m_syncs.nextFrom(m_checkFrom) < pos + frames)
        return -1;
    const int64_t got = m_source->readInPlace(data, frames);
    if (got == 0 && !m_source->atEnd())
        return 0; // an underrun or a refill under way: the full path would find nothing too
    if (got <= 0)
        return -1; // nothing consumed: the full path sees the end and fires End syncs
    m_pos.store(pos + got, std::memory_order_release);
    m_checkFrom = pos + got; // no position syncs were armed over these frames
    return int(got);
}

PullResult DecodeNode::pull(RenderDomain &domain, int frames, const float **chans,
                            float *const *scratch) noexcept
{
    PullResult r = decode(domain, frames, scratch, nullptr);
    for (int c = 0; c < channels(); ++c)
        chans[c] = scratch[c];
    return r;
}

PullResult DecodeNode::decode(RenderDomain &domain, int frames, float *const *scratch,
                              int64_t *positions) noexcept
{
    applyPendingSeek();
    const int ch = channels();
    int produced = 0;
    bool ended = false;
    int guard = 0; // syncs that keep seeking onto synced frames must not spin forever
    while (produced < frames && active()) {
        int64_t pos = m_pos.load(std::memory_order_relaxed);
        if (pos >= m_checkFrom) {
            // Syncs passed since the last check (one frame, or a few when resampling).
            const int64_t from = m_checkFrom;
            m_checkFrom = pos + 1;
            if (m_syncs.any() && guard < 8) {
                fireSyncs(domain, SyncType::Position, from, pos, true);
                fireSyncs(domain, SyncType::Position, from, pos, false);
                if (m_pos.load(std::memory_order_relaxed) != pos) {
                    ++guard;
                    continue; // a sync moved us; syncs at the new frame run next
                }
                if (!active())
                    break;
            }
        }
        int want = frames - produced;
        const int64_t next = m_syncs.nextFrom(pos + 1);
        if (next != std::numeric_limits<int64_t>::max()) {
            // Delivered frames up to the sync's source frame (rounded up when resampling).
            const double until = std::ceil(double(next - pos) / m_ratio);
            if (until < double(want))
                want = std::max(1, int(until));
        }
        const float *data = nullptr;
        int64_t got = m_source->readInPlace(&data, want);
        const bool inPlace = got >= 0;
        if (!inPlace) {
            got = m_source->read(m_interleaved.data(), want);
            data = m_interleaved.data();
        }
        if (got > 0) {
            // Frames held in memory as they are (a loop held whole) need no asking ahead:
            // nothing refills them behind the reader, and the processor's own prefetcher
            // follows a plain forward read.
            if (inPlace && !m_source->inPlaceHeld())
                prefetchFollowing(data, got);
            float *planes[kMaxChannels];
            for (int c = 0; c < ch; ++c)
                planes[c] = scratch[c] + produced;
            deinterleave(planes, data, ch, int(got));
        }
        if (positions) {
            int64_t *at = positions + produced;
            if (m_ratio == 1.0) {
                for (int64_t i = 0; i < got; ++i)
                    at[i] = pos + i;
            } else {
                for (int64_t i = 0; i < got; ++i)
                    at[i] = pos + int64_t(double(i) * m_ratio);
            }
        }
        produced += int(got);
        m_pos.store(m_ratio == 1.0 ? pos + got : m_source->position(), std::memory_order_release);
        if (inPlace && got > 0 && got < want)
            continue; // a wrap of the source's memory: ask again for the rest
        if (got > 0)
            guard = 0;
        if (got < want) {
            if (!m_source->atEnd())
                break; // underrun: the feeder is behind; the rest is silence
            if (!m_endFired) {
                m_endFired = true;
                const int64_t before = m_pos.load(std::memory_order_relaxed);
                fireSyncs(domain, SyncType::End, before, before, true);
                fireSyncs(domain, SyncType::End, before, before, false);
                if (m_pos.load(std::memory_order_relaxed) != before || !m_source->atEnd())
                    continue;
            }
            ended = true;
            break;
        }
    }
    if (produced > 0)
        applyMix(scratch, produced);
    if (ended)
        m_ended.store(true, std::memory_order_release);
    return { produced, ended || !active() };
}

} // namespace kvx::audio::detail
