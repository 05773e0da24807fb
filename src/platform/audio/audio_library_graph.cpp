/*
 * Keeps the wiring of the audio graph: which streams feed which mixer or device, with what flags
 * and matrix. A container's inputs sit in a list behind an atomic pointer, so an edit copies the
 * current list, changes the copy, swaps it in and gives the old one to the reclaimer. Splits going
 * into a mixer that a device renders itself take another path, a fan-out kept per decode stream
 * and device. Records own the entries while the lists hold bare pointers, so an entry leaves its
 * list or fan-out before it is retired.
 */
#include "platform/audio/audio_library.h"

#include "platform/audio/audio_device.h"
#include "platform/audio/decode/file_feeder.h"
#include "platform/audio/detail/edit_count.h"
#include "platform/audio/detail/fan_out.h"
#include "platform/audio/detail/library_record.h"
#include "platform/audio/detail/mixer_node.h"
#include "platform/audio/detail/reclaimer.h"
#include "platform/audio/detail/start_queue.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace kvx::audio {

using namespace detail;

// --- containers --------------------------------------------------------------------

std::vector<MixEntry *> AudioLibrary::containerEntries(Handle mixer, DeviceId device) const
{
    // The result is a copy, so callers can edit it while the published list is still being
    // rendered. An unknown mixer, an invalid device or a container with no list yet gives an empty
    // vector.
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
        // Clamping keeps the shift below 64 and the span inside the 64-bit mask: a first channel
        // of 63 leaves room for one output at most.
        const int first = std::clamp(e->m_firstOutput, 0, 63);
        const int count = std::clamp(e->outputs(), 0, 64 - first);
        // A count of 64 has its own case because shifting a 64-bit value by 64 is undefined.
        // Example: outputs 0-1 give mask 3 and are first; a second entry on 0-1 overlaps and is
        // not; a third on 2-3 gives mask 12 and is first again. List order therefore decides who
        // is first.
        const uint64_t span = (count >= 64 ? ~uint64_t(0) : ((uint64_t(1) << count) - 1)) << first;
        e->m_firstWriter.store((fed & span) == 0, std::memory_order_relaxed);
        fed |= span;
    }
    auto *list = new SourceList { std::move(entries) };
    const SourceList *old = nullptr;
    if (mixer) {
        Record *m = find(mixer);
        // The mixer must be live and the device index valid by now, since neither is tested here.
        auto *mixNode = static_cast<MixerNode *>(m->node.get());
        old = mixNode->m_sources.exchange(list, std::memory_order_seq_cst);
        // Mirrors the pointer just swapped into the node: containerEntries copies from it and
        // freeStream later deletes it.
        m->published = list;
    } else {
        old = m_devices[size_t(device)]->m_sources.exchange(list, std::memory_order_seq_cst);
    }
    // A device that found its graph still looks at it again.
    detail::countEdit();
    // A render pass may still be walking the old list, so it is retired instead of deleted on the
    // spot.
    if (old)
        m_reclaimer->retire([old] { delete old; });
}

