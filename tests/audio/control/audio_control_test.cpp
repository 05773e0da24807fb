// Audio cues fired into a driver-1 engine on an offline device, with the virtual clock
// timing pre-waits: what plays, when, and what reaches the cue list.
#include "audio/control/audio_control.h"
#include "audio/engine/audio_file_check.h"
#include "platform/audio/decode/buffered_file_source.h"
#include "show/player_entry_table.h"

#include <QDateTime>
#include <QFile>

#include "../engine/player_test_util.h"

using namespace kvx;
using namespace kvx::test;

namespace {

struct AudioControlTest : PlayerFixture
{
    PlayerEntryTable entries;
    AudioControl control { engine, entries, &clock };
    int advances = 0;
    std::vector<int> gone; // goToCue targets
    std::vector<int> sent;
    QString tone;

    void SetUp() override
    {
        entries.redim(64, 4);
        control.cueList.cueAdvance = [this] {
            ++advances;
        };
        control.cueList.goToCue = [this](int c) {
            gone.push_back(c);
        };
        control.cueList.sendOnly = [this](int c) {
            sent.push_back(c);
        };
        control.cueList.cueExists = [](int c) {
            return c >= 1 && c <= 10;
        };
        tone = sox("tone.wav", { "2", "sine", "500" });
        startBuses(2);
    }
    PlayerEntry &put(int player, int column, const QString &path, int16_t bus = 1)
    {
        entries.set(player, column, entry(path, bus));
        return entries.entry(player, column);
    }
    // Runs the virtual clock and the device together, `ms` at a time in 10 ms steps.
    void run(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            clock.advance(10);
            render(480, 480);
        }
    }
};

} // namespace

TEST_F(AudioControlTest, GoPlaysEveryEntryAndAMissingFileSilencesOnlyItsPlayer)
{
    QStringList reports;
    control.cueList.reportFileProblem = [&](const QString &text) {
        reports << text;
    };
    put(1, 1, tone, 1);
    put(2, 1, dir.filePath("missing.wav"), 1);
    put(3, 1, tone, 2);
    PlayerEntry &off = put(4, 1, tone, 2);
    off.disabled = -1;
    control.runAudioCue(1, 5);
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_EQ(state(2).playing, 0);
    EXPECT_EQ(state(3).playing, -1);
    EXPECT_EQ(state(4).playing, 0);
    EXPECT_EQ(state(1).startCue, 5);
    EXPECT_EQ(state(3).cueIndex, 5);
    render(4800);
    // Both buses sound from the first block: the players start together.
    EXPECT_EQ(firstSounding(0), firstSounding(2));
    EXPECT_LT(firstSounding(0), 256);
    EXPECT_GT(peak(0), 0.1f);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("Audio file not found (player 2): "))
        << reports[0].toStdString();

    // Fired again, and with an unreadable file beside it: each file is said once.
    QFile junk(dir.filePath("junk.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not audio");
    junk.close();
    put(4, 1, junk.fileName(), 2);
    control.runAudioCue(1, 5);
    control.runAudioCue(1, 5);
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_EQ(state(3).playing, -1);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[1].startsWith("Audio file could not be played (player 4): "));
    control.forgetReportedFiles();
    control.runAudioCue(1, 5);
    EXPECT_EQ(reports.size(), 4);
}

TEST_F(AudioControlTest, APreWaitStartsItsPlayerAfterItsTimeAndAStopEntryDisarmsIt)
{
    put(3, 1, tone, 1);
    put(7, 1, tone, 2).waitTime = 2000.f;
    control.runAudioCue(1, 1);
    EXPECT_EQ(state(3).playing, -1);
    EXPECT_EQ(state(7).waiting, -1);
    EXPECT_EQ(state(7).playing, 0);
    run(1990);
    EXPECT_EQ(state(7).playing, 0);
    run(10);
    EXPECT_EQ(state(7).playing, -1);
    EXPECT_EQ(state(7).waiting, 0);
    // Bus 2 stays silent for the 2000 ms (96000 frames), within one render step.
    EXPECT_NEAR(double(firstSounding(2)), 96000.0, 480.0);

    // A stop entry in another cue reaches a player still in its pre-wait.
    put(5, 1, tone, 1).waitTime = 500.f;
    entries.entry(5, 2).action = 1;
    entries.entry(5, 2).filePath = tone;
    control.runAudioCue(1, 1);
    EXPECT_EQ(state(5).waiting, -1);
    control.runAudioCue(2, 2);
    EXPECT_EQ(state(5).waiting, 0);
    run(1000);
    EXPECT_EQ(state(5).playing, 0);
}

