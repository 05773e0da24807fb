/*
 * Carries out the UI thread's calls on single streams: attributes, seeking, levels, channel mixes,
 * syncs and pulling. Nearly every call first resolves the handle through node() or find() and
 * answers a stale one with an error or false. What a render thread may be reading is swapped or
 * marked atomically, and the old part goes to the reclaimer, which releases it later. read() is
 * the exception in direction: it renders on the calling thread, inside the library's own pull
 * domain.
 */
#include "platform/audio/audio_library.h"

#include "platform/audio/audio_device.h"
#include "platform/audio/detail/library_record.h"
#include "platform/audio/detail/mix_kernels.h"
#include "platform/audio/detail/reclaimer.h"
#include "platform/audio/detail/render_domain.h"

#include <algorithm>

namespace kvx::audio {

using namespace detail;

// --- attributes, position, levels --------------------------------------------------

AudioError AudioLibrary::setAttribute(Handle h, Attribute a, float value)
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    // The last argument is the slide length in frames; 0 sets the value at once. Volume has its
    // own curve, and every other attribute goes through the pan curve.
    n->m_attributes.set(a, value, a == Attribute::Volume ? m_volumeCurve : m_panCurve, 0);
    return AudioError::Ok;
}

AudioError AudioLibrary::slideAttribute(Handle h, Attribute a, float value, int milliseconds)
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    // Converted to double before dividing, so 250 ms becomes 0.25 s; an integer division would
    // give 0 and lose the slide.
    const int64_t frames = n->renderFrames(double(milliseconds) / 1000.0);
    n->m_attributes.set(a, value, a == Attribute::Volume ? m_volumeCurve : m_panCurve, frames);
    return AudioError::Ok;
}

AudioError AudioLibrary::attribute(Handle h, Attribute a, float &value) const
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    value = n->m_attributes.value(a);
    return AudioError::Ok;
}

bool AudioLibrary::sliding(Handle h, Attribute a) const
{
    StreamNode *n = node(h);
    return n && n->m_attributes.sliding(a);
}

AudioError AudioLibrary::position(Handle h, int64_t &frame) const
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    frame = n->position();
    return AudioError::Ok;
}

AudioError AudioLibrary::setPosition(Handle h, int64_t frame)
{
    Record *r = find(h);
    StreamNode *n = r ? r->node.get() : nullptr;
    if (!n)
        return AudioError::Handle;
    if (n->kind() == StreamNode::Kind::Mixer)
        return AudioError::NotAvailable;
    if (!n->requestSeek(frame))
        return AudioError::Position;
    // A decode stream no render thread can reach yet is ours alone: it moves now, so its
    // read-ahead refills from there while it waits to start (a preloaded player's start
    // marker). Left to its first cycle, the seek would find the read-ahead of the file's
    // start, and a posted start would sound a refill later than its group.
    if (!r->placed && n->kind() == StreamNode::Kind::Decode)
        n->seekNow(frame);
    return AudioError::Ok;
}

AudioError AudioLibrary::length(Handle h, int64_t &frames) const
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    frames = n->length();
    // A negative length means there is none to give; `frames` then holds that negative value
    // beside the error.
    return frames < 0 ? AudioError::NotAvailable : AudioError::Ok;
}

AudioError AudioLibrary::setLoopSection(Handle h, int index, int64_t frame, int64_t endFrame)
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    DecodeNode *d = decodeOf(n);
    if (!d)
        return AudioError::NotAvailable;
    // A frame of -1 passes, as it clears the section. With a length of 1000, frame 999 is accepted
    // and 1000 refused; when the length is negative, the upper limit isn't checked.
    if (index < 0 || index >= FrameSource::kLoopSections || frame < -1
        || (d->length() >= 0 && frame >= d->length()))
        return AudioError::Position;
    d->source().setLoopSection(index, frame, endFrame);
    return AudioError::Ok;
}

namespace {

// What the file source behind a stream answers; a stream without one (memory, mixers)
// always can, a handle that names nothing cannot.
template<typename Ask> bool askSource(StreamNode *n, Ask ask)
{
    if (!n)
        return false;
    DecodeNode *d = decodeOf(n);
    return !d || ask(d->source());
}

} // namespace

