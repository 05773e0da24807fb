// The player editor in the running program on a private dummy JACK server (two buses):
// opened from the Audio menu's key, stepped to player 3, on a trimmed, looping entry routed
// to a routing group, photographed; then with its routing pop-up open on the Mono submenu.
#include "show/routing_group_list.h"
#include "show/show_data.h"
#include "show/startup.h"

#include "support/program_on_jack.h"
#include "support/show_buses.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::test;

namespace {

// Places in the main window with the editor placed by the show's window layout (measured
// on the screenshots): the player arrows' up button and the routing patch label.
constexpr QPoint kPlayerUp { 684, 117 };
constexpr QPoint kPatchLabel { 860, 342 };

ShowData editorShow(const QString &file)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, 2);
    addBandGroup(show);

    chainCues(show, 2);
    show.cueArray[1].description = QStringLiteral("Band in");
    show.cueArray[1].playerColumn = int16_t(show.playerEntries.addColumn());
    PlayerEntry &e = show.playerEntries.entry(3, show.cueArray[1].playerColumn);
    e.fileName = QFileInfo(file).fileName();
    e.filePath = file;
    e.inUse = -1;
    e.sampleRate = 48000;
    e.lengthSeconds = 3;
    e.startMarker = 4800;
    e.endMarker = 144000;
    e.trimmed = -1;
    e.loop1Enabled = 1;
    e.loop1Start = 4800;
    e.loop1End = 96000;
    e.level() = -20.f;
    e.pan = -20;
    e.routingType = 2;
    e.routingGroup = 1;
    e.patch = 1;
    // The editor opens beside the cue list.
    WindowLayout &w = show.workspaceLayout.wavPlayer;
    w.left = 7000;
    w.top = 300;
    w.width = 6600;
    w.height = 6000;
    return show;
}

} // namespace

TEST(ProgramPlayerEditor, TrimmedLoopingMultiRoutedEntryAndTheMonoSubmenu)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    ProgramOnJack run("kvxped_");
    ASSERT_TRUE(run.tone(QStringLiteral("band.wav"), 3, { "sine", "440" }));
    ASSERT_TRUE(run.start(editorShow(run.path(QStringLiteral("band.wav"))),
                          [](Settings &s) { s.audio.usePlayerNames = 0; }));
    XvfbProgram &program = run.program();
    // The show opens on cue 1.00: the editor opened on player 1 and stepped to player 3.
    ASSERT_TRUE(run.keys("shift+F5"));
    ASSERT_TRUE(run.click(kPlayerUp));
    ASSERT_TRUE(run.click(kPlayerUp));
    const QString png = QStringLiteral("player_editor_entry.png");
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"), png));
    // The trimmed length's pink box is on screen.
    EXPECT_GT(XvfbProgram::pixelsOf(screenshotPath(png), "rgb(255,192,192)"), 100)
        << program.errors().toStdString();

    // The routing pop-up from the patch label, on its Mono submenu.
    ASSERT_TRUE(run.click(kPatchLabel));
    ASSERT_TRUE(run.keys("Down Down Right"));
    // The pop-up windows lie over the main window: the whole screen is photographed.
    const QString menuPng
        = QStringLiteral(KVX_BINARY_DIR "/screenshots/player_editor_routing_mono.png");
    ASSERT_TRUE(XvfbProgram::runFor(QStringLiteral("import"),
                                    { QStringLiteral("-window"), QStringLiteral("root"), menuPng },
                                    program.displayEnvironment(), 30));
    EXPECT_TRUE(program.session("key --delay 50 Escape Escape"));
    EXPECT_TRUE(program.quit());
}
