// Mute and solo: the table of operations and what each player's silence becomes, and the
// sound of playing players following it.
#include "levels_fixture.h"

using namespace kvx;
using namespace kvx::test;

namespace {

using MuteSoloTest = LevelsFixture;

// One operation on a player (0 for the ones without a player).
struct Op
{
    char what; // m mute, u unmute, M reset mutes, s solo, x unsolo, S reset solos, a/A add on/off
    int player;
};

struct RuleCase
{
    const char *name;
    std::vector<Op> ops;
    std::array<int16_t, 3> silenced; // players 1..3 after the operations
    bool soloActive;
};

void apply(AudioControl &c, const Op &op)
{
    switch (op.what) {
    case 'm':
        c.mutePlayer(op.player);
        break;
    case 'u':
        c.unmutePlayer(op.player);
        break;
    case 'M':
        c.resetAllMutes();
        break;
    case 's':
        c.soloPlayer(op.player);
        break;
    case 'x':
        c.unsoloPlayer(op.player);
        break;
    case 'S':
        c.resetAllSolos();
        break;
    case 'a':
        c.soloAddOn();
        break;
    case 'A':
        c.soloAddOff();
        break;
    }
}

} // namespace

TEST_F(MuteSoloTest, EveryOperationKeepsTheRuleOfMuteAndSolo)
{
    const std::vector<RuleCase> cases = {
        { "mute silences", { { 'm', 2 } }, { 0, -1, 0 }, false },
        { "unmute without solo restores", { { 'm', 2 }, { 'u', 2 } }, { 0, 0, 0 }, false },
        { "solo is exclusive", { { 's', 1 } }, { 0, -1, -1 }, true },
        { "a muted soloed player stays audible", { { 's', 1 }, { 'm', 1 } }, { 0, -1, -1 }, true },
        { "unsoloing a muted player silences it",
          { { 's', 1 }, { 'm', 1 }, { 'x', 1 } },
          { -1, 0, 0 },
          false },
        { "a second solo replaces the first", { { 's', 1 }, { 's', 2 } }, { -1, 0, -1 }, true },
        { "in solo-add mode both are heard",
          { { 'a', 0 }, { 's', 1 }, { 's', 2 } },
          { 0, 0, -1 },
          true },
        { "unsoloing one of two silences it and keeps the other",
          { { 'a', 0 }, { 's', 1 }, { 's', 2 }, { 'x', 1 } },
          { -1, 0, -1 },
          true },
        { "unsoloing the last restores the mutes",
          { { 'm', 3 }, { 's', 1 }, { 'x', 1 } },
          { 0, 0, -1 },
          false },
        { "unmuting behind a solo keeps the silence",
          { { 'm', 3 }, { 's', 1 }, { 'u', 3 } },
          { 0, -1, -1 },
          true },
        { "resetting mutes behind a solo keeps the others silent",
          { { 'm', 1 }, { 'm', 2 }, { 's', 1 }, { 'M', 0 } },
          { 0, -1, -1 },
          true },
        { "resetting mutes without solo clears every silence",
          { { 'm', 1 }, { 'm', 3 }, { 'M', 0 } },
          { 0, 0, 0 },
          false },
        { "resetting solos restores the mutes",
          { { 'm', 2 }, { 'a', 0 }, { 's', 1 }, { 's', 3 }, { 'S', 0 } },
          { 0, -1, 0 },
          false },
        { "solo-add off makes the next solo exclusive again",
          { { 'a', 0 }, { 's', 1 }, { 'A', 0 }, { 's', 2 } },
          { -1, 0, -1 },
          true },
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (const Op &op : c.ops)
            apply(control, op);
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(state(p).silenced, c.silenced[size_t(p - 1)]) << "player " << p;
        EXPECT_EQ(control.soloActive(), c.soloActive);
        // Every case starts from nothing muted, soloed or silenced.
        control.soloAddOff();
        control.resetAllSolos();
        control.resetAllMutes();
    }
}

TEST_F(MuteSoloTest, PlayingPlayersFollowTheirSilenceAndAMutedPlayerStartsSilent)
{
    int soloShown = 0;
    bool mixerLoaded = false;
    control.views.playerMixerLoaded = [&] {
        return mixerLoaded;
    };
    control.views.playerMixerSoloState = [&] {
        ++soloShown;
    };
    put(1, 1, tone, 1);
    put(2, 1, tone, 2);
    put(3, 2, tone, 1).waitTime = 0;
    control.runAudioCue(1, 1);
    run(100);
    control.soloPlayer(2);
    EXPECT_EQ(soloShown, 0); // the mixer is not loaded
    mixerLoaded = true;
    int64_t from = frames();
    run(200);
    // The solo slides in: after the slide the other bus is silent, the soloed one sounds.
    EXPECT_EQ(peak(0, from + 4800), 0.f);
    EXPECT_GT(peak(2, from + 4800), 0.9f);
    control.resetAllSolos();
    EXPECT_EQ(soloShown, 1);
    from = frames();
    run(200);
    EXPECT_GT(peak(0, from + 4800), 0.9f);

    // A player muted while it does not play is silent when it starts.
    control.mutePlayer(3);
    EXPECT_EQ(state(3).playing, 0);
    control.stopAllPlayers();
    control.runAudioCue(2, 2);
    from = frames();
    run(200);
    EXPECT_EQ(state(3).playing, -1);
    EXPECT_EQ(peak(0, from), 0.f);
    control.unmutePlayer(3);
    from = frames();
    run(200);
    EXPECT_GT(peak(0, from + 4800), 0.9f);
}
