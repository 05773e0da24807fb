#pragma once
// The audio engine of both drivers: owns the audio library, the active settings, the
// counters the rest of the program reads (audioEngineRunning, busCount, deviceCount) and
// the two drivers, and (re)starts and shuts down the audio system. UI thread only; the
// library's render threads never call into it.
#include "audio/engine/device_failure_reporter.h"
#include "audio/engine/engine_settings.h"
#include "audio/engine/player_state.h"
#include "platform/audio/audio_types.h"
#include "show/declarations.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kvx {

namespace audio {
class AudioLibrary;
} // namespace audio

struct ShowData;
struct AudioSettings;
struct OutputDevice; // complete where the engine is built (show/show_data.h)
class WaveEngine;
class WaveEngineAsio;
class EnginePlayers;
class DeviceWatch;
class OneShotTimer;
class PeriodicTimer;
class SocketWake;
class TimerService;

class AudioEngine
{
public:
    // Works on `show`'s bus map and output devices. Timers bind to `timers` (null: the
    // program's timer service).
    explicit AudioEngine(ShowData &show, TimerService *timers = nullptr);
    ~AudioEngine();
    AudioEngine(const AudioEngine &) = delete;
    AudioEngine &operator=(const AudioEngine &) = delete;

    audio::AudioLibrary &library() { return *m_library; }
    ShowData &show() { return m_show; }
    EngineSettings &active() { return m_active; }
    const EngineSettings &active() const { return m_active; }
    WaveEngine &wave() { return *m_wave; }
    WaveEngineAsio &asio() { return *m_asio; }

    // While one is held, the output devices (driver 0) and the JACK server (driver 1) are
    // asked what they have once, and the answer is shared: the start asks several times
    // within a moment (the check, the device list, the new show's bus, the start), and each
    // asking costs milliseconds, a JACK connection tens of them. No device or no server is
    // asked again, as it may have come meanwhile. Nests; UI thread.
    class DeviceAnswersShared
    {
    public:
        explicit DeviceAnswersShared(AudioEngine &engine);
        ~DeviceAnswersShared();
        DeviceAnswersShared(const DeviceAnswersShared &) = delete;
        DeviceAnswersShared &operator=(const DeviceAnswersShared &) = delete;

    private:
        AudioEngine &m_engine;
    };
    // The first asking done ahead, while the program waits anyway: what `driverType` will
    // use (ALSA's device list and the JACK server, or the JACK server) is asked now and the
    // answers stay shared until endAskedAhead(), which the start of the audio system calls
    // once it is over. What found nothing is asked again then (but for the JACK server
    // on ALSA, which only the set-up window's list reads). UI thread.
    // On ALSA the device a new show starts on is opened and set up then too, and the start
    // takes it over; endAskedAhead() closes it if it was not.
    void askDevicesAhead(const AudioSettings &stored);
    void endAskedAhead();
    DeviceFailureReporter &failures() { return m_failures; }
    // Stalled devices and the JACK server's return after a failure.
    DeviceWatch &deviceWatch() { return *m_watch; }
    // playerStates and playerRuntime (zeroed at every start of the audio system) and the
    // players of driver 1, which receive the syncs' records from the event pump.
    PlayerTable &playerTable() { return m_playerTable; }
    EnginePlayers &players() { return *m_players; }
    // Streams whose release waits until no player plays (freed with the library).
    declarations::DeferredStreamList &deferredStreams() { return m_deferred; }

    // -1 while the output devices (driver 0) or the JACK device (driver 1) run.
    int16_t audioEngineRunning = 0;
    int16_t playerCount = 64;
    int16_t busCount = 0;
    int16_t deviceCount = 0;

    // Where each bus of the show's map plays on this machine now, as the device builders
    // found it (element b for bus b; element 0 holds none). The show's own records stay as
    // they were read or as Audio Setup made them: a show built where other devices are
    // runs here on what there is, and saved again it is the show it was.
    struct BusRoute
    {
        int16_t deviceIndex = 0; // into outputDevices (driver 0) or the JACK pairs (driver 1)
        bool mapped = false;
    };
    std::vector<BusRoute> busRoutes;
    // The device builders' one entry per device or pair: the index of the first entry 1..
    // of `table` that `matches`, `made` appended when none does.
    template<typename T, typename Match>
    static int16_t entryFor(std::vector<T> &table, Match matches, T made)
    {
        for (size_t i = 1; i < table.size(); ++i)
            if (matches(table[i]))
                return int16_t(i);
        table.push_back(std::move(made));
        return int16_t(table.size() - 1);
    }
    bool busRoutesKnown = false; // from devices that answered
    // Driver 0: the devices the mapped buses use now, in the order of first use (element 0
    // holds none).
    std::vector<OutputDevice> outputDevices;
    bool busMapped(int bus) const;
    int16_t busDeviceIndex(int bus) const;
    // What a view shows as a bus's output: its caption (or, with none, the name of what it
    // plays on), or "<No Output>" while it has no output here.
    QString busOutputName(int bus) const;
    // The show's map takes what the builders found, as a map the program or the operator has
    // just made is saved: a bus without an output says "<No Output>" on device 0, and the
    // show's devices are the ones in use. Nothing changes while the devices were not known
    // (a JACK server that does not answer).
    void storeBusMapping();

