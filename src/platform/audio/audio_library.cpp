#include "platform/audio/audio_library.h"

#include "platform/audio/alsa_device.h"
#include "platform/audio/decode/buffered_file_source.h"
#include "platform/audio/detail/decode_node.h"
#include "platform/audio/detail/fan_out.h"
#include "platform/audio/detail/mix_kernels.h"
#include "platform/audio/detail/mixer_node.h"
#include "platform/audio/detail/reclaimer.h"
#include "platform/audio/detail/render_domain.h"
#include "platform/audio/detail/split_node.h"
#include "platform/audio/jack_device.h"
#include "platform/audio/offline_device.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

namespace kvx::audio {

using namespace detail;

namespace {
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kSourceEndedEvent = 1; // posted by mixers for AutoFree sources
} // namespace

struct AudioLibrary::Record
{
    std::unique_ptr<StreamNode> node;
    uint32_t generation = 1;
    DeviceId device = kNoSoundDevice; // device it plays on (or is bound to)
    Handle mixer = 0; // mixer it is a source of
    std::unique_ptr<MixEntry> entry; // its entry in that mixer or device list
    std::vector<Handle> splits; // split streams made from it
    Handle parent = 0; // decode stream of a split
    std::vector<Handle> links;
    std::vector<Handle> linkedBy; // streams whose links name this one
    bool fanned = false; // a split mixed by its decode's fan-out, not in its bus's list
    std::vector<Handle> sources; // a mixer's sources
    const SourceList *published = nullptr; // a mixer's source list
    const ChannelMix *mix = nullptr;
    bool live() const { return node != nullptr; }
};

AudioLibrary::AudioLibrary()
    : m_reclaimer(std::make_unique<Reclaimer>())
    , m_eventFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    , m_readPlanes(size_t(kMaxChannels) * kBlockFrames, 0.f)
{
    m_pullDomain = std::make_unique<RenderDomain>(*m_reclaimer, m_eventFd);
    m_devices.resize(1); // device 0: no sound
    m_records.resize(1); // handle 0: none
}

AudioLibrary::~AudioLibrary()
{
    closeAllDevices();
    for (size_t i = 1; i < m_records.size(); ++i) {
        if (m_records[i] && m_records[i]->live())
            freeStream(Handle(i) | (m_records[i]->generation << kIndexBits));
    }
    m_reclaimer->drain();
    m_pullDomain.reset();
    if (m_eventFd >= 0)
        ::close(m_eventFd);
}

float AudioLibrary::cpuLoad() const
{
    float load = 0.f;
    for (const auto &d : m_devices) {
        if (d)
            load = std::max(load, d->cpuLoad());
    }
    return load;
}

// --- records -----------------------------------------------------------------------

AudioLibrary::Record *AudioLibrary::find(Handle h) const
{
    const uint32_t index = h & kIndexMask;
    if (index == 0 || index >= m_records.size() || !m_records[index])
        return nullptr;
    Record *r = m_records[index].get();
    if (!r->live() || r->generation != (h >> kIndexBits))
        return nullptr;
    return r;
}

StreamNode *AudioLibrary::node(Handle h) const
{
    Record *r = find(h);
    return r ? r->node.get() : nullptr;
}

bool AudioLibrary::valid(Handle h) const
{
    return find(h) != nullptr;
}

AudioError AudioLibrary::addRecord(std::unique_ptr<StreamNode> n, DeviceId device, Handle &out)
{
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        if (m_records.size() > kIndexMask)
            return AudioError::Memory;
        index = uint32_t(m_records.size());
        m_records.push_back(std::make_unique<Record>());
    }
    Record &r = *m_records[index];
    r.generation = (r.generation + 1) & ((1u << (32 - kIndexBits)) - 1);
    if (r.generation == 0)
        r.generation = 1;
    out = index | (r.generation << kIndexBits);
    n->m_handle = out;
    n->m_device = device;
    n->m_decodeOnly = device == kNoSoundDevice;
    // A stream on a device waits for play(); a decoding stream runs when pulled.
    n->m_state.store(n->m_decodeOnly ? ActiveState::Playing : ActiveState::Stopped);
    r.node = std::move(n);
    r.device = device;
    if (device != kNoSoundDevice) {
        const AudioError e = attachToDevice(out, device, 0, m_devices[size_t(device)]->channels());
        if (e != AudioError::Ok) {
            freeStream(out);
            return e;
        }
    }
    return AudioError::Ok;
}

