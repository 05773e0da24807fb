// The routing mixer on a playing player, rendered on the offline device with four buses:
// what the operator sets per output is what each output carries (measured here and by
// sox), and opening the mixer on a player that plays another cue changes nothing heard.
#include "audio/engine/player_state.h"
#include "audio/routing_mixer/routing_mixer.h"
#include "audio/routing_mixer/strip_arithmetic.h"
#include "show/routing_group_list.h"
#include "support/run_program.h"

#include "../../engine/engine_test_util.h"
#include "../../levels/levels_fixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

struct RoutingMixerRenderTest : LevelsFixture
{
    RoutingMixer mixer { show };

    void SetUp() override
    {
        LevelsFixture::SetUp();
        startBuses(4);
        show.routingGroups = { noGroupElement() };
        show.cueArray.resize(4);
        show.cueArray[2].cueNumber = QStringLiteral("2.00");
        show.cueArray[3].cueNumber = QStringLiteral("3.00");
        show.defaultRouting.assign(65, DefaultRouting {});
        cueColumns = { { 2, 1 }, { 3, 2 } };
        for (int column : { 1, 2 }) {
            PlayerEntry &e = put(1, column, tone, 1);
            e.routingType = 2;
            e.levels.fill(0.f);
        }
        entries.entry(1, 2).levels.fill(-100.f); // cue 3: every output off
        entries.entry(1, 2).level() = -100.f;
        RoutingMixerHooks &h = mixer.hooks;
        h.playerState = [this](int p) {
            return &state(p);
        };
        h.busCount = [] {
            return 4;
        };
        h.selectedCue = [] {
            return 2;
        };
        h.setPlayerLevel = [this](int p, float db) {
            control.setPlayerLevel(p, db);
        };
        h.setPlayerOutputLevel = [this](int p, int k, float db) {
            control.setPlayerOutputLevel(p, k, db);
        };
    }
    // The mixer edits the show's copy of the entries; the audio control plays its own.
    void showEntries() { show.playerEntries = entries; }
    // Each output's peak in dB over 100 ms, after 100 ms to settle.
    std::vector<double> peaksDb()
    {
        run(100);
        const int64_t mark = frames();
        run(100);
        std::vector<double> db;
        for (int ch = 0; ch < 8; ++ch)
            db.push_back(20.0 * std::log10(std::max(double(peak(ch, mark)), 1e-9)));
        return db;
    }
};

TEST_F(RoutingMixerRenderTest, TypedOutputLevelsAreTheOutputPeaks)
{
    control.runAudioCue(1, 2);
    run(100);
    ASSERT_EQ(state(1).playing, -1);
    showEntries();
    mixer.showRoutingMixer(1, 1, 2);
    const struct
    {
        int output;
        const char *text;
        double db;
    } typed[] = { { 1, "6", -6.0 }, { 3, "-150", -100.0 }, { 5, "x", 0.0 }, { 7, "-6.25", -6.2 } };
    for (const auto &t : typed)
        mixer.typeOutputLevel(t.output, QString::fromLatin1(t.text));
    run(100);
    const int64_t mark = frames();
    run(200);
    // The rendered outputs as sox measures them, channel by channel.
    std::vector<float> all;
    for (int64_t i = mark; i < frames(); ++i)
        for (int ch = 0; ch < 8; ++ch)
            all.push_back(sample(i, ch));
    const QString path = dir.filePath(QStringLiteral("outputs.wav"));
    ASSERT_TRUE(writeFloatWav(path, kRate, 8, all));
    QByteArray stats;
    ASSERT_TRUE(runProgram(
        QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("sox \"$0\" -n stats 2>&1"), path }, &stats));
    const QRegularExpression line(QStringLiteral("Pk lev dB([^\\n]*)"));
    const auto m = line.match(QString::fromLatin1(stats));
    ASSERT_TRUE(m.hasMatch()) << stats.toStdString();
    const QStringList columns = m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(columns.size(), 9) << stats.toStdString(); // overall, then channels 1..8
    for (const auto &t : typed) {
        SCOPED_TRACE(t.text);
        const QString measured = columns[t.output];
        if (t.db <= -100.0)
            EXPECT_EQ(measured, "-inf"); // an output at the floor is off
        else
            EXPECT_NEAR(measured.toDouble(), t.db, 0.1);
    }
    EXPECT_NEAR(columns[2].toDouble(), 0.0, 0.1); // untouched output
}

