/*
 * Checks the fader, time text, meter scale and shift conversions against worked values. Most tests
 * walk a table of inputs and expected results and name the failing case in the message. The fader
 * law is also run there and back from both ends, leaving out the band where its two directions
 * pick different formulas.
 */
#include "show/conversions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace cv = kvx::conversions;

TEST(Conversions, FaderLawExamples)
{
    struct Case
    {
        const char *what;
        float got;
        double expected;
    };
    // Near the top the level is half the position, so -79 gives -39.5. Further down it follows a
    // fourth power: -80 gives -100 * 0.8^4 = -40.96.
    const Case cases[] = {
        { "faderToDb(0)", cv::faderToDb(0), 0 },
        { "faderToDb(-79)", cv::faderToDb(-79), -39.5 },
        { "faderToDb(-79.5)", cv::faderToDb(-79.5f), -39.9456 },
        { "faderToDb(-80)", cv::faderToDb(-80), -40.96 },
        { "faderToDb(-90)", cv::faderToDb(-90), -65.61 },
        { "faderToDb(-100)", cv::faderToDb(-100), -100 },
        { "dbToFader(-20)", cv::dbToFader(-20), -40 },
        { "dbToFader(-39.865)", cv::dbToFader(-39.865f), -79.73 },
        { "dbToFader(-39.9)", cv::dbToFader(-39.9f), -79.4773 },
        { "dbToFader(-100)", cv::dbToFader(-100), -100 },
        { "dbToUnitFader(0)", cv::dbToUnitFader(0), 1 },
        { "dbToUnitFader(-100)", cv::dbToUnitFader(-100), 0 },
        { "unitFaderToDb(0.5)", cv::unitFaderToDb(0.5f), -25 },
        { "unitFaderToDb(1)", cv::unitFaderToDb(1), 0 },
        { "unitFaderToDb(0)", cv::unitFaderToDb(0), -100 },
        // The two directions switch branch at different points.
        { "faderToDb(-79.2)", cv::faderToDb(-79.2f), -39.346 },
        { "dbToFader(-39.346)", cv::dbToFader(-39.346f), -78.692 },
        { "dbToFader(-39.7)", cv::dbToFader(-39.7f), -79.4 },
        { "faderToDb(-79.4)", cv::faderToDb(-79.4f), -39.745 },
    };
    for (const Case &c : cases)
        EXPECT_NEAR(c.got, c.expected, 5e-4) << c.what;
}

TEST(Conversions, FaderLawRoundTripsOutsideTheSwitchGap)
{
    for (int i = 0; i <= 1000; ++i) {
        const float p = -0.1f * float(i);
        // Positions in this gap go out by the fourth power but come back by doubling: -79.2 gives
        // -39.346, which returns as -78.692.
        if (p < -79.0f && p > -79.47f)
            continue;
        EXPECT_NEAR(cv::dbToFader(cv::faderToDb(p)), p, 1e-3) << p;
    }
    for (int i = 0; i <= 1000; ++i) {
        const float db = -0.1f * float(i);
        // Here doubling goes out and the fourth power comes back: -39.7 gives -79.4, which returns
        // as -39.745.
        if (db <= -39.5f && db >= -39.87f)
            continue;
        EXPECT_NEAR(cv::faderToDb(cv::dbToFader(db)), db, 1e-3) << db;
    }
}

TEST(Conversions, TimeTexts)
{
    struct Case
    {
        QString got;
        const char *expected;
    };
    // Position is divided by rate, so 1323000 at 44100 is 30 seconds. Fractions are cut, not
    // rounded, and minutes run past 59 without an hours field. A zero rate or NaN gives an empty
    // text.
    const Case cases[] = {
        { cv::formatMinSec(0, 44100), "00:00" },
        { cv::formatMinSec(1323000, 44100), "00:30" },
        { cv::formatMinSec(3600, 1), "60:00" },
        { cv::formatMinSec(6000, 1), "100:00" },
        { cv::formatMinSec(59.999, 1), "00:59" },
        { cv::formatMinSecHundredths(1.999, 1), "00:01.99" },
        { cv::formatMinSecHundredths(44100 * 75.5, 44100), "01:15.50" },
        { cv::formatMsTime(75120), "01:15.12" },
        { cv::formatMsTime(59999), "00:59.99" },
        { cv::formatMsTime(60000), "01:00.00" },
        { cv::formatMsTime(6000000), "100:00.00" },
        { cv::formatMinSec(1, 0), "" },
        { cv::formatMinSecHundredths(1, 0), "" },
        { cv::formatMsTime(NAN), "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, QString::fromLatin1(c.expected));
}

TEST(Conversions, MeterScaleAndShifts)
{
    // The scale climbs in steps: 15 still gives 0 and 16 gives the first 330. Negative input
    // counts as 0.
    const std::pair<int32_t, int32_t> scale[] = {
        { 0, 0 },      { 15, 0 },        { 16, 330 },      { 32, 660 }, { 100, 1650 },
        { 330, 4950 }, { 10000, 24750 }, { 32768, 33330 }, { -5, 0 },
    };
    for (const auto &[v, expected] : scale)
        EXPECT_EQ(cv::logStepScale(v), expected) << v;

    EXPECT_EQ(cv::shiftLeft(3, 8), 768);
    // -2^31 just fits in 32 bits, while 1 shifted by 31 would be +2^31 and yields no value.
    EXPECT_EQ(cv::shiftLeft(-1, 31), INT32_MIN);
    EXPECT_EQ(cv::shiftLeft(0, 31), 0);
    EXPECT_EQ(cv::shiftLeft(1, 31), std::nullopt);
    EXPECT_EQ(cv::shiftLeft(0x10000, 16), std::nullopt);
    // Rounds toward zero: -5 / 2 is -2, where a plain arithmetic shift would give -3.
    EXPECT_EQ(cv::shiftRight(-5, 1), -2);
    EXPECT_EQ(cv::shiftRight(768, 8), 3);
    EXPECT_EQ(cv::shiftRight(5, 31), std::nullopt);
    // The packing of column, player and event that the engine reports back.
    const int32_t packed = *cv::shiftLeft(3, 16) + *cv::shiftLeft(64, 8) + 7;
    // 3 * 65536 + 64 * 256 + 7 is 212999. Shifted right by 8 that is 832, which still carries the
    // column, so the remainder by 256 is needed to leave 64.
    EXPECT_EQ(*cv::shiftRight(packed, 16), 3);
    EXPECT_EQ(*cv::shiftRight(packed, 8) % 256, 64);
}

} // namespace