std::vector<MixEntry *> AudioLibrary::containerEntries(Handle mixer, DeviceId device) const
{
    const SourceList *l = nullptr;
    if (mixer) {
        if (Record *m = find(mixer))
            l = m->published;
    } else if (device > 0 && size_t(device) < m_devices.size() && m_devices[size_t(device)]) {
        l = m_devices[size_t(device)]->m_sources.load();
    }
    return l ? l->entries : std::vector<MixEntry *> {};
}

void AudioLibrary::publishContainer(Handle mixer, DeviceId device, std::vector<MixEntry *> entries)
{
    // Which entries are the first to feed their channels (see MixEntry::m_firstWriter).
    uint64_t fed = 0;
    for (MixEntry *e : entries) {
        const int first = std::clamp(e->m_firstOutput, 0, 63);
        const int count = std::clamp(e->outputs(), 0, 64 - first);
        const uint64_t span = (count >= 64 ? ~uint64_t(0) : ((uint64_t(1) << count) - 1)) << first;
        e->m_firstWriter.store((fed & span) == 0, std::memory_order_relaxed);
        fed |= span;
    }
    auto *list = new SourceList { std::move(entries) };
    const SourceList *old = nullptr;
    if (mixer) {
        Record *m = find(mixer);
        auto *mixNode = static_cast<MixerNode *>(m->node.get());
        old = mixNode->m_sources.exchange(list, std::memory_order_seq_cst);
        m->published = list;
    } else {
        old = m_devices[size_t(device)]->m_sources.exchange(list, std::memory_order_seq_cst);
    }
    if (old)
        m_reclaimer->retire([old] { delete old; });
}

AudioError AudioLibrary::attachToDevice(Handle h, DeviceId device, int firstChannel, int outputs)
{
    Record *r = find(h);
    if (device <= 0 || size_t(device) >= m_devices.size() || !m_devices[size_t(device)])
        return AudioError::Device;
    AudioDevice &dev = *m_devices[size_t(device)];
    if (r->node->sampleRate() != dev.sampleRate())
        return AudioError::Frequency;
    r->entry = std::make_unique<MixEntry>(*r->node, outputs, 0);
    r->entry->m_firstOutput = firstChannel;
    r->device = device;
    auto entries = containerEntries(0, device);
    entries.push_back(r->entry.get());
    publishContainer(0, device, std::move(entries));
    return AudioError::Ok;
}

void AudioLibrary::detach(Handle h)
{
    detachAll({ h });
}

void AudioLibrary::detachAll(const std::vector<Handle> &handles)
{
    // Entries leaving each list (a mixer's, or a device's for mixer 0) and each mixer's
    // source handles; every container is rewritten once.
    std::map<std::pair<Handle, DeviceId>, std::unordered_set<const MixEntry *>> leaving;
    std::map<Handle, std::unordered_set<Handle>> leavingSources;
    std::vector<Handle> fanDecodes;
    std::vector<MixEntry *> retired;
    for (Handle h : handles) {
        Record *r = find(h);
        if (!r || !r->entry)
            continue;
        if (r->fanned) {
            if (std::find(fanDecodes.begin(), fanDecodes.end(), r->parent) == fanDecodes.end())
                fanDecodes.push_back(r->parent);
            r->fanned = false;
        } else {
            leaving[{ r->mixer, r->mixer ? 0 : r->device }].insert(r->entry.get());
        }
        if (r->mixer)
            leavingSources[r->mixer].insert(h);
        retired.push_back(r->entry.release());
        r->mixer = 0;
    }
    for (auto &[container, gone] : leaving) {
        auto entries = containerEntries(container.first, container.second);
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&gone](const MixEntry *e) { return gone.count(e) != 0; }),
                      entries.end());
        publishContainer(container.first, container.second, std::move(entries));
    }
    for (auto &[mixer, gone] : leavingSources) {
        if (Record *m = find(mixer))
            m->sources.erase(std::remove_if(m->sources.begin(), m->sources.end(),
                                            [&gone](Handle s) { return gone.count(s) != 0; }),
                             m->sources.end());
    }
    for (Handle d : fanDecodes)
        rebuildFans(d);
    if (!retired.empty())
        m_reclaimer->retire([retired = std::move(retired)] {
            for (MixEntry *e : retired)
                delete e;
        });
}

