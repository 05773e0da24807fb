// The audio set-up reaches the program's tone generator through the entry that the wiring
// fills: asked only while the window is open, it stops the tone and lists the new outputs.
#include "app/wiring/audio_tools_wiring.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "audio/setup/tone_generator_entry.h"
#include "audio/tools/tone_generator.h"
#include "platform/ui/prompter.h"
#include "shell/startup_services.h"
#include "show/show_data.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// This works on the program-wide show, engine and tone generator instead of a fixture's own, so
// the tone and the engine have to be shut down at the end.
TEST(ToneEntryWiring, TheSetUpStopsAndUpdatesTheProgramsToneGenerator)
{
    RecordingPrompter prompter;
    StartupServices services;
    wireAudioTools(services);
    const ToneGeneratorEntry &entry = toneGeneratorEntry();
    ASSERT_TRUE(entry.visible && entry.stopTone && entry.updateDevices);
    WindowLayout &layout = showData().workspaceLayout.toneGenerator;
    layout.visible = 0;
    EXPECT_FALSE(entry.visible());
    // The entry was fetched before this change, so visible() has to read the layout at each call.
    layout.visible = -1;
    EXPECT_TRUE(entry.visible());

    BusMapping bus;
    bus.busName = QStringLiteral("Out 1");
    bus.deviceNumber = 1;
    // Entry 0 is a blank placeholder; real buses count from 1.
    showData().busMap = { BusMapping {}, bus };
    audioEngine().active().activeDriverType = 1;
    ASSERT_EQ(audioEngine().asio().startOffline(48000, 1), -1);
    // load() refuses while the engine does not count as running.
    audioEngine().audioEngineRunning = -1;
    ToneGenerator &tone = toneGenerator();
    ASSERT_TRUE(tone.load());
    // Called directly, this needs no queued answer as activate() does.
    tone.runTone();
    ASSERT_EQ(tone.toneRunning, -1);
    ASSERT_NE(tone.engine().toneStream(), 0u);
    entry.stopTone();
    EXPECT_EQ(tone.toneRunning, 0);
    EXPECT_EQ(tone.engine().toneStream(), 0u);

    // The tone runs again so that updateDevices() has something to stop.
    tone.runTone();
    // The same bus twice still gives two entries, as the list follows buses and not distinct
    // devices.
    showData().busMap.push_back(bus);
    ASSERT_EQ(audioEngine().asio().startOffline(48000, 1), -1);
    entry.updateDevices();
    EXPECT_EQ(tone.toneRunning, 0);
    EXPECT_EQ(tone.outputs().size(), 2);
    tone.unload();
    audioEngine().shutdownAudioSystem();
}

} // namespace
} // namespace kvx::test
