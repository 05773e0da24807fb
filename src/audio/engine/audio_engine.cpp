#include "audio/engine/audio_engine.h"

#include "audio/engine/device_watch.h"
#include "audio/engine/engine_players.h"

#include "audio/engine/wave_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "platform/audio/alsa_device.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/jack_absence.h"
#include "platform/audio/jack_device.h"
#include "platform/timer/one_shot_timer.h"
#include "platform/timer/periodic_timer.h"
#include "platform/ui/prompter.h"
#include "show/settings/audio_settings.h"
#include "show/show_data.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <vector>

namespace kvx {

// Calls the event pump when the library's eventfd becomes readable.
class SocketWake
{
public:
    SocketWake(int fd, std::function<void()> onWake)
        : m_fd(fd)
        , m_notifier(fd, QSocketNotifier::Read)
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, std::move(onWake));
    }
    int fd() const { return m_fd; }
    void setEnabled(bool on) { m_notifier.setEnabled(on); }

private:
    int m_fd;
    QSocketNotifier m_notifier;
};

namespace {

const QString kAudioSystemTitle = QStringLiteral("Audio System");

// Render threads post at most a few records per cycle; 10 ms keeps syncs prompt while
// something plays (the eventfd wakes the pump sooner).
constexpr int kPumpIntervalMs = 10;
constexpr int kMeterHoldMs = 2000;

BusMapping primaryBus(int16_t deviceNumber, const QString &outputName)
{
    BusMapping bus;
    bus.busName = QStringLiteral("Out 1");
    bus.outputName = outputName;
    bus.deviceNumber = deviceNumber;
    bus.leftName = QStringLiteral("Out 1 L");
    bus.rightName = QStringLiteral("Out 1 R");
    return bus;
}

} // namespace

EngineSettings EngineSettings::fromStored(const AudioSettings &stored)
{
    EngineSettings s;
    const float rate = stored.sampleRate;
    s.activeSampleRate = (rate == 44100.f || rate == 48000.f || rate == 88200.f || rate == 96000.f
                          || rate == 192000.f)
        ? rate
        : 44100.f;
    s.activeBufferSize = stored.bufferSize;
    s.activeDriverType = stored.driverType;
    s.activeAsioDevice = stored.asioDevice;
    // Codes 1 to 5, as the set-up window offers them ("64KB" to "1024KB"): a 5 chosen there
    // is kept, not turned into 3 at the next start.
    s.activeAsioFileBuffer
        = (stored.asioFileBuffer >= 1 && stored.asioFileBuffer <= 5) ? stored.asioFileBuffer : 3;
    s.activeAsioBufferSize
        = (stored.asioBufferSize >= 1 && stored.asioBufferSize <= 7) ? stored.asioBufferSize : 4;
    s.activeAsioMultipleThread = stored.asioMultipleThread;
    s.useSync = stored.useSync;
    return s;
}

AudioEngine::AudioEngine(ShowData &show, TimerService *timers)
    : m_show(show)
    , m_timers(timers)
    , m_library(std::make_unique<audio::AudioLibrary>())
    , m_wave(std::make_unique<WaveEngine>(*this))
    , m_asio(std::make_unique<WaveEngineAsio>(*this))
    , m_players(std::make_unique<EnginePlayers>(*this, *m_asio, m_playerTable))
    , m_deferred([this](uint32_t h) { m_library->freeStream(h); })
{
    m_failures.setOnFailure([this] { deviceLost(); });
    audio::setJackAbsenceTold(false); // nothing told yet by this engine
    m_watch = std::make_unique<DeviceWatch>(*this, m_timers, [this] { return reconnect(); });
    m_playerTable.reset(playerCount);
    m_eventHandler = [this](const audio::UiEvent &e) {
        m_players->drainEvent(e);
    };
    // Until the audio control brings its own: the GUI tick (meters, positions, ends) every
    // 30 ms and the fade step every 50 ms, each running only while needed.
    m_guiTimer = std::make_unique<PeriodicTimer>(m_timers);
    m_guiTimer->setIntervalMs(30);
    m_guiTimer->setTimeoutHandler([this] { m_players->guiTick(); });
    m_fadeTimer = std::make_unique<PeriodicTimer>(m_timers);
    m_fadeTimer->setIntervalMs(m_players->globals.fadeTimerPeriod);
    m_fadeTimer->setTimeoutHandler([this] { m_players->fadeStep(); });
    PlayerHooks &hooks = m_players->hooks;
    m_meterHold = std::make_unique<OneShotTimer>(m_timers);
    m_meterHold->setIntervalMs(kMeterHoldMs);
    m_meterHold->setTimeoutHandler([this] { setGuiTimerRunning(false); });
    hooks.startGuiTimer = [this] {
        m_meterHold->stop();
        setGuiTimerRunning(true);
    };
    hooks.stopGuiTimer = [this] {
        if (m_guiTimer->isEnabled() && !m_meterHold->isEnabled())
            m_meterHold->start();
    };
    hooks.startFadeTimer = [this] {
        m_fadeTimer->setEnabled(true);
    };
    hooks.stopFadeTimer = [this] {
        m_fadeTimer->setEnabled(false);
    };
}