TEST_F(RoutingMixerRenderTest, LinkShiftNormaliseAndResetAreHeard)
{
    control.runAudioCue(1, 2);
    showEntries();
    mixer.showRoutingMixer(1, 1, 2);
    mixer.typeOutputLevel(1, "-6");
    mixer.typeOutputLevel(2, "-12");
    for (int k = 3; k <= 8; ++k)
        mixer.typeOutputLevel(k, "-150");
    mixer.toggleLink(2);
    mixer.typeOutputLevel(3, "-20"); // bus 2 linked: both outputs
    std::vector<double> db = peaksDb();
    EXPECT_NEAR(db[0], -6.0, 0.1);
    EXPECT_NEAR(db[1], -12.0, 0.1);
    EXPECT_NEAR(db[2], -20.0, 0.1);
    EXPECT_NEAR(db[3], -20.0, 0.1);
    EXPECT_LT(db[4], -99.9);

    // Shift drag of output 1 to the top: +6 dB for every output that was on.
    mixer.pressOutput(1, true);
    mixer.moveOutput(1, 0);
    db = peaksDb();
    EXPECT_NEAR(db[0], 0.0, 0.1);
    EXPECT_NEAR(db[1], -6.0, 0.1);
    EXPECT_NEAR(db[2], -14.0, 0.1);
    EXPECT_LT(db[4], -99.9); // an output that was off (-100 dB) stays off
    // Down to -16 dB: -10 from the grab, so output 2 gets back to -22.
    mixer.moveOutput(1, routingstrips::knobForLevel(-16.f));
    mixer.releaseOutput(1);
    const double step = mixer.strip(1).level + 6.0;
    db = peaksDb();
    EXPECT_NEAR(db[0], -6.0 + step, 0.1);
    EXPECT_NEAR(db[1], -12.0 + step, 0.1);
    EXPECT_LT(db[5], -99.9);

    mixer.typeOutputLevel(1, "-6");
    mixer.typeOutputLevel(2, "-12");
    mixer.typeOutputLevel(3, "-150");
    mixer.normaliseOutputs();
    db = peaksDb();
    EXPECT_NEAR(db[0], 0.0, 0.1);
    EXPECT_NEAR(db[1], -6.0, 0.1);
    EXPECT_LT(db[2], -99.9);

    mixer.resetOutputs();
    db = peaksDb();
    for (int ch = 0; ch < 8; ++ch)
        EXPECT_LT(db[size_t(ch)], -99.9) << ch;
}

TEST_F(RoutingMixerRenderTest, OpeningOnAnotherCueLeavesThePlayerAsItIs)
{
    control.runAudioCue(1, 2);
    showEntries();
    const std::vector<double> before = peaksDb();
    EXPECT_NEAR(before[0], 0.0, 0.1);
    // Cue 3's entry has every output and the master off; showing it takes nothing over.
    mixer.showRoutingMixer(1, 2, 3);
    mixer.showRoutingMixer(1, 2, 3);
    const std::vector<double> after = peaksDb();
    for (int ch = 0; ch < 8; ++ch)
        EXPECT_NEAR(after[size_t(ch)], before[size_t(ch)], 0.01) << ch;
    EXPECT_EQ(state(1).cueIndex, 2);

    // A group recalled on the shown cue's entry is heard at once, also while the player
    // holds another cue.
    RoutingGroupEditor groups(show.routingGroups);
    const int band = groups.create("Band");
    show.routingGroups[size_t(band)].outputLevels.fill(-100.f);
    show.routingGroups[size_t(band)].outputLevels[3] = -3.f;
    mixer.groupMenuClick("Band");
    mixer.recallShownGroup();
    const std::vector<double> recalled = peaksDb();
    EXPECT_NEAR(recalled[2], -3.0, 0.1);
    EXPECT_LT(recalled[0], -99.9);
}

} // namespace
} // namespace kvx::test