TEST_F(AudioControlTest, APreloadedCueOpensNothingAtTheGoAndAPreWaitKeepsItsFile)
{
    QStringList reports;
    control.cueList.reportFileProblem = [&](const QString &text) {
        reports << text;
    };
    const QString gone = sox("gone.wav", { "2", "sine", "500" });
    put(1, 1, gone, 1);
    control.preloadPlayerEntry(1, 1);
    EXPECT_EQ(state(1).preloadedCue, 1);
    EXPECT_EQ(state(1).playing, 0);
    // The GO finds the player ready: the file is not looked for again.
    ASSERT_TRUE(QFile::remove(gone));
    control.runAudioCue(1, 1);
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_EQ(state(1).preloadedCue, 0);
    EXPECT_TRUE(reports.isEmpty());
    control.stopAllPlayers();

    // Preloaded for cue 1, then claimed by cue 2: opened afresh for cue 2.
    put(1, 1, tone, 1);
    const QString other = sox("other.wav", { "2", "sine", "700" });
    put(1, 2, other, 1);
    control.preloadPlayerEntry(1, 1);
    control.runAudioCue(2, 2);
    EXPECT_EQ(state(1).filePath, other);
    EXPECT_EQ(state(1).startCue, 2);
    control.stopAllPlayers();

    // A player in its pre-wait is left alone by a preload of another cue.
    entries.entry(1, 1).waitTime = 500.f;
    control.runAudioCue(1, 1);
    ASSERT_EQ(state(1).waiting, -1);
    control.preloadPlayerEntry(2, 2);
    EXPECT_EQ(state(1).preloadedCue, 0);
    run(600);
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_EQ(state(1).filePath, tone);
    EXPECT_EQ(state(1).startCue, 1);
}

// A cue's players start on one frame, each from its start marker, whether the cue was
// preloaded, read ahead or neither: a marker past the read-ahead of the file's start too.
TEST_F(AudioControlTest, ACuesPlayersStartOnOneFrameFromTheirStartMarkersHoweverPrepared)
{
    const QString path = ramp("ramp.wav", 2 * kRate);
    const int32_t markers[] = { 0, 1000, 72000 };
    for (int p = 1; p <= 3; ++p)
        put(p, 1, path, int16_t(1 + (p - 1) % 2)).startMarker = markers[p - 1];
    const char *modes[] = { "not prepared", "preloaded", "read ahead" };
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(modes[mode]);
        if (mode == 1)
            control.preloadPlayerEntry(1, 1);
        if (mode == 2) {
            control.readAheadCue(1, 1);
            ASSERT_TRUE(audio::BufferedFileSource::waitForReadAhead(10000));
        }
        render(2560, 256);
        const int64_t at = frames();
        control.runAudioCue(1, 1);
        render(256, 256, false); // the GO's first period, before anything else is fed
        // Bus 1 carries players 1 (from frame 0) and 3 (from 72000) added, bus 2 player 2.
        for (int64_t i = 0; i < 256; ++i) {
            ASSERT_EQ(std::llround(double(sample(at + i, 0)) * (1 << 20)), 72000 + 2 * (i + 1))
                << "output frame " << i << " of the GO's first period, bus 1";
            ASSERT_EQ(rampFrame(at + i, 2), 1000 + i) << "output frame " << i << ", bus 2";
        }
        control.stopAllPlayers();
        render(2560, 256);
    }
}

// The cue expected next is read ahead: nothing the operator sees changes, and its GO takes
// the files over instead of opening them; a disabled entry is not read.
TEST_F(AudioControlTest, ACueReadAheadIsTakenOverByItsGoAndShowsNothingBefore)
{
    const QString other = sox("other.wav", { "2", "sine", "700" });
    put(1, 1, tone, 1);
    put(2, 1, other, 2);
    put(3, 1, other, 1).disabled = true;
    control.readAheadCue(1, 1);
    ASSERT_TRUE(audio::BufferedFileSource::waitForReadAhead(10000));
    EXPECT_EQ(audio::BufferedFileSource::filesReadAhead(), 2u);
    for (int p : { 1, 2, 3 })
        EXPECT_EQ(state(p).preloadedCue + state(p).playing, 0) << p;

    control.runAudioCue(1, 1);
    EXPECT_EQ(audio::BufferedFileSource::filesReadAhead(), 0u);
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_EQ(state(2).playing, -1);
    EXPECT_EQ(state(3).playing, 0);
    EXPECT_EQ(state(2).filePath, other);
    control.readAheadCue(1, 0); // nothing selected: nothing held
    ASSERT_TRUE(audio::BufferedFileSource::waitForReadAhead(10000));
    EXPECT_EQ(audio::BufferedFileSource::filesReadAhead(), 0u);
}

