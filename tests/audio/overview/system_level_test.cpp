// The master fader: positions to levels on the fader law, and what a move does to the
// players, heard on the offline device, with the system muted and not.
#include "../levels/levels_fixture.h"

#include "audio/overview/system_level.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"

#include <QFile>

using namespace kvx;
using namespace kvx::test;

namespace {

TEST(SystemLevelFader, PositionsLevelsAndTextsFollowTheFaderLaw)
{
    struct Case
    {
        int position;
        const char *text;
    };
    // Half a dB per step down to 79, then the steep part, rounded to the tenth shown.
    for (const Case c : { Case { 0, "0.0" },
                          { 20, "-10.0" },
                          { 79, "-39.5" },
                          { 80, "-41.0" },
                          { 90, "-65.6" },
                          { 100, "-100.0" } }) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(SystemLevel::levelText(SystemLevel::positionLevel(c.position)),
                  QLatin1String(c.text));
    }
    struct Back
    {
        float db;
        int position;
    };
    for (const Back b : { Back { 0.f, 0 },
                          { -10.f, 20 },
                          { -39.5f, 79 },
                          { -100.f, 100 },
                          { -41.f, 80 },
                          { -0.25f, 0 },
                          { -0.75f, 2 },
                          { -200.f, 100 } }) {
        SCOPED_TRACE(b.db);
        EXPECT_EQ(SystemLevel::levelPosition(b.db), b.position);
    }
}

using SystemLevelRender = LevelsFixture;

TEST_F(SystemLevelRender, AMoveIsStoredInTenthsAndHeardUnlessTheSystemIsMuted)
{
    SystemLevel fader(control);
    int feedback = 0;
    fader.levelChanged = [&] {
        ++feedback;
    };
    put(1, 1, tone, 1);
    control.runAudioCue(1, 1);
    run(200);

    EXPECT_FLOAT_EQ(fader.moveFader(80), -41.f);
    EXPECT_FLOAT_EQ(control.systemLevelDb(), -41.f);
    ASSERT_TRUE(registrycontrols::saveAudioSettings());
    QFile file(qEnvironmentVariable("KVX_SETTINGS_FILE"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Tenths of a dB as a 32-bit word: -410.
    EXPECT_TRUE(file.readAll().contains("\"systemLevel\"=dword:fffffe66"));
    run(300);
    int64_t mark = frames();
    run(100);
    EXPECT_NEAR(peak(0, mark), dbGain(-41.f), 0.002f);

    // Muted: the move is stored and sent on, but nothing is heard until the unmute.
    control.muteSystem();
    run(300);
    fader.moveFader(20);
    EXPECT_FLOAT_EQ(settings().audio.systemLevelDb, -10.f);
    mark = frames();
    run(300);
    EXPECT_EQ(peak(0, mark), 0.f);
    EXPECT_EQ(feedback, 2);
    control.unmuteSystem();
    run(300);
    mark = frames();
    run(100);
    EXPECT_NEAR(peak(0, mark), dbGain(-10.f), 0.002f);
}

} // namespace