AudioError AudioLibrary::attachToDevice(Handle h, DeviceId device, int firstChannel, int outputs)
{
    Record *r = find(h);
    if (device <= 0 || size_t(device) >= m_devices.size() || !m_devices[size_t(device)])
        return AudioError::Device;
    AudioDevice &dev = *m_devices[size_t(device)];
    // Nothing converts the rate between a stream and its device, so the two must be equal: 44100
    // on a 48000 device is refused.
    if (r->node->sampleRate() != dev.sampleRate())
        return AudioError::Frequency;
    // The record owns the entry; the device's list only points at it.
    r->entry = std::make_unique<MixEntry>(*r->node, outputs, 0);
    r->entry->m_firstOutput = firstChannel;
    r->device = device;
    r->placed = true;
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
        // The entry is released further down, so a handle given twice is skipped the second time,
        // as is a stream that was never attached.
        if (!r || !r->entry)
            continue;
        // A fanned split is not in its mixer's published list, so its decode stream's fan-out is
        // rebuilt instead. Clearing the flag is what makes rebuildFans leave it out.
        if (r->fanned) {
            if (std::find(fanDecodes.begin(), fanDecodes.end(), r->parent) == fanDecodes.end())
                fanDecodes.push_back(r->parent);
            r->fanned = false;
        } else {
            // The device is set to 0 for mixer sources, so that those of one mixer share a key
            // whatever their own device field holds.
            leaving[{ r->mixer, r->mixer ? 0 : r->device }].insert(r->entry.get());
        }
        if (r->mixer)
            leavingSources[r->mixer].insert(h);
        // Ownership moves to the retired list, and the null entry marks the stream as free to be
        // attached again.
        retired.push_back(r->entry.release());
        r->mixer = 0;
    }
    // Lambdas capture the bindings by init-capture: clang before 16 cannot name them.
    for (auto &[container, gone] : leaving) {
        auto entries = containerEntries(container.first, container.second);
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&g = gone](const MixEntry *e) { return g.count(e) != 0; }),
                      entries.end());
        publishContainer(container.first, container.second, std::move(entries));
    }
    // The mixer's handle list is edited apart from its published entries because it names the
    // fanned splits as well.
    for (auto &[mixer, gone] : leavingSources) {
        if (Record *m = find(mixer))
            m->sources.erase(std::remove_if(m->sources.begin(), m->sources.end(),
                                            [&g = gone](Handle s) { return g.count(s) != 0; }),
                             m->sources.end());
    }
    // This waits until the flags of the whole batch are cleared, so a decode stream with many
    // leaving splits is rebuilt once.
    for (Handle d : fanDecodes)
        rebuildFans(d);
    if (!retired.empty()) {
        // Starts still waiting let go of them first.
        const std::unordered_set<const MixEntry *> gone(retired.begin(), retired.end());
        for (const auto &d : m_devices)
            if (d)
                d->starts().forget(gone, *m_reclaimer);
        // Comes last: by now the lists, fan-outs and waiting starts that named these entries have
        // been replaced or told to forget them.
        m_reclaimer->retire([retired = std::move(retired)] {
            for (MixEntry *e : retired)
                delete e;
        });
    }
}

bool AudioLibrary::fansInto(Handle mixer) const
{
    // A mixer the device renders itself (bound to its outputs or made on it): its splits
    // can be mixed into it ahead of its pull, on the same thread. Not one that ends with
    // its sources: it must see them all in its own list.
    Record *m = find(mixer);
    // Having an entry but no parent mixer means it is attached to a device directly. A mixer
    // nested in another mixer gives false, and its splits go through its ordinary source list.
    return m && m->entry && !m->mixer && m->device != kNoSoundDevice
        && !(static_cast<MixerNode *>(m->node.get())->flags() & MixerFlag::End);
}