// A GO of a cue of many players that were not read ahead opens their files together off
// this thread and takes each over; every player starts on one frame with frame 0 of its
// file, and a missing file and one that is not audio are still said at the GO, once each.
TEST_F(AudioControlTest, AGoOfManyFilesNotReadAheadStartsThemTogetherFromTheirFirstFrame)
{
    QStringList reports;
    control.cueList.reportFileProblem = [&](const QString &text) {
        reports << text;
    };
    // Sixteen files, eight on each bus: a bus plays eight times the ramp only while all
    // eight play the same file frame.
    constexpr int kPlayers = 16;
    for (int p = 1; p <= kPlayers; ++p)
        put(p, 1, ramp(QStringLiteral("r%1.wav").arg(p), kRate), int16_t(p > kPlayers / 2 ? 2 : 1));
    put(kPlayers + 1, 1, dir.filePath("missing.wav"), 1);
    QFile junk(dir.filePath("junk.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not audio");
    junk.close();
    put(kPlayers + 2, 1, junk.fileName(), 2);
    control.runAudioCue(1, 1);
    EXPECT_EQ(audio::BufferedFileSource::filesOpenedTogether(), 0u);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[0].startsWith("Audio file not found (player 17): "));
    EXPECT_TRUE(reports[1].startsWith("Audio file could not be played (player 18): "))
        << reports[1].toStdString();
    for (int p = 1; p <= kPlayers + 2; ++p)
        EXPECT_EQ(state(p).playing, p <= kPlayers ? -1 : 0) << p;
    render(9600);
    const int64_t first = firstSounding(0);
    ASSERT_GE(first, 0);
    for (int ch : { 0, 2 }) {
        EXPECT_EQ(firstSounding(ch), first) << ch;
        for (int64_t i : { int64_t(0), int64_t(1), int64_t(255), int64_t(4000) })
            EXPECT_EQ(double(sample(first + i, ch)) * (1 << 20), double(8 * (i + 1)))
                << ch << " " << i;
    }
}

// The dates the read-ahead works out ahead of the GO are those of the files as they were:
// a file written over since is still seen changed by its GO, which corrects the entry.
TEST_F(AudioControlTest, AFileChangedAfterItsCueWasReadAheadIsCorrectedAtItsGo)
{
    const QString path = sox("changing.wav", { "2", "sine", "600" });
    PlayerEntry &e = put(1, 1, path, 1);
    EXPECT_EQ(e.lengthSeconds, 0); // as the entry was stored, before any correction
    control.readAheadCue(1, 1);
    ASSERT_TRUE(audio::BufferedFileSource::waitForReadAhead(10000));
    ASSERT_EQ(sox("changing.wav", { "3", "sine", "600" }), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFile::FileModificationTime));
    file.close();

    control.runAudioCue(1, 1);
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_EQ(e.fileDateTime, AudioFileCheck::fileDateText(path));
    EXPECT_EQ(e.lengthSeconds, 3);
}

TEST_F(AudioControlTest, AFadeCueFadesItsNamedPlayersOnly)
{
    put(1, 1, tone, 1);
    put(2, 1, tone, 2);
    control.runAudioCue(1, 1);
    render(2400);
    PlayerEntry &fade = entries.entry(1, 2);
    fade = entries.at(1, 1);
    fade.action = 2;
    fade.level() = -100.f;
    fade.fadeTime() = 0.5f;
    control.runAudioCue(2, 2);
    EXPECT_EQ(state(1).fading, -1);
    EXPECT_TRUE(control.anyPlayerFading());
    EXPECT_EQ(state(2).fading, 0);
    run(700);
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_EQ(state(2).playing, -1);
    EXPECT_FALSE(control.anyPlayerFading());
}

