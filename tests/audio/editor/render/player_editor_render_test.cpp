// The editor's fader on a playing player, rendered on the offline device: a move is heard
// when the player plays the selected cue, and not while the fader is isolated or while
// the player plays another cue; the entry takes every move.
#include "audio/editor/player_editor.h"
#include "show/show_data.h"

#include "../../levels/levels_fixture.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

struct EditorRenderTest : LevelsFixture
{
    ShowData show;
    PlayerEditor editor { show, &clock };
    int selected = 2;

    void SetUp() override
    {
        LevelsFixture::SetUp();
        put(1, 1, tone, 1);
        cueColumns[2] = 1;
        show.cueArray.resize(4);
        show.cueArray[2].playerColumn = 1;
        show.playerEntries = entries;
        editor.hooks.selectedCue = [this] {
            return selected;
        };
        editor.hooks.playsCue = [this](int player, int cue) {
            return state(player).playing != 0 && state(player).cueIndex == cue;
        };
        editor.hooks.setPlayerLevel = [this](int player, float db) {
            control.setPlayerLevel(player, db);
        };
        editor.updateWavPlayer(false, 0);
        control.runAudioCue(1, 2);
        run(200);
    }
    // The loudest sample on bus 1's left output over the next 100 ms, after 100 ms to settle.
    float heard()
    {
        run(100);
        const int64_t mark = frames();
        run(100);
        return peak(0, mark);
    }
};

TEST_F(EditorRenderTest, FaderMovesAreHeardUnlessIsolatedOrAnotherCue)
{
    ASSERT_EQ(state(1).playing, -1);
    editor.moveKnob(46);
    EXPECT_NEAR(heard(), dbGain(-19.7f), 0.002f);

    editor.toggleFaderIsolation();
    editor.moveKnob(92);
    EXPECT_FLOAT_EQ(editor.shownEntry().level(), -39.3f);
    EXPECT_NEAR(heard(), dbGain(-19.7f), 0.002f);

    editor.toggleFaderIsolation();
    editor.moveKnob(14);
    EXPECT_NEAR(heard(), dbGain(-6.f), 0.002f);

    // The player holds cue 2; with cue 3 selected (its own column) the move is stored only.
    show.cueArray[3].playerColumn = int16_t(show.playerEntries.addColumn());
    show.playerEntries.entry(1, show.cueArray[3].playerColumn) = show.playerEntries.at(1, 1);
    selected = 3;
    editor.updateWavPlayer(false, 0);
    editor.moveKnob(46);
    EXPECT_FLOAT_EQ(editor.shownEntry().level(), -19.7f);
    EXPECT_NEAR(heard(), dbGain(-6.f), 0.002f);
}

} // namespace
} // namespace kvx::test
