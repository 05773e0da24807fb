/*
 * Makes streams, splits and mixers, plays and links them, answers questions about them and frees
 * them. Creation checks its arguments, builds a node and passes it to addRecord, which yields the
 * handle the other calls look up. Playback changes are atomic stores into the node and its linked
 * nodes, followed by an edit count and, when playing, a wake of the file feeder. Freeing undoes
 * every relation first, splits, sources, container and links, and only then retires the node,
 * because a render pass may still be reading it.
 */
#include "platform/audio/audio_library.h"

#include "platform/audio/audio_device.h"
#include "platform/audio/decode/buffered_file_source.h"
#include "platform/audio/decode/file_feeder.h"
#include "platform/audio/detail/library_record.h"
#include "platform/audio/detail/mixer_node.h"
#include "platform/audio/detail/reclaimer.h"

#include <algorithm>

namespace kvx::audio {

using namespace detail;

// --- streams -----------------------------------------------------------------------

AudioError AudioLibrary::createStream(std::unique_ptr<FrameSource> source, DeviceId device,
                                      Handle &out)
{
    // Cleared first, so the early error returns leave no stale handle with the caller.
    out = 0;
    if (!source)
        return AudioError::FileOpen;
    if (source->channels() < 1 || source->channels() > kMaxChannels || source->sampleRate() <= 0)
        return AudioError::Format;
    if (device != kNoSoundDevice && !this->device(device))
        return AudioError::Device;
    return addRecord(std::make_unique<DecodeNode>(std::move(source)), device, out);
}

AudioError AudioLibrary::createFileStream(const QString &path, DeviceId device, Handle &out,
                                          int outputRate, bool prebuffer, int bufferMs)
{
    out = 0;
    if (device != kNoSoundDevice && !this->device(device))
        return AudioError::Device;
    BufferedSourceOptions options;
    options.bufferMs = bufferMs;
    // An explicit rate wins, then the device's, and 0 is left when there is neither. With
    // outputRate 0 and a 48000 device this asks for 48000, the rate attachToDevice would insist
    // on.
    options.outputRate = outputRate > 0 ? outputRate
        : device != kNoSoundDevice      ? this->device(device)->sampleRate()
                                        : 0;
    DecodeError error = DecodeError::None;
    auto source = BufferedFileSource::open(path, options, &error);
    if (!source) {
        switch (error) {
        case DecodeError::UnknownFormat:
        case DecodeError::Damaged:
            return AudioError::FileForm;
        case DecodeError::Codec:
            return AudioError::Codec;
        case DecodeError::SampleFormat:
            return AudioError::Format;
        default:
            return AudioError::FileOpen;
        }
    }
    if (source->channels() < 1 || source->channels() > kMaxChannels)
        return AudioError::Format;
    // The stream is created after this wait however it ended.
    if (prebuffer)
        source->waitUntilReady(2000);
    // Read before the call below, since the source is moved away there and the order in which
    // arguments are evaluated is not fixed.
    const int fileRate = source->fileInfo().sampleRate;
    return addRecord(std::make_unique<DecodeNode>(std::move(source), fileRate), device, out);
}

void AudioLibrary::readAheadFiles(std::vector<QString> paths, int outputRate, int bufferMs)
{
    BufferedSourceOptions options;
    options.bufferMs = bufferMs;
    options.outputRate = outputRate;
    BufferedFileSource::readAhead(std::move(paths), options);
}

void AudioLibrary::setLoopMemory(int64_t bytes)
{
    BufferedFileSource::setLoopMemory(bytes);
}

void AudioLibrary::openFilesTogether(std::vector<QString> paths, int outputRate, int bufferMs)
{
    BufferedSourceOptions options;
    options.bufferMs = bufferMs;
    options.outputRate = outputRate;
    // Noted before the paths are moved out, and needed again afterwards. An empty list is how a
    // caller says that opening is over.
    const bool starting = !paths.empty();
    if (starting)
        announceStart();
    BufferedFileSource::openTogether(std::move(paths), options);
    // Done opening: a start follows at once if at all (a preload posts none).
    if (!starting)
        for (const auto &d : m_devices)
            if (d)
                d->starts().shortenAnnouncement(std::chrono::steady_clock::now()
                                                + std::chrono::milliseconds(1));
}

void AudioLibrary::announceStart()
{
    // One deadline is shared by the running devices, so their announcements run out at the same
    // time.
    const auto until = std::chrono::steady_clock::now() + kStartAnnounced;
    for (const auto &d : m_devices)
        if (d && d->running())
            d->starts().announce(until);
}

void AudioLibrary::withdrawStart()
{
    const auto now = std::chrono::steady_clock::now();
    // Unlike the announcement, this also reaches devices that are not running, which may have
    // stopped since they were told.
    for (const auto &d : m_devices)
        if (d)
            d->starts().withdrawAnnouncement(now);
}

FileStamp AudioLibrary::stampOfFileToOpen(const QString &path) const
{
    return BufferedFileSource::stampOfFileToOpen(path);
}

AudioError AudioLibrary::createSplit(Handle source, DeviceId device, Handle &out)
{
    out = 0;
    Record *src = find(source);
    if (!src)
        return AudioError::Handle;
    // Splitting a split makes a sibling on the same decode stream. Splits are thus never nested,
    // and rebuildFans needs to look at one level only.
    if (src->node->kind() == StreamNode::Kind::Split) {
        source = src->parent;
        src = find(source);
    }
    if (src->node->kind() != StreamNode::Kind::Decode || !src->node->m_decodeOnly)
        return AudioError::NotAvailable;
    if (device != kNoSoundDevice && !this->device(device))
        return AudioError::Device;
    auto *decode = static_cast<DecodeNode *>(src->node.get());
    const AudioError e = addRecord(std::make_unique<SplitNode>(*decode), device, out);
    if (e != AudioError::Ok)
        return e;
    // The relation is stored both ways: the list lets freeStream and rebuildFans reach the splits,
    // and the parent field lets a split find its decode stream.
    find(source)->splits.push_back(out);
    find(source)->placed = true; // its splits pull it
    find(out)->parent = source;
    return AudioError::Ok;
}

AudioError AudioLibrary::createMixer(int sampleRate, int channels, uint32_t flags, DeviceId device,
                                     Handle &out)
{
    out = 0;
    if (sampleRate <= 0 || channels < 1 || channels > kMaxChannels)
        return AudioError::Format;
    if (device != kNoSoundDevice && !this->device(device))
        return AudioError::Device;
    return addRecord(std::make_unique<MixerNode>(sampleRate, channels, flags), device, out);
}

AudioError AudioLibrary::freeStream(Handle h)
{
    Record *r = find(h);
    if (!r)
        return AudioError::Handle;
    // Splits first: they read the decode stream's feed. Taken out of their mixers together
    // and no longer searched for in this stream's list: linear in their number.
    if (!r->splits.empty()) {
        // Moved into a local because detachAll and the nested frees work on these records
        // meanwhile. The clear is there because a moved-from vector has no promised content.
        const std::vector<Handle> splits = std::move(r->splits);
        r->splits.clear();
        detachAll(splits);
        for (Handle s : splits) {
            if (Record *sr = find(s)) {
                // With no parent, the nested call skips the search through this stream's list.
                sr->parent = 0;
                freeStream(s);
            }
        }
    }
    if (r->parent) {
        if (Record *p = find(r->parent))
            p->splits.erase(std::remove(p->splits.begin(), p->splits.end(), h), p->splits.end());
    }
    // A mixer lets go of its sources; those that asked for it are freed with it.
    if (!r->sources.empty()) {
        // Must be a copy: detachAll erases from the record's own list as it goes.
        const std::vector<Handle> sources = r->sources;
        std::vector<Handle> autoFree;
        for (Handle s : sources) {
            Record *sr = find(s);
            // The flag lives in the entry, which detachAll takes away, so it has to be read before
            // that call.
            if (sr && sr->entry && (sr->entry->m_flags.load() & MixFlag::AutoFree))
                autoFree.push_back(s);
        }
        detachAll(sources);
        for (Handle s : autoFree)
            freeStream(s);
    }
    // The stream leaves its own container after its sources are gone and before its node is
    // retired.
    detach(h);
    // Nobody links to a freed stream any more.
    for (Handle o : r->linkedBy) {
        if (Record *or_ = find(o)) {
            or_->links.erase(std::remove(or_->links.begin(), or_->links.end(), h),
                             or_->links.end());
            // The linking stream gets a new published list without this node, which has to happen
            // before the node is handed over for deletion.
            publishLinks(o);
        }
    }
    r->linkedBy.clear();
    for (Handle l : r->links) {
        if (Record *lr = find(l))
            lr->linkedBy.erase(std::remove(lr->linkedBy.begin(), lr->linkedBy.end(), h),
                               lr->linkedBy.end());
    }
    r->links.clear();
    // Kept so that the total from readAheadUnderruns does not drop when a stream goes away.
    if (r->node->kind() == StreamNode::Kind::Decode)
        m_freedUnderruns += static_cast<DecodeNode *>(r->node.get())->source().underruns();
    StreamNode *n = r->node.release();
    // The node lets go of its link list here, and the closure below deletes both.
    const LinkList *links = n->m_links.exchange(nullptr);
    const ChannelMix *mix = r->mix;
    // This pointer is the same list as the record's published one, which is deleted below, so it
    // is only cleared and not deleted here as well.
    if (n->kind() == StreamNode::Kind::Mixer)
        static_cast<MixerNode *>(n)->m_sources.exchange(nullptr);
    const SourceList *published = r->published;
    m_reclaimer->retire([n, links, mix, published] {
        delete links;
        delete mix;
        delete published;
        delete n;
    });
    // The record's slot is going to be reused, so nothing of this stream may remain in it, least
    // of all pointers that the closure now owns.
    r->mix = nullptr;
    r->published = nullptr;
    r->mixer = 0;
    r->parent = 0;
    r->fanned = false;
    r->sources.clear();
    r->device = kNoSoundDevice;
    // Only the index part of the handle goes back to the free slots.
    m_free.push_back(h & kIndexMask);
    return AudioError::Ok;
}
AudioError AudioLibrary::info(Handle h, StreamInfo &out) const
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    out = StreamInfo {};
    out.sampleRate = n->sampleRate();
    out.fileRate = n->positionRate();
    out.channels = n->channels();
    out.lengthFrames = n->length();
    // Length counts frames at the position rate, not the output rate: 441000 frames at 44100 are
    // 10 seconds. A negative length leaves lengthSeconds at its default.
    if (out.lengthFrames >= 0)
        out.lengthSeconds = double(out.lengthFrames) / double(out.fileRate);
    SourceFormat format;
    // When no decode node is found, the default format and underrun count are reported.
    if (DecodeNode *d = decodeOf(n)) {
        format = d->source().format();
        out.underruns = d->source().underruns();
    }
    out.bits = format.bits;
    out.isFloat = format.isFloat;
    out.container = format.container;
    out.codec = format.codec;
    out.decodeOnly = n->m_decodeOnly;
    out.isMixer = n->kind() == StreamNode::Kind::Mixer;
    out.isSplit = n->kind() == StreamNode::Kind::Split;
    out.device = n->m_device;
    return AudioError::Ok;
}