TEST_F(AudioControlTest, ACueEventInAFileFiresItsTargetAndAFinishedPlayerFollowsOnOnce)
{
    const QString shortTone = sox("short.wav", { "0.3", "sine", "500" });
    PlayerEntry &e = put(1, 1, shortTone, 1);
    e.autoFollow = -1;
    e.cueEvents[0] = CueEvent { 4800, 1, 3, 0, 0, -1, {}, -1 }; // GO cue 3 at 100 ms
    e.cueEvents[1] = CueEvent { 9600, 3, 4, 0, 0, -1, {}, -1 }; // send cue 4 at 200 ms
    control.runAudioCue(1, 1);
    EXPECT_EQ(state(1).autoFollow, -1);
    run(600);
    EXPECT_EQ(gone, std::vector<int> { 3 });
    EXPECT_EQ(sent, std::vector<int> { 4 });
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_EQ(advances, 1);
    run(300);
    EXPECT_EQ(advances, 1);
}

TEST_F(AudioControlTest, CueEventRecordsOutsideTheTableOrWithoutALiveTargetAreDropped)
{
    PlayerEntry &e = entries.entry(2, 3);
    e.cueEvents[0] = CueEvent { 0, 2, 7, 0, 0, -1, {}, 0 };
    e.cueEvents[1] = CueEvent { 0, 1, 0, 0, 0, -1, {}, 0 }; // no target
    e.cueEvents[2] = CueEvent { 0, 1, 11, 0, 0, -1, {}, 0 }; // no such cue
    e.cueEvents[3] = CueEvent { 0, 5, 7, 0, 0, -1, {}, 0 }; // unknown type
    struct Case
    {
        uint32_t data;
        bool fires;
    } cases[] = {
        { 3u << 16 | 2u << 8 | 0, true },   { 3u << 16 | 2u << 8 | 1, false },
        { 3u << 16 | 2u << 8 | 2, false },  { 3u << 16 | 2u << 8 | 3, false },
        { 9u << 16 | 2u << 8 | 0, false },  { 0u << 16 | 2u << 8 | 0, false },
        { 3u << 16 | 0u << 8 | 0, false },  { 3u << 16 | 65u << 8 | 0, false },
        { 3u << 16 | 2u << 8 | 33, false }, { 3u << 16 | 2u << 8 | 255, false },
    };
    for (const Case &c : cases) {
        gone.clear();
        control.handleCueEvent(c.data);
        EXPECT_EQ(gone.size(), c.fires ? 1u : 0u) << std::hex << c.data;
    }
}

TEST_F(AudioControlTest, Transport)
{
    // One second of tone, then one of silence: where a restart begins is heard.
    put(1, 1, sox("half.wav", { "1", "sine", "500", "pad", "0", "1" }), 1);
    control.cueList.playerColumn = [](int cue) {
        return cue == 1 ? 1 : 0;
    };
    put(2, 1, tone, 2).waitTime = 5000.f;
    control.runAudioCue(1, 1);
    render(2400);
    struct Step
    {
        const char *what;
        std::function<void()> act;
        int16_t playing1, paused1, waiting2;
        bool sounds; // bus 1 sounds after the step
    } steps[] = {
        { "pause", [&] { control.pausePlayer(1, true); }, -1, -1, -1, false },
        { "pause again", [&] { control.togglePausePlayer(1); }, -1, 0, -1, true },
        { "pause all", [&] { control.pauseAllPlayers(); }, -1, -1, -1, false },
        { "resume all", [&] { control.resumeAllPlayers(); }, -1, 0, -1, true },
        { "pause before a seek", [&] { control.pausePlayer(1, true); }, -1, -1, -1, false },
        { "seek while paused", [&] { control.startPlayerEntry(1, 60000, 0); }, -1, -1, -1, false },
        { "resume from the seek", [&] { control.resumePlayer(1, true); }, -1, 0, -1, false },
        { "seek while playing", [&] { control.startPlayerEntry(1, 0, 0); }, -1, 0, -1, true },
        { "stop the waiting one", [&] { control.stopPlayer(2, true); }, -1, 0, 0, true },
        { "stop all", [&] { control.stopAllPlayers(); }, 0, 0, 0, false },
        { "resume a stopped one", [&] { control.resumePlayer(1, true); }, 0, 0, 0, false },
    };
    for (const Step &s : steps) {
        s.act();
        const int64_t from = frames();
        render(4800);
        EXPECT_EQ(state(1).playing, s.playing1) << s.what;
        EXPECT_EQ(state(1).paused, s.paused1) << s.what;
        EXPECT_EQ(state(2).waiting, s.waiting2) << s.what;
        EXPECT_EQ(peak(0, from + 1200) > 0.1f, s.sounds) << s.what;
    }
    run(6000);
    EXPECT_EQ(state(2).playing, 0); // its pre-wait was disarmed
}