    // Program start: player count, the active settings copied from `stored` (and the
    // corrected ones written back), bus map and devices emptied, the back end probed and
    // the JACK servers listed.
    void startAudioSystem(AudioSettings &stored);
    // Takes the stored rate, buffer sizes and thread switch again (the set-up window may have
    // changed them), frees both drivers, sets the library up again and opens the bus map's
    // outputs on the active driver. Says why when the program goes on without audio. A
    // JACK client that runs on the same server is kept: only what plays on it is freed.
    void restartAudioSystem();
    // A new show's single bus "Out 1" on the first output there is, then a restart. A JACK
    // server that does not answer keeps the driver: the bus waits on the first pair and the
    // engine starts when the server comes (an ASIO device that is not there falls back to
    // the ALSA driver, in the stored settings too).
    void initPrimaryDevice();
    // Program end: frees the active driver and stops the engine's timers.
    void shutdownAudioSystem();

    // The JACK server does not answer (driver 1): the program runs without audio and says
    // so once, with what to do, and the start or restart that found it so waits for the
    // server, joining it when it appears. Told again once the server has been joined, or
    // after rearmReports().
    void jackServerAbsent();
    // Waiting for the JACK server to appear.
    bool awaitingJackServer() const;
    // The operator restarts the audio (Audio Setup's CLOSE): every failure still there is
    // said again, once.
    void rearmReports();

    // The driver as the set-up window names it: 0 "Windows Soundsystem" (ALSA devices),
    // 1 "ASIO" (the JACK server); empty for any other type.
    static QString driverName(int16_t driverType);

    // Lets pending events run, as the set-up steps do between their stages (a no-op
    // without a Qt application).
    static void doEvents();

    // Frees every device and stream and makes a fresh library (nothing opened but the
    // no-sound device). Used by the drivers' set-up and release.
    void resetLibrary();

    // Drains what the render threads posted: device failures are reported here, the rest
    // goes to the event handler (called by the event pump timer while devices are open).
    // A failed JACK device is closed, every player stopped, and the server polled until
    // it is back, when the engine starts again by itself.
    void pumpEvents();
    // The GUI timer (meters and positions): runs while players play and 2 s after the last
    // one stopped, so the meters fall back to rest.
    bool guiTimerActive() const;
    // What each GUI tick does (the engine's own: read the playing players' levels).
    void setGuiTickHandler(std::function<void()> handler);

    // Hands library events to the players once they exist.
    void setEventHandler(std::function<void(const audio::UiEvent &)> handler)
    {
        m_eventHandler = std::move(handler);
    }

private:
    void deviceFailed(audio::DeviceId device, audio::DeviceFailure why);
    void deviceLost();
    bool reconnect();
    void startPump();
    void stopPump();
    // The GUI timer and, while devices are open, the event pump with it.
    void setGuiTimerRunning(bool on);

    ShowData &m_show;
    TimerService *m_timers;
    AudioSettings *m_stored = nullptr; // the settings the audio system started from
    EngineSettings m_active;
    std::unique_ptr<audio::AudioLibrary> m_library;
    std::unique_ptr<WaveEngine> m_wave;
    std::unique_ptr<WaveEngineAsio> m_asio;
    PlayerTable m_playerTable;
    std::unique_ptr<EnginePlayers> m_players;
    DeviceFailureReporter m_failures;
    std::unique_ptr<DeviceWatch> m_watch;
    declarations::DeferredStreamList m_deferred;
    // The render threads' records and device failures wake the UI thread through the
    // library's eventfd; the pump timer only runs beside the GUI timer (something plays,
    // or the meters fall), so an idle program has nothing due.
    std::unique_ptr<PeriodicTimer> m_pump;
    std::unique_ptr<SocketWake> m_wake;
    bool m_pumping = false; // devices are open
    bool m_jackAbsent = false; // the last asking found no JACK server
    std::unique_ptr<PeriodicTimer> m_guiTimer;
    std::unique_ptr<OneShotTimer> m_meterHold; // keeps the GUI timer 2 s after the last stop
    std::unique_ptr<PeriodicTimer> m_fadeTimer;
    std::function<void(const audio::UiEvent &)> m_eventHandler;
    // Last, so it ends before the drivers it shares the answers of.
    std::unique_ptr<DeviceAnswersShared> m_askedAhead;
};

// The program's engine and its two drivers (created on first use, over showData()).
AudioEngine &audioEngine();
WaveEngine &waveEngine();
WaveEngineAsio &waveEngineASIO();

} // namespace kvx
