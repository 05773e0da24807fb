#pragma once
// Our audio library: decode streams over frame sources, split streams, mixers with
// per-source matrices, volume/pan with slides, levels, position syncs, linked channels,
// and the devices they play on (ALSA, JACK, offline, and the no-sound device 0 whose
// streams the caller pulls). Every call here is for the UI thread (one controlling
// thread); render threads only run the library's own render code and the sync callbacks.
#include "platform/audio/audio_error.h"
#include "platform/audio/audio_types.h"
#include "platform/audio/decode/file_stamp.h"
#include "platform/audio/frame_source.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvx::audio {

class AudioDevice;
class OfflineDevice;
class JackDevice;
struct JackConfig;
namespace detail {
class Reclaimer;
class RenderDomain;
class StreamNode;
class MixEntry;
struct SourceList;
struct LinkList;
struct ChannelMix;
struct FanOut;
} // namespace detail

class AudioLibrary
{
public:
    AudioLibrary();
    ~AudioLibrary();
    AudioLibrary(const AudioLibrary &) = delete;
    AudioLibrary &operator=(const AudioLibrary &) = delete;

    // --- set-up -------------------------------------------------------------------
    // Curves applied to volume and pan values set from now on (default: linear).
    void setVolumeCurve(Curve c) { m_volumeCurve = c; }
    void setPanCurve(Curve c) { m_panCurve = c; }
    Curve volumeCurve() const { return m_volumeCurve; }
    Curve panCurve() const { return m_panCurve; }
    // Processing load of the busiest device, percent.
    float cpuLoad() const;

    // --- devices ------------------------------------------------------------------
    // `bufferFrames` 0: three periods.
    AudioError openAlsaDevice(const std::string &pcm, int sampleRate, DeviceId &id,
                              int periodFrames = 256, int bufferFrames = 0);
    // Sets the PCM up now, for an openAlsaDevice() with the same arguments soon after, which
    // then only makes the device (for a start-up that waits anyway); dropped unless taken.
    static void openAlsaDeviceAhead(const std::string &pcm, int sampleRate, int periodFrames = 256,
                                    int bufferFrames = 0);
    static void dropAlsaDeviceAhead();
    AudioError openJackDevice(const JackConfig &options, DeviceId &id);
    AudioError openOfflineDevice(int sampleRate, int channels, DeviceId &id,
                                 int blockFrames = kBlockFrames);
    // Stops the device and frees every stream made on it or bound to it.
    AudioError closeDevice(DeviceId id);
    void closeAllDevices();
    // The device's failure and counts (xruns, dropped records) are on AudioDevice.
    AudioDevice *device(DeviceId id) const;
    OfflineDevice *offlineDevice(DeviceId id) const;
    JackDevice *jackDevice(DeviceId id) const;