AudioError AudioLibrary::framesToSeconds(Handle h, int64_t frames, double &seconds) const
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    // Divides by the position rate, which can differ from the rate the node renders at: 88200
    // frames of a 44100 file are 2 seconds even when it is output at 48000.
    seconds = double(frames) / double(n->positionRate());
    return AudioError::Ok;
}

AudioError AudioLibrary::secondsToFrames(Handle h, double seconds, int64_t &frames) const
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    frames = n->positionFrames(seconds);
    return AudioError::Ok;
}

uint64_t AudioLibrary::readAheadUnderruns() const
{
    // Starts from the count left by freed streams and adds the live decode streams. Splits are
    // passed over, as they share a source that is already counted.
    uint64_t total = m_freedUnderruns;
    for (const auto &r : m_records) {
        if (r && r->live() && r->node->kind() == StreamNode::Kind::Decode)
            total += static_cast<DecodeNode *>(r->node.get())->source().underruns();
    }
    return total;
}

// --- playing -----------------------------------------------------------------------

void AudioLibrary::setState(Handle h, ActiveState s)
{
    Record *r = find(h);
    // The handle must be live, as callers have checked. Links are followed one level deep, so two
    // streams linked to each other cannot cause a loop.
    std::vector<StreamNode *> nodes { r->node.get() };
    for (Handle l : r->links) {
        if (StreamNode *n = node(l))
            nodes.push_back(n);
    }
    for (StreamNode *n : nodes) {
        // Cleared before the state is stored: a thread that reads Playing with acquire then also
        // sees the cleared flag. The other way round, state() could report a restarted stream as
        // stopped because of its previous end.
        if (s == ActiveState::Playing)
            n->m_ended.store(false, std::memory_order_release);
        n->m_state.store(s, std::memory_order_release);
    }
    detail::countEdit();
    // Its reading starts: the feeder tops it up from now on.
    if (s == ActiveState::Playing)
        FileFeeder::instance().wake();
}

