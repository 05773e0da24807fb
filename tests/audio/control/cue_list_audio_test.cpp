// The audio control bound to a real cue list as the program binds them: a player's
// follow-on advances the list once, and a cue event inside a file fires its target cue,
// whose own players then play (offline device, virtual clock).
#include "app/wiring/engine_wiring.h"
#include "audio/control/audio_control.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_control.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/cue_record.h"
#include "show/player_entry_table.h"

#include "../engine/player_test_util.h"

using namespace kvx;
using namespace kvx::test;

namespace {

struct CueListAudio : PlayerFixture
{
    PlayerEntryTable entries;
    AudioControl control { engine, entries, &clock };
    std::vector<CueRecord> cues = std::vector<CueRecord>(5);
    CueList list;
    CueListModel rows { list };
    CueListOperator op { list, rows };
    CueListControl listControl { list, op };

    // Cues 1..4 in order, cue n on player column n; player n of column n plays `tone`.
    void SetUp() override
    {
        entries.redim(64, 4);
        const QString tone = sox("tone.wav", { "2", "sine", "500" });
        cues[0].listRow = 1;
        cues[0].nextCue = 1;
        for (int n = 1; n <= 4; ++n) {
            CueRecord &c = cues[size_t(n)];
            c.cueNumber = QStringLiteral("%1.00").arg(n);
            c.listRow = int16_t(n + 1);
            c.prevCue = int16_t(n - 1);
            c.nextCue = int16_t(n < 4 ? n + 1 : NO_NEXT_CUE);
            c.playerColumn = int16_t(n);
            entries.set(n, n, entry(tone, 1));
        }
        list.setCueArray(&cues);
        list.hooks().audioEngineRunning = [] {
            return true;
        };
        list.hooks().runAudioCue = [this](int column, int cue) {
            control.runAudioCue(column, cue);
            return true;
        };
        wireAudioControl(control, list, listControl);
        list.resetForNewShow();
        startBuses(1);
    }
    void run(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            clock.advance(10);
            render(480, 480);
        }
    }
    bool playing(int player) { return state(player).playing != 0; }
};

TEST_F(CueListAudio, AFinishedPlayerFollowsOnToTheNextCueOnce)
{
    PlayerEntry &first = entries.entry(1, 1);
    first.filePath = sox("short.wav", { "0.3", "sine", "500" });
    first.autoFollow = -1;
    list.goCueByNumber(QStringLiteral("1.00"));
    EXPECT_TRUE(playing(1));
    run(600);
    EXPECT_FALSE(playing(1));
    EXPECT_TRUE(playing(2)); // cue 2 fired by the follow-on
    EXPECT_EQ(list.state().currentCueIndex, 2);
    run(300);
    EXPECT_FALSE(playing(3)); // and only once
    EXPECT_EQ(list.state().currentCueIndex, 2);
}

TEST_F(CueListAudio, ACueEventInsideAFileFiresItsTargetCue)
{
    entries.entry(1, 1).cueEvents[0] = CueEvent { 4800, 1, 4, 0, 0, -1, {}, -1 }; // GO 4 at 0.1 s
    list.goCueByNumber(QStringLiteral("1.00"));
    run(50);
    EXPECT_FALSE(playing(4));
    run(150);
    EXPECT_TRUE(playing(4));
    EXPECT_TRUE(playing(1)); // the file that carried the event plays on
    EXPECT_FALSE(playing(2));
    EXPECT_EQ(list.state().currentCueIndex, 4);
}

} // namespace