    // --- streams ------------------------------------------------------------------
    // A stream over `source`. On device 0 it is decoding-only (pulled by read() or a
    // mixer); on an opened device it plays there with play().
    AudioError createStream(std::unique_ptr<FrameSource> source, DeviceId device, Handle &out);
    // A stream over a file, decoded ahead by the feeder thread and delivered at
    // `outputRate` (0: the device's rate, or the file's own on device 0); positions and
    // lengths stay in the file's frames. With `prebuffer` the call waits (bounded) until
    // the read-ahead is full, so playback starts without a gap: that is for preloading.
    // GO passes false (or plays a prepared stream): it never waits for the disk, and a
    // stream played before its data is there starts from its first frame once it is.
    AudioError createFileStream(const QString &path, DeviceId device, Handle &out,
                                int outputRate = 0, bool prebuffer = true, int bufferMs = 1000);
    // The files a GO is expected to open next, read ahead off the calling thread so that
    // createFileStream() of one of them (same rate and buffer) opens nothing; replaces
    // the last set. Nothing changes for a file that is not asked for or has changed.
    void readAheadFiles(std::vector<QString> paths, int outputRate, int bufferMs = 1000);
    // The memory all file streams together may take for loops decoded whole and played from
    // memory, beyond their read-ahead (a setting; 256 MB unless set). Any thread.
    static void setLoopMemory(int64_t bytes);
    // The files a GO is about to open with createFileStream() (same rate and buffer):
    // opened and given their first fills on a few threads at once, off the calling thread,
    // and this returns at once. createFileStream() of each never waits for those threads:
    // it takes the file over as a thread opened it, or opens it on the spot when none has
    // yet; a stream started before its first fill is there starts once it is. Files not
    // taken by a createFileStream() are let go at the next call (an empty list lets go of
    // them at once, and fills those taken that no thread has filled yet). The start that
    // follows is announced (announceStart), unless already.
    void openFilesTogether(std::vector<QString> paths, int outputRate, int bufferMs = 1000);
    // A GO is about to post a start (playTogether) within milliseconds: a cycle of a running
    // device that begins before it is posted, with its first fills, waits for it (up to half
    // the cycle), so that a GO is heard from the cycle after its key. Called as early in the
    // GO as can be; the closing openFilesTogether({}) ends the wait soon after.
    void announceStart();
    // The GO that announced a start is over: a cycle no longer waits for a start that was
    // not posted by now (one that was is waited for as before).
    void withdrawStart();
    // How long an announced start is waited for: far more than a GO takes.
    static constexpr std::chrono::milliseconds kStartAnnounced { 10 };
    // How the file that the next createFileStream() of `path` opens looks: as it was found
    // when it was opened together for it, if it is open by then, else looked at now.
    FileStamp stampOfFileToOpen(const QString &path) const;
    // A split of decode stream `source`: its own reader of the same decoded frames.
    AudioError createSplit(Handle source, DeviceId device, Handle &out);
    // A mixer of `channels` channels at `sampleRate` (MixerFlag bits).
    AudioError createMixer(int sampleRate, int channels, uint32_t flags, DeviceId device,
                           Handle &out);
    // Frees a stream; freeing a decode stream frees its splits, freeing a mixer detaches
    // its sources (freeing those added with AutoFree).
    AudioError freeStream(Handle h);
    // Frees every stream and mixer; the devices stay open (and silent).
    void freeAllStreams();
    AudioError info(Handle h, StreamInfo &out) const;
    // Frames in `h`'s position unit (its file's frames) to seconds and back.
    AudioError framesToSeconds(Handle h, int64_t frames, double &seconds) const;
    AudioError secondsToFrames(Handle h, double seconds, int64_t &frames) const;
    // Read-ahead underruns of every file stream so far (freed ones included).
    uint64_t readAheadUnderruns() const;
    bool valid(Handle h) const;

    // --- playing ------------------------------------------------------------------
    // Streams on a device start (restart: from the beginning) and stop with their links.
    AudioError play(Handle h, bool restart = false);
    AudioError pause(Handle h);
    AudioError stop(Handle h);
    ActiveState state(Handle h) const;
    // `other` starts, pauses and stops with `h` from now on.
    AudioError setLink(Handle h, Handle other);
    AudioError removeLink(Handle h, Handle other);

    // --- mixers -------------------------------------------------------------------
    AudioError mixerAdd(Handle mixer, Handle source, uint32_t mixFlags);
    AudioError mixerRemove(Handle source);
    // Unpauses paused mixer sources on one frame, without waiting: their device starts
    // them in the first cycle in which each has its first frames read ahead (at most a
    // second on). Sources on more than one device, or that no device renders, are
    // unpaused at once. Setting a source's Paused flag before then takes it out.
    AudioError playTogether(const std::vector<Handle> &sources);
    // Sets the bits of `mask` to those of `flags`; returns the previous flags in `old`.
    AudioError mixerSetFlags(Handle source, uint32_t flags, uint32_t mask, uint32_t *old = nullptr);
    Handle mixerOf(Handle source) const;
    // Gains from each input channel to each mixer channel, one row per mixer channel
    // (mixer channels x source channels), at once or over `seconds`.
    AudioError setMatrix(Handle source, const std::vector<float> &rows, float seconds = 0.f);
    AudioError matrix(Handle source, std::vector<float> &rows) const;
    // Plays decoding stream `source` on channels first..first+n-1 of `device` (n: its
    // channel count, at most the device's channels from `first`).
    AudioError bindOutput(DeviceId device, int firstChannel, Handle source);