AudioEngine::~AudioEngine()
{
    stopPump();
    m_watch->stop();
    m_guiTimer->setEnabled(false);
    m_meterHold->stop();
    m_fadeTimer->setEnabled(false);
    m_asio->freeEngine();
}

QString AudioEngine::driverName(int16_t driverType)
{
    switch (driverType) {
    case 0:
        return QStringLiteral("Windows Soundsystem");
    case 1:
        return QStringLiteral("ASIO");
    default:
        return {};
    }
}

void AudioEngine::doEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void AudioEngine::resetLibrary()
{
    stopPump();
    m_deferred.clear();
    m_library->closeAllDevices();
    m_library = std::make_unique<audio::AudioLibrary>();
    // Volume and pan act in decibels, as the players' levels do.
    m_library->setVolumeCurve(audio::Curve::Logarithmic);
    m_library->setPanCurve(audio::Curve::Logarithmic);
}

bool AudioEngine::guiTimerActive() const
{
    return m_guiTimer->isEnabled();
}

void AudioEngine::setGuiTickHandler(std::function<void()> handler)
{
    m_guiTimer->setTimeoutHandler(std::move(handler));
}

void AudioEngine::startAudioSystem(AudioSettings &stored)
{
    playerCount = 64;
    m_stored = &stored;
    m_active = EngineSettings::fromStored(stored);
    m_wave->bufferLengthMs(); // corrects a stray buffer code
    // The corrections are kept, so the settings saved at exit hold them.
    stored.sampleRate = m_active.activeSampleRate;
    stored.asioBufferSize = m_active.activeAsioBufferSize;
    stored.asioFileBuffer = m_active.activeAsioFileBuffer;
    if (stored.guiStatsRefresh < 3 || stored.guiStatsRefresh > 8)
        stored.guiStatsRefresh = 4;
    stored.activeSampleRate = m_active.activeSampleRate;
    stored.activeBufferSize = m_active.activeBufferSize;
    audio::AudioLibrary::setLoopMemory(int64_t(std::max<qint16>(stored.loopMemoryMB, 0)) << 20);
    m_show.busMap.assign(1, BusMapping {});
    m_show.outputDevices.assign(1, OutputDevice {});
    busRoutes.assign(1, BusRoute {});
    outputDevices.assign(1, OutputDevice {});
    busRoutesKnown = false;
    audio::setJackAbsenceTold(false);
    PlayerGlobals &g = m_players->globals;
    g.systemLevelDb = stored.systemLevelDb;
    g.systemMuted = stored.systemMuted;
    g.enableLoop2 = stored.enableLoop2;
    g.cancelLoopMode = stored.cancelLoopMode;
    g.freeLater = stored.freeLater;
    if (stored.xFadeCurve > 0)
        g.activeXFadeCurve = stored.xFadeCurve;
    m_wave->startEngine();
    m_asio->listAsioDevices();
}

AudioEngine::DeviceAnswersShared::DeviceAnswersShared(AudioEngine &engine)
    : m_engine(engine)
{
    m_engine.wave().shareDevices(true);
    m_engine.asio().shareProbes(true);
}

AudioEngine::DeviceAnswersShared::~DeviceAnswersShared()
{
    m_engine.wave().shareDevices(false);
    m_engine.asio().shareProbes(false);
}

void AudioEngine::askDevicesAhead(const AudioSettings &stored)
{
    const int16_t driverType = stored.driverType;
    if (!m_askedAhead)
        m_askedAhead = std::make_unique<DeviceAnswersShared>(*this);
    // The start probes the JACK server on either driver (the set-up window lists it). On
    // ALSA only that list reads the answer, and the window asks again when it opens: a
    // server not found now is not looked for again during the start.
    if (driverType != 1)
        m_asio->shareMisses();
    audio::JackServerInfo info;
    m_asio->probeServer(info);
    if (driverType != 1) {
        // And the device a new show starts on is set up, for the start to take over.
        m_wave->openDeviceAhead(m_wave->newShowDevice(stored.newShowOutput),
                                EngineSettings::fromStored(stored).activeSampleRate);
    }
}

