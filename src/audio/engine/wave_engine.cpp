/*
 * Maps the show's buses to output devices, opens those devices in the audio library and keeps the
 * library's ids for them. Device numbers, output entries and buses all count from 1, with slot 0
 * as a filler, and m_handles.devices runs parallel to the engine's outputDevices. createDevices()
 * must therefore come before either open method, which sizes the handle tables from the counts it
 * sets. Optional silent sync mixers sit on top of the opened devices and are freed before the
 * library is reset.
 */
#include "audio/engine/wave_engine.h"

#include "audio/engine/audio_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "platform/audio/alsa_device.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/jack_device.h"
#include "platform/numeric/numeric.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"

namespace kvx {

namespace {

const QString kNoOutput = QStringLiteral("<No Output>");

} // namespace

WaveEngine::WaveEngine(AudioEngine &engine)
    : m_engine(engine)
    , m_lister(&audio::AlsaDevice::list)
{
}

std::vector<audio::DeviceInfo> WaveEngine::devices() const
{
    // Device numbers count the enabled devices only, so a disabled one in the middle of
    // the list never shifts a bus onto the wrong output.
    if (m_deviceShares > 0 && m_sharedDevices)
        return *m_sharedDevices;
    std::vector<audio::DeviceInfo> out;
    for (auto &d : m_lister ? m_lister() : std::vector<audio::DeviceInfo> {})
        if (d.enabled)
            out.push_back(d);
    // An empty list is not kept, so the next call asks the lister again.
    if (m_deviceShares > 0 && !out.empty())
        m_sharedDevices = out;
    return out;
}

// Calls nest: each call with true needs one with false, and the kept list is dropped when the
// count returns to 0. Between them, device numbers refer to one unchanging list, however often
// devices() is called.
void WaveEngine::shareDevices(bool on)
{
    m_deviceShares += on ? 1 : -1;
    if (m_deviceShares == 0)
        m_sharedDevices.reset();
}

// --- start-up and shut-down ----------------------------------------------------------------

void WaveEngine::startEngine()
{
    checkLibraryVersions();
}

// For driver type 1 the test is whether the JACK server answers a probe; otherwise it is whether
// at least one enabled ALSA device is listed. On failure the operator is told through the engine
// or by a box here.
bool WaveEngine::checkLibraryVersions()
{
    if (m_engine.active().activeDriverType == 1) {
        audio::JackServerInfo info;
        if (m_engine.asio().probeServer(info) == audio::AudioError::Ok)
            return true;
        m_engine.jackServerAbsent();
        return false;
    }
    if (!devices().empty())
        return true;
    showMessage(PromptIcon::Critical, QStringLiteral("ALSA"),
                QStringLiteral("ALSA does not exist. You may need to re-install the application."));
    return false;
}

void WaveEngine::initLibrary()
{
    AudioEngine::doEvents();
    m_engine.resetLibrary();
    AudioEngine::doEvents();
}

void WaveEngine::freeEngine()
{
    // The sync mixers' handles belong to the library, so they are freed before it is reset.
    freeSyncBuffers();
    m_engine.asio().freeEngine();
    m_engine.resetLibrary();
}

int WaveEngine::bufferLengthMs()
{
    switch (m_engine.active().activeBufferSize) {
    case 1:
        return 1000;
    case 2:
        return 2000;
    case 4:
        return 4000;
    default:
        // A setting other than 1, 2 or 4 is also rewritten: 3 gives 1000 ms and leaves 1 in the
        // active settings.
        m_engine.active().activeBufferSize = 1;
        return 1000;
    }
}

// --- output devices ------------------------------------------------------------------------

int16_t WaveEngine::deviceCount()
{
    // Capped to what the 16-bit result can hold.
    return int16_t(std::min<size_t>(devices().size(), 32767));
}

QString WaveEngine::deviceName(int16_t device)
{
    // Number 1 has a fixed name and is answered without looking at the list, even when no device
    // is there. From 2 on, number n is entry n - 1: with three devices, 3 gives list[2] and 4 is
    // unknown.
    if (device == 1)
        return QStringLiteral("Default Output Device");
    if (device <= 0)
        return kNoOutput;
    const auto list = devices();
    if (size_t(device) > list.size())
        return QStringLiteral("<Unknown Device>");
    return QString::fromStdString(list[size_t(device - 1)].name);
}

int16_t WaveEngine::newShowDevice(const QString &chosen)
{
    // The search starts at 2 because 1, the default device, is also the answer when nothing
    // matches. Of two devices with the same name the first is taken.
    for (int16_t n = 2; !chosen.isEmpty() && n <= deviceCount(); ++n) {
        if (deviceName(n) == chosen)
            return n;
    }
    return 1;
}

void WaveEngine::openDeviceAhead(int16_t device, float sampleRate)
{
    const auto list = devices();
    if (device < 1 || size_t(device) > list.size()
        || list[size_t(device - 1)].driver == kOfflineDriver)
        return;
    // The rate is rounded and the period derived just as in openOutputDevices(), so both ask for
    // the device with the same figures.
    const int rate = numeric::roundToInt(sampleRate);
    audio::AudioLibrary::openAlsaDeviceAhead(list[size_t(device - 1)].driver, rate,
                                             alsaPeriodFrames(rate));
}

void WaveEngine::createDevices()
{
    // The show's map is only read: where a bus plays here is the engine's.
    const ShowData &show = m_engine.show();
    const int n = deviceCount();
    std::vector<OutputDevice> &devices = m_engine.outputDevices;
    std::vector<AudioEngine::BusRoute> &routes = m_engine.busRoutes;
    // Both tables start over with a filler in slot 0, so the counts taken below are size - 1 and
    // cannot fall under 0.
    devices.assign(1, OutputDevice {});
    routes.assign(std::max<size_t>(show.busMap.size(), 1), AudioEngine::BusRoute {});
    bool incomplete = false;
    for (size_t b = 1; b < show.busMap.size(); ++b) {
        const int d = show.busMap[b].deviceNumber;
        // A bus with device 0 has no output and keeps its default route without a word. A number
        // beyond the present devices, say 5 when 3 are listed, also leaves the default route but
        // is reported once, after all buses are done.
        if (d != 0 && d <= n) {
            OutputDevice made;
            made.deviceNumber = int16_t(d);
            const int16_t index = AudioEngine::entryFor(
                devices, [d](const OutputDevice &o) { return o.deviceNumber == d; }, made);
            routes[b] = { index, true };
        } else if (d > 0) {
            incomplete = true;
        }
    }
    for (size_t i = 1; i < devices.size(); ++i) {
        OutputDevice &dev = devices[i];
        dev.deviceGuid = QStringLiteral("GUID");
        dev.deviceName = deviceName(dev.deviceNumber);
        dev.nameTag = QStringLiteral("NAME");
    }
    m_engine.busRoutesKnown = true;
    m_engine.busCount = int16_t(routes.size() - 1);
    m_engine.deviceCount = int16_t(devices.size() - 1);
    if (incomplete)
        showMessage(PromptIcon::Information, QStringLiteral("Audio System"),
                    QStringLiteral("Some bus mappings are incomplete, the audio system may have "
                                   "changed since this show was last saved!"));
}

// Returns -1 when every output entry opened and started, 0 when there is nothing to open, or the
// index of the first entry that failed. It is all or nothing: after a failure no device stays open
// and audioEngineRunning stays 0.
int16_t WaveEngine::openOutputDevices()
{
    m_openFailureTold = false;
    m_engine.audioEngineRunning = 0;
    AudioEngine::doEvents();
    m_handles.dimension(m_engine.playerCount, m_engine.busCount, m_engine.deviceCount);
    const auto list = devices();
    if (list.empty() || m_engine.deviceCount == 0)
        return 0;
    audio::AudioLibrary &lib = m_engine.library();
    const int rate = numeric::roundToInt(m_engine.active().activeSampleRate);
    for (int i = 1; i <= m_engine.deviceCount; ++i) {
        const OutputDevice &dev = m_engine.outputDevices[size_t(i)];
        // This start value stands when the device number is not in the list, so a vanished device
        // takes the same failure path as one that does not open.
        audio::AudioError err = audio::AudioError::Device;
        audio::DeviceId id = 0;
        if (dev.deviceNumber >= 1 && size_t(dev.deviceNumber) <= list.size()) {
            const std::string &driver = list[size_t(dev.deviceNumber - 1)].driver;
            // A listed offline device renders when its caller advances it (the program
            // bench); a 10 ms period keeps the ALSA latency near that of the original's.
            err = driver == kOfflineDriver
                ? lib.openOfflineDevice(rate, 2, id)
                : lib.openAlsaDevice(driver, rate, id, alsaPeriodFrames(rate));
            if (err == audio::AudioError::Ok)
                err = lib.device(id)->start();
        }
        if (err != audio::AudioError::Ok) {
            // One box, once: the same device failing again (the start-up's new show, then
            // the show it opens) is not told again until a device has opened.
            const QString failure = QStringLiteral("Unable to Open Device %1. Device may already "
                                                   "be in use or not connected. [Error=%2]")
                                        .arg(dev.deviceName)
                                        .arg(audio::errorCode(err));
            if (failure != m_toldFailure) {
                showMessage(PromptIcon::Critical, QStringLiteral("KVX DirectSound"),
                            failure
                                + QStringLiteral("\n\nAudio stays off until a device opens: "
                                                 "choose the driver and the buses' outputs in "
                                                 "Audio > Audio Setup... (a device chosen there "
                                                 "is kept for new shows)."));
                m_toldFailure = failure;
            }
            m_openFailureTold = true;
            // Only the output devices close: decoding (file checks, peak files) stays.
            lib.closeAllDevices();
            // Entries before the failed one already hold ids of devices that have just been
            // closed.
            m_handles.devices.assign(m_handles.devices.size(), 0);
            return int16_t(i);
        }
        m_handles.devices[size_t(i)] = id;
    }
    // Reached only when every device opened, so a failure that comes back later is told again.
    m_toldFailure.clear();
    m_engine.audioEngineRunning = -1;
    if (m_engine.active().useSync)
        initSyncBuffers();
    return -1;
}

// Gives every output entry an offline stereo device, whatever device number it carries, and shows
// no box. The result is -1 on success or the index of the entry that failed. The active sample
// rate is overwritten, since later steps such as the sync mixers read it from there.
int16_t WaveEngine::openOfflineDevices(int sampleRate, int blockFrames)
{
    m_engine.audioEngineRunning = 0;
    m_handles.dimension(m_engine.playerCount, m_engine.busCount, m_engine.deviceCount);
    audio::AudioLibrary &lib = m_engine.library();
    m_engine.active().activeSampleRate = float(sampleRate);
    for (int i = 1; i <= m_engine.deviceCount; ++i) {
        audio::DeviceId id = 0;
        if (lib.openOfflineDevice(sampleRate, 2, id, blockFrames) != audio::AudioError::Ok
            || lib.device(id)->start() != audio::AudioError::Ok)
            return int16_t(i);
        m_handles.devices[size_t(i)] = id;
    }
    m_engine.audioEngineRunning = -1;
    return -1;
}

audio::DeviceId WaveEngine::libraryDevice(int index) const
{
    return index >= 0 && size_t(index) < m_handles.devices.size() ? m_handles.devices[size_t(index)]
                                                                  : 0;
}

void WaveEngine::initSyncBuffers()
{
    freeSyncBuffers();
    audio::AudioLibrary &lib = m_engine.library();
    const int count = m_engine.deviceCount;
    // One slot per output entry plus the filler; a mixer that cannot be created leaves 0 in its
    // slot, which freeSyncBuffers() skips.
    m_handles.syncMixers.assign(size_t(count + 1), 0);
    const int rate = numeric::roundToInt(m_engine.active().activeSampleRate);
    for (int i = 1; i <= count; ++i) {
        audio::Handle h = 0;
        if (lib.createMixer(rate, 2, audio::MixerFlag::NonStop, libraryDevice(i), h)
            == audio::AudioError::Ok)
            m_handles.syncMixers[size_t(i)] = h;
    }
    // Linked to the first, so one play starts every device's silent mixer together.
    for (int i = 2; i <= count; ++i)
        lib.setLink(m_handles.syncMixers[1], m_handles.syncMixers[size_t(i)]);
    if (count >= 1)
        lib.play(m_handles.syncMixers[1], true);
    m_syncMixersActive = -1;
}

void WaveEngine::freeSyncBuffers()
{
    // The flag makes repeated calls harmless: initSyncBuffers() and freeEngine() both call this
    // without knowing whether mixers exist.
    if (m_syncMixersActive) {
        for (size_t i = 1; i < m_handles.syncMixers.size(); ++i)
            if (m_handles.syncMixers[i])
                m_engine.library().freeStream(m_handles.syncMixers[i]);
        std::fill(m_handles.syncMixers.begin(), m_handles.syncMixers.end(), 0);
    }
    m_syncMixersActive = 0;
}

// --- wrappers --------------------------------------------------------------------------------

int32_t WaveEngine::lengthInFrames(audio::Handle stream) const
{
    int64_t frames = 0;
    if (m_engine.library().length(stream, frames) != audio::AudioError::Ok || frames < 0)
        return 0;
    // A longer stream is capped instead of wrapping to a negative length; at 48 kHz the cap is
    // reached after about 12.4 hours.
    return int32_t(std::min<int64_t>(frames, INT32_MAX));
}

float WaveEngine::cpuUsage() const
{
    return m_engine.library().cpuLoad();
}

// Packs three numbers into one word: column 2, player 3, event 1 give 0x00020301. Nothing is
// masked, so player and event must lie in 0..255 and column in 0..65535, or they run into their
// neighbours' bits.
uint32_t WaveEngine::packCueEventData(int32_t column, int32_t player, int32_t event)
{
    return (uint32_t(column) << 16) | (uint32_t(player) << 8) | uint32_t(event);
}

} // namespace kvx
