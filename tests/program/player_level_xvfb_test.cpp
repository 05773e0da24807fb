// The player editor while its player plays, and the Player Level Adjust dialog, in the
// running program on a private dummy JACK server: the editor opened from its key auditions
// cue 1's entry from its Play button and shows the lit play and stop pictures, the time and
// the bar; the dialog
// opened from the Audio menu shows each of its four tabs. All photographed.
#include "show/show_data.h"
#include "show/startup.h"

#include "support/program_on_jack.h"
#include "support/show_buses.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace kvx;
using namespace kvx::test;

namespace {

// Cue 1: players 1 and 2 play the tone on bus 1 and 2; cue 2: player 1 fades, player 3 plays
// multi-routed to bus 1's right output; cue 3 has no audio.
ShowData levelShow(const QString &file)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, 2);
    addBandGroup(show);
    chainCues(show, 3);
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
    ProgramOnJack run { "kvxlvl_" };
    XvfbProgram *program = nullptr;

    void launch()
    {
        if (QStringLiteral(KVX_PROGRAM).isEmpty())
            GTEST_SKIP() << "built without the programs";
        ASSERT_TRUE(run.tone(QStringLiteral("tone.wav"), 10, { "sine", "440", "vol", "0.3" }));
        ASSERT_TRUE(run.start(levelShow(run.path(QStringLiteral("tone.wav")))));
        program = &run.program();
    }
    // A launch that failed or was skipped ends the test: there is no program to drive.
    bool launched() const { return program && !HasFatalFailure() && !IsSkipped(); }
};

TEST_F(ProgramPlayerLevels, EditorFollowsItsPlayingPlayer)
{
    launch();
    if (!launched())
        return;
    // Cue 1.00 is selected: the editor opens on player 1's entry there, and its Play button
    // (placed as measured on the screenshot) auditions it.
    ASSERT_TRUE(run.keys("shift+F5"));
    ASSERT_TRUE(run.click(QPoint(496, 372)));
    std::this_thread::sleep_for(std::chrono::seconds(2)); // the time moves on
    const QString png = QStringLiteral("player_editor_playing.png");
    ASSERT_TRUE(program->screenshot(QStringLiteral("KVX Show Control"), png));
    EXPECT_GT(XvfbProgram::pixelsOf(screenshotPath(png), "rgb(0,200,0)"), 40) << "play picture lit";
    EXPECT_GT(XvfbProgram::pixelsOf(screenshotPath(png), "rgb(220,0,0)"), 40) << "stop picture lit";
    // The routing mixer's and the waveform editor's buttons open their windows: see
    // tests/program/routing_mixer_xvfb_test and wave_editor_xvfb_test.
    EXPECT_TRUE(program->quit());
}

TEST_F(ProgramPlayerLevels, LevelAdjustTabs)
{
    launch();
    if (!launched())
        return;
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
        ASSERT_TRUE(run.click(QPoint(tabX[tab], 24), dialog));
        ASSERT_TRUE(program->screenshot(QStringLiteral("WavPlayer Level Adjust"),
                                        QString::fromLatin1(names[tab])));
        EXPECT_GT(QFileInfo(screenshotPath(QString::fromLatin1(names[tab]))).size(), 1000);
    }
    // The limit boxes' grey is on screen.
    EXPECT_GT(
        XvfbProgram::pixelsOf(screenshotPath(QString::fromLatin1(names[0])), "rgb(224,224,224)"),
        100);
    ASSERT_TRUE(program->session("key --delay 50 Escape"));
    EXPECT_TRUE(program->quit());
}
