// The player editor while its player plays, and the Player Level Adjust dialog, in the
// running program on a private dummy JACK server: the editor opened from its key auditions
// cue 1's entry from its Play button and shows the lit play and stop pictures, the time and
// the bar; the dialog
// opened from the Audio menu shows each of its four tabs. All photographed.
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include "../audio/engine/engine_test_util.h"
#include "support/program_settings.h"
#include "support/show_buses.h"
#include "support/xvfb_program.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace kvx;
using namespace kvx::test;

namespace {

// Pixels of one colour in a PNG (ImageMagick).
long colourCount(const QString &png, const char *colour)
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

QString shot(const QString &name)
{
    return QStringLiteral(KVX_BINARY_DIR "/screenshots/") + name;
}

// Cue 1: players 1 and 2 play the tone on bus 1 and 2; cue 2: player 1 fades, player 3 plays
// multi-routed to bus 1's right output; cue 3 has no audio.
ShowData levelShow(const QString &file)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, 2);
    addBandGroup(show);
    show.cueArray.resize(4);
    for (int i = 0; i <= 3; ++i) {
        CueRecord &c = show.cueArray[size_t(i)];
        if (i > 0) {
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.prevCue = int16_t(i - 1);
        }
        c.nextCue = int16_t(i == 3 ? NO_NEXT_CUE : i + 1);
        c.listRow = int16_t(i + 1);
    }
    show.cueArray[1].description = QStringLiteral("Band in");
    show.cueArray[2].description = QStringLiteral("Band down");
    show.cueArray[3].description = QStringLiteral("Blackout");
    auto entry = [&](int cue, int player) -> PlayerEntry & {
        if (show.cueArray[size_t(cue)].playerColumn == 0)
            show.cueArray[size_t(cue)].playerColumn = int16_t(show.playerEntries.addColumn());
        PlayerEntry &e = show.playerEntries.entry(player, show.cueArray[size_t(cue)].playerColumn);
        e.inUse = -1;
        std::fill(e.levels.begin() + 1, e.levels.end(), -100.f);
        return e;
    };
    for (int p : { 1, 2 }) {
        PlayerEntry &e = entry(1, p);
        e.fileName = QFileInfo(file).fileName();
        e.filePath = file;
        e.sampleRate = 48000;
        e.lengthSeconds = 10;
        e.endMarker = 480000;
        e.patch = int16_t(p);
        e.level() = p == 1 ? -6.f : -40.f;
    }
    PlayerEntry &fade = entry(2, 1);
    fade.action = 2;
    fade.level() = -20.f;
    fade.fadeTime() = 3.f;
    PlayerEntry &multi = entry(2, 3);
    multi.fileName = QFileInfo(file).fileName();
    multi.filePath = file;
    multi.sampleRate = 48000;
    multi.lengthSeconds = 10;
    multi.endMarker = 480000;
    multi.routingType = 2;
    multi.levels[2] = -12.f; // bus 1, right side only
    multi.level() = -3.f;
    WindowLayout &w = show.workspaceLayout.wavPlayer;
    w.left = 7000;
    w.top = 300;
    w.width = 6600;
    w.height = 7000;
    return show;
}

} // namespace

class ProgramPlayerLevels : public testing::Test
{
protected:
    JackTestServer server { 4, 256, 48000, "kvxlvl_" };
    QTemporaryDir temp;
    std::unique_ptr<XvfbProgram> program;
    QByteArray main;