    // --- attributes, position, levels ---------------------------------------------
    AudioError setAttribute(Handle h, Attribute a, float value);
    AudioError slideAttribute(Handle h, Attribute a, float value, int milliseconds);
    AudioError attribute(Handle h, Attribute a, float &value) const;
    bool sliding(Handle h, Attribute a) const;
    AudioError position(Handle h, int64_t &frame) const;
    AudioError setPosition(Handle h, int64_t frame);
    AudioError length(Handle h, int64_t &frames) const;
    // Keeps the file frames from `frame` ready in the read-ahead as loop section `index`
    // (0 .. FrameSource::kLoopSections - 1: loop 1, loop 2, the start marker a repeat
    // goes back to), so a sync that jumps there plays on without a gap; -1 clears it. A
    // split passes it to its decode stream. Streams from memory need none (Ok). With
    // `endFrame`, where the loop jumps back, a loop that fits the memory set aside for
    // loops is decoded once and played from memory.
    AudioError setLoopSection(Handle h, int index, int64_t frame, int64_t endFrame = -1);
    // True when the stream can start without a gap: its read-ahead and the loop sections
    // asked for are filled (always for memory sources and mixers). Never blocks.
    bool ready(Handle h) const;
    // True when the stream can start and keep up: the first part of its read-ahead is
    // there. Never blocks.
    bool startable(Handle h) const;
    // For preloading, never for GO: waits at most `timeoutMs` until ready(h).
    bool prepare(Handle h, int timeoutMs);
    // Peaks over the last `seconds` (left, right; a mono stream gives the same in both).
    AudioError level(Handle h, float seconds, float &left, float &right) const;
    // Channel-mix effect: output channel c takes input map[c], -1 the mean of all inputs.
    // An empty map removes it. Split streams act on their source.
    AudioError setChannelMix(Handle h, const std::vector<int> &map);

    // --- syncs --------------------------------------------------------------------
    AudioError setSync(Handle h, SyncType type, int64_t frame, uint32_t syncFlags, SyncProc proc,
                       uint64_t user, SyncHandle &out);
    AudioError removeSync(Handle h, SyncHandle sync);

    // --- pulling decoding streams ----------------------------------------------------
    // Renders up to `frames` frames of a decoding stream or mixer into `out`
    // (interleaved). Returns the frames delivered, fewer at the end; -1 on an error.
    int64_t read(Handle h, float *out, int64_t frames, AudioError *error = nullptr);

    // --- UI-thread upkeep -------------------------------------------------------------
    // Readable when render threads posted records; poll it or call processEvents on a timer.
    int eventFd() const { return m_eventFd; }
    // Hands every posted record to `handler` (sync records, and LibraryEvent::DeviceFailed
    // once for each device that stopped on its own), frees auto-free sources that ended
    // and releases what render threads can no longer see. Returns the records handled.
    int processEvents(const std::function<void(const UiEvent &)> &handler = {});

private:
    struct Record;
    Record *find(Handle h) const;
    detail::StreamNode *node(Handle h) const;
    AudioError addRecord(std::unique_ptr<detail::StreamNode> node, DeviceId device, Handle &out);
    AudioError attachToDevice(Handle h, DeviceId device, int firstChannel, int outputs);
    void detach(Handle h);
    // Takes many sources out of their mixers or devices with one new list per container,
    // so freeing a big graph stays linear.
    void detachAll(const std::vector<Handle> &handles);
    // Republishes the fan-outs of decode stream `decode` (its splits in device buses).
    void rebuildFans(Handle decode);
    bool fansInto(Handle mixer) const;
    void publishLinks(Handle h);
    std::vector<detail::MixEntry *> containerEntries(Handle mixer, DeviceId device) const;
    void publishContainer(Handle mixer, DeviceId device, std::vector<detail::MixEntry *> entries);
    AudioError registerDevice(std::unique_ptr<AudioDevice> dev, DeviceId &id);
    void setState(Handle h, ActiveState s);

    std::unique_ptr<detail::Reclaimer> m_reclaimer;
    int m_eventFd = -1;
    std::unique_ptr<detail::RenderDomain> m_pullDomain;
    Curve m_volumeCurve = Curve::Linear;
    Curve m_panCurve = Curve::Linear;
    std::vector<std::unique_ptr<AudioDevice>> m_devices; // index = DeviceId, 0 unused
    std::vector<std::unique_ptr<Record>> m_records; // index = handle's low bits
    std::vector<uint32_t> m_free;
    std::vector<float> m_readPlanes;
    uint64_t m_freedUnderruns = 0;
    // Per device: the fan-out published for each decode stream with splits in its buses.
    std::vector<std::vector<std::pair<Handle, const detail::FanOut *>>> m_fans;
};

} // namespace kvx::audio
