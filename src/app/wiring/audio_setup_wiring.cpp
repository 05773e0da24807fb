#include "app/wiring/audio_setup_wiring.h"
#include "app/wiring/wiring_order.h"

#include "audio/control/audio_control.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/wave_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "audio/setup/audio_setup.h"
#include "audio/setup/default_routing_editor.h"
#include "audio/setup/tone_generator_entry.h"
#include "audio/setup/ui/audio_setup_window.h"
#include "audio/setup/ui/player_routing_window.h"
#include "platform/ui/prompter.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

namespace kvx {

AudioSetupServices programAudioSetupServices()
{
    AudioSetupServices s;
    s.alsaOutputs = [] {
        QStringList names;
        for (int16_t n = 1; n <= waveEngine().deviceCount(); ++n)
            names << waveEngine().deviceName(n);
        return names;
    };
    s.asioDevices = [] {
        QStringList names;
        const WaveEngineAsio &asio = waveEngineASIO();
        for (std::size_t i = 0; asio.asioDevicesListed > 0 && i + 1 < asio.asioDevices.size();
             ++i) {
            if (asio.asioDevices[i].usable != 0)
                names << asio.asioDevices[i].name;
        }
        return names;
    };
    s.asioDeviceIndex = [](const QString &name) {
        return waveEngineASIO().asioDeviceIndex(name);
    };
    s.openAsioDevice = [](int16_t index) {
        WaveEngineAsio &asio = waveEngineASIO();
        if (index < 0)
            asio.closeAsioDevice();
        else
            asio.openAsioDevice(index);
        QStringList pairs;
        for (int n = 1; n <= asio.asioOutputCount && n < int(asio.asioOutputNames.size()); ++n)
            pairs << asio.asioOutputNames[std::size_t(n)];
        return pairs;
    };
    s.freeEngine = [] {
        if (audioEngine().active().activeDriverType == 1 && waveEngineASIO().asioInitialised != 0)
            waveEngineASIO().freeEngine();
    };
    s.setActiveDriver = [](int16_t driver, int16_t device) {
        audioEngine().active().activeDriverType = driver;
        audioEngine().active().activeAsioDevice = device;
    };
    s.saveAudioSettings = [] {
        return registrycontrols::saveAudioSettings();
    };
    s.refreshPlayerNames = [] {
        audioControl().refreshPlayerNames();
    };
    s.restartAudioSystem = [] {
        audioEngine().restartAudioSystem();
    };
    s.updateToneDevices = [] {
        const ToneGeneratorEntry &tone = toneGeneratorEntry();
        if (tone.updateDevices && tone.visible && tone.visible())
            tone.updateDevices();
    };
    s.playerCount = audioEngine().playerCount;
    return s;
}

void openAudioSetup()
{
    const ToneGeneratorEntry &tone = toneGeneratorEntry();
    if (tone.stopTone && tone.visible && tone.visible())
        tone.stopTone();
    if (anyPlayerPlaying(audioEngine().playerTable())) {
        showMessage(PromptIcon::Critical, QStringLiteral("Audio Setup"),
                    QStringLiteral("Stop all audio playback before altering setup!"));
        return;
    }
    AudioSetup setup(showData(), settings().audio, programAudioSetupServices());
    setup.load();
    AudioSetupWindow window(setup, &KVX());
    window.exec();
}

void openPlayerRouting()
{
    DefaultRoutingEditor editor(showData(), audioEngine().busCount, audioEngine().playerCount,
                                settings().audio.usePlayerNames != 0);
    editor.load();
    PlayerRoutingWindow window(editor, &KVX());
    window.exec();
}

void wireAudioSetup(StartupServices &s)
{
    s.mainWindowShown.add(wiringorder::audioSetup, [] {
        KVX().setClickHandler(QStringLiteral("mnuAudioSetup"), [] { openAudioSetup(); });
        KVX().setClickHandler(QStringLiteral("mnuPlayerRouting"), [] { openPlayerRouting(); });
    });
}

} // namespace kvx
