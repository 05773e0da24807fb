// The waveform editor in the running program on a private dummy JACK server: opened from
// the player editor's Waveform button on cue 1's stereo entry with two loops' worth of
// markers and timed events, and photographed with its wave view and overview.
#include "show/show_data.h"
#include "show/startup.h"

#include "support/program_on_jack.h"
#include "support/show_buses.h"

#include <QFileInfo>
#include <QPoint>
#include <QStringList>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::test;

namespace {

// The player editor's Waveform button with the editor placed by the show's layout (as
// measured on the player editor's screenshots).
constexpr QPoint kWaveformButton { 618, 432 };

// Cue 1's player 1 plays a 20 s stereo file trimmed to 1..18 s, loop 1 from 4 to 6 s, with
// a GO of cue 2 at 2 s and a send of cue 2 at 7 s.
ShowData waveEditorShow(const QString &file)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, 2);
    chainCues(show, 2);
    show.cueArray[1].playerColumn = int16_t(show.playerEntries.addColumn());
    PlayerEntry &e = show.playerEntries.entry(1, show.cueArray[1].playerColumn);
    e.fileName = QFileInfo(file).fileName();
    e.filePath = file;
    e.inUse = -1;
    e.sampleRate = 48000;
    e.lengthSeconds = 17;
    e.startMarker = 48000;
    e.endMarker = 48000 * 18;
    e.trimmed = -1;
    e.loop1Enabled = 1;
    e.loop1Start = 48000 * 4;
    e.loop1End = 48000 * 6;
    e.patch = 1;
    e.cueEvents[0] = CueEvent { 48000 * 2, 1, 2, 0, 0, -1, {}, -1 };
    e.cueEvents[1] = CueEvent { 48000 * 7, 4, 2, 0, 0, -1, {}, 0 };
    WindowLayout &w = show.workspaceLayout.wavPlayer;
    w.left = 7000;
    w.top = 300;
    w.width = 6600;
    w.height = 7000;
    return show;
}

} // namespace

TEST(ProgramWaveEditor, OpensFromThePlayerEditorOnAStereoEntryWithLoopsAndEvents)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    ProgramOnJack run("kvxwav_");
    ASSERT_TRUE(
        run.tone(QStringLiteral("stereo.wav"), 20, { "sine", "300", "sine", "500", "vol", "0.5" }));
    ASSERT_TRUE(run.start(waveEditorShow(run.path(QStringLiteral("stereo.wav")))));
    XvfbProgram &program = run.program();
    const QByteArray main = run.main();
    ASSERT_TRUE(program.session("windowsize --sync " + main + " 1280 1000"));
    ASSERT_TRUE(program.session("windowfocus --sync " + main));
    ASSERT_TRUE(run.keys("shift+F5"));
    ASSERT_TRUE(run.click(kWaveformButton));
    const QString png = QStringLiteral("waveform_editor_x.png");
    const QString path = screenshotPath(png);
    // The editor writes the file's peak file on a worker while the UI thread idles, and
    // draws its lines once it has read it back: on a busy machine that outlasts any
    // idle wait, so the editor is photographed until its start line shows.
    bool saved = false;
    XvfbProgram::waitUntil(
        [&] {
            saved = program.screenshot(QStringLiteral("KVX Show Control"), png);
            return saved && XvfbProgram::pixelsOf(path, "rgb(0,255,0)") > 300;
        },
        30);
    ASSERT_TRUE(saved);
    // The wave view's background, its start line, loop 1's white region in the overview
    // and the event lines.
    EXPECT_GT(XvfbProgram::pixelsOf(path, "rgb(64,64,64)"), 100000)
        << program.errors().toStdString();
    EXPECT_GT(XvfbProgram::pixelsOf(path, "rgb(0,255,0)"), 300);
    EXPECT_GT(XvfbProgram::pixelsOf(path, "rgb(255,255,255)"), 1000);
    EXPECT_GT(XvfbProgram::pixelsOf(path, "rgb(251,157,57)"), 300);
    EXPECT_TRUE(program.quit());
}
