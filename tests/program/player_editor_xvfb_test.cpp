// The player editor in the running program on a private dummy JACK server (two buses):
// opened from the Audio menu's key, stepped to player 3, on a trimmed, looping entry routed
// to a routing group, photographed; then with its routing pop-up open on the Mono submenu.
#include "show/routing_group_list.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include "../audio/engine/engine_test_util.h"
#include "support/program_settings.h"
#include "support/show_buses.h"
#include "support/xvfb_program.h"

#include <QFileInfo>
#include <QPoint>
#include <QTemporaryDir>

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

    show.cueArray.resize(3);
    for (int i = 0; i <= 2; ++i) {
        CueRecord &c = show.cueArray[size_t(i)];
        if (i > 0) {
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.prevCue = int16_t(i - 1);
        }
        c.nextCue = int16_t(i == 2 ? NO_NEXT_CUE : i + 1);
        c.listRow = int16_t(i + 1);
    }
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

class ProgramPlayerEditor : public testing::Test
{
protected:
    JackTestServer server { 4, 256, 48000, "kvxped_" };
    QTemporaryDir temp;
};

TEST_F(ProgramPlayerEditor, TrimmedLoopingMultiRoutedEntryAndTheMonoSubmenu)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    ASSERT_TRUE(server.up());
    ASSERT_TRUE(temp.isValid());
    const QString tone = temp.filePath(QStringLiteral("band.wav"));
    ASSERT_TRUE(runProgram(
        "sox", { "-n", "-r", "48000", "-c", "2", "-b", "16", tone, "synth", "3", "sine", "440" }));
    const QString showPath = temp.filePath(QStringLiteral("show.kvx3"));
    ShowData show = editorShow(tone);
    ASSERT_EQ(saveShowFile(show, showPath), -1);
    ASSERT_TRUE(
        writeProgramSettings(temp.filePath(QStringLiteral("settings.ini")), [](Settings &s) {
            useJack(s);
            s.audio.usePlayerNames = 0;
        }));
    QProcessEnvironment env;
    env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.qname());
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), temp.path(), { showPath }, env);
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    const QByteArray main = program.waitForWindow(QStringLiteral("KVX Show Control"));
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.startSession());
    ASSERT_TRUE(program.session("windowfocus --sync " + main));
    const auto click = [&](QPoint at) {
        return program.xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), main,
                                 QString::number(at.x()), QString::number(at.y()),
                                 QStringLiteral("click"), QStringLiteral("1") })
            && program.settled();
    };
    // The show opens on cue 1.00: the editor opened on player 1 and stepped to player 3.
    ASSERT_TRUE(program.session("key --delay 100 shift+F5"));
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(click(kPlayerUp));
    ASSERT_TRUE(click(kPlayerUp));
    const QString png = QStringLiteral("player_editor_entry.png");
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"), png));
    // The trimmed length's pink box is on screen.
    EXPECT_GT(XvfbProgram::pixelsOf(QStringLiteral(KVX_BINARY_DIR "/screenshots/") + png,
                                    "rgb(255,192,192)"),
              100)
        << program.errors().toStdString();

    // The routing pop-up from the patch label, on its Mono submenu.
    ASSERT_TRUE(click(kPatchLabel));
    ASSERT_TRUE(program.session("key --delay 100 Down Down Right"));
    ASSERT_TRUE(program.settled());
    // The pop-up windows lie over the main window: the whole screen is photographed.
    const QString menuPng
        = QStringLiteral(KVX_BINARY_DIR "/screenshots/player_editor_routing_mono.png");
    ASSERT_TRUE(XvfbProgram::runFor(QStringLiteral("import"),
                                    { QStringLiteral("-window"), QStringLiteral("root"), menuPng },
                                    program.displayEnvironment(), 30));
    EXPECT_TRUE(program.session("key --delay 50 Escape Escape"));
    EXPECT_TRUE(program.quit());
}