bool AudioLibrary::fansInto(Handle mixer) const
{
    // A mixer the device renders itself (bound to its outputs or made on it): its splits
    // can be mixed into it ahead of its pull, on the same thread. Not one that ends with
    // its sources: it must see them all in its own list.
    Record *m = find(mixer);
    return m && m->entry && !m->mixer && m->device != kNoSoundDevice
        && !(static_cast<MixerNode *>(m->node.get())->flags() & MixerFlag::End);
}

void AudioLibrary::rebuildFans(Handle decode)
{
    Record *d = find(decode);
    std::map<DeviceId, std::vector<FanTarget>> byDevice;
    if (d) {
        for (Handle s : d->splits) {
            Record *sr = find(s);
            Record *bus = sr && sr->fanned ? find(sr->mixer) : nullptr;
            if (!bus || !bus->entry)
                continue;
            byDevice[bus->device].push_back(
                { static_cast<SplitNode *>(sr->node.get()), sr->entry.get(),
                  static_cast<MixerNode *>(bus->node.get()), bus->entry.get() });
        }
    }
    for (size_t dev = 1; dev < m_fans.size(); ++dev) {
        auto &fans = m_fans[dev];
        auto it = std::find_if(fans.begin(), fans.end(),
                               [decode](const auto &f) { return f.first == decode; });
        auto found = byDevice.find(DeviceId(dev));
        if (it == fans.end() && found == byDevice.end())
            continue;
        const FanOut *old = it != fans.end() ? it->second : nullptr;
        if (found != byDevice.end()) {
            auto *fan = new FanOut { std::move(found->second) };
            if (it != fans.end())
                it->second = fan;
            else
                fans.emplace_back(decode, fan);
        } else {
            fans.erase(it);
        }
        auto *list = new FanList;
        list->fans.reserve(fans.size());
        for (const auto &f : fans)
            list->fans.push_back(f.second);
        const FanList *oldList = m_devices[dev]->m_fans.exchange(list, std::memory_order_seq_cst);
        m_reclaimer->retire([old, oldList] {
            delete old;
            delete oldList;
        });
    }
}

void AudioLibrary::publishLinks(Handle h)
{
    Record *r = find(h);
    if (!r)
        return;
    LinkList *list = nullptr;
    if (!r->links.empty()) {
        list = new LinkList;
        for (Handle l : r->links) {
            if (StreamNode *n = node(l); n && list->count < LinkList::kMax)
                list->nodes[list->count++] = n;
        }
    }
    const LinkList *old = r->node->m_links.exchange(list, std::memory_order_seq_cst);
    if (old)
        m_reclaimer->retire([old] { delete old; });
}

// --- devices -----------------------------------------------------------------------

AudioError AudioLibrary::registerDevice(std::unique_ptr<AudioDevice> dev, DeviceId &id)
{
    if (!dev->domain().valid())
        return AudioError::Memory;
    // File streams opened for this device come many at a time (a GO): their read-ahead
    // rings are made beforehand.
    BufferedFileSource::expectSources(dev->sampleRate());
    for (size_t i = 1; i < m_devices.size(); ++i) {
        if (!m_devices[i]) {
            m_devices[i] = std::move(dev);
            id = DeviceId(i);
            return AudioError::Ok;
        }
    }
    m_devices.push_back(std::move(dev));
    m_fans.resize(m_devices.size());
    id = DeviceId(m_devices.size() - 1);
    return AudioError::Ok;
}

AudioError AudioLibrary::openOfflineDevice(int sampleRate, int channels, DeviceId &id,
                                           int blockFrames)
{
    if (sampleRate <= 0 || channels <= 0 || channels > kMaxChannels)
        return AudioError::Format;
    auto dev = std::make_unique<OfflineDevice>(*m_reclaimer, m_eventFd, sampleRate, channels,
                                               blockFrames);
    return registerDevice(std::move(dev), id);
}

