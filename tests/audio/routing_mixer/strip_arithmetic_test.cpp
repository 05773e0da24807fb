// The routing mixer's fader, pan, typed-level, Normalise and meter rules.
#include "audio/routing_mixer/strip_arithmetic.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

namespace rs = routingstrips;

TEST(StripArithmetic, TypedLevels)
{
    // The sign is ignored, since a level is always a cut: "6" gives -6. Reading stops at the first
    // character that is not part of the number, and text with no number gives 0. Ties round to the
    // even tenth, so -6.25 becomes -6.2 and -6.35 becomes -6.4.
    const struct
    {
        const char *text;
        float db;
    } cases[] = {
        { "6", -6.f },      { "-150", -100.f }, { "x", 0.f },         { "-6.25", -6.2f },
        { "-6.35", -6.4f }, { "", 0.f },        { " -3.04dB", -3.f }, { "250", -100.f },
        { "-0.05", 0.f },   { "0", 0.f },       { "1e1", -10.f },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(rs::typedLevel(QString::fromLatin1(c.text)), c.db);
        // The float check takes -0 and 0 as equal, so this is what makes "-0.05" read "0.0".
        EXPECT_EQ(rs::levelText(rs::typedLevel(QString::fromLatin1(c.text))),
                  QString::number(double(c.db), 'f', 1));
    }
}

TEST(StripArithmetic, KnobAndLevelFollowTheFaderLaw)
{
    // Pixels count downwards from 0 dB at the top, so a larger knob value is a quieter level.
    EXPECT_EQ(rs::knobForLevel(0.f), 0);
    EXPECT_EQ(rs::knobForLevel(-100.f), 134);
    EXPECT_FLOAT_EQ(rs::levelForKnob(0), 0.f);
    EXPECT_FLOAT_EQ(rs::levelForKnob(134), -100.f);
    EXPECT_FLOAT_EQ(rs::levelForKnob(-5), 0.f); // held within the travel
    EXPECT_FLOAT_EQ(rs::levelForKnob(400), -100.f);
    // A typed level keeps its decimal while the knob sits on the pixel below it.
    const int knob = rs::knobForLevel(-6.2f);
    EXPECT_LE(rs::levelForKnob(knob), 0.f);
    EXPECT_GE(rs::levelForKnob(knob), -6.2f);
    // The last pass compares 135 with 134, both held at -100, so equal neighbours must be allowed.
    for (int y = 0; y <= 134; ++y)
        EXPECT_LE(rs::levelForKnob(y + 1), rs::levelForKnob(y)) << y;
}

TEST(StripArithmetic, PanKnobAndText)
{
    // The knob travels 33 pixels either side of 41. Positions 0 and 90 lie outside 8 to 74 and are
    // held at full left and right.
    const struct
    {
        int knob;
        int pan;
        const char *text;
    } cases[] = { { 8, -100, "<100" },
                  { 41, 0, "<C>" },
                  { 74, 100, "100>" },
                  { 0, -100, "<100" },
                  { 90, 100, "100>" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.knob);
        EXPECT_EQ(int(rs::panForKnob(c.knob)), c.pan);
        EXPECT_EQ(rs::panText(c.pan), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(rs::panKnobFor(0), 41);
    EXPECT_EQ(rs::panKnobFor(-100), 8);
    EXPECT_EQ(rs::panKnobFor(100), 74);
    EXPECT_EQ(rs::panText(-50), "<50");
    EXPECT_EQ(rs::panText(50), "50>");
}

TEST(StripArithmetic, NormaliseAndGroupMoves)
{
    using V = std::vector<float>;
    // Every level rises by what brings the loudest to 0, here 6 dB, but -100 means silence and
    // stays put instead of becoming -94.
    EXPECT_EQ(rs::normalised(V { -6, -12, -100 }), (V { 0, -6, -100 }));
    // With nothing above silence there is no loudest level to raise from.
    EXPECT_EQ(rs::normalised(V { -100, -100 }), (V { -100, -100 }));
    EXPECT_EQ(rs::normalised(V { 0, -3 }), (V { 0, -3 }));
    EXPECT_EQ(rs::normalised(V {}), V {});
    // -10 + 15 would be 5, so the sum is held at 0; the next case is held at the bottom in the
    // same way.
    EXPECT_FLOAT_EQ(rs::groupMoveLevel(-10, 15), 0.f);
    EXPECT_FLOAT_EQ(rs::groupMoveLevel(-10, -95), -100.f);
    EXPECT_FLOAT_EQ(rs::groupMoveLevel(-10, -5), -15.f);
}

TEST(StripArithmetic, MeterHeightsAndFall)
{
    const struct
    {
        int value;
        int height;
    } heights[]
        = { { 0, 0 }, { 33000, 166 }, { 33330, 166 }, { -330, 0 }, { 16500, 83 }, { 330, 2 } };
    // Heights are rounded, not cut: 330 * 166 / 33000 is 1.66 and shows 2 pixels.
    for (const auto &h : heights)
        EXPECT_EQ(rs::meterHeight(h.value), h.height) << h.value;
    // From full scale to nothing: 4 px a drawing, empty after 42.
    int bar = 166;
    int drawings = 0;
    while (bar > 0) {
        const int next = rs::meterWithFall(0, bar);
        // 41 full steps leave 2 pixels, so the last step is a short one that must stop at 0.
        EXPECT_EQ(next, std::max(bar - 4, 0));
        bar = next;
        ++drawings;
    }
    EXPECT_EQ(drawings, 42);
    EXPECT_EQ(rs::meterWithFall(100, 20), 100); // a rise shows at once
    EXPECT_EQ(rs::meterWithFall(17, 20), 17); // within the step
}

TEST(StripArithmetic, OutputMeterShares)
{
    // Master and output cuts add up and each dB takes 1% off: -6 and -6 leave 88%. Pan lowers only
    // the side it moves away from, so 40 to the right leaves the left at 60%.
    const struct
    {
        float master, output, pan;
        bool left;
        int shown; // of 10000
    } cases[] = {
        { 0, 0, 0, true, 10000 },   { -6, -6, 0, true, 8800 },  { 0, 0, 40, true, 6000 },
        { 0, 0, 40, false, 10000 }, { 0, 0, -40, false, 6000 }, { -60, -60, 0, true, 0 },
        { -50, -50, 0, false, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " " << c.output << " " << c.pan);
        EXPECT_EQ(rs::outputMeterValue(10000, c.master, c.output, c.pan, c.left), c.shown);
    }
}

TEST(StripArithmetic, VisiblePanels)
{
    // Panels are 104 pixels wide and count from 1. Scrolled by 364, three and a half are gone, so
    // the half-visible fourth is first.
    EXPECT_EQ(rs::visiblePanels(-364, 416).first, 4);
    EXPECT_EQ(rs::visiblePanels(0, 832).first, 1);
    // A right edge exactly on a boundary counts the next panel too: 832 / 104 + 1 is 9, which can
    // be one more than there are buses.
    EXPECT_EQ(rs::visiblePanels(0, 832).last, 9);
    EXPECT_EQ(rs::visiblePanels(-104, 208).last, 4);
}

} // namespace
} // namespace kvx::test
