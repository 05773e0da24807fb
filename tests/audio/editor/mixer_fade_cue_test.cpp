// The live mix stored as a fade cue, as the independent show reader finds it in the saved
// show, and the cue events that lose their target when the cue they fire is deleted.
#include "audio/control/player_entry.h"
#include "audio/editor/mixer_fade_cue.h"
#include "audio/engine/player_state.h"
#include "audio/setup/player_entry_columns.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace kvx::test {
namespace {

// Builds a small show by hand, then runs the code that turns live player states into stored fade
// entries or clears the targets of cue events. The first test saves the show and has a Python
// script read it back, so the result does not depend on the program's own loader; the others
// inspect the entries in memory. The running order is 0, 1, 2, ended by 999. Players count from 1,
// so 64 of them need 65 states.
struct MixerFadeCueTest : ::testing::Test
{
    ShowData show;
    std::vector<PlayerState> states = std::vector<PlayerState>(65);

    void SetUp() override
    {
        Startup::initNewProgramShow(show, false);
        show.cueArray.resize(3);
        show.cueArray[0].nextCue = 1;
        show.cueArray[1].cueNumber = QStringLiteral("1.00");
        show.cueArray[1].nextCue = 2;
        show.cueArray[2].cueNumber = QStringLiteral("2.00");
        show.cueArray[2].description = QStringLiteral("Live Mixer Fade Cue");
        show.cueArray[2].nextCue = 999;
    }
    // Only a state marked with -1 here counts as playing; a level alone, as player 4 gets in the
    // first test, produces no entry.
    void playing(int player, float level, float pan)
    {
        states[size_t(player)].playing = -1;
        states[size_t(player)].level() = level;
        states[size_t(player)].pan = pan;
    }
};

TEST_F(MixerFadeCueTest, PlayingPlayersGetFadesToTheirLiveMixInTheSavedShow)
{
    playing(1, -6.f, -10.f);
    playing(2, -12.f, 0.f);
    playing(3, -100.f, 25.f);
    states[4].level() = -3.f; // stopped: no entry
    int added = 0, refreshed = 0;
    // The first callback runs once per added entry and counts only calls that name cue 2; the
    // second runs once for the whole build. Three playing players therefore give 3 and 1.
    const int column = buildMixerFadeCue(show, states, 64, 2, 7.5f,
                                         { [&](int cue) { added += cue == 2; },
                                           [&] {
                                               ++refreshed;
                                           } });
    ASSERT_GT(column, 0);
    EXPECT_EQ(show.cueArray[2].playerColumn, column);
    EXPECT_EQ(added, 3);
    EXPECT_EQ(refreshed, 1);

    QTemporaryDir dir;
    const QString path = dir.filePath("show.kvx3");
    ASSERT_EQ(saveShowFile(show, path), -1);
    QByteArray out;
    ASSERT_TRUE(runProgram(
        "python3",
        { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")), path },
        &out));
    const QJsonObject r = QJsonDocument::fromJson(out).object();
    const QJsonArray entries = r.value("storedEntries").toArray();
    const QJsonArray routing = r.value("entryRouting").toArray();
    ASSERT_EQ(entries.size(), 3);
    const struct
    {
        int player;
        double level;
        int pan;
    } want[] = { { 1, -6, -10 }, { 2, -12, 0 }, { 3, -100, 25 } };
    // The two arrays run in parallel, so one index reads both halves of the same entry. Action 2
    // is Fade, and the file is empty because a fade starts no sound of its own. Player 3 sits at
    // -100 dB and still gets its entry, since it is playing.
    for (int i = 0; i < 3; ++i) {
        const QJsonObject e = entries[i].toObject();
        const QJsonObject f = routing[i].toObject();
        EXPECT_EQ(e.value("player").toInt(), want[i].player);
        EXPECT_EQ(e.value("cue").toInt(), 2);
        EXPECT_EQ(e.value("file").toString(), "");
        EXPECT_EQ(f.value("action").toInt(), 2);
        EXPECT_EQ(f.value("fadeTime").toDouble(), 7.5);
        EXPECT_EQ(f.value("level").toDouble(), want[i].level);
        EXPECT_EQ(f.value("pan").toInt(), want[i].pan);
    }
}

TEST_F(MixerFadeCueTest, LivePansRoundHalvesToEven)
{
    // 2.5 and -2.5 tell the rounding modes apart: halves to even give 2 and -2, halves away from
    // zero would give 3 and -3.
    const struct
    {
        float live;
        int16_t stored;
    } cases[] = { { 2.5f, 2 }, { 3.5f, 4 }, { -2.5f, -2 }, { 2.6f, 3 }, { -99.5f, -100 } };
    int p = 1;
    for (const auto &c : cases)
        playing(p++, -20.f, c.live);
    const int column = buildMixerFadeCue(show, states, 64, 1, 0.f);
    p = 1;
    for (const auto &c : cases)
        EXPECT_EQ(show.playerEntries.at(p++, column).pan, c.stored) << c.live;
    // After the loop p is 6, the first player that is not playing, so its slot in the new column
    // must stay unused.
    EXPECT_EQ(show.playerEntries.at(p, column).inUse, 0);
}

TEST_F(MixerFadeCueTest, DeletedCueLeavesEventsInPlaceWithoutTarget)
{
    PlayerEntryColumns columns(show, 64);
    const int column = findFreeEntryColumn(show.playerEntries);
    show.cueArray[1].playerColumn = int16_t(column);
    for (int p : { 1, 2 }) {
        PlayerEntry &e = show.playerEntries.entry(p, column);
        e.inUse = -1;
        e.fileName = QStringLiteral("a.wav");
        // Every event starts out aimed at cue 1, the third member. Two of them are then pointed at
        // cue 2, one of these in the last slot, to show that the clearing covers all 16 events of
        // each player.
        for (CueEvent &ev : e.cueEvents)
            ev = CueEvent { 100, 1, 1, 0, 0, -1, QStringLiteral("go"), 0 };
    }
    show.playerEntries.entry(1, column).cueEvents[3].value = 2;
    show.playerEntries.entry(2, column).cueEvents[15].value = 2;
    columns.clearCueEventTargets(2);
    // Only the target drops to 0; the other members must survive, and so must the neighbouring
    // events that fire cue 1.
    const CueEvent cleared { 100, 1, 0, 0, 0, -1, QStringLiteral("go"), 0 };
    const CueEvent kept { 100, 1, 1, 0, 0, -1, QStringLiteral("go"), 0 };
    EXPECT_EQ(show.playerEntries.at(1, column).cueEvents[3], cleared);
    EXPECT_EQ(show.playerEntries.at(2, column).cueEvents[15], cleared);
    EXPECT_EQ(show.playerEntries.at(1, column).cueEvents[4], kept);
    EXPECT_EQ(show.playerEntries.at(2, column).cueEvents[14], kept);
}

} // namespace
} // namespace kvx::test
