// The player overview in the running program on a private dummy JACK server: the show opens
// with the overview split in its layout; GO on a cue of two players turns both rows to
// "[PLAYING]" with their bars, the second (a dynamic player of a hidden group) in the lower
// grid; the toolbar's Snapshot button opens "WavPlayer Snapshot List".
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

// The overview's "Snapshot" button in the main window, with the overview placed by the
// show's layout below the cue list.
constexpr QPoint kSnapshotButton { 573, 429 };

// Pixels of one colour in a PNG (ImageMagick).
long pixelsOf(const QString &png, const char *colour)
{
    const auto out = XvfbProgram::runFor(
        QStringLiteral("convert"),
        { png, QStringLiteral("-fill"), QStringLiteral("black"), QStringLiteral("+opaque"),
          QLatin1String(colour), QStringLiteral("-fill"), QStringLiteral("white"),
          QStringLiteral("-opaque"), QLatin1String(colour), QStringLiteral("-format"),
          QStringLiteral("%[fx:round(mean*w*h)]"), QStringLiteral("info:") },
        QProcessEnvironment::systemEnvironment(), 30);
    return out ? QString::fromLatin1(*out).trimmed().toLong() : -1;
}

ShowData twoPlayerShow(const QString &a, const QString &b)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, 1);
    show.cueArray.resize(2);
    show.cueArray[0].nextCue = 1;
    CueRecord &c = show.cueArray[1];
    c.cueNumber = QStringLiteral("1.00");
    c.description = QStringLiteral("Two players");
    c.prevCue = 0;
    c.nextCue = NO_NEXT_CUE;
    c.listRow = 2;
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
    // The overview opens with the show, below the cue list.
    WindowLayout &w = show.workspaceLayout.dslist;
    w.left = 0;
    w.top = 5000;
    w.width = 10000;
    w.height = 4400;
    w.visible = -1;
    return show;
}

} // namespace

class ProgramPlayerOverview : public testing::Test
{
protected:
    JackTestServer server { 2, 256, 48000, "kvxovw_" };
    QTemporaryDir temp;
};

TEST_F(ProgramPlayerOverview, GoShowsPlayingRowsAndSnapshotOpensTheList)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    ASSERT_TRUE(server.up());
    ASSERT_TRUE(temp.isValid());
    QStringList tones;
    for (const char *name : { "strings.wav", "drums.wav" }) {
        tones << temp.filePath(QLatin1String(name));
        ASSERT_TRUE(runProgram("sox",
                               { "-n", "-r", "48000", "-c", "2", "-b", "16", tones.last(), "synth",
                                 "20", "sine", "440", "vol", "0.2" }));
    }
    const QString showPath = temp.filePath(QStringLiteral("show.kvx3"));
    ShowData show = twoPlayerShow(tones[0], tones[1]);
    ASSERT_EQ(saveShowFile(show, showPath), -1);
    ASSERT_TRUE(
        writeProgramSettings(temp.filePath(QStringLiteral("settings.ini")), [](Settings &s) {
            useJack(s);
            s.audio.asioBufferSize = 3; // 256 frames
            s.audio.sampleRate = 48000.f;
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
    EXPECT_GT(pixelsOf(QStringLiteral(KVX_BINARY_DIR "/screenshots/") + png, "rgb(128,255,128)"),
              40)
        << program.errors().toStdString();

    // The toolbar's Snapshot button (measured on the screenshot) captures and opens the list;
    // the overview is brought in front of the cue list first.
    ASSERT_TRUE(program.session("key --delay 100 shift+F6"));
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"),
                                  QString::fromLatin1(main), QString::number(kSnapshotButton.x()),
                                  QString::number(kSnapshotButton.y()), QStringLiteral("click"),
                                  QStringLiteral("1") }));
    ASSERT_TRUE(program.settled());
    EXPECT_FALSE(program.waitForWindow(QStringLiteral("WavPlayer Snapshot List")).isEmpty())
        << program.errors().toStdString();
    EXPECT_TRUE(program.screenshot(QStringLiteral("WavPlayer Snapshot List"),
                                   QStringLiteral("player_overview_snapshot.png")));
    EXPECT_FALSE(program.errors().contains("error", Qt::CaseInsensitive))
        << program.errors().toStdString();
    EXPECT_TRUE(program.quit());
}
