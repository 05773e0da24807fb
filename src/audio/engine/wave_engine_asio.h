#pragma once
// Driver 1 ("ASIO"): every bus of the show on one JACK server, each bus on a stereo pair
// of the server's playback ports, each pair in use fed by a decoding stereo mixer. Lists
// the servers, probes one for its pairs, maps the bus map onto pairs, starts and stops the
// client and reads the driver information. UI thread only; the JACK process thread only
// runs the library's render code.
#include "audio/engine/asio_device.h"
#include "audio/engine/asio_output.h"
#include "audio/engine/engine_handles.h"
#include "platform/audio/audio_types.h"
#include "platform/audio/jack_device.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvx {

class AudioEngine;

class WaveEngineAsio
{
public:
    explicit WaveEngineAsio(AudioEngine &engine);

    // The JACK server used as device 0 (empty: the default server, or $JACK_DEFAULT_SERVER)
    // and the client name the engine appears under.
    void setServerName(const QString &server);
    audio::JackConfig jackConfig() const { return m_config; }

    // While sharing is on (it nests), probes of the server hand back the first answer that
    // found it up (AudioEngine::DeviceAnswersShared); a server not found is asked again,
    // unless shareMisses was set while sharing: then that answer stands too (where only a
    // list reads it that asks afresh when it is shown). Both end with the sharing.
    void shareProbes(bool on);
    void shareMisses() { m_shareMisses = m_probeShares > 0; }
    // Connects briefly to the server set and reads its ports and format (or hands back the
    // shared answer).
    audio::AudioError probeServer(audio::JackServerInfo &info);
    // The server set joined ahead (while the start-up's splash waits): the next probe reads
    // that client while its server answers it, and the device's open takes it over.
    // dropAhead closes it when nothing did.
    void connectAhead();
    void dropAhead();

    // Fills asioDevices with a test connection to each server ("JACK (<server name>)");
    // errors ignored. Run at start and whenever the set-up window lists the devices.
    void listAsioDevices();
    // Last device whose name equals `name` exactly; -1 when none does.
    int16_t asioDeviceIndex(const QString &name) const;
    // Probes device `device` for its output pairs (asioOutputNames), stopping and freeing
    // any running device first; -1 only stops. The device is free again afterwards. A
    // client that runs on the same server is kept instead (its pairs read from it).
    void openAsioDevice(int16_t device);
    void closeAsioDevice();
    void setupDevices() { createDevices(); }
    // Maps busMap onto output pairs (asioOutputs); buses beyond the pairs go unmapped.
    void createDevices();
    // -1 when the client runs; 0 when it cannot be opened or started. A client kept by
    // openAsioDevice only gets its bus mixers anew.
    int16_t startAsio();
    // True while a JACK client of ours runs on the server set, without a failure: a
    // restart keeps it (one client for the program's life, so outside connections stay).
    bool clientAlive() const;
    // The same buses on an offline device of `pairs` stereo pairs instead of a JACK
    // server, rendered by the caller (offlineDevice()): for bouncing and exact tests.
    int16_t startOffline(int sampleRate, int pairs, int blockFrames = audio::kBlockFrames);
    void readDriverInfo();
    // A JACK server has no control panel of ours to open: says so.
    void showControlPanel();
    // JACK period for the buffer code, within the server's limits.
    int32_t bufferLengthSamples() const;
    static float dbToGain(float db);
    // File read-ahead of the file buffer code: 1 -> 64 KB ... 5 -> 1 MB; any other code
    // gives 256 KB and becomes 3. Both drivers read files with it.
    int32_t fileBufferBytes();
    // Stops and frees the client and the bus mixers; errors ignored, any state.
    void freeEngine();
    // Frees the bus mixers only.
    void freeMixers();

    // Library device of the running client (0 when none).
    audio::DeviceId libraryDevice() const { return m_device; }
    AsioHandles &handles() { return m_handles; }

    std::vector<AsioDevice> asioDevices; // after the last device one empty record
    int16_t asioDeviceCount = 0;
    int16_t asioDevicesListed = 0;
    std::vector<QString> asioOutputNames { QString() }; // 1..asioOutputCount
    int16_t asioOutputCount = 0;
    std::vector<AsioOutput> asioOutputs { AsioOutput {} }; // 1..deviceCount
    int16_t asioInitialised = 0;
    int16_t asioStarted = 0;
    double asioBufferMin = 0;
    double asioBufferMax = 0;
    double asioBufferPref = 0;
    double asioRate = 0;
    double asioOutputLatency = 0; // ms
    QString asioDriverName;
    QString asioDriverFile;
    // Threads the client was started with (JACK runs one process thread whatever is
    // asked; kept for the driver information).
    int asioThreads = 0;

private:
    bool validDevice(int16_t device) const { return device == 0; }
    void fillDriverInfo(const audio::JackServerInfo &info);
    void mapBuses();
    int16_t startMixers(const QString &what);
    void stopAndFree();

    AudioEngine &m_engine;
    audio::JackConfig m_config;
    audio::DeviceId m_device = 0;
    std::string m_openedServer; // the server m_device joined
    AsioHandles m_handles;
    // What the last probe found, until startAsio uses it.
    std::optional<audio::JackServerInfo> m_probe;
    int16_t m_probedDevice = -1;
    // shareProbes: how deep, and the answer shared.
    int m_probeShares = 0;
    std::optional<audio::JackServerInfo> m_sharedProbe;
    bool m_shareMisses = false;
    std::optional<audio::AudioError> m_sharedMiss;
};

} // namespace kvx