TEST_F(AudioControlTest, ARepositionedPlayerKeepsItsFollowOnAndAPausedOneShowsItsNewPlace)
{
    put(1, 1, tone, 1).autoFollow = -1;
    control.cueList.playerColumn = [](int cue) {
        return cue == 1 ? 1 : 0;
    };
    for (const int driver : { 1, 0 }) {
        if (driver == 0)
            startDevices(2);
        advances = 0;
        control.runAudioCue(1, 1);
        run(200);
        control.startPlayerEntry(1, kRate, 0); // one second in, while playing
        EXPECT_EQ(state(1).playing, -1) << driver;
        EXPECT_EQ(state(1).autoFollow, -1) << driver;
        run(3000);
        EXPECT_EQ(advances, 1) << driver; // the file's end still follows on, once

        control.runAudioCue(1, 1);
        run(500);
        control.pausePlayer(1, true);
        control.startPlayerEntry(1, 60000, 0);
        control.readPlayerLevels(1);
        EXPECT_EQ(engine.playerTable().runtime[1].position, 60000.0) << driver;
        // Resumed from there, it still follows on at its end, once.
        advances = 0;
        control.resumePlayer(1, true);
        EXPECT_EQ(state(1).autoFollow, -1) << driver;
        run(2000);
        EXPECT_EQ(advances, 1) << driver;
        control.stopAllPlayers();
    }
}

TEST_F(AudioControlTest, MetersRunOnForTwoSecondsAfterTheLastStopUnlessAPlayerStarts)
{
    put(1, 1, tone, 1);
    EXPECT_FALSE(engine.guiTimerActive());
    control.runAudioCue(1, 1);
    EXPECT_TRUE(engine.guiTimerActive());
    control.stopAllPlayers();
    run(1900);
    EXPECT_TRUE(engine.guiTimerActive());
    control.runAudioCue(1, 1); // inside the hold: the timer simply runs on
    run(1000);
    EXPECT_TRUE(engine.guiTimerActive());
    control.stopPlayer(1, true);
    control.stopAllPlayers();
    run(1900);
    EXPECT_TRUE(engine.guiTimerActive());
    run(200);
    EXPECT_FALSE(engine.guiTimerActive());

    // The program's end inside a hold, with a pre-wait and a refresh pending, leaves no
    // timer due.
    put(2, 1, tone, 2).waitTime = 3000.f;
    control.runAudioCue(1, 1);
    control.stopPlayer(1, true);
    control.setPlayerWaitTimer(0, 3000);
    control.requestGuiUpdate(1);
    control.destroyWaveTimer();
    engine.shutdownAudioSystem();
    EXPECT_FALSE(engine.guiTimerActive());
    EXPECT_FALSE(clock.advanceToNext());
}

TEST_F(AudioControlTest, LoopCancelsOfTheCueActionAndOfOsc)
{
    PlayerEntry &looped = put(1, 1, tone, 1);
    looped.loop1Enabled = 1; // endless
    looped.loop1Start = kRate / 4;
    looped.loop1End = kRate / 2;
    PlayerEntry &cancel = put(1, 2, QString(), 1);
    cancel.action = 5;
    for (const bool osc : { false, true }) {
        control.runAudioCue(1, 1);
        render(kRate);
        ASSERT_EQ(state(1).loop1Active, -1) << osc;
        if (osc)
            control.cancelPlayerLoop(1);
        else
            control.runAudioCue(2, 2);
        EXPECT_EQ(state(1).loop1Active, 0) << osc;
        EXPECT_EQ(state(1).playing, -1) << osc;
        control.stopAllPlayers();
    }
    control.cancelPlayerLoop(1); // a stopped player: nothing to ask
    EXPECT_EQ(state(1).playing, 0);
}