void AudioEngine::endAskedAhead()
{
    m_askedAhead.reset();
    audio::AudioLibrary::dropAlsaDeviceAhead();
}

void AudioEngine::restartAudioSystem()
{
    if (m_stored) {
        // The set-up window's values, corrected as at start-up; the driver and device stay.
        const EngineSettings set = EngineSettings::fromStored(*m_stored);
        m_active.activeSampleRate = set.activeSampleRate;
        m_active.activeBufferSize = set.activeBufferSize;
        m_active.activeAsioBufferSize = set.activeAsioBufferSize;
        m_active.activeAsioFileBuffer = set.activeAsioFileBuffer;
        m_active.activeAsioMultipleThread = set.activeAsioMultipleThread;
        m_stored->activeSampleRate = m_active.activeSampleRate;
        m_stored->activeBufferSize = m_active.activeBufferSize;
    }
    m_failures.rearm();
    m_watch->stop();
    m_jackAbsent = false;
    if (m_active.activeDriverType == 1 && m_active.activeAsioDevice != -1
        && m_asio->clientAlive()) {
        // One JACK client for the program's life: a show opened keeps it, and so the
        // connections other programs made to its ports. What played on it goes.
        stopPump();
        m_deferred.clear();
        m_wave->freeSyncBuffers();
        m_asio->freeMixers();
        m_library->freeAllStreams();
    } else {
        m_wave->freeEngine();
        m_wave->initLibrary();
    }
    m_playerTable.reset(playerCount);
    if (m_active.activeDriverType == 1) {
        if (m_active.activeAsioDevice == -1) {
            audioEngineRunning = 0;
            deviceCount = 0;
            showMessage(PromptIcon::Critical, kAudioSystemTitle,
                        QStringLiteral("No Audio Output Device selected: Audio System will be "
                                       "disabled"));
            return;
        }
        m_asio->setupDevices();
        if (m_jackAbsent) {
            // Said once already; the server is joined when it appears.
            deviceCount = 0;
            m_watch->pollServer();
            return;
        }
    } else {
        m_wave->setupDevices();
    }
    if (deviceCount == 0) {
        audioEngineRunning = 0;
        if (!m_wave->audioOffTold())
            showMessage(PromptIcon::Critical, kAudioSystemTitle,
                        QStringLiteral("No Audio Output Device could be initialized: Audio "
                                       "System will be disabled"));
        return;
    }
    int16_t result;
    QString name;
    if (m_active.activeDriverType == 1) {
        result = m_asio->startAsio();
        if (result > 0 && size_t(result) < m_asio->asioOutputs.size())
            name = m_asio->asioOutputs[size_t(result)].pairName;
    } else {
        result = m_wave->openOutputDevices();
        if (result > 0 && size_t(result) < outputDevices.size())
            name = outputDevices[size_t(result)].deviceName;
    }
    // A device that would not open has said so itself, with what to do: one box.
    if (result != -1 && !(m_active.activeDriverType != 1 && m_wave->openFailureTold())) {
        showMessage(PromptIcon::None, declarations::kDefaultErrorTitle,
                    (m_active.activeDriverType == 1
                         ? QStringLiteral("Failure in ASIO Initialization: ")
                         : QStringLiteral("Failure in DirectSound Initialization: "))
                        + name + QStringLiteral(". Please review device capabilities and re-map."));
        return;
    }
    startPump();
    m_watch->watch();
    if (m_active.activeDriverType == 1)
        audio::setJackAbsenceTold(false); // joined: a server that goes later is told again
}

