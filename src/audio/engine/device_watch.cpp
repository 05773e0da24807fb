#include "audio/engine/device_watch.h"

#include "audio/engine/audio_engine.h"
#include "audio/engine/wave_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/jack_device.h"
#include "platform/timer/periodic_timer.h"
#include "platform/timer/timer_service.h"

#include <algorithm>

namespace kvx {

DeviceWatch::DeviceWatch(AudioEngine &engine, TimerService *timers, std::function<bool()> reconnect)
    : m_engine(engine)
    , m_timers(timers)
    , m_reconnect(std::move(reconnect))
    , m_check(std::make_unique<PeriodicTimer>(timers))
    , m_poll(std::make_unique<PeriodicTimer>(timers))
{
    m_check->setIntervalMs(kCheckMs);
    m_check->setTimeoutHandler([this] { check(); });
    m_poll->setIntervalMs(kPollMs);
    m_poll->setTimeoutHandler([this] { poll(); });
}

DeviceWatch::~DeviceWatch() = default;

void DeviceWatch::watch()
{
    m_poll->setEnabled(false);
    m_seen.clear();
    m_check->setEnabled(true);
}

void DeviceWatch::pollServer()
{
    const audio::AudioDevice *quiet = m_engine.library().device(m_engine.asio().libraryDevice());
    m_quietFrames = quiet ? quiet->framesRendered() : -1;
    m_check->setEnabled(false);
    m_seen.clear();
    m_poll->setEnabled(true);
}

void DeviceWatch::stop()
{
    m_check->setEnabled(false);
    m_poll->setEnabled(false);
    m_seen.clear();
}

bool DeviceWatch::watching() const
{
    return m_check->isEnabled();
}

bool DeviceWatch::polling() const
{
    return m_poll->isEnabled();
}

int64_t DeviceWatch::nowMs() const
{
    return (m_timers ? *m_timers : timerService()).nowMs();
}

void DeviceWatch::check()
{
    audio::AudioLibrary &lib = m_engine.library();
    std::vector<audio::DeviceId> ids;
    if (m_engine.active().activeDriverType == 1)
        ids.push_back(m_engine.asio().libraryDevice());
    else
        for (int i = 1; i <= m_engine.deviceCount; ++i)
            ids.push_back(m_engine.wave().libraryDevice(i));
    const int64_t now = nowMs();
    std::vector<Seen> seen;
    bool stalled = false;
    for (audio::DeviceId id : ids) {
        audio::AudioDevice *device = lib.device(id);
        // An offline device renders only when its caller asks: silence there is no fault.
        if (!device || !device->running() || lib.offlineDevice(id))
            continue;
        const int64_t frames = device->framesRendered();
        auto it = std::find_if(m_seen.begin(), m_seen.end(),
                               [id](const Seen &s) { return s.device == id; });
        Seen s { id, frames, now };
        if (it != m_seen.end() && it->frames == frames) {
            s.sinceMs = it->sinceMs;
            if (now - s.sinceMs >= kStallMs) {
                device->reportFailure(audio::DeviceFailure::Stalled);
                stalled = true;
            }
        }
        seen.push_back(s);
    }
    m_seen = std::move(seen);
    // Reported at once, as the driver's own notice would be.
    if (stalled)
        m_engine.pumpEvents();
}

void DeviceWatch::poll()
{
    // A client that went quiet is still open: nothing is asked of JACK (a server that
    // hangs would hang us) until the server says it has gone, when the client is closed.
    WaveEngineAsio &asio = m_engine.asio();
    if (const audio::JackDevice *quiet = m_engine.library().jackDevice(asio.libraryDevice())) {
        // Rendering again: the server woke up and answers.
        if (!quiet->serverGone() && quiet->framesRendered() == m_quietFrames)
            return;
        asio.freeEngine();
    }
    audio::JackServerInfo info;
    if (audio::JackDevice::probe(m_engine.asio().jackConfig(), info) != audio::AudioError::Ok
        || info.playbackPorts.size() < 2)
        return;
    // One attempt per return of the server: a start that fails says why in its messages.
    m_poll->setEnabled(false);
    if (m_reconnect)
        m_reconnect();
}

} // namespace kvx