// A good file on a player whose bus cannot sound is not called a bad file: the report says
// which bus is missing or has no output.
TEST_F(AudioControlTest, AGoodFileOnABusThatCannotSoundNamesTheBus)
{
    QStringList reports;
    control.cueList.reportFileProblem = [&](const QString &text) {
        reports << text;
    };
    BusMapping gone; // bus 3, on a pair this device lacks
    gone.busName = QStringLiteral("Foyer");
    gone.deviceNumber = 9;
    show.busMap.push_back(gone);
    ASSERT_EQ(engine.asio().startOffline(kRate, 2), -1);
    const struct
    {
        int player;
        int16_t type, patch;
        const char *why;
    } cases[] = {
        { 1, 0, 5, "it is routed to bus 5, which the bus map does not have" },
        { 2, 1, 6, "it is routed to bus 3 (Foyer), which has no output here" }, // mono 6
        { 3, 0, 3, "it is routed to bus 3 (Foyer), which has no output here" },
    };
    for (const auto &c : cases) {
        const QString file = dir.filePath(QStringLiteral("good%1.wav").arg(c.player));
        ASSERT_TRUE(QFile::copy(tone, file));
        PlayerEntry &e = put(c.player, 1, file);
        e.routingType = c.type;
        e.patch = c.patch;
    }
    put(4, 1, tone, 2); // plays
    control.runAudioCue(1, 1);
    EXPECT_EQ(state(4).playing, -1);
    QStringList expected;
    for (const auto &c : cases)
        expected << QStringLiteral("Audio file could not be played (player %1): %2 - %3")
                        .arg(c.player)
                        .arg(dir.filePath(QStringLiteral("good%1.wav").arg(c.player)),
                             QLatin1String(c.why));
    EXPECT_EQ(reports, expected);
}

// Bad media are named once each in the file report, with the file and why: files that cannot
// be played at the GO, and files that change under a playing player (which plays on from
// what it has read).
TEST_F(AudioControlTest, BadFilesAreNamedOnceWithTheirReason)
{
    QStringList reports;
    control.cueList.reportFileProblem = [&](const QString &text) {
        reports << text;
    };
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // A WAV header that claims 255 channels of 16 bits with a block align of 0.
    QByteArray wide("RIFF");
    auto u32 = [&wide](uint32_t v) {
        wide.append(reinterpret_cast<const char *>(&v), 4);
    };
    auto u16 = [&wide](uint16_t v) {
        wide.append(reinterpret_cast<const char *>(&v), 2);
    };
    u32(36 + 4800);
    wide.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(255);
    u32(48000);
    u32(0);
    u16(0);
    u16(16);
    wide.append("data");
    u32(4800);
    wide.append(QByteArray(4800, '\x10'));
    const QString empty = write("empty.wav", {});
    const QString wideFile = write("wide.wav", wide);
    put(1, 1, empty, 1);
    put(2, 1, wideFile, 1);
    put(3, 1, tone, 2);
    control.runAudioCue(1, 1);
    control.runAudioCue(1, 1);
    EXPECT_EQ(state(3).playing, -1);
    ASSERT_EQ(reports.size(), 2) << reports.join('\n').toStdString();
    EXPECT_EQ(reports[0],
              "Audio file could not be played (player 1): " + empty + " - the file is empty");
    EXPECT_TRUE(
        reports[1].startsWith("Audio file could not be played (player 2): " + wideFile + " - "))
        << reports[1].toStdString();
    control.stopAllPlayers();
    reports.clear();

    // Three players on copies of a long tone; each copy changes while they play.
    const QString gone = sox("gone.wav", { "6", "sine", "500" });
    const QString cut = dir.filePath("cut.wav");
    const QString over = dir.filePath("over.wav");
    ASSERT_TRUE(QFile::copy(gone, cut));
    ASSERT_TRUE(QFile::copy(gone, over));
    put(4, 2, gone, 1);
    put(5, 2, cut, 1);
    put(6, 2, over, 2);
    put(7, 2, tone, 2); // left alone
    control.runAudioCue(2, 2);
    run(300);
    EXPECT_TRUE(reports.isEmpty());
    ASSERT_TRUE(QFile::remove(gone));
    ASSERT_TRUE(QFile::resize(cut, 44));
    {
        QFile f(over);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(1000);
        f.write(QByteArray(4000, '\x7f'));
        f.close();
    }
    run(2500);
    EXPECT_EQ(state(4).playing, -1); // plays on from its read-ahead
    ASSERT_EQ(reports.size(), 3) << reports.join('\n').toStdString();
    reports.sort();
    EXPECT_EQ(reports[0], "Audio file deleted while playing (player 4): " + gone);
    EXPECT_TRUE(reports[1].startsWith("Audio file truncated while playing (44 of "))
        << reports[1].toStdString();
    EXPECT_TRUE(reports[1].endsWith("(player 5): " + cut)) << reports[1].toStdString();
    EXPECT_EQ(reports[2], "Audio file written over while playing (player 6): " + over);
    run(2000);
    EXPECT_EQ(reports.size(), 3);
}