void AudioEngine::initPrimaryDevice()
{
    bool made = false;
    bool asioGone = false;
    m_jackAbsent = false;
    if (m_active.activeDriverType == 1) {
        // A running client stays (the restart below keeps it); else it is probed afresh.
        if (!m_asio->clientAlive())
            m_asio->freeEngine();
        m_asio->openAsioDevice(m_active.activeAsioDevice);
        if (m_asio->asioOutputCount > 0) {
            m_show.busMap.assign(1, BusMapping {});
            m_show.busMap.push_back(primaryBus(1, m_asio->asioOutputNames[1]));
            made = true;
        } else if (m_jackAbsent) {
            // A server that starts after the program is common: the driver stays, the new
            // show's bus is on the first pair, and the engine starts once the server is
            // there (its pair's name is read from it then).
            m_show.busMap.assign(1, BusMapping {});
            m_show.busMap.push_back(primaryBus(1, QString()));
            deviceCount = 0;
            audioEngineRunning = 0;
            m_watch->pollServer();
            return;
        } else {
            asioGone = true;
            m_active.activeDriverType = 0;
            if (m_stored)
                m_stored->driverType = 0;
        }
    }
    if (!made) {
        // On Linux the "default" PCM is a device in its own right (it reaches the sound
        // server), so one listed device is enough.
        if (m_wave->deviceCount() >= 1) {
            if (asioGone)
                showMessage(PromptIcon::Critical, QStringLiteral("ASIO Device Unavailable"),
                            QStringLiteral("Previously used ASIO device is unavailable. Will "
                                           "attempt to initialise engine using DirectSound "
                                           "Primary Driver."));
            const int16_t device
                = m_wave->newShowDevice(m_stored ? m_stored->newShowOutput : QString());
            m_show.busMap.assign(1, BusMapping {});
            m_show.busMap.push_back(primaryBus(device, m_wave->deviceName(device)));
            made = true;
        } else {
            showMessage(PromptIcon::Warning, kAudioSystemTitle,
                        QStringLiteral("There are no available audio devices. Audio system will "
                                       "be disabled"));
            audioEngineRunning = 0;
        }
    }
    if (made) {
        restartAudioSystem();
        // The program made this map: it is saved as the builders found it.
        storeBusMapping();
    }
}

void AudioEngine::shutdownAudioSystem()
{
    stopPump();
    m_watch->stop();
    // Nothing of the engine stays due: its timers must not be touched again once the
    // application object is gone (the engine itself lives until the program exits).
    m_guiTimer->setEnabled(false);
    m_meterHold->stop();
    m_fadeTimer->setEnabled(false);
    if (m_active.activeDriverType == 1)
        m_asio->freeEngine();
    else
        m_wave->freeEngine();
    audioEngineRunning = 0;
}

void AudioEngine::startPump()
{
    if (!m_pump) {
        m_pump = std::make_unique<PeriodicTimer>(m_timers);
        m_pump->setIntervalMs(kPumpIntervalMs);
        // Only a backstop for the eventfd: it rides on the cursor's, the meters' or any
        // other timer's wake-up rather than waking the loop again a few ms later.
        m_pump->setEarlyAllowanceMs(kPumpIntervalMs);
        m_pump->setTimeoutHandler([this] { pumpEvents(); });
    }
    m_pumping = true;
    m_pump->setEnabled(m_guiTimer->isEnabled());
    const int fd = m_library->eventFd();
    if (QCoreApplication::instance() && fd >= 0 && (!m_wake || m_wake->fd() != fd))
        m_wake = std::make_unique<SocketWake>(fd, [this] { pumpEvents(); });
    if (m_wake)
        m_wake->setEnabled(true);
}

void AudioEngine::stopPump()
{
    m_pumping = false;
    if (m_pump)
        m_pump->setEnabled(false);
    // The library that owns the eventfd may go next.
    m_wake.reset();
}

void AudioEngine::setGuiTimerRunning(bool on)
{
    m_guiTimer->setEnabled(on);
    if (m_pump)
        m_pump->setEnabled(on && m_pumping);
}

void AudioEngine::pumpEvents()
{
    // Failures are handled once the library has finished its pass: handling one closes
    // the device and may open a box, whose event loop runs the pump again.
    std::vector<std::pair<audio::DeviceId, audio::DeviceFailure>> failed;
    m_library->processEvents([&](const audio::UiEvent &e) {
        if (e.kind == audio::LibraryEvent::DeviceFailed)
            failed.emplace_back(audio::DeviceId(e.handle), audio::DeviceFailure(e.value));
        else if (m_eventHandler)
            m_eventHandler(e);
    });
    for (const auto &[device, why] : failed)
        deviceFailed(device, why);
}

void AudioEngine::deviceFailed(audio::DeviceId device, audio::DeviceFailure why)
{
    if (!audioEngineRunning)
        return;
    const int code = audio::errorCode(audio::AudioError::Driver);
    QString reason;
    switch (why) {
    case audio::DeviceFailure::ServerShutdown:
        reason = QStringLiteral("the JACK server shut down or dropped the client");
        break;
    case audio::DeviceFailure::Stalled:
        reason = QStringLiteral("no audio rendered for %1 s").arg(DeviceWatch::kStallMs / 1000);
        break;
    default:
        reason = QStringLiteral("the device failed");
        break;
    }
    if (m_active.activeDriverType == 1) {
        if (device == m_asio->libraryDevice())
            m_failures.deviceFailed(1, m_asio->asioDriverFile, code, reason);
        return;
    }
    for (int i = 1; i <= deviceCount; ++i)
        if (m_wave->libraryDevice(i) == device && size_t(i) < outputDevices.size())
            return m_failures.deviceFailed(0, outputDevices[size_t(i)].deviceName, code, reason);
}