AudioError AudioLibrary::openAlsaDevice(const std::string &pcm, int sampleRate, DeviceId &id,
                                        int periodFrames, int bufferFrames)
{
    std::unique_ptr<AlsaDevice> dev;
    const AudioError e = AlsaDevice::open(*m_reclaimer, m_eventFd, pcm, sampleRate, periodFrames,
                                          dev, bufferFrames);
    if (e != AudioError::Ok)
        return e;
    return registerDevice(std::move(dev), id);
}

AudioError AudioLibrary::openJackDevice(const JackConfig &options, DeviceId &id)
{
    std::unique_ptr<JackDevice> dev;
    const AudioError e = JackDevice::open(*m_reclaimer, m_eventFd, options, dev);
    if (e != AudioError::Ok)
        return e;
    return registerDevice(std::move(dev), id);
}

AudioError AudioLibrary::closeDevice(DeviceId id)
{
    if (id <= 0 || size_t(id) >= m_devices.size() || !m_devices[size_t(id)])
        return AudioError::Device;
    m_devices[size_t(id)]->stop();
    for (size_t i = 1; i < m_records.size(); ++i) {
        Record *r = m_records[i].get();
        if (r && r->live() && r->device == id && !r->mixer)
            freeStream(Handle(i) | (r->generation << kIndexBits));
    }
    // The render thread has stopped: nothing can read the device's lists any more.
    m_reclaimer->drain();
    if (const SourceList *l = m_devices[size_t(id)]->m_sources.exchange(nullptr))
        delete l;
    delete m_devices[size_t(id)]->m_fans.exchange(nullptr);
    for (const auto &f : m_fans[size_t(id)])
        delete f.second;
    m_fans[size_t(id)].clear();
    m_devices[size_t(id)].reset();
    return AudioError::Ok;
}

void AudioLibrary::freeAllStreams()
{
    for (size_t i = 1; i < m_records.size(); ++i) {
        if (m_records[i] && m_records[i]->live())
            freeStream(Handle(i) | (m_records[i]->generation << kIndexBits));
    }
}

void AudioLibrary::closeAllDevices()
{
    for (size_t i = 1; i < m_devices.size(); ++i) {
        if (m_devices[i])
            closeDevice(DeviceId(i));
    }
}

AudioDevice *AudioLibrary::device(DeviceId id) const
{
    if (id <= 0 || size_t(id) >= m_devices.size())
        return nullptr;
    return m_devices[size_t(id)].get();
}

OfflineDevice *AudioLibrary::offlineDevice(DeviceId id) const
{
    return dynamic_cast<OfflineDevice *>(device(id));
}

JackDevice *AudioLibrary::jackDevice(DeviceId id) const
{
    return dynamic_cast<JackDevice *>(device(id));
}

// --- streams -----------------------------------------------------------------------

AudioError AudioLibrary::createStream(std::unique_ptr<FrameSource> source, DeviceId device,
                                      Handle &out)
{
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
    if (prebuffer)
        source->waitUntilReady(2000);
    const int fileRate = source->fileInfo().sampleRate;
    return addRecord(std::make_unique<DecodeNode>(std::move(source), fileRate), device, out);
}