bool AudioLibrary::ready(Handle h) const
{
    return askSource(node(h), [](const FrameSource &s) { return s.ready(); });
}

bool AudioLibrary::startable(Handle h) const
{
    return askSource(node(h), [](const FrameSource &s) { return s.startable(); });
}

bool AudioLibrary::prepare(Handle h, int timeoutMs)
{
    return askSource(node(h),
                     [timeoutMs](const FrameSource &s) { return s.waitUntilReady(timeoutMs); });
}

AudioError AudioLibrary::level(Handle h, float seconds, float &left, float &right) const
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    // Cleared first, so each early Ok return below reads as silence.
    left = right = 0.f;
    // Its meter keeps the last block it was mixed in: a source that is not being mixed
    // (paused in its mixer, or its mixer not playing) reads silent.
    for (Handle at = h; at;) {
        // Climbs from the stream through its mixer and that mixer's own mixer to the top. One link
        // that isn't playing, or is paused in its mixer, silences the reading.
        Record *r = find(at);
        if (!r || state(at) != ActiveState::Playing)
            return AudioError::Ok;
        if (r->mixer && r->entry && (r->entry->m_flags.load() & MixFlag::Paused))
            return AudioError::Ok;
        at = r->mixer;
    }
    if (find(h)->fanned) {
        // Mixed with its decode's fan-out: metered once there, through its gains now.
        static_cast<SplitNode *>(n)->recentPeaks(n->renderFrames(double(seconds)), left, right);
        // The shared meter sits before this split's volume and pan, so they are applied here: a
        // left peak of 0.5 with a left gain of 0.5 reads 0.25.
        const StereoGain g = n->m_attributes.gain();
        left *= g.left;
        right *= g.right;
        return AudioError::Ok;
    }
    n->m_meter.peak(n->renderFrames(double(seconds)), left, right);
    return AudioError::Ok;
}

AudioError AudioLibrary::setChannelMix(Handle h, const std::vector<int> &map)
{
    Record *r = find(h);
    if (!r)
        return AudioError::Handle;
    // A split has no mix of its own, so the change goes to its decode stream and is heard in all
    // its splits.
    if (r->node->kind() == StreamNode::Kind::Split)
        r = find(r->parent);
    if (!r || r->node->kind() != StreamNode::Kind::Decode)
        return AudioError::NotAvailable;
    auto *decode = static_cast<DecodeNode *>(r->node.get());
    ChannelMix *mix = nullptr;
    if (!map.empty()) {
        // The map needs one entry per channel: on a stereo stream {1, 0} swaps the sides and {-1,
        // -1} puts the mean on both.
        if (map.size() != size_t(decode->channels()))
            return AudioError::Format;
        mix = new ChannelMix;
        for (size_t c = 0; c < map.size(); ++c)
            mix->map[c] = map[c];
    }
    // Publishes the new mix, or null to remove it, in one step. A render thread may still be using
    // the old one, so it is retired instead of deleted here.
    const ChannelMix *old = decode->m_mix.exchange(mix, std::memory_order_seq_cst);
    r->mix = mix;
    if (old)
        m_reclaimer->retire([old] { delete old; });
    return AudioError::Ok;
}

// --- syncs -------------------------------------------------------------------------