void AudioLibrary::rebuildFans(Handle decode)
{
    Record *d = find(decode);
    // One decode stream can have splits in buses on several devices, and each such device gets its
    // own fan-out. If the decode stream is not found the map stays empty, which removes its
    // fan-outs everywhere.
    std::map<DeviceId, std::vector<FanTarget>> byDevice;
    if (d) {
        for (Handle s : d->splits) {
            Record *sr = find(s);
            Record *bus = sr && sr->fanned ? find(sr->mixer) : nullptr;
            if (!bus || !bus->entry)
                continue;
            auto *split = static_cast<SplitNode *>(sr->node.get());
            byDevice[bus->device].push_back({ split, &split->place(), sr->entry.get(),
                                              static_cast<MixerNode *>(bus->node.get()),
                                              bus->entry.get() });
        }
    }
    for (size_t dev = 1; dev < m_fans.size(); ++dev) {
        auto &fans = m_fans[dev];
        auto it = std::find_if(fans.begin(), fans.end(),
                               [decode](const auto &f) { return f.first == decode; });
        auto found = byDevice.find(DeviceId(dev));
        // This device neither had a fan-out for the stream nor needs one now, so its published
        // list stays as it is.
        if (it == fans.end() && found == byDevice.end())
            continue;
        const FanOut *old = it != fans.end() ? it->second : nullptr;
        // Example with splits A and B in buses on one device: detaching A replaces the fan-out by
        // one holding only B, in the same position; detaching B then finds no targets and erases
        // it.
        if (found != byDevice.end()) {
            auto *fan = new FanOut { std::move(found->second) };
            if (it != fans.end())
                it->second = fan;
            else
                fans.emplace_back(decode, fan);
        } else {
            fans.erase(it);
        }
        // The list points at the fan-outs of all decode streams on this device. Those of other
        // streams are carried over by pointer, so only this stream's old one may be deleted with
        // the old list.
        auto *list = new FanList;
        list->fans.reserve(fans.size());
        for (const auto &f : fans)
            list->fans.push_back(f.second);
        const FanList *oldList = m_devices[dev]->m_fans.exchange(list, std::memory_order_seq_cst);
        detail::countEdit();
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
            // Handles that no longer resolve are skipped, and the count check keeps the writes
            // inside the fixed array. A stream without links publishes null instead of an empty
            // list.
            if (StreamNode *n = node(l); n && list->count < LinkList::kMax)
                list->nodes[list->count++] = n;
        }
    }
    const LinkList *old = r->node->m_links.exchange(list, std::memory_order_seq_cst);
    if (old)
        m_reclaimer->retire([old] { delete old; });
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
    // A stream has one entry and so one consumer at a time: it must be detached before it can go
    // elsewhere.
    if (s->entry)
        return AudioError::Already;
    // Until a resampler sits in front of it, a source must run at the mixer's rate.
    if (s->node->sampleRate() != m->node->sampleRate())
        return AudioError::Frequency;
    s->entry = std::make_unique<MixEntry>(*s->node, m->node->channels(), mixFlags);
    s->mixer = mixer;
    s->placed = true;
    // Fanned splits are listed here too, so that freeing the mixer finds them.
    m->sources.push_back(source);
    // A split into a bus the device renders joins its decode stream's fan-out.
    if (s->node->kind() == StreamNode::Kind::Split && fansInto(mixer)) {
        // Entry, mixer and flag must all be set before the rebuild, which picks its targets by
        // them. Returning here keeps the entry out of the mixer's own list.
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
    // A source bound straight to a device has an entry but no mixer, and is refused here.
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
    // Setting Paused takes the source out of a start still waiting (kStartPending): the
    // render thread, which clears both at once, may be at it meanwhile.
    std::atomic<uint32_t> &f = s->entry->m_flags;
    uint32_t prev = f.load(std::memory_order_acquire);
    uint32_t next = 0;
    do {
        // Only bits in the mask change: mask Paused with flags 0 clears Paused and keeps the rest.
        // When the exchange fails, prev is reloaded and next is worked out again, so a concurrent
        // change is not lost.
        next = (prev & ~mask) | (flags & mask);
        if (mask & MixFlag::Paused)
            next &= ~kStartPending;
    } while (!f.compare_exchange_weak(prev, next, std::memory_order_acq_rel));
    detail::countEdit();
    // The pending bit is internal and is hidden from the caller.
    if (old)
        *old = prev & ~kStartPending;
    if ((prev & MixFlag::Paused) && !(next & MixFlag::Paused))
        FileFeeder::instance().wake(); // unpaused: reading starts
    return AudioError::Ok;
}

AudioError AudioLibrary::playTogether(const std::vector<Handle> &sources)
{
    std::vector<MixEntry *> entries;
    DeviceId device = kNoSoundDevice;
    bool oneDevice = true;
    for (Handle h : sources) {
        const Record *r = find(h);
        // One unattached source fails the whole call before any of them has been started.
        if (!r || !r->entry)
            return AudioError::NotAvailable;
        // The device that renders it: the one its outermost mixer is bound to.
        const Record *top = r;
        // Climbs at most 8 levels. A source in mixer A, itself in mixer B bound to device 1, takes
        // two steps and yields device 1; a chain still unfinished after 8 counts as having no
        // device.
        for (int depth = 0; top && top->mixer && depth < 8; ++depth)
            top = find(top->mixer);
        const DeviceId d = top && top->entry && !top->mixer ? top->device : kNoSoundDevice;
        if (entries.empty())
            device = d;
        oneDevice = oneDevice && d == device;
        entries.push_back(r->entry.get());
    }
    AudioDevice *dev = oneDevice ? this->device(device) : nullptr;
    if (dev && dev->running()) {
        dev->starts().post(entries, *m_reclaimer);
    } else {
        // Without a single running device there is no common start to post, so each entry is
        // unpaused by itself, both bits in one atomic step.
        for (MixEntry *e : entries)
            e->m_flags.fetch_and(~(MixFlag::Paused | kStartPending), std::memory_order_acq_rel);
        detail::countEdit();
    }
    // Its first fills may be done already: it tops up the rings from here on. Woken once the
    // start is posted, so that the start never waits for this thread's wake-up.
    FileFeeder::instance().wake();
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
    // One value is needed per output and input pair: a stereo source going to 6 outputs takes 12.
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
    // Channels beyond the device's last are dropped: a stereo source bound at channel 5 of a
    // 6-channel device gets one output.
    const int outputs = std::min(s->node->channels(), dev->channels() - firstChannel);
    return attachToDevice(source, device, firstChannel, outputs);
}

} // namespace kvx::audio