void AudioEngine::deviceLost()
{
    audioEngineRunning = 0;
    if (m_active.activeDriverType != 1) {
        m_watch->stop();
        return;
    }
    // Nothing can play on a client the server has dropped: the players stop (their views
    // say so), the client is closed, and the server is asked for until it is back. A client
    // that merely went quiet stays open until its server is known to be gone: closing it,
    // like any call to a server that hangs, could block here.
    if (m_players->hooks.stopAll)
        m_players->hooks.stopAll();
    // The failure's box has said the server is gone: a show opened meanwhile says no more.
    m_jackAbsent = true;
    audio::setJackAbsenceTold(true);
    const audio::JackDevice *jack = m_library->jackDevice(m_asio->libraryDevice());
    if (!jack || jack->failure() != audio::DeviceFailure::Stalled || jack->serverGone())
        m_asio->freeEngine();
    stopPump();
    m_watch->pollServer();
}

bool AudioEngine::reconnect()
{
    if (m_players->hooks.stopAll)
        m_players->hooks.stopAll();
    restartAudioSystem();
    if (!audioEngineRunning)
        return false;
    m_failures.log(QStringLiteral("%1 Device is back: Audio System restarted on %2")
                       .arg(DeviceFailureReporter::messageTitle(m_active.activeDriverType),
                            m_asio->asioDriverFile));
    return true;
}

void AudioEngine::jackServerAbsent()
{
    m_jackAbsent = true;
    audioEngineRunning = 0;
    if (audio::jackAbsenceTold())
        return;
    audio::setJackAbsenceTold(true);
    const QString text = QStringLiteral(
        "The JACK server is not running, so the program runs without audio for now. Start the "
        "server and the program joins it by itself (on a PipeWire desktop, start the program "
        "with pw-jack kvxpro3), or choose \"Windows Soundsystem\" (ALSA) as the Audio Driver "
        "in Audio > Audio Setup....");
    m_failures.log(text);
    showMessage(PromptIcon::Warning, QStringLiteral("JACK"), text);
}

bool AudioEngine::awaitingJackServer() const
{
    return m_active.activeDriverType == 1 && m_jackAbsent && m_watch->polling();
}

void AudioEngine::rearmReports()
{
    audio::setJackAbsenceTold(false);
    m_wave->forgetToldFailure();
}

// --- where the buses play ------------------------------------------------------------------

bool AudioEngine::busMapped(int bus) const
{
    return bus >= 1 && bus <= busCount && size_t(bus) < busRoutes.size()
        && busRoutes[size_t(bus)].mapped;
}

int16_t AudioEngine::busDeviceIndex(int bus) const
{
    return busMapped(bus) ? busRoutes[size_t(bus)].deviceIndex : int16_t(0);
}

QString AudioEngine::busOutputName(int bus) const
{
    if (!busMapped(bus) || size_t(bus) >= m_show.busMap.size())
        return QStringLiteral("<No Output>");
    if (const QString &caption = m_show.busMap[size_t(bus)].outputName; !caption.isEmpty())
        return caption;
    // A bus made before its output could be named (a JACK server that came later).
    const size_t index = size_t(busDeviceIndex(bus));
    if (m_active.activeDriverType == 1)
        return index < m_asio->asioOutputs.size() ? m_asio->asioOutputs[index].pairName : QString();
    return index < outputDevices.size() ? outputDevices[index].deviceName : QString();
}

void AudioEngine::storeBusMapping()
{
    if (!busRoutesKnown)
        return;
    for (size_t b = 1; b < m_show.busMap.size() && b < busRoutes.size(); ++b) {
        BusMapping &bus = m_show.busMap[b];
        const BusRoute &route = busRoutes[b];
        bus.deviceIndex = route.deviceIndex;
        bus.mapped = route.mapped ? -1 : 0;
        if (!route.mapped) {
            bus.deviceNumber = 0;
            bus.outputName = QStringLiteral("<No Output>");
        }
    }
    if (m_active.activeDriverType != 1)
        m_show.outputDevices = outputDevices;
}

// --- the program's instance ----------------------------------------------------------------

AudioEngine &audioEngine()
{
    static AudioEngine engine(showData());
    return engine;
}

WaveEngine &waveEngine()
{
    return audioEngine().wave();
}

WaveEngineAsio &waveEngineASIO()
{
    return audioEngine().asio();
}

} // namespace kvx