AudioError AudioLibrary::setSync(Handle h, SyncType type, int64_t frame, uint32_t syncFlags,
                                 SyncProc proc, uint64_t user, SyncHandle &out)
{
    // Stays 0 on every failure; no real sync has that id, because the low byte holds the slot
    // number plus one.
    out = 0;
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    if (!proc || (type == SyncType::Position && frame < 0))
        return AudioError::Position;
    SyncTable &t = n->m_syncs;
    int freeSlot = -1;
    for (int i = 0; i < SyncTable::kSlots && freeSlot < 0; ++i) {
        if (t.slot(i).state.load(std::memory_order_acquire) == SyncTable::Free)
            freeSlot = i;
    }
    // This call still fails. The slots become free only when the reclaimer runs the callbacks, so
    // a later setSync() can succeed.
    if (freeSlot < 0) {
        // Recycle fired one-time syncs once no render thread can be reading them.
        for (int i = 0; i < SyncTable::kSlots; ++i) {
            SyncTable::Slot &s = t.slot(i);
            if (s.state.load(std::memory_order_acquire) != SyncTable::Done)
                continue;
            // Grace is neither Free nor Done, so the slot can't be handed out or retired a second
            // time while it waits.
            s.state.store(SyncTable::Grace, std::memory_order_release);
            m_reclaimer->retire([&s, &t] {
                s.state.store(SyncTable::Free, std::memory_order_release);
                t.hintReleased();
            });
        }
        return AudioError::Memory;
    }
    SyncTable::Slot &s = t.slot(freeSlot);
    // The upper 24 bits count the uses of the slot and the low 8 name it. Slot 0 with the old id
    // 0x101 gets generation 2 and the id 0x201, so the earlier handle no longer matches.
    const uint32_t generation = ((s.id >> 8) + 1) & 0xFFFFFF;
    s.id = (generation << 8) | uint32_t(freeSlot + 1);
    s.type = type;
    s.flags = syncFlags;
    s.frame = frame;
    s.proc = proc;
    s.user = user;
    t.hintArmed();
    // Stored last, with release order: a render thread that loads Armed with acquire order also
    // sees the fields written above. Arming earlier could run a half-filled sync.
    s.state.store(SyncTable::Armed, std::memory_order_release);
    out = s.id;
    return AudioError::Ok;
}

AudioError AudioLibrary::removeSync(Handle h, SyncHandle sync)
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    // Undoes the slot number plus one; a handle of 0 gives -1 and is refused.
    const int index = int(sync & 0xFF) - 1;
    if (index < 0 || index >= SyncTable::kSlots)
        return AudioError::Handle;
    SyncTable &t = n->m_syncs;
    SyncTable::Slot &s = t.slot(index);
    const uint8_t st = s.state.load(std::memory_order_acquire);
    // Done is accepted too, so a one-time sync that has fired can still be removed. A slot already
    // in Grace counts as gone.
    if (s.id != sync || (st != SyncTable::Armed && st != SyncTable::Done))
        return AudioError::Handle;
    s.state.store(SyncTable::Grace, std::memory_order_release);
    // The callback refers to the slot and table inside the node, so the node must outlive it.
    m_reclaimer->retire([&s, &t] {
        s.state.store(SyncTable::Free, std::memory_order_release);
        t.hintReleased();
    });
    return AudioError::Ok;
}

// --- pulling -----------------------------------------------------------------------

int64_t AudioLibrary::read(Handle h, float *out, int64_t frames, AudioError *error)
{
    Record *r = find(h);
    auto fail = [error](AudioError e) {
        if (error)
            *error = e;
        return int64_t(-1);
    };
    if (!r)
        return fail(AudioError::Handle);
    // A stream with an entry is already rendered by a mixer or a device; pulling it here as well
    // would take frames away from that.
    if (!r->node->m_decodeOnly || r->entry)
        return fail(AudioError::NotAvailable);
    StreamNode &n = *r->node;
    const int ch = n.channels();
    float *scratch[kMaxChannels];
    // Cuts the shared buffer into one plane of kBlockFrames per channel; the constructor sized it
    // for kMaxChannels.
    for (int c = 0; c < kMaxChannels; ++c)
        scratch[c] = m_readPlanes.data() + size_t(c) * kBlockFrames;
    int64_t done = 0;
    // Nothing returns between enter() and leave(), so the domain is left on every path.
    m_pullDomain->enter();
    while (done < frames && n.active() && !n.m_ended.load()) {
        // A request of 2 * kBlockFrames + 10 frames is pulled as two full blocks and one of 10.
        const int want = int(std::min<int64_t>(kBlockFrames, frames - done));
        const float *chans[kMaxChannels];
        const PullResult p = n.pull(*m_pullDomain, want, chans, scratch);
        if (p.frames > 0)
            detail::interleave(out + done * ch, chans, ch, p.frames);
        done += p.frames;
        // An empty block also stops the loop, which would otherwise spin without progress. A short
        // block that hasn't ended goes on.
        if (p.ended || p.frames == 0)
            break;
    }
    m_pullDomain->leave();
    // Ended is reported only when frames were wanted and none came. A short last read is still Ok,
    // and the next one returns 0 with Ended; asking for 0 frames is Ok.
    if (error)
        *error = done == 0 && frames > 0 ? AudioError::Ended : AudioError::Ok;
    return done;
}

} // namespace kvx::audio
