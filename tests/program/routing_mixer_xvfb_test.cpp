// The routing mixer in the running program on a private dummy JACK server (eight buses):
// opened from the player editor's Routing Mixer button on a multi-routed entry of cue 2.00,
// at the top left of the workspace, and photographed. (The Stop and bus-routed entries are
// photographed by the window's offscreen test.)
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

// The player editor's Routing Mixer button, with the editor placed by the show's window
// layout (measured on the screenshots).
constexpr QPoint kRoutingMixer { 712, 432 };

ShowData mixerShow(const QString &file)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, 8);
    show.cueArray.resize(2);
    for (int i = 0; i <= 1; ++i) {
        CueRecord &c = show.cueArray[size_t(i)];
        if (i > 0) {
            c.cueNumber = QStringLiteral("2.00");
            c.prevCue = 0;
        }
        c.nextCue = int16_t(i == 1 ? NO_NEXT_CUE : 1);
        c.listRow = int16_t(i + 1);
    }
    show.cueArray[1].description = QStringLiteral("Routing");
    const int column = show.playerEntries.addColumn();
    show.cueArray[1].playerColumn = int16_t(column);
    PlayerEntry &e = show.playerEntries.entry(1, column);
    e.inUse = -1;
    e.fileName = QFileInfo(file).fileName();
    e.filePath = file;
    e.sampleRate = 48000;
    e.lengthSeconds = 3;
    e.endMarker = 144000;
    e.routingType = 2;
    e.levels.fill(-100.f);
    e.level() = -6.f;
    e.levels[1] = -6.f;
    e.levels[2] = -12.f;
    e.levels[5] = 0.f;
    WindowLayout &w = show.workspaceLayout.wavPlayer;
    w.left = 7000;
    w.top = 300;
    w.width = 6600;
    w.height = 6000;
    return show;
}

} // namespace

TEST(ProgramRoutingMixer, OpensFromThePlayerEditorOnAMultiRoutedEntry)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    ProgramOnJack run("kvxrmx_", 16);
    ASSERT_TRUE(run.tone(QStringLiteral("tone.wav"), 3, { "sine", "1000" }));
    ASSERT_TRUE(run.start(mixerShow(run.path(QStringLiteral("tone.wav"))),
                          [](Settings &s) { s.audio.usePlayerNames = 0; }));
    XvfbProgram &program = run.program();
    ASSERT_TRUE(run.keys("shift+F5"));
    ASSERT_TRUE(run.click(kRoutingMixer));
    const QString png = QStringLiteral("routing_mixer_program_entry.png");
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"), png));
    EXPECT_GT(QFileInfo(screenshotPath(png)).size(), 1000);
    EXPECT_TRUE(program.quit());
}