    void launch()
    {
        if (QStringLiteral(KVX_PROGRAM).isEmpty())
            GTEST_SKIP() << "built without the programs";
        ASSERT_TRUE(server.up());
        ASSERT_TRUE(temp.isValid());
        const QString tone = temp.filePath(QStringLiteral("tone.wav"));
        ASSERT_TRUE(runProgram("sox",
                               { "-n", "-r", "48000", "-c", "2", "-b", "16", tone, "synth", "10",
                                 "sine", "440", "vol", "0.3" }));
        const QString showPath = temp.filePath(QStringLiteral("show.kvx3"));
        ShowData show = levelShow(tone);
        ASSERT_EQ(saveShowFile(show, showPath), -1);
        ASSERT_TRUE(writeProgramSettings(temp.filePath(QStringLiteral("settings.ini")),
                                         [](Settings &s) { useJack(s); }));
        QProcessEnvironment env;
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.qname());
        program = std::make_unique<XvfbProgram>(QStringLiteral(KVX_PROGRAM), temp.path(),
                                                QStringList { showPath }, env);
        ASSERT_TRUE(program->up()) << program->errors().toStdString();
        main = program->waitForWindow(QStringLiteral("KVX Show Control"));
        ASSERT_FALSE(main.isEmpty());
        ASSERT_TRUE(program->settled());
        ASSERT_TRUE(program->startSession());
        ASSERT_TRUE(program->session("windowfocus --sync " + main));
    }
};

TEST_F(ProgramPlayerLevels, EditorFollowsItsPlayingPlayer)
{
    launch();
    // Cue 1.00 is selected: the editor opens on player 1's entry there, and its Play button
    // (placed as measured on the screenshot) auditions it.
    ASSERT_TRUE(program->session("key --delay 100 shift+F5"));
    ASSERT_TRUE(program->settled());
    ASSERT_TRUE(program->xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), main,
                                   QStringLiteral("496"), QStringLiteral("372"),
                                   QStringLiteral("click"), QStringLiteral("1") }));
    ASSERT_TRUE(program->settled());
    std::this_thread::sleep_for(std::chrono::seconds(2)); // the time moves on
    const QString png = QStringLiteral("player_editor_playing.png");
    ASSERT_TRUE(program->screenshot(QStringLiteral("KVX Show Control"), png));
    EXPECT_GT(colourCount(shot(png), "rgb(0,200,0)"), 40) << "play picture lit";
    EXPECT_GT(colourCount(shot(png), "rgb(220,0,0)"), 40) << "stop picture lit";
    // The routing mixer's and the waveform editor's buttons open their windows: see
    // tests/program/routing_mixer_xvfb_test and wave_editor_xvfb_test.
    EXPECT_TRUE(program->quit());
}

TEST_F(ProgramPlayerLevels, LevelAdjustTabs)
{
    launch();
    // Cue 1.00 is selected; Audio menu, fourth item from the bottom.
    ASSERT_TRUE(program->session("key --delay 0 alt+a"));
    ASSERT_TRUE(program->settled());
    ASSERT_TRUE(program->session("key --delay 50 Up Up Up Up Return"));
    const QByteArray dialog = program->waitForWindow(QStringLiteral("WavPlayer Level Adjust"));
    ASSERT_FALSE(dialog.isEmpty()) << program->errors().toStdString();
    ASSERT_TRUE(program->settled());
    std::this_thread::sleep_for(std::chrono::seconds(1)); // the opening analysis
    const char *names[] = { "level_adjust_cue.png", "level_adjust_player.png",
                            "level_adjust_bus.png", "level_adjust_multi.png" };
    // The tab headers, as measured on the screenshots.
    const int tabX[] = { 55, 150, 247, 338 };
    for (int tab = 0; tab < 4; ++tab) {
        ASSERT_TRUE(program->xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"),
                                       dialog, QString::number(tabX[tab]), QStringLiteral("24"),
                                       QStringLiteral("click"), QStringLiteral("1") }));
        ASSERT_TRUE(program->settled());
        ASSERT_TRUE(program->screenshot(QStringLiteral("WavPlayer Level Adjust"),
                                        QString::fromLatin1(names[tab])));
        EXPECT_GT(QFileInfo(shot(QString::fromLatin1(names[tab]))).size(), 1000);
    }
    // The limit boxes' grey is on screen.
    EXPECT_GT(colourCount(shot(QString::fromLatin1(names[0])), "rgb(224,224,224)"), 100);
    ASSERT_TRUE(program->session("key --delay 50 Escape"));
    EXPECT_TRUE(program->quit());
}