AudioError AudioLibrary::createSplit(Handle source, DeviceId device, Handle &out)
{
    out = 0;
    Record *src = find(source);
    if (!src)
        return AudioError::Handle;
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
    find(source)->splits.push_back(out);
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
        const std::vector<Handle> splits = std::move(r->splits);
        r->splits.clear();
        detachAll(splits);
        for (Handle s : splits) {
            if (Record *sr = find(s)) {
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
        const std::vector<Handle> sources = r->sources;
        std::vector<Handle> autoFree;
        for (Handle s : sources) {
            Record *sr = find(s);
            if (sr && sr->entry && (sr->entry->m_flags.load() & MixFlag::AutoFree))
                autoFree.push_back(s);
        }
        detachAll(sources);
        for (Handle s : autoFree)
            freeStream(s);
    }
    detach(h);
    // Nobody links to a freed stream any more.
    for (Handle o : r->linkedBy) {
        if (Record *or_ = find(o)) {
            or_->links.erase(std::remove(or_->links.begin(), or_->links.end(), h),
                             or_->links.end());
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
    if (r->node->kind() == StreamNode::Kind::Decode)
        m_freedUnderruns += static_cast<DecodeNode *>(r->node.get())->source().underruns();
    StreamNode *n = r->node.release();
    const LinkList *links = n->m_links.exchange(nullptr);
    const ChannelMix *mix = r->mix;
    if (n->kind() == StreamNode::Kind::Mixer)
        static_cast<MixerNode *>(n)->m_sources.exchange(nullptr);
    const SourceList *published = r->published;
    m_reclaimer->retire([n, links, mix, published] {
        delete links;
        delete mix;
        delete published;
        delete n;
    });
    r->mix = nullptr;
    r->published = nullptr;
    r->mixer = 0;
    r->parent = 0;
    r->fanned = false;
    r->sources.clear();
    r->device = kNoSoundDevice;
    m_free.push_back(h & kIndexMask);
    return AudioError::Ok;
}

namespace {
// The decode stream whose source `n` plays (itself, or a split's source); null for mixers.
DecodeNode *decodeOf(StreamNode *n)
{
    if (n->kind() == StreamNode::Kind::Decode)
        return static_cast<DecodeNode *>(n);
    if (n->kind() == StreamNode::Kind::Split)
        return &static_cast<SplitNode *>(n)->source();
    return nullptr;
}
} // namespace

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
    if (out.lengthFrames >= 0)
        out.lengthSeconds = double(out.lengthFrames) / double(out.fileRate);
    SourceFormat format;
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
    std::vector<StreamNode *> nodes { r->node.get() };
    for (Handle l : r->links) {
        if (StreamNode *n = node(l))
            nodes.push_back(n);
    }
    for (StreamNode *n : nodes) {
        if (s == ActiveState::Playing)
            n->m_ended.store(false, std::memory_order_release);
        n->m_state.store(s, std::memory_order_release);
    }
}

AudioError AudioLibrary::play(Handle h, bool restart)
{
    Record *r = find(h);
    if (!r)
        return AudioError::Handle;
    if (r->node->m_decodeOnly && !r->mixer && r->node->kind() != StreamNode::Kind::Mixer)
        return AudioError::DecodeOnly;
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
    if (r->links.size() >= size_t(LinkList::kMax))
        return AudioError::Memory;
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
    if (Record *o = find(other))
        o->linkedBy.erase(std::remove(o->linkedBy.begin(), o->linkedBy.end(), h),
                          o->linkedBy.end());
    publishLinks(h);
    return AudioError::Ok;
}

// --- mixers ------------------------------------------------------------------------

AudioError AudioLibrary::mixerAdd(Handle mixer, Handle source, uint32_t mixFlags)
{
    Record *m = find(mixer);
    Record *s = find(source);
    if (!m || !s || m->node->kind() != StreamNode::Kind::Mixer || mixer == source)
        return AudioError::Handle;
    if (!s->node->m_decodeOnly)
        return AudioError::DecodeOnly;
    if (s->entry)
        return AudioError::Already;
    // Until a resampler sits in front of it, a source must run at the mixer's rate.
    if (s->node->sampleRate() != m->node->sampleRate())
        return AudioError::Frequency;
    s->entry = std::make_unique<MixEntry>(*s->node, m->node->channels(), mixFlags);
    s->mixer = mixer;
    m->sources.push_back(source);
    // A split into a bus the device renders joins its decode stream's fan-out.
    if (s->node->kind() == StreamNode::Kind::Split && fansInto(mixer)) {
        s->fanned = true;
        rebuildFans(s->parent);
        return AudioError::Ok;
    }
    auto entries = containerEntries(mixer, 0);
    entries.push_back(s->entry.get());
    publishContainer(mixer, 0, std::move(entries));
    return AudioError::Ok;
}

AudioError AudioLibrary::mixerRemove(Handle source)
{
    Record *s = find(source);
    if (!s)
        return AudioError::Handle;
    if (!s->mixer)
        return AudioError::NotAvailable;
    detach(source);
    return AudioError::Ok;
}

AudioError AudioLibrary::mixerSetFlags(Handle source, uint32_t flags, uint32_t mask, uint32_t *old)
{
    Record *s = find(source);
    if (!s)
        return AudioError::Handle;
    if (!s->entry)
        return AudioError::NotAvailable;
    const uint32_t prev = s->entry->m_flags.load();
    if (old)
        *old = prev;
    s->entry->m_flags.store((prev & ~mask) | (flags & mask), std::memory_order_release);
    return AudioError::Ok;
}

Handle AudioLibrary::mixerOf(Handle source) const
{
    Record *s = find(source);
    return s ? s->mixer : 0;
}

AudioError AudioLibrary::setMatrix(Handle source, const std::vector<float> &rows, float seconds)
{
    Record *s = find(source);
    if (!s)
        return AudioError::Handle;
    if (!s->entry)
        return AudioError::NotAvailable;
    if (rows.size() != size_t(s->entry->outputs()) * size_t(s->entry->inputs()))
        return AudioError::Format;
    s->entry->setMatrix(rows.data(), s->node->renderFrames(double(seconds)));
    return AudioError::Ok;
}

AudioError AudioLibrary::matrix(Handle source, std::vector<float> &rows) const
{
    Record *s = find(source);
    if (!s)
        return AudioError::Handle;
    if (!s->entry)
        return AudioError::NotAvailable;
    rows.resize(size_t(s->entry->outputs()) * size_t(s->entry->inputs()));
    s->entry->matrix(rows.data());
    return AudioError::Ok;
}

AudioError AudioLibrary::bindOutput(DeviceId device, int firstChannel, Handle source)
{
    Record *s = find(source);
    if (!s)
        return AudioError::Handle;
    AudioDevice *dev = this->device(device);
    if (!dev)
        return AudioError::Device;
    if (!s->node->m_decodeOnly)
        return AudioError::DecodeOnly;
    if (s->entry)
        return AudioError::Already;
    if (firstChannel < 0 || firstChannel >= dev->channels())
        return AudioError::Format;
    const int outputs = std::min(s->node->channels(), dev->channels() - firstChannel);
    return attachToDevice(source, device, firstChannel, outputs);
}

// --- attributes, position, levels --------------------------------------------------

AudioError AudioLibrary::setAttribute(Handle h, Attribute a, float value)
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    n->m_attributes.set(a, value, a == Attribute::Volume ? m_volumeCurve : m_panCurve, 0);
    return AudioError::Ok;
}

AudioError AudioLibrary::slideAttribute(Handle h, Attribute a, float value, int milliseconds)
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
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
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    if (n->kind() == StreamNode::Kind::Mixer)
        return AudioError::NotAvailable;
    return n->requestSeek(frame) ? AudioError::Ok : AudioError::Position;
}

