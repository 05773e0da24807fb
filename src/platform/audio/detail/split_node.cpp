/*
 * Reads a shared feed at this split's own pace and fires its position syncs along the way. pull()
 * skips what a flush dropped, has the feed decode when little is left ahead, hands out pointers
 * into the ring, fires syncs through fireRun(), and then stores the position and read index that
 * position() and recentPeaks() use. follow() takes those values from another split instead of
 * pulling.
 */
#include "platform/audio/detail/split_node.h"

#include <algorithm>

namespace kvx::audio::detail {

SplitNode::SplitNode(DecodeNode &source)
    : StreamNode(Kind::Split, source.channels(), source.sampleRate(), source.positionRate())
    , m_at(&source.makeFeed().claimPlace())
    , m_source(source)
    , m_feed(source.makeFeed())
{
    // A split made while its source already runs starts with what is decoded next.
    m_at->read.store(m_feed.written());
}

int64_t SplitNode::position() const noexcept
{
    const int64_t p = m_at->position.load(std::memory_order_acquire);
    // A read index behind the flush mark means no pull has happened since the flush, so the stored
    // position belongs to dropped frames and the source's is given.
    if (p >= 0 && m_at->read.load(std::memory_order_acquire) >= m_feed.flushAt())
        return p;
    return m_source.position();
}

void SplitNode::fireRun(RenderDomain &domain, const int64_t *pos, int n) noexcept
{
    // A sync at frame P fires when this split's position becomes P: before the frame at
    // P is consumed, or once the frame before it was.
    int i = 0;
    // Positions are handled in runs that rise by one, so a jump in the source starts a new run.
    // For 198, 199, 0, 1 the runs are 198 to 200 and 0 to 2, and syncs at 200 and at 0 both fire.
    while (i < n) {
        int j = i + 1;
        while (j < n && pos[j] == pos[j - 1] + 1)
            ++j;
        const int64_t a = pos[i];
        const int64_t b = pos[j - 1] + 1;
        for (int k = 0; k < SyncTable::kSlots; ++k) {
            SyncTable::Slot &s = m_syncs.slot(k);
            if (s.state.load(std::memory_order_acquire) != SyncTable::Armed
                || s.type != SyncType::Position)
                continue;
            const int64_t f = s.frame;
            // The end of one run is often the start of the next. After a run ending at 104,
            // lastFired is 104, which keeps a sync at 104 from firing again when the next block
            // begins there.
            if ((f > a && f <= b) || (f == a && a != m_at->lastFired)) {
                fireSyncs(domain, SyncType::Position, f, f, true);
                fireSyncs(domain, SyncType::Position, f, f, false);
            }
        }
        m_at->lastFired = b;
        i = j;
    }
}

void SplitNode::recentPeaks(int64_t frames, float &left, float &right) const noexcept
{
    const uint64_t read = m_at->read.load(std::memory_order_acquire);
    // Reaches back half a ring at most and not past the flush mark. With read at 20000, no flush
    // and 10000 frames asked for, the floor is 11808 and 8192 frames are measured.
    const uint64_t floor = std::max(
        m_feed.flushAt(), read > SplitFeed::kFrames / 2 ? read - SplitFeed::kFrames / 2 : 0);
    const uint64_t from = read
        - std::min<uint64_t>(uint64_t(std::max<int64_t>(frames, 0)),
                             read > floor ? read - floor : 0);
    m_feed.peaks(from, int(read - from), left, right);
}

void SplitNode::follow(const SplitNode &leader, bool ended) noexcept
{
    follow(*m_at, *leader.m_at);
    if (ended)
        m_ended.store(true, std::memory_order_release);
}

PullResult SplitNode::pull(RenderDomain &domain, int frames, const float **chans,
                           float *const *scratch) noexcept
{
    (void)scratch;
    uint64_t r = m_at->read.load(std::memory_order_relaxed);
    r = std::max(r, m_feed.flushAt());
    // Loaded after flushAt(), which was itself taken from this count, so w - r cannot wrap below
    // zero.
    uint64_t w = m_feed.written();
    if (w < r + uint64_t(frames) + SplitFeed::kLead / 2) {
        m_feed.fill(domain, r + uint64_t(frames));
        w = m_feed.written();
    }
    if (w - r > uint64_t(SplitFeed::kFrames))
        r = w - SplitFeed::kFrames; // fell a whole ring behind: skip to what is there
    const int offset = int(r & (SplitFeed::kFrames - 1));
    // A block is also cut at the ring's end, because chans point straight into the planes: at r =
    // 16300 a request for 256 frames yields 84. A short result alone therefore does not mean the
    // end.
    const int n = int(
        std::min<uint64_t>({ uint64_t(frames), w - r, uint64_t(SplitFeed::kFrames - offset) }));
    for (int c = 0; c < channels(); ++c)
        chans[c] = m_feed.plane(c) + offset;
    if (n > 0) {
        if (m_syncs.any()) {
            int64_t pos[kBlockFrames];
            for (int done = 0; done < n;) {
                const int len = std::min(n - done, kBlockFrames);
                m_feed.positions(r + uint64_t(done), len, pos);
                fireRun(domain, pos, len);
                done += len;
            }
        }
        m_at->position.store(m_feed.positionAt(r + uint64_t(n) - 1) + 1, std::memory_order_release);
    }
    m_at->read.store(r + uint64_t(n), std::memory_order_release);
    PullResult result;
    result.frames = n;
    result.hasPeaks = true;
    m_feed.peaks(r, n, result.peak[0], result.peak[1]);
    const bool ended = n < frames && m_feed.sourceDone() && r + uint64_t(n) >= m_feed.written();
    if (ended)
        m_ended.store(true, std::memory_order_release);
    result.ended = ended;
    return result;
}

} // namespace kvx::audio::detail
