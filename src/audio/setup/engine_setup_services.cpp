#include "audio/setup/engine_setup_services.h"

#include "audio/engine/audio_engine.h"
#include "audio/engine/wave_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "show/settings/registry_controls.h"

namespace kvx {

AudioSetupServices engineSetupServices(AudioEngine &engine)
{
    AudioSetupServices s;
    AudioEngine *e = &engine;
    s.listDevices = [e] {
        e->asio().listAsioDevices();
    };
    s.alsaOutputs = [e] {
        QStringList names;
        for (int16_t n = 1; n <= e->wave().deviceCount(); ++n)
            names << e->wave().deviceName(n);
        return names;
    };
    s.asioDevices = [e] {
        QStringList names;
        const WaveEngineAsio &asio = e->asio();
        for (std::size_t i = 0; asio.asioDevicesListed > 0 && i + 1 < asio.asioDevices.size();
             ++i) {
            if (asio.asioDevices[i].usable != 0)
                names << asio.asioDevices[i].name;
        }
        return names;
    };
    s.asioDeviceIndex = [e](const QString &name) {
        return e->asio().asioDeviceIndex(name);
    };
    s.openAsioDevice = [e](int16_t index) {
        WaveEngineAsio &asio = e->asio();
        if (index < 0)
            asio.closeAsioDevice();
        else
            asio.openAsioDevice(index);
        QStringList pairs;
        for (int n = 1; n <= asio.asioOutputCount && n < int(asio.asioOutputNames.size()); ++n)
            pairs << asio.asioOutputNames[std::size_t(n)];
        return pairs;
    };
    // From here until CLOSE the engine does not play; CLOSE restarts it.
    s.freeEngine = [e] {
        if (e->active().activeDriverType == 1 && e->asio().asioInitialised != 0)
            e->asio().freeEngine();
    };
    s.setActiveDriver = [e](int16_t driver, int16_t device) {
        e->active().activeDriverType = driver;
        e->active().activeAsioDevice = device;
    };
    s.saveAudioSettings = [] {
        return registrycontrols::saveAudioSettings();
    };
    s.restartAudioSystem = [e] {
        // The operator restarts the audio: what still fails says so again.
        e->rearmReports();
        e->restartAudioSystem();
        // The operator has just made this map: from now on it is saved as it plays here.
        e->storeBusMapping();
    };
    s.playerCount = engine.playerCount;
    return s;
}

} // namespace kvx