AudioError AudioLibrary::length(Handle h, int64_t &frames) const
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    frames = n->length();
    return frames < 0 ? AudioError::NotAvailable : AudioError::Ok;
}

AudioError AudioLibrary::setLoopSection(Handle h, int index, int64_t frame)
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    DecodeNode *d = decodeOf(n);
    if (!d)
        return AudioError::NotAvailable;
    if (index < 0 || index >= FrameSource::kLoopSections || frame < -1
        || (d->length() >= 0 && frame >= d->length()))
        return AudioError::Position;
    d->source().setLoopSection(index, frame);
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
    left = right = 0.f;
    // Its meter keeps the last block it was mixed in: a source that is not being mixed
    // (paused in its mixer, or its mixer not playing) reads silent.
    for (Handle at = h; at;) {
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
    if (r->node->kind() == StreamNode::Kind::Split)
        r = find(r->parent);
    if (!r || r->node->kind() != StreamNode::Kind::Decode)
        return AudioError::NotAvailable;
    auto *decode = static_cast<DecodeNode *>(r->node.get());
    ChannelMix *mix = nullptr;
    if (!map.empty()) {
        if (map.size() != size_t(decode->channels()))
            return AudioError::Format;
        mix = new ChannelMix;
        for (size_t c = 0; c < map.size(); ++c)
            mix->map[c] = map[c];
    }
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
    if (freeSlot < 0) {
        // Recycle fired one-time syncs once no render thread can be reading them.
        for (int i = 0; i < SyncTable::kSlots; ++i) {
            SyncTable::Slot &s = t.slot(i);
            if (s.state.load(std::memory_order_acquire) != SyncTable::Done)
                continue;
            s.state.store(SyncTable::Grace, std::memory_order_release);
            m_reclaimer->retire([&s, &t] {
                s.state.store(SyncTable::Free, std::memory_order_release);
                t.hintReleased();
            });
        }
        return AudioError::Memory;
    }
    SyncTable::Slot &s = t.slot(freeSlot);
    const uint32_t generation = ((s.id >> 8) + 1) & 0xFFFFFF;
    s.id = (generation << 8) | uint32_t(freeSlot + 1);
    s.type = type;
    s.flags = syncFlags;
    s.frame = frame;
    s.proc = proc;
    s.user = user;
    t.hintArmed();
    s.state.store(SyncTable::Armed, std::memory_order_release);
    out = s.id;
    return AudioError::Ok;
}

