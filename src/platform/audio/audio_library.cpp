/*
 * Keeps the tables behind the library's stream handles and device ids, and brings what render
 * threads post back to the UI thread. Opening a device ends in registerDevice(), whose slot index
 * becomes the id; addRecord() stores a node in a record whose index and generation make up the
 * handle, and find() turns a handle back into its record. Render domains queue records that
 * processEvents() drains, after which it frees ended sources and lets the reclaimer collect.
 * Teardown order matters: a device is stopped before the lists its render thread reads are
 * deleted.
 */
#include "platform/audio/audio_library.h"

#include "platform/audio/alsa_device.h"
#include "platform/audio/decode/buffered_file_source.h"
#include "platform/audio/decode/file_feeder.h"
#include "platform/audio/detail/fan_out.h"
#include "platform/audio/detail/library_record.h"
#include "platform/audio/detail/reclaimer.h"
#include "platform/audio/detail/render_domain.h"
#include "platform/audio/detail/start_queue.h"
#include "platform/audio/jack_device.h"
#include "platform/audio/offline_device.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

namespace kvx::audio {

using namespace detail;

AudioLibrary::AudioLibrary()
    : m_reclaimer(std::make_unique<Reclaimer>())
    , m_eventFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    , m_readPlanes(size_t(kMaxChannels) * kBlockFrames, 0.f)
{
    // The streams freed by the destructor leave the feeder: made first, it is destroyed
    // after a library that lives to the end of the program.
    FileFeeder::instance();
    m_pullDomain = std::make_unique<RenderDomain>(*m_reclaimer, m_eventFd);
    m_devices.resize(1); // device 0: no sound
    m_records.resize(1); // handle 0: none
}

AudioLibrary::~AudioLibrary()
{
    // Devices go first, so that no render thread runs while the remaining streams are freed. The
    // reclaimer is drained before the pull domain goes, and the event descriptor is closed last
    // because the domains were given it.
    closeAllDevices();
    // Picks up what closing the devices left, such as streams on device 0. live() is asked afresh
    // for each index because freeing a decode stream also frees its splits, which may sit further
    // on in the table.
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
    // A handle carries the record index in its low kIndexBits and the generation above them. Index
    // 5 in generation 2 is 5 | (2 << kIndexBits); once the record has moved on to generation 3,
    // that old handle finds nothing.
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

// Takes over the node and hands out its handle. The device must be 0 or an open one: its slot is
// used below without a check.
AudioError AudioLibrary::addRecord(std::unique_ptr<StreamNode> n, DeviceId device, Handle &out)
{
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        // The new index will equal the current size, so it must still fit in the index bits of a
        // handle.
        if (m_records.size() > kIndexMask)
            return AudioError::Memory;
        index = uint32_t(m_records.size());
        m_records.push_back(std::make_unique<Record>());
    }
    Record &r = *m_records[index];
    // Each reuse of a record raises its generation, so handles to its former stream stop matching.
    // The count wraps within the bits above the index and skips 0, so a bare index is never a
    // valid handle.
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
    r.placed = false;
    if (device != kNoSoundDevice) {
        const AudioError e = attachToDevice(out, device, 0, m_devices[size_t(device)]->channels());
        // The record is already live here, so a failed attach is undone through freeStream() like
        // any other stream.
        if (e != AudioError::Ok) {
            freeStream(out);
            return e;
        }
    }
    return AudioError::Ok;
}

// --- devices -----------------------------------------------------------------------

AudioError AudioLibrary::registerDevice(std::unique_ptr<AudioDevice> dev, DeviceId &id)
{
    if (!dev->domain().valid())
        return AudioError::Memory;
    // File streams opened for this device come many at a time (a GO): their read-ahead
    // rings are made beforehand.
    BufferedFileSource::expectSources(dev->sampleRate());
    // The first empty slot is taken again: with devices 1, 2 and 3 open, closing 2 makes 2 the
    // next id. Its m_fans entry still exists, emptied by closeDevice(); only a newly appended slot
    // needs m_fans to grow.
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

void AudioLibrary::openAlsaDeviceAhead(const std::string &pcm, int sampleRate, int periodFrames,
                                       int bufferFrames)
{
    AlsaDevice::openAhead(pcm, sampleRate, periodFrames, bufferFrames);
}

void AudioLibrary::dropAlsaDeviceAhead()
{
    AlsaDevice::dropAhead();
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
    // Sources inside a mixer are passed over, since freeing the mixer is what detaches them.
    for (size_t i = 1; i < m_records.size(); ++i) {
        Record *r = m_records[i].get();
        if (r && r->live() && r->device == id && !r->mixer)
            freeStream(Handle(i) | (r->generation << kIndexBits));
    }
    // The render thread has stopped: nothing can read the device's lists any more.
    m_reclaimer->drain();
    if (const SourceList *l = m_devices[size_t(id)]->m_sources.exchange(nullptr))
        delete l;
    // The list and the fan-outs are deleted separately: m_fans holds the pointer to each fan-out
    // published for this device.
    delete m_devices[size_t(id)]->m_fans.exchange(nullptr);
    for (const auto &f : m_fans[size_t(id)])
        delete f.second;
    m_fans[size_t(id)].clear();
    // The slot stays as a null entry, so the ids of the other devices don't shift.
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
    // Gives null for device 0 and for closed ids; the typed lookups below pass that on, as
    // dynamic_cast of null is null.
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

// --- UI-thread upkeep --------------------------------------------------------------

int AudioLibrary::processEvents(const std::function<void(const UiEvent &)> &handler)
{
    // Reading resets the eventfd counter, and being non-blocking it returns at once when nothing
    // was posted. It comes before the draining: a record posted meanwhile makes the descriptor
    // readable again, so its wake-up isn't lost.
    if (m_eventFd >= 0) {
        uint64_t count;
        [[maybe_unused]] ssize_t n = ::read(m_eventFd, &count, sizeof count);
    }
    int handled = 0;
    std::vector<Handle> ended;
    // Ended sources are only noted here and freed after all queues are drained. They count in the
    // return value although the handler never sees them.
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
        // The handler or an earlier free in this loop may already have freed the stream; its old
        // handle then finds nothing.
        if (find(h))
            freeStream(h);
    }
    for (size_t i = 1; i < m_devices.size(); ++i)
        if (m_devices[i])
            m_devices[i]->starts().prune(*m_reclaimer);
    FileFeeder::instance().wakeIfWanted();
    m_reclaimer->collect();
    return handled;
}

} // namespace kvx::audio
