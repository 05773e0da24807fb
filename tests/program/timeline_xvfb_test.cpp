// The cue timeline in the running program on a private dummy JACK server: an eight-track
// cue of sox-made tones opened with Shift+F8 in the dark theme, its peak files scanned on
// the way, the cursor placed on the ruler, photographed.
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
#include <QThread>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::test;

namespace {

// A point on the time ruler in the main window (measured on the screenshot).
constexpr QPoint kRulerClick { 600, 140 };

ShowData timelineShow(const QStringList &files)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, 2);
    show.cueArray.resize(2);
    show.cueArray[0].nextCue = 1;
    show.cueArray[0].listRow = 1;
    CueRecord &c = show.cueArray[1];
    c.cueNumber = QStringLiteral("1.00");
    c.prevCue = 0;
    c.nextCue = int16_t(NO_NEXT_CUE);
    c.listRow = 2;
    c.description = QStringLiteral("Eight tracks");
    c.playerColumn = int16_t(show.playerEntries.addColumn());
    for (int p = 1; p <= files.size(); ++p) {
        PlayerEntry &e = show.playerEntries.entry(p, c.playerColumn);
        e.fileName = QFileInfo(files[p - 1]).fileName();
        e.filePath = files[p - 1];
        e.inUse = -1;
        e.sampleRate = 48000;
        e.lengthSeconds = 4;
        e.endMarker = 4 * 48000;
        e.waitTime = float((p - 1) * 750);
        e.fadeTime() = p % 2 ? 1.f : 0.f;
        e.fadeOutTime = p % 3 ? 0.f : 1.5f;
        e.patch = 1;
    }
    return show;
}

} // namespace

TEST(ProgramTimeline, EightTrackCueInTheDarkTheme)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    JackTestServer server { 4, 256, 48000, "kvxtl_" };
    ASSERT_TRUE(server.up());
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QStringList files;
    for (int p = 1; p <= 8; ++p) {
        const QString f = temp.filePath(QStringLiteral("track%1.wav").arg(p));
        const QString wave = p % 2 ? QStringLiteral("sine") : QStringLiteral("square");
        ASSERT_TRUE(
            runProgram("sox",
                       { "-n", "-r", "48000", "-c", p % 3 ? "2" : "1", "-b", "16", f, "synth", "4",
                         wave, QString::number(110 * p), "vol", QString::number(0.3 + 0.08 * p) }));
        files << f;
    }
    const QString showPath = temp.filePath(QStringLiteral("show.kvx3"));
    ShowData show = timelineShow(files);
    ASSERT_EQ(saveShowFile(show, showPath), -1);
    ASSERT_TRUE(
        writeProgramSettings(temp.filePath(QStringLiteral("settings.ini")), [](Settings &s) {
            useJack(s);
            s.appearance.darkTheme = -1;
            s.appearance.timelineColourTheme = 0;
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
    ASSERT_TRUE(program.session("key --delay 100 shift+F8"));
    ASSERT_TRUE(program.settled());
    // Peak files were written beside the audio files while the tracks were drawn.
    for (const QString &f : files)
        EXPECT_TRUE(QFileInfo::exists(f.left(f.size() - 3) + QStringLiteral("kpf")))
            << f.toStdString();
    // A click on the ruler places the cursor.
    ASSERT_TRUE(
        program.xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), main,
                          QString::number(kRulerClick.x()), QString::number(kRulerClick.y()),
                          QStringLiteral("click"), QStringLiteral("1") }));
    ASSERT_TRUE(program.settled());
    const QString png = QStringLiteral("timeline_eight_tracks.png");
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"), png));
    const QString shot = QStringLiteral(KVX_BINARY_DIR "/screenshots/") + png;
    // Track 1's clip colour and the dark lanes are on screen.
    EXPECT_GT(XvfbProgram::pixelsOf(shot, "rgb(192,192,255)"), 1000)
        << program.errors().toStdString();
    EXPECT_GT(XvfbProgram::pixelsOf(shot, "rgb(48,48,48)"), 1000);
    EXPECT_GT(XvfbProgram::pixelsOf(shot, "rgb(255,0,100)"), 20); // the cursor

    // Space plays from the cursor (the play button turns light green) and stops again. Only
    // the button row left of the clock is looked at: the cursor may have followed the play
    // past the clips, and the button's green is a gradient.
    const QRect buttonRow(0, 88, 880, 32);
    const char *green = "g-r>0.03 && g-b>0.03";
    EXPECT_EQ(XvfbProgram::pixelsWhere(shot, green, buttonRow), 0);
    // The playing view redraws every cursor tick, so the program is not idle: the button is
    // looked at until it shows (a slow build may take a while).
    ASSERT_TRUE(program.session("key --delay 100 space"));
    const QString playing = QStringLiteral("timeline_playing.png");
    long greenPixels = 0;
    for (int look = 0; look < 40 && greenPixels <= 500; ++look) {
        ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"), playing));
        greenPixels = XvfbProgram::pixelsWhere(
            QStringLiteral(KVX_BINARY_DIR "/screenshots/") + playing, green, buttonRow);
        if (greenPixels <= 500)
            QThread::msleep(250);
    }
    EXPECT_GT(greenPixels, 500);
    ASSERT_TRUE(program.session("key --delay 100 space"));
    ASSERT_TRUE(program.settled());
    EXPECT_TRUE(program.quit());
}