AudioError AudioLibrary::play(Handle h, bool restart)
{
    Record *r = find(h);
    if (!r)
        return AudioError::Handle;
    // A decode-only stream outside a mixer has nothing here to play it and is refused; mixers are
    // exempt from the rule.
    if (r->node->m_decodeOnly && !r->mixer && r->node->kind() != StreamNode::Kind::Mixer)
        return AudioError::DecodeOnly;
    // The seek is requested before the state changes, so that playing does not begin ahead of the
    // request.
    if (restart)
        r->node->requestSeek(0);
    setState(h, ActiveState::Playing);
    return AudioError::Ok;
}

AudioError AudioLibrary::pause(Handle h)
{
    Record *r = find(h);
    if (!r)
        return AudioError::Handle;
    if (r->node->m_state.load() != ActiveState::Playing)
        return AudioError::NoPlay;
    setState(h, ActiveState::Paused);
    return AudioError::Ok;
}

AudioError AudioLibrary::stop(Handle h)
{
    if (!find(h))
        return AudioError::Handle;
    setState(h, ActiveState::Stopped);
    return AudioError::Ok;
}

ActiveState AudioLibrary::state(Handle h) const
{
    StreamNode *n = node(h);
    if (!n)
        return ActiveState::Stopped;
    const ActiveState s = n->m_state.load(std::memory_order_acquire);
    // A stream that ran to its end keeps Playing in m_state; the separate flag turns that into
    // Stopped for the caller.
    if (s == ActiveState::Playing && n->m_ended.load(std::memory_order_acquire))
        return ActiveState::Stopped;
    return s;
}

