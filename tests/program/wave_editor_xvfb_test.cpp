// The waveform editor in the running program on a private dummy JACK server: opened from
// the player editor's Waveform button on cue 1's stereo entry with two loops' worth of
// markers and timed events, and photographed with its wave view and overview.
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
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::test;

namespace {

// The player editor's Waveform button with the editor placed by the show's layout (as
// measured on the player editor's screenshots).
constexpr QPoint kWaveformButton { 618, 432 };

long waveColours(const QString &png, const char *colour)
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

// Cue 1's player 1 plays a 20 s stereo file trimmed to 1..18 s, loop 1 from 4 to 6 s, with
// a GO of cue 2 at 2 s and a send of cue 2 at 7 s.
ShowData waveEditorShow(const QString &file)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, 2);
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
    JackTestServer server { 4, 256, 48000, "kvxwav_" };
    ASSERT_TRUE(server.up());
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString tone = temp.filePath(QStringLiteral("stereo.wav"));
    ASSERT_TRUE(runProgram("sox",
                           { "-n", "-r", "48000", "-c", "2", "-b", "16", tone, "synth", "20",
                             "sine", "300", "sine", "500", "vol", "0.5" }));
    const QString showPath = temp.filePath(QStringLiteral("show.kvx3"));
    ShowData show = waveEditorShow(tone);
    ASSERT_EQ(saveShowFile(show, showPath), -1);
    ASSERT_TRUE(writeProgramSettings(temp.filePath(QStringLiteral("settings.ini")),
                                     [](Settings &s) { useJack(s); }));
    QProcessEnvironment env;
    env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.qname());
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), temp.path(), { showPath }, env);
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    const QByteArray main = program.waitForWindow(QStringLiteral("KVX Show Control"));
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.startSession());
    ASSERT_TRUE(program.session("windowsize --sync " + main + " 1280 1000"));
    ASSERT_TRUE(program.session("windowfocus --sync " + main));
    ASSERT_TRUE(program.session("key --delay 100 shift+F5"));
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(
        program.xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), main,
                          QString::number(kWaveformButton.x()), QString::number(kWaveformButton.y()),
                          QStringLiteral("click"), QStringLiteral("1") }));
    ASSERT_TRUE(program.settled());
    const QString png = QStringLiteral("waveform_editor_x.png");
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"), png));
    const QString path = QStringLiteral(KVX_BINARY_DIR "/screenshots/") + png;
    // The wave view's background, its start line, loop 1's white region in the overview
    // and the event lines.
    EXPECT_GT(waveColours(path, "rgb(64,64,64)"), 100000) << program.errors().toStdString();
    EXPECT_GT(waveColours(path, "rgb(0,255,0)"), 300);
    EXPECT_GT(waveColours(path, "rgb(255,255,255)"), 1000);
    EXPECT_GT(waveColours(path, "rgb(251,157,57)"), 300);
    EXPECT_TRUE(program.quit());
}
