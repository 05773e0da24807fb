/*
 * Brings up one JACK server as the output of the whole show, with a stereo mixer for each playback
 * pair that a bus uses. Work goes in two steps: createDevices reads the server's pairs and maps
 * the buses onto them, then startAsio sizes its handle tables from that map, opens the client and
 * lets startMixers bind the mixers. The probe made in the first step is kept for the second. A
 * client still running on the server set passes through both steps and gets new mixers. Flags and
 * results use -1 for yes and 0 for no, and the output lists keep an empty slot 0 so that numbering
 * starts at 1.
 */
#include "audio/engine/wave_engine_asio.h"

#include "audio/engine/audio_engine.h"
#include "platform/audio/audio_library.h"
#include "platform/numeric/numeric.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"

#include <cmath>

namespace kvx {

namespace {

const QString kAsioTitle = QStringLiteral("ASIO");

} // namespace

WaveEngineAsio::WaveEngineAsio(AudioEngine &engine)
    : m_engine(engine)
{
    m_config.clientName = "kvxpro3";
    m_config.connectPorts = true;
}

void WaveEngineAsio::setServerName(const QString &server)
{
    // A running client is not touched here. m_openedServer still holds the old name, so
    // clientAlive() turns false when the names differ and the next openAsioDevice closes the
    // client. The shared answers go because they describe the former server.
    m_config.serverName = server.toStdString();
    m_sharedProbe.reset();
    m_sharedMiss.reset();
}

void WaveEngineAsio::shareProbes(bool on)
{
    // Calls must come in pairs: the shared answers are dropped when the depth is back at 0, so an
    // inner off leaves them in place for the outer user.
    m_probeShares += on ? 1 : -1;
    if (m_probeShares == 0) {
        m_sharedProbe.reset();
        m_sharedMiss.reset();
        m_shareMisses = false;
    }
}

audio::AudioError WaveEngineAsio::probeServer(audio::JackServerInfo &info)
{
    if (m_probeShares > 0 && m_sharedProbe) {
        info = *m_sharedProbe;
        return audio::AudioError::Ok;
    }
    // On a shared miss `info` stays as the caller passed it, so it may be read only after Ok.
    if (m_probeShares > 0 && m_sharedMiss)
        return *m_sharedMiss;
    const audio::AudioError err = audio::JackDevice::probe(m_config, info);
    // The miss branch needs no depth test of its own: m_shareMisses can be set only while sharing
    // is on and is cleared when the depth returns to 0.
    if (err == audio::AudioError::Ok && m_probeShares > 0)
        m_sharedProbe = info;
    else if (err != audio::AudioError::Ok && m_shareMisses)
        m_sharedMiss = err;
    return err;
}

void WaveEngineAsio::connectAhead()
{
    audio::JackDevice::connectAhead(m_config);
}

void WaveEngineAsio::dropAhead()
{
    audio::JackDevice::dropAhead();
}

void WaveEngineAsio::listAsioDevices()
{
    // One device: the JACK server the engine is set to. A test connection tells whether
    // it runs and how many playback ports it has.
    asioDevices.assign(1, AsioDevice {});
    int16_t listed = 0;
    AsioDevice &dev = asioDevices[0];
    // Named after the server it reaches, as jackd names it: the one set, else the one
    // JACK_DEFAULT_SERVER names, else "default".
    QString server = QString::fromStdString(m_config.serverName);
    if (server.isEmpty())
        server = qEnvironmentVariable("JACK_DEFAULT_SERVER");
    if (server.isEmpty())
        server = QStringLiteral("default");
    dev.name = QStringLiteral("JACK (%1)").arg(server);
    audio::JackServerInfo info;
    if (probeServer(info) == audio::AudioError::Ok) {
        dev.usable = -1;
        dev.outputChannels = int16_t(info.playbackPorts.size());
        dev.stereoPairs = int16_t(numeric::roundToInt(dev.outputChannels / 2.0));
        ++listed;
    }
    asioDevices.push_back(AsioDevice {});
    // The count is 1 even when the server is silent; asioDevicesListed and the record's `usable`
    // tell whether it answered.
    asioDeviceCount = 1;
    asioDevicesListed = listed;
}

int16_t WaveEngineAsio::asioDeviceIndex(const QString &name) const
{
    int16_t found = -1;
    // `i + 1 < size()` leaves out the closing empty record, and on a list not yet filled it avoids
    // the unsigned wrap that `size() - 1` would give.
    for (size_t i = 0; i + 1 < asioDevices.size(); ++i)
        if (asioDevices[i].name == name)
            found = int16_t(i);
    return found;
}

void WaveEngineAsio::stopAndFree()
{
    // Closes the device only. The bus mixers stay in m_handles until freeMixers().
    if (m_device)
        m_engine.library().closeDevice(m_device);
    m_device = 0;
    asioStarted = 0;
    asioInitialised = 0;
}

bool WaveEngineAsio::clientAlive() const
{
    const audio::JackDevice *jack = m_device ? m_engine.library().jackDevice(m_device) : nullptr;
    // The name compared is the one in force when the client was opened, so a server chosen since
    // then counts as not alive even while the old client runs well.
    return jack && jack->running() && m_openedServer == m_config.serverName;
}

void WaveEngineAsio::openAsioDevice(int16_t device)
{
    // Slot 0 stays an empty name so that a pair number indexes the list directly.
    asioOutputCount = 0;
    asioOutputNames.assign(1, QString());
    m_probe.reset();
    if (validDevice(device) && clientAlive()) {
        // The client that runs stays, and so do the connections made to its ports: its
        // pairs are what a probe would find.
        for (const std::string &pair : m_engine.library().jackDevice(m_device)->pairNames())
            asioOutputNames.push_back(QString::fromStdString(pair));
        asioOutputCount = int16_t(asioOutputNames.size() - 1);
        return;
    }
    stopAndFree();
    // With -1 the pair count stays 0, so a following mapBuses() maps no bus, and no message is
    // shown.
    if (device == -1)
        return;
    audio::JackServerInfo info;
    const audio::AudioError err
        = validDevice(device) ? probeServer(info) : audio::AudioError::Device;
    if (err != audio::AudioError::Ok) {
        m_engine.audioEngineRunning = 0;
        // A server that does not answer is not running (yet): said once, with what to do.
        if (validDevice(device))
            m_engine.jackServerAbsent();
        else
            showMessage(PromptIcon::Critical, kAsioTitle,
                        QStringLiteral("Unable to Open ASIO Device. Device may already be in use "
                                       "or not connected. [Error=%1]")
                            .arg(audio::errorCode(err)));
        return;
    }
    // Kept together with its device number: startAsio takes it over only if the active device is
    // still the same.
    m_probe = info;
    m_probedDevice = device;
    for (const std::string &pair : info.pairNames)
        asioOutputNames.push_back(QString::fromStdString(pair));
    asioOutputCount = int16_t(info.pairNames.size());
    fillDriverInfo(info);
}

void WaveEngineAsio::closeAsioDevice()
{
    asioOutputCount = 0;
    asioOutputNames.assign(1, QString());
    stopAndFree();
}

void WaveEngineAsio::createDevices()
{
    // The pairs must be known first, since mapBuses() checks every bus against asioOutputCount.
    openAsioDevice(m_engine.active().activeAsioDevice);
    mapBuses();
}

void WaveEngineAsio::mapBuses()
{
    // The show's map is only read: where a bus plays here is the engine's.
    const ShowData &show = m_engine.show();
    const int n = asioOutputCount;
    std::vector<AudioEngine::BusRoute> &routes = m_engine.busRoutes;
    asioOutputs.assign(1, AsioOutput {});
    // Every bus starts with an empty route, which is what an unmapped bus keeps. At least one slot
    // is made, so the bus count below is 0 and not -1 when busMap is empty.
    routes.assign(std::max<size_t>(show.busMap.size(), 1), AudioEngine::BusRoute {});
    for (size_t b = 1; b < show.busMap.size(); ++b) {
        const int p = show.busMap[b].deviceNumber;
        if (p < 1 || p > n)
            continue;
        AsioOutput made;
        made.pair = int16_t(p);
        // Entries are matched by pair number, so buses on the same pair can share one output and
        // with it one mixer.
        const int16_t index = AudioEngine::entryFor(
            asioOutputs, [p](const AsioOutput &o) { return o.pair == p; }, made);
        routes[b] = { index, true };
    }
    // A server that did not answer lists no pairs: where the buses play is not known then.
    m_engine.busRoutesKnown = n > 0;
    m_engine.busCount = int16_t(routes.size() - 1);
    m_engine.deviceCount = int16_t(asioOutputs.size() - 1);
    for (size_t i = 1; i < asioOutputs.size(); ++i) {
        AsioOutput &out = asioOutputs[i];
        out.pairName = asioOutputNames[size_t(out.pair)];
        out.kind = kAsioTitle;
        // Channels count from 0: pair 1 starts at channel 0, pair 3 at (3 - 1) * 2 = 4.
        out.firstChannel = int16_t((out.pair - 1) * 2);
    }
}

int16_t WaveEngineAsio::startAsio()
{
    // Cleared before doEvents(), so whatever runs in there already finds the engine marked as
    // stopped.
    m_engine.audioEngineRunning = 0;
    AudioEngine::doEvents();
    const bool kept = clientAlive();
    // freeMixers() finds the mixers through m_handles, so it has to run before dimension() sets up
    // the tables again.
    if (kept)
        freeMixers();
    const int pairs = m_engine.deviceCount;
    m_handles.dimension(m_engine.playerCount, m_engine.busCount, pairs);
    m_engine.deferredStreams().clear();
    audio::AudioLibrary &lib = m_engine.library();
    if (kept) {
        m_probe.reset();
        return startMixers(QStringLiteral("Start device."));
    }

    auto failed = [&](const QString &what, audio::AudioError err) -> int16_t {
        m_engine.audioEngineRunning = 0;
        showMessage(PromptIcon::Critical, kAsioTitle,
                    QStringLiteral("Unable to %1 Device may already be in use or not connected. "
                                   "[Error=%2]")
                        .arg(what)
                        .arg(audio::errorCode(err)));
        stopAndFree();
        return 0;
    };

    // The probe that mapped the buses a moment ago is reused: each JACK connection costs
    // tens of milliseconds.
    audio::JackServerInfo info;
    audio::AudioError err = audio::AudioError::Device;
    if (m_probe && m_probedDevice == m_engine.active().activeAsioDevice) {
        info = *m_probe;
        err = audio::AudioError::Ok;
    } else if (validDevice(m_engine.active().activeAsioDevice)) {
        err = probeServer(info);
    }
    // A probe serves one start only; a later start without a new openAsioDevice asks the server
    // again.
    m_probe.reset();
    if (err != audio::AudioError::Ok)
        return failed(QStringLiteral("Open Device."), err);
    fillDriverInfo(info);

    err = lib.openJackDevice(m_config, m_device);
    if (err != audio::AudioError::Ok) {
        // Zeroed before failed(), whose stopAndFree() would otherwise try to close a device that
        // never opened.
        m_device = 0;
        return failed(QStringLiteral("Open Device."), err);
    }
    m_openedServer = m_config.serverName;
    asioInitialised = -1;
    return startMixers(QStringLiteral("Start device."));
}

int16_t WaveEngineAsio::startOffline(int sampleRate, int pairs, int blockFrames)
{
    // The device and mixers are released through the library, so this comes before the library is
    // reset.
    freeEngine();
    m_engine.resetLibrary();
    asioOutputCount = int16_t(pairs);
    asioOutputNames.assign(1, QString());
    // The made-up names must be in place before mapBuses(), which copies them into the outputs.
    // Two pairs give "offline_1 + offline_2" and "offline_3 + offline_4".
    for (int p = 1; p <= pairs; ++p)
        asioOutputNames.push_back(
            QStringLiteral("offline_%1 + offline_%2").arg(2 * p - 1).arg(2 * p));
    mapBuses();
    m_engine.audioEngineRunning = 0;
    m_handles.dimension(m_engine.playerCount, m_engine.busCount, m_engine.deviceCount);
    m_engine.deferredStreams().clear();
    const audio::AudioError err
        = m_engine.library().openOfflineDevice(sampleRate, 2 * pairs, m_device, blockFrames);
    if (err != audio::AudioError::Ok) {
        // Unlike startAsio, a failed open here returns 0 without a message.
        m_device = 0;
        return 0;
    }
    asioInitialised = -1;
    return startMixers(QStringLiteral("Start device."));
}

int16_t WaveEngineAsio::startMixers(const QString &what)
{
    const int pairs = m_engine.deviceCount;
    audio::AudioLibrary &lib = m_engine.library();
    audio::AudioError err = audio::AudioError::Ok;
    auto failed = [&](audio::AudioError e) -> int16_t {
        m_engine.audioEngineRunning = 0;
        showMessage(PromptIcon::Critical, kAsioTitle,
                    QStringLiteral("Unable to %1 Device may already be in use or not connected. "
                                   "[Error=%2]")
                        .arg(what)
                        .arg(audio::errorCode(e)));
        stopAndFree();
        return 0;
    };
    // Every mixer runs at the device's rate, and so does the rest of the engine.
    audio::AudioDevice *device = lib.device(m_device);
    // m_device must be open by now, as the pointer is used unchecked.
    m_engine.active().activeSampleRate = float(device->sampleRate());
    for (int i = 1; i <= pairs; ++i) {
        audio::Handle mixer = 0;
        err = lib.createMixer(device->sampleRate(), 2, audio::MixerFlag::NonStop,
                              audio::kNoSoundDevice, mixer);
        if (err == audio::AudioError::Ok)
            err = lib.bindOutput(m_device, asioOutputs[size_t(i)].firstChannel, mixer);
        if (err != audio::AudioError::Ok)
            return failed(err);
        m_handles.asioBusMixers[size_t(i)] = mixer;
    }
    asioThreads = m_engine.active().activeAsioMultipleThread ? pairs : 1;
    // On a fresh device the mixers are all bound before it starts. A kept client is already
    // running while its new mixers are bound.
    err = device->start();
    if (err != audio::AudioError::Ok)
        return failed(err);
    // The period is the server's: the client asks it for the one the buffer code names
    // once it is active (a server that refuses keeps its own).
    if (audio::JackDevice *jack = lib.jackDevice(m_device)) {
        // Relies on the limits and preferred period that fillDriverInfo() stored. An equal period
        // is not requested again.
        const int32_t period = bufferLengthSamples();
        if (jack->periodFrames() != period)
            jack->setPeriodFrames(period);
    }
    asioStarted = -1;
    // Read after the period request, so that the figures shown come from the device as it now
    // runs.
    readDriverInfo();
    m_engine.audioEngineRunning = -1;
    return -1;
}

void WaveEngineAsio::fillDriverInfo(const audio::JackServerInfo &info)
{
    asioBufferMin = audio::JackDevice::kMinPeriod;
    asioBufferMax = audio::JackDevice::kMaxPeriod;
    asioBufferPref = info.bufferFrames;
    asioRate = info.sampleRate;
    asioDriverName = QStringLiteral("JACK");
    asioDriverFile = m_config.serverName.empty() ? QStringLiteral("default")
                                                 : QString::fromStdString(m_config.serverName);
    // One period in milliseconds: 1024 frames at 48000 Hz give about 21.3. A rate of 0 gives 0
    // instead of a division by zero.
    asioOutputLatency = info.sampleRate > 0 ? info.bufferFrames * 1000.0 / info.sampleRate : 0;
}

void WaveEngineAsio::readDriverInfo()
{
    // A running client knows the server's figures; only a free device needs a probe.
    if (audio::AudioDevice *device = m_device ? m_engine.library().device(m_device) : nullptr) {
        // Only the figures that can change are refreshed; limits and driver names stay as the last
        // fillDriverInfo() left them.
        asioBufferPref = device->periodFrames();
        asioRate = device->sampleRate();
        // The engine's own output buffer, one period, as the probe gives it: what the server
        // adds after our ports depends on its back end and connections, and changes with them.
        asioOutputLatency = device->periodFrames() * 1000.0 / device->sampleRate();
        return;
    }
    audio::JackServerInfo info;
    if (probeServer(info) == audio::AudioError::Ok)
        fillDriverInfo(info);
}

void WaveEngineAsio::showControlPanel()
{
    showMessage(PromptIcon::Information, kAsioTitle,
                QStringLiteral("The JACK server has no control panel to show. Its rate and "
                               "ports are set where the server is started; the buffer size "
                               "is set here."));
}

int32_t WaveEngineAsio::bufferLengthSamples() const
{
    // Equal limits leave no choice, so the buffer code is ignored. This also holds before any
    // probe, when both are 0 and the result is 0.
    if (asioBufferMin == asioBufferMax)
        return numeric::roundToInt(asioBufferPref);
    int32_t n;
    const int16_t code = m_engine.active().activeAsioBufferSize;
    // Code 1 gives 64 and code 5 gives 1024 frames. Any other code takes the server's own period,
    // and the limits below apply to both cases.
    if (code >= 1 && code <= 7)
        n = 32 << code; // 64 .. 4096
    else
        n = numeric::roundToInt(asioBufferPref);
    if (n > asioBufferMax)
        n = numeric::roundToInt(asioBufferMax);
    if (n < asioBufferMin)
        n = numeric::roundToInt(asioBufferMin);
    return n;
}

float WaveEngineAsio::dbToGain(float db)
{
    // Amplitude scale: 0 dB gives 1.0, -20 dB gives 0.1, +20 dB gives 10.
    return float(std::pow(10.0, double(db) / 20.0));
}

int32_t WaveEngineAsio::fileBufferBytes()
{
    // A reference, so an invalid code is corrected in the active settings too. Code 3 gives 32768
    // * 8 = 262144 bytes.
    int16_t &code = m_engine.active().activeAsioFileBuffer;
    if (code < 1 || code > 5)
        code = 3;
    return 32768 << code;
}

void WaveEngineAsio::freeEngine()
{
    // The device goes first, so it is closed before the mixers that feed it are freed.
    stopAndFree();
    freeMixers();
}

void WaveEngineAsio::freeMixers()
{
    for (audio::Handle &mixer : m_handles.asioBusMixers) {
        if (mixer)
            m_engine.library().freeStream(mixer);
        // Zeroed through the reference, so a second call finds nothing left to free.
        mixer = 0;
    }
}

} // namespace kvx
