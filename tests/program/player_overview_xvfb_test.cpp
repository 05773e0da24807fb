// The player overview in the running program on a private dummy JACK server: the show opens
// with the overview split in its layout; GO on a cue of two players turns both rows to
// "[PLAYING]" with their bars, the second (a dynamic player of a hidden group) in the lower
// grid; the toolbar's Snapshot button opens "WavPlayer Snapshot List".
#include "show/show_data.h"
#include "show/startup.h"

#include "support/program_on_jack.h"
#include "support/show_buses.h"

#include <QFileInfo>
#include <QPoint>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::test;

namespace {

// The overview's "Snapshot" button in the main window, with the overview placed by the
// show's layout below the cue list.
constexpr QPoint kSnapshotButton { 573, 429 };

ShowData twoPlayerShow(const QString &a, const QString &b)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, 1);
    chainCues(show, 1);
    CueRecord &c = show.cueArray[1];
    c.description = QStringLiteral("Two players");
    c.playerColumn = int16_t(show.playerEntries.addColumn());
    int player = 1;
    for (const QString &file : { a, b }) {
        PlayerEntry &e = show.playerEntries.entry(player++, c.playerColumn);
        e.fileName = QFileInfo(file).fileName();
        e.filePath = file;
        e.inUse = -1;
        e.sampleRate = 48000;
        e.lengthSeconds = 20;
        e.endMarker = 48000 * 20;
        e.level() = -20.f;
        e.patch = 1;
    }
    // Split, with group 2 hidden; player 2 is a dynamic player of group 2, so it is listed
    // in the lower grid while it plays.
    DsListViewSettings &v = show.dsListViewSettings;
    v.group1 = v.group3 = v.group4 = -1;
    v.group2 = 0;
    v.splitWindow = 1;
    v.splitRatio = 0.6f;
    show.defaultRouting[2].visibilityGroup = 2;
    show.defaultRouting[2].dynamic = -1;
    // The overview opens with the show, below the cue list. The cue list's own place is
    // set too: the program's default one reaches down to the live mixer's foot.
    WindowLayout &list = show.workspaceLayout.clist;
    list.left = 0;
    list.top = 0;
    list.width = 10000;
    list.height = 4800;
    list.visible = -1;
    WindowLayout &w = show.workspaceLayout.dslist;
    w.left = 0;
    w.top = 5000;
    w.width = 10000;
    w.height = 4400;
    w.visible = -1;
    return show;
}

} // namespace

TEST(ProgramPlayerOverview, GoShowsPlayingRowsAndSnapshotOpensTheList)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    ProgramOnJack run("kvxovw_", 2);
    for (const char *name : { "strings.wav", "drums.wav" })
        ASSERT_TRUE(run.tone(QLatin1String(name), 20, { "sine", "440", "vol", "0.2" }));
    ASSERT_TRUE(run.start(twoPlayerShow(run.path(QStringLiteral("strings.wav")),
                                        run.path(QStringLiteral("drums.wav")))));
    XvfbProgram &program = run.program();
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"),
                                   QStringLiteral("player_overview_idle.png")));

    ASSERT_TRUE(program.session("key --delay 0 space"));
    ASSERT_TRUE(XvfbProgram::waitUntil([&] { return program.log().contains("1.00"); }, 20))
        << program.log().toStdString();
    // The rows are rebuilt about 100 ms after the GO; the bars move with the GUI tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(program.settled());
    const QString png = QStringLiteral("player_overview_playing.png");
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"), png));
    // Light green bars under the two playing rows.
    EXPECT_GT(XvfbProgram::pixelsOf(screenshotPath(png), "rgb(128,255,128)"), 40)
        << program.errors().toStdString();

    // The toolbar's Snapshot button (measured on the screenshot) captures and opens the list;
    // the overview is brought in front of the cue list first.
    ASSERT_TRUE(run.keys("shift+F6"));
    ASSERT_TRUE(run.click(kSnapshotButton));
    EXPECT_FALSE(program.waitForWindow(QStringLiteral("WavPlayer Snapshot List")).isEmpty())
        << program.errors().toStdString();
    EXPECT_TRUE(program.screenshot(QStringLiteral("WavPlayer Snapshot List"),
                                   QStringLiteral("player_overview_snapshot.png")));
    EXPECT_FALSE(program.errors().contains("error", Qt::CaseInsensitive))
        << program.errors().toStdString();
    EXPECT_TRUE(program.quit());
}
