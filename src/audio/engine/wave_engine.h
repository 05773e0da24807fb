#pragma once
// Driver 0 ("Windows Soundsystem"): the show's buses on ALSA output devices, one device
// per distinct device number. Also the library set-up and release that every (re)start
// of the audio system runs for both drivers, the buffer codes and the small wrappers the
// player code uses. UI thread only.
#include "audio/engine/engine_handles.h"
#include "platform/audio/audio_types.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kvx {

class AudioEngine;

class WaveEngine
{
public:
    using DeviceLister = std::function<std::vector<audio::DeviceInfo>()>;

    explicit WaveEngine(AudioEngine &engine);

    // The output devices the driver offers, device 1 first (the ALSA PCMs by default). A
    // device whose driver is kOfflineDriver opens as a stereo offline device, rendered by
    // whoever lists it.
    void setDeviceLister(DeviceLister lister) { m_lister = std::move(lister); }
    // While sharing is on (it nests), the first list that found a device serves every
    // asking (AudioEngine::DeviceAnswersShared); an empty one is asked again.
    void shareDevices(bool on);
    static constexpr const char *kOfflineDriver = "offline";

    // --- start-up and shut-down --------------------------------------------------------
    // Program start: the back-end probe. Errors are reported by the probe and ignored.
    void startEngine();
    // Probes the chosen back end (ALSA's device list, or the JACK server); false, after
    // its message, when it cannot be used. The program then goes on without audio.
    bool checkLibraryVersions();
    // Frees every device and sets the library up afresh (no-sound device only).
    void initLibrary();
    // Releases everything of both drivers; safe in any state, also twice.
    void freeEngine();
    // Playback buffer of the buffer code: 1 -> 1000 ms, 2 -> 2000, 4 -> 4000; any other
    // code gives 1000 and becomes 1.
    int bufferLengthMs();

    // --- output devices ------------------------------------------------------------------
    // Enabled output devices; -1 when the list cannot be read.
    int16_t deviceCount();
    // 1 "Default Output Device", 0 or less "<No Output>", else the device's own name, or
    // "<Unknown Device>" when it is missing or disabled.
    QString deviceName(int16_t device);
    // The device a new show's bus starts on: the output Audio Setup chose last (`chosen`, by
    // name) while it is listed, else the first.
    int16_t newShowDevice(const QString &chosen);
    // Sets `device` up on ALSA now, as openOutputDevices() will open it at `sampleRate`.
    void openDeviceAhead(int16_t device, float sampleRate);
    // An ALSA device's period: 10 ms, at least 64 frames.
    static int alsaPeriodFrames(int sampleRate) { return std::max(64, sampleRate / 100); }
    void setupDevices() { createDevices(); }
    // Builds outputDevices from busMap; unmaps buses whose device has gone.
    void createDevices();
    // -1 when every output device opened; else the index of the one that failed, 0 when
    // there was none to open.
    int16_t openOutputDevices();
    // The last openOutputDevices stopped at a device that would not open, and that has been
    // told (now, or since the last device opened): no second box is due for it.
    bool openFailureTold() const { return m_openFailureTold; }
    // An open failure has been told and no device has opened since: audio is known to be
    // off, and a show opened meanwhile need not say so again.
    bool audioOffTold() const { return !m_toldFailure.isEmpty(); }
    // The operator restarts the audio (Audio Setup's CLOSE): a device that still fails is
    // told again.
    void forgetToldFailure() { m_toldFailure.clear(); }
    // The same output devices as offline stereo devices, each rendered by the caller: for
    // bouncing and exact tests. -1 when all opened, else the index that failed.
    int16_t openOfflineDevices(int sampleRate, int blockFrames = audio::kBlockFrames);
    void initSyncBuffers();
    void freeSyncBuffers();
    bool syncMixersActive() const { return m_syncMixersActive != 0; }

    WaveHandles &handles() { return m_handles; }
    // Library device of output device `index` (0 when it is not open).
    audio::DeviceId libraryDevice(int index) const;

    // --- wrappers ----------------------------------------------------------------------
    // Length in sample frames of a decode stream (its own frames, whatever it plays at).
    int32_t lengthInFrames(audio::Handle stream) const;
    float cpuUsage() const;
    // User value of a cue-event sync: column << 16 | player << 8 | event.
    static uint32_t packCueEventData(int32_t column, int32_t player, int32_t event);

private:
    std::vector<audio::DeviceInfo> devices() const;

    AudioEngine &m_engine;
    DeviceLister m_lister;
    // shareDevices: how deep, and the list shared.
    int m_deviceShares = 0;
    mutable std::optional<std::vector<audio::DeviceInfo>> m_sharedDevices;
    WaveHandles m_handles;
    int16_t m_syncMixersActive = 0;
    bool m_openFailureTold = false;
    QString m_toldFailure; // the open failure last told, until a device opens
};

} // namespace kvx