AudioError AudioLibrary::removeSync(Handle h, SyncHandle sync)
{
    StreamNode *n = node(h);
    if (!n)
        return AudioError::Handle;
    const int index = int(sync & 0xFF) - 1;
    if (index < 0 || index >= SyncTable::kSlots)
        return AudioError::Handle;
    SyncTable &t = n->m_syncs;
    SyncTable::Slot &s = t.slot(index);
    const uint8_t st = s.state.load(std::memory_order_acquire);
    if (s.id != sync || (st != SyncTable::Armed && st != SyncTable::Done))
        return AudioError::Handle;
    s.state.store(SyncTable::Grace, std::memory_order_release);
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
    if (!r->node->m_decodeOnly || r->entry)
        return fail(AudioError::NotAvailable);
    StreamNode &n = *r->node;
    const int ch = n.channels();
    float *scratch[kMaxChannels];
    for (int c = 0; c < kMaxChannels; ++c)
        scratch[c] = m_readPlanes.data() + size_t(c) * kBlockFrames;
    int64_t done = 0;
    m_pullDomain->enter();
    while (done < frames && n.active() && !n.m_ended.load()) {
        const int want = int(std::min<int64_t>(kBlockFrames, frames - done));
        const float *chans[kMaxChannels];
        const PullResult p = n.pull(*m_pullDomain, want, chans, scratch);
        if (p.frames > 0)
            detail::interleave(out + done * ch, chans, ch, p.frames);
        done += p.frames;
        if (p.ended || p.frames == 0)
            break;
    }
    m_pullDomain->leave();
    if (error)
        *error = done == 0 && frames > 0 ? AudioError::Ended : AudioError::Ok;
    return done;
}

// --- UI-thread upkeep --------------------------------------------------------------

int AudioLibrary::processEvents(const std::function<void(const UiEvent &)> &handler)
{
    if (m_eventFd >= 0) {
        uint64_t count;
        [[maybe_unused]] ssize_t n = ::read(m_eventFd, &count, sizeof count);
    }
    int handled = 0;
    std::vector<Handle> ended;
    auto take = [&](const UiEvent &e) {
        ++handled;
        if (e.kind == kSourceEndedEvent)
            ended.push_back(e.handle);
        else if (handler)
            handler(e);
    };
    m_pullDomain->drain(take);
    for (size_t i = 1; i < m_devices.size(); ++i) {
        AudioDevice *d = m_devices[i].get();
        if (!d)
            continue;
        d->domain().drain(take);
        DeviceFailure why;
        if (d->takeFailureReport(why)) {
            ++handled;
            if (handler)
                handler(UiEvent { LibraryEvent::DeviceFailed, uint32_t(i), uint64_t(why) });
        }
    }
    for (Handle h : ended) {
        if (find(h))
            freeStream(h);
    }
    m_reclaimer->collect();
    return handled;
}

} // namespace kvx::audio
