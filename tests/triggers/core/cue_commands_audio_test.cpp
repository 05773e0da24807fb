// A cue whose system commands stop the players and restart the show, fired by GO while
// real players sound on the offline device: the cue list's own operations carry the
// commands out, bound as the program binds them.
#include "audio/control/audio_control.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_control.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "shell/operations_log.h"
#include "show/player_entry_table.h"
#include "show/settings/settings.h"
#include "triggers/cue_list_commands.h"
#include "triggers/system_commands.h"
#include "triggers/trigger_lists.h"

#include "../../audio/engine/player_test_util.h"

#include <QDateTime>

namespace kvx::test {
namespace {

struct CueCommandsAudioTest : PlayerFixture
{
    PlayerEntryTable entries;
    AudioControl control { engine, entries, &clock };
    OperationsLog log;
    CueList list;
    CueListModel rows { list };
    CueListOperator op { list, rows };
    CueListControl cueControl { list, op };
    TriggerLists lists { &show, &list };
    SystemCommands commands { &show, &list, &lists, &log };
    QStringList logged; // the event texts, without the time of day
    bool playingAtRestart = false;

    void SetUp() override
    {
        settings() = Settings {};
        entries.redim(64, 4);
        startBuses(1);
        const QString tone = sox("tone.wav", { "5", "sine", "440" });
        entries.set(1, 1, entry(tone));
        entries.set(2, 1, entry(tone));

        // Header, cue 1 plays the two players, cue 2 holds the commands.
        show.cueArray.assign(3, CueRecord {});
        for (int i = 0; i < 3; ++i) {
            CueRecord &c = show.cueArray[size_t(i)];
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.description = QStringLiteral("Cue %1").arg(i);
            c.nextCue = int16_t(i == 2 ? NO_NEXT_CUE : i + 1);
            c.prevCue = int16_t(i == 0 ? 0 : i - 1);
            c.listRow = int16_t(i + 1);
        }
        show.cueArray[1].playerColumn = 1;
        show.cueArray[2].commandSlot = 1;

        log.setClock([] { return QDateTime(QDate(2026, 12, 17), QTime(20, 0, 0)); });
        log.setLogShowOperations(true);
        QObject::connect(&log, &OperationsLog::lineAppended, &log,
                         [this](const QString &line) { logged << line.mid(10).trimmed(); });
        list.setCueArray(&show.cueArray);
        list.setOperationsLog(&log);

        // The audio module's hooks, as its wiring fills them.
        CueListHooks &h = list.hooks();
        h.audioEngineRunning = [] {
            return true;
        };
        h.runAudioCue = [this](int column, int cue) {
            control.runAudioCue(column, cue);
            return true;
        };
        h.anyPlayerFading = [this] {
            return control.anyPlayerFading();
        };
        h.stopAllPlayersAndRefresh = [this] {
            control.stopAllPlayersAndRefresh();
            return true;
        };
        h.cueCommandArrayPos = [this] {
            commands.cueCommandArrayPos();
            return true;
        };
        commands.hooks().stopAllPlayers = [this] {
            control.stopAllPlayersAndRefresh();
            return true;
        };
        lists.setControl(&cueControl);
        bindCueListCommands(commands.hooks(), cueControl);
        // What the players do at the moment the restart begins.
        const SystemCommandHooks::Action restart = commands.hooks().restartShow;
        commands.hooks().restartShow = [this, restart] {
            playingAtRestart = anyPlaying();
            return restart();
        };
        list.resetForNewShow();
    }
    void TearDown() override { settings() = Settings {}; }

    void setCommands(const QStringList &codes)
    {
        show.commandEventArray.assign(2, CommandEventSlot {});
        CommandEventSlot &s = show.commandEventArray[1];
        const int n = int(codes.size());
        s.code.redim(n);
        s.int1.redim(n);
        s.int2.redim(n);
        s.int3.redim(n);
        s.int4.redim(n);
        s.dataString.redim(n);
        for (int k = 1; k <= n; ++k)
            s.code[k] = codes[k - 1];
    }
    bool anyPlaying() { return state(1).playing != 0 || state(2).playing != 0; }
};

TEST_F(CueCommandsAudioTest, StopAndRestartCommandsStopThePlayersAndLogTheRestart)
{
    struct Case
    {
        QStringList codes;
        QStringList logAfterFirstGo;
    };
    const Case cases[] = {
        // Stop All Audio Players, then Reset Main Cuelist.
        { { "SAP", "RMC" }, { "<RESTART>", "<GO> 2.00  Cue 2" } },
        // Stop Everything is one stage of the stop: with nothing fading and no auto-link,
        // the stage that stops all playback.
        { { "SAA", "RMC" }, { "<STOP PLAYBACK/ALL NOTES OFF>", "<RESTART>", "<GO> 2.00  Cue 2" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codes.join(QLatin1Char(',')).toStdString());
        setCommands(c.codes);
        list.resetForNewShow();
        logged.clear();
        out.clear();

        list.cueadvance(); // cue 1: the players start
        render(4800);
        ASSERT_EQ(state(1).playing, -1);
        ASSERT_EQ(state(2).playing, -1);
        ASSERT_GT(peak(0), 0.1f);

        list.cueadvance(); // cue 2: its commands run after its events
        EXPECT_FALSE(playingAtRestart) << "the players still sounded when the restart began";
        EXPECT_FALSE(anyPlaying());
        EXPECT_EQ(list.state().currentCueIndex, 0) << "the restart put the show back to its top";
        EXPECT_EQ(logged.mid(1), c.logAfterFirstGo);

        // Nothing sounds any more once the output has drained what was already mixed.
        const int64_t stoppedAt = frames();
        render(9600);
        EXPECT_LT(peak(0, stoppedAt + 4800), 1e-6f);
    }
}

} // namespace
} // namespace kvx::test
