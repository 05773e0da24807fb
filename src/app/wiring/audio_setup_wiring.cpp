#include "app/wiring/audio_setup_wiring.h"
#include "app/wiring/wiring_order.h"

#include "audio/control/audio_control.h"
#include "audio/engine/audio_engine.h"
#include "audio/setup/audio_setup.h"
#include "audio/setup/default_routing_editor.h"
#include "audio/setup/engine_setup_services.h"
#include "audio/setup/tone_generator_entry.h"
#include "audio/setup/ui/audio_setup_window.h"
#include "audio/setup/ui/player_routing_window.h"
#include "platform/ui/prompter.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

namespace kvx {

AudioSetupServices programAudioSetupServices()
{
    AudioSetupServices s = engineSetupServices(audioEngine());
    s.refreshPlayerNames = [] {
        audioControl().refreshPlayerNames();
    };
    s.updateToneDevices = [] {
        const ToneGeneratorEntry &tone = toneGeneratorEntry();
        if (tone.updateDevices && tone.visible && tone.visible())
            tone.updateDevices();
    };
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
    if (!editor.load())
        return;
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