AudioError AudioLibrary::setLink(Handle h, Handle other)
{
    Record *r = find(h);
    if (!r || !find(other) || h == other)
        return AudioError::Handle;
    if (std::find(r->links.begin(), r->links.end(), other) != r->links.end())
        return AudioError::Already;
    // The published list is a fixed array of this size, and publishLinks would leave out further
    // links without an error.
    if (r->links.size() >= size_t(LinkList::kMax))
        return AudioError::Memory;
    // A link works one way: after setLink(A, B), playing A also plays B, but playing B leaves A
    // alone. The back reference in linkedBy exists so that freeing B can remove it from A's list.
    r->links.push_back(other);
    find(other)->linkedBy.push_back(h);
    publishLinks(h);
    return AudioError::Ok;
}

AudioError AudioLibrary::removeLink(Handle h, Handle other)
{
    Record *r = find(h);
    if (!r)
        return AudioError::Handle;
    auto it = std::find(r->links.begin(), r->links.end(), other);
    if (it == r->links.end())
        return AudioError::Handle;
    r->links.erase(it);
    // The link is dropped from this side even if the other stream no longer resolves.
    if (Record *o = find(other))
        o->linkedBy.erase(std::remove(o->linkedBy.begin(), o->linkedBy.end(), h),
                          o->linkedBy.end());
    publishLinks(h);
    return AudioError::Ok;
}

} // namespace kvx::audio
