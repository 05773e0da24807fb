// The module's start-up load fills the cue list's hooks and the menu commands, and the
// "MIDI Command" item shows the editor with its tick until the window is closed.
#include "cuelist/cue_list.h"
#include "midi/events/midi_control.h"
#include "midi/events/ui/midi_control_window.h"
#include "app/wiring/midi_events_wiring.h"
#include "platform/ui/prompter.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

TEST(MidiEventsWiring, LoadFillsHooksAndMenuCommands)
{
    RecordingPrompter prompter;
    Startup::initShowData(showData(), false);
    Startup::initProgramData(showData());
    StartupServices services;
    QStringList loaded;
    services.loadServiceWindow = [&](const QString &w) {
        loaded << w;
        return true;
    };
    wireMidiEventsModule(services);
    ASSERT_TRUE(services.loadServiceWindow(QStringLiteral("MSC")));
    EXPECT_FALSE(clist().hooks().cueMidi);
    ASSERT_TRUE(services.loadServiceWindow(QStringLiteral("MIDIControl")));
    EXPECT_EQ(loaded, (QStringList { "MSC", "MIDIControl" })); // the others still load
    EXPECT_TRUE(clist().hooks().cueMidi && clist().hooks().updateMidi);
    EXPECT_TRUE(MIDIControl().isLoaded());
    EXPECT_EQ(showData().workspaceLayout.MIDIControl.loaded, -1);
    for (const char *item : { "mnuControl", "mnuKeyzone", "mnuReplicatePC" })
        EXPECT_TRUE(KVX().hasClickHandler(QLatin1String(item))) << item;

    KVX().click(QStringLiteral("mnuControl"));
    EXPECT_TRUE(midiControlWindow().isVisible());
    EXPECT_TRUE(KVX().isTicked(QStringLiteral("mnuControl")));
    midiControlWindow().close();
    EXPECT_FALSE(midiControlWindow().isVisible());
    EXPECT_FALSE(KVX().isTicked(QStringLiteral("mnuControl")));
}

} // namespace
} // namespace kvx::test
