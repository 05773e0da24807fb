// The cue timeline in the running program on a private dummy JACK server: an eight-track
// cue of sox-made tones opened with Shift+F8 in the dark theme, its peak files scanned on
// the way, the cursor placed on the ruler, photographed.
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"

#include "support/program_on_jack.h"
#include "support/show_buses.h"

#include <QFileInfo>
#include <QPoint>
#include <QThread>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::test;

namespace {

// A point on the time ruler in the main window (measured on the screenshot; the timeline
// opens in the bottom right corner of the work area, clear of most of the cue list).
constexpr QPoint kRulerClick { 880, 526 };

ShowData timelineShow(const QStringList &files)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, 2);
    chainCues(show, 1);
    CueRecord &c = show.cueArray[1];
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
    ProgramOnJack run("kvxtl_");
    QStringList files;
    for (int p = 1; p <= 8; ++p) {
        const QString name = QStringLiteral("track%1.wav").arg(p);
        const QString wave = p % 2 ? QStringLiteral("sine") : QStringLiteral("square");
        ASSERT_TRUE(run.tone(
            name, 4, { wave, QString::number(110 * p), "vol", QString::number(0.3 + 0.08 * p) },
            p % 3 ? 2 : 1));
        files << run.path(name);
    }
    ASSERT_TRUE(run.start(timelineShow(files), [](Settings &s) {
        s.appearance.darkTheme = -1;
        s.appearance.timelineColourTheme = 0;
    }));
    XvfbProgram &program = run.program();
    ASSERT_TRUE(run.keys("shift+F8"));
    // Peak files are written beside the audio files while the tracks are drawn (the scan
    // may still be writing the last when the window is idle again).
    for (const QString &f : files) {
        const QString peaks = f.left(f.size() - 3) + QStringLiteral("kpf");
        EXPECT_TRUE(XvfbProgram::waitUntil([&] { return QFileInfo::exists(peaks); }, 20))
            << f.toStdString();
    }
    // A click on the ruler places the cursor.
    ASSERT_TRUE(run.click(kRulerClick));
    const QString png = QStringLiteral("timeline_eight_tracks.png");
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"), png));
    const QString shot = screenshotPath(png);
    // Track 1's clip colour and the dark lanes are on screen.
    EXPECT_GT(XvfbProgram::pixelsOf(shot, "rgb(192,192,255)"), 1000)
        << program.errors().toStdString();
    EXPECT_GT(XvfbProgram::pixelsOf(shot, "rgb(48,48,48)"), 1000);
    EXPECT_GT(XvfbProgram::pixelsOf(shot, "rgb(255,0,100)"), 20); // the cursor

    // Space plays from the cursor (the play button turns light green) and stops again. Only
    // the button row left of the clock is looked at: the cursor may have followed the play
    // past the clips.
    const QRect buttonRow(280, 476, 720, 32);
    const char *green = "g-r>0.03 && g-b>0.03";
    EXPECT_EQ(XvfbProgram::pixelsWhere(shot, green, buttonRow), 0);
    // The playing view redraws every cursor tick, so the program is not idle: the button is
    // looked at until it shows (a slow build may take a while).
    ASSERT_TRUE(program.session("key --delay 100 space"));
    const QString playing = QStringLiteral("timeline_playing.png");
    long greenPixels = 0;
    for (int look = 0; look < 40 && greenPixels <= 500; ++look) {
        ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"), playing));
        greenPixels = XvfbProgram::pixelsWhere(screenshotPath(playing), green, buttonRow);
        if (greenPixels <= 500)
            QThread::msleep(250);
    }
    EXPECT_GT(greenPixels, 500);
    ASSERT_TRUE(run.keys("space"));
    EXPECT_TRUE(program.quit());
}
