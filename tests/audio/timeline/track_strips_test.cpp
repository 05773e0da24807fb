// The track strips' level side: the fader law at the knob's pixels, a level put onto the
// knob, a drag writing the level through, the meter's fall and the delay caption.
#include "audio/timeline/track_strips.h"

#include "timeline_editing_fixture.h"

using namespace kvx;
using namespace kvx::test;

namespace {

struct TrackStripsTest : TimelineEditingFixture
{
    TrackStrips strips { model, commands };
};

} // namespace

TEST_F(TrackStripsTest, KnobPixelsAndLevels)
{
    struct Case
    {
        int32_t x;
        float db;
    };
    const Case cases[] = { { 1, -100.0f }, { 20, -40.5f }, { 21, -39.4f },
                           { 48, -25.0f }, { 94, -0.5f },  { 95, 0.0f } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(TrackStrips::levelAtKnob(c.x), c.db, 0.06);
    }
    strips.setFaderLevel(1, -6.0f);
    EXPECT_EQ(strips.state(1).knobX, 83);
    EXPECT_EQ(TrackStrips::levelText(strips.state(1).level), QStringLiteral("-6.0"));
    EXPECT_EQ(TrackStrips::delayText(150), QStringLiteral("1.50s"));
}

TEST_F(TrackStripsTest, DragWritesTheLevelThrough)
{
    put(1, 0);
    show();
    std::vector<std::pair<int, float>> told;
    strips.levelWritten = [&told](int track, float level) {
        told.emplace_back(track, level);
    };
    bool expanded = true;
    strips.expandedView = [&expanded] {
        return expanded;
    };
    strips.setFaderLevel(1, -6.0f);
    // The first move derives the level from the knob's pixel, not from the level set.
    strips.knobDragged(1, 83);
    EXPECT_NEAR(entry(1).level(), -6.38f, 0.01);
    EXPECT_EQ(TrackStrips::levelText(entry(1).level()), QStringLiteral("-6.4"));
    strips.knobDragged(1, 400);
    EXPECT_EQ(strips.state(1).knobX, 95);
    EXPECT_FLOAT_EQ(entry(1).level(), 0.0f);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(commands.cueListRefreshPending());
    // A track without a file stores the level, with no cue-list refresh to wait for.
    clock.advance(1000);
    strips.knobDragged(2, -5);
    EXPECT_FLOAT_EQ(entry(2).level(), -100.0f);
    EXPECT_FALSE(commands.cueListRefreshPending());
}

TEST_F(TrackStripsTest, MeterRisesAtOnceAndFallsFourPixelsARefresh)
{
    strips.meterReading(1, 33000, 1000, true);
    EXPECT_EQ(strips.state(1).meterLeft, 62);
    EXPECT_EQ(strips.state(1).meterRight, 2);
    int refreshes = 0;
    while (strips.state(1).meterLeft > 0 && refreshes < 100) {
        strips.meterReading(1, 0, 0, true);
        ++refreshes;
    }
    EXPECT_EQ(refreshes, 16);
    strips.meterReading(1, 33000, 33000, true);
    strips.meterReading(1, 33000, 33000, false); // stopped: empty at once
    EXPECT_EQ(strips.state(1).meterLeft, 0);
    EXPECT_EQ(strips.state(1).meterRight, 0);
}
