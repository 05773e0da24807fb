// The fade, duck and pause actions of a cue's player entries, fired through the cue as GO
// fires them and rendered on the offline device: what is heard on each bus says which
// levels moved, so an action that took another's flags fails.
#include "levels_fixture.h"

using namespace kvx;
using namespace kvx::test;

namespace {

// Entry actions as the show file stores them.
enum : int16_t {
    kPlay = 0,
    kFade = 2,
    kPause = 3,
    kResume = 4,
    kGroupFade = 6,
    kGroupCrossFade = 7,
    kAllFade = 8,
    kAllCrossFade = 9,
    kDuck = 10,
    kUnduck = 11
};

constexpr float kSilent = -200.f; // a bus that must carry nothing

struct CueActionsTest : LevelsFixture
{
    // Player 1 plays the tone at -6 dB on outputs 1 and 2 (bus 1), its own output levels
    // (multi routing); the action entries ask for -20 dB on outputs 3 and 4 (bus 2) over one
    // second.
    void playOnBusOne()
    {
        PlayerEntry &e = put(1, 1, tone, 1);
        e.routingType = 2;
        e.level() = -6.f;
        e.levels.fill(0.f);
        e.levels[0] = -6.f;
        e.levels[3] = e.levels[4] = -100.f;
        cueColumns[1] = 1;
        control.runAudioCue(1, 1);
        run(300);
    }
    void putAction(int column, int16_t action)
    {
        PlayerEntry e;
        e.action = action;
        e.routingType = 2;
        e.levels.fill(0.f);
        e.levels[0] = -20.f;
        e.levels[1] = e.levels[2] = -100.f;
        e.fadeTime() = 1.f;
        entries.set(1, column, e);
        cueColumns[column] = column;
    }
    // Peak of bus `bus` (its left channel) over the next `ms`.
    float listen(int bus, int ms = 100)
    {
        const int64_t from = frames();
        run(ms);
        return peak(2 * (bus - 1), from);
    }
    float listenBoth(float &bus2, int ms = 100)
    {
        const int64_t from = frames();
        run(ms);
        bus2 = peak(2, from);
        return peak(0, from);
    }
};

void expectLevel(float peakValue, float db, const char *what)
{
    if (db == kSilent)
        EXPECT_LT(peakValue, 2e-5f) << what; // -100 dB at most
    else
        EXPECT_NEAR(peakValue, dbGain(db), 0.01f) << what << " (" << db << " dB)";
}

} // namespace

TEST_F(CueActionsTest, EachFadeActionMovesTheLevelsItNames)
{
    struct Case
    {
        const char *name;
        int16_t action;
        float bus1Db, bus2Db; // after the fade
        bool cross; // half way, the rising bus is near its end while the falling one holds
    };
    const Case cases[] = {
        // The player's level only; its outputs stay.
        { "fade", kFade, -20.f, kSilent, false },
        // The outputs only; the player's level stays.
        { "group fade", kGroupFade, kSilent, -6.f, false },
        { "group cross-fade", kGroupCrossFade, kSilent, -6.f, true },
        // Both.
        { "all fade", kAllFade, kSilent, -20.f, false },
        { "all cross-fade", kAllCrossFade, kSilent, -20.f, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control.stopAllPlayers();
        run(100);
        playOnBusOne();
        expectLevel(listen(1), -6.f, "before");
        putAction(2, c.action);
        control.runAudioCue(2, 2);
        run(450);
        const float bus2 = listen(2);
        if (c.bus2Db != kSilent) {
            // Just past half way a cross-fade has brought the rising output most of the
            // way; a plain fade moves it evenly on the fader, still far down.
            const float rising = bus2 / dbGain(c.bus2Db);
            if (c.cross)
                EXPECT_GT(rising, 0.4f);
            else
                EXPECT_LT(rising, 0.2f);
        }
        run(800);
        EXPECT_EQ(state(1).fading, 0);
        float after2 = 0;
        const float after1 = listenBoth(after2);
        expectLevel(after1, c.bus1Db, "bus 1");
        expectLevel(after2, c.bus2Db, "bus 2");
    }
}

TEST_F(CueActionsTest, DuckLowersThePlayerAndUnduckBringsItBack)
{
    playOnBusOne();
    putAction(2, kDuck);
    putAction(3, kUnduck);
    control.runAudioCue(2, 2);
    run(1200);
    expectLevel(listen(1), -24.f, "ducked 18 dB");
    EXPECT_LT(listen(2), 2e-5f); // the entry's outputs are not taken (-100 dB stays)
    control.runAudioCue(3, 3);
    run(1200);
    expectLevel(listen(1), -6.f, "back");
}

TEST_F(CueActionsTest, PauseHoldsThePlayerAndResumeGoesOnFromThere)
{
    const QString ramp = this->ramp(QStringLiteral("ramp.wav"), 4 * kRate);
    put(1, 1, ramp, 1);
    cueColumns[1] = 1;
    putAction(2, kPause);
    putAction(3, kResume);
    control.runAudioCue(1, 1);
    run(300);
    EXPECT_GT(listen(1), 0.f);
    control.runAudioCue(2, 2);
    run(200);
    EXPECT_EQ(listen(1, 300), 0.f);
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_NE(state(1).paused, 0);
    const int64_t heardUpTo = [&] {
        int64_t last = -1;
        for (int64_t i = 0; i < frames(); ++i)
            last = std::max(last, rampFrame(i));
        return last;
    }();
    ASSERT_GT(heardUpTo, 0);
    const int64_t resumedAt = frames();
    control.runAudioCue(3, 3);
    run(300);
    EXPECT_EQ(state(1).paused, 0);
    const int64_t first = firstSounding(0, 1e-7f, resumedAt);
    ASSERT_GE(first, 0);
    // It goes on from where it stopped, not from the start: 100 ms after it is heard again
    // the file is about 100 ms further on.
    const int64_t later = first + kRate / 10;
    EXPECT_NEAR(double(rampFrame(later) - kRate / 10), double(heardUpTo), 2048.0);
}
