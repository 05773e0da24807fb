/*
 * Fixes the number rules of the numeric helpers: rounding, range-checked conversion, reading a
 * number from the start of a text, on/off values and formatting. Two roundings live side by side
 * and must not be swapped: conversion to integers sends a half to the even neighbour, while
 * formatFixed sends it away from zero. So 2.5 becomes 2 in roundHalfEven but "3" in formatFixed
 * with no decimals.
 */
#include "platform/numeric/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace kvx::numeric;

TEST(Numeric, RoundingAndIntegerParts)
{
    struct Case
    {
        double x;
        double even, floor, fix;
    };
    // Negative input separates the three: -1.5 rounds to -2, its floor is -2, and fix cuts it to
    // -1. The -0 entries compare equal to 0, so the sign of zero is not checked.
    const Case cases[] = {
        { 0.5, 0, 0, 0 },     { 1.5, 2, 1, 1 },     { 2.5, 2, 2, 2 },     { 3.5, 4, 3, 3 },
        { -0.5, -0, -1, -0 }, { -1.5, -2, -2, -1 }, { -2.5, -2, -3, -2 }, { 2.4999, 2, 2, 2 },
        { -2.6, -3, -3, -2 }, { 7.0, 7, 7, 7 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(roundHalfEven(c.x), c.even);
        EXPECT_EQ(intFloor(c.x), c.floor);
        EXPECT_EQ(fix(c.x), c.fix);
    }

    // Rounding comes before the range check, so 32767.4 still fits.
    EXPECT_EQ(toInt16(32767.4), int16_t(32767));
    EXPECT_EQ(toInt16(-32768.5), int16_t(-32768)); // the half goes to the even -32768
    EXPECT_EQ(toInt16(32767.5), std::nullopt); // ... and here to 32768, which overflows
    EXPECT_EQ(toInt32(2147483647.0), 2147483647);
    EXPECT_EQ(toInt32(2147483648.0), std::nullopt);
    EXPECT_EQ(toInt32(std::nan("")), std::nullopt);
}

TEST(Numeric, ValReadsTheLeadingNumber)
{
    struct Case
    {
        const char *text;
        double value;
    };
    // Reading stops at the first character that cannot continue the number, and an exponent
    // without digits is dropped: "4e+x" is 4. Hex of up to four digits is a signed 16-bit value,
    // so &HFFFF is -1, while &H10000 needs more and is 65536.
    const Case cases[] = {
        { "12abc", 12 },
        { "abc", 0 },
        { "", 0 },
        { "  \t42", 42 },
        { "-7.25x", -7.25 },
        { "+3", 3 },
        { ".5", 0.5 },
        { "5.", 5 },
        { ".", 0 },
        { "-", 0 },
        { "1.5e2", 150 },
        { "1.5E-1", 0.15 },
        { "2D3", 2000 },
        { "4e", 4 },
        { "4e+x", 4 },
        { "1,5", 1 },
        { "12 34", 12 },
        { "&H1F", 31 },
        { "&h1f", 31 },
        { "&HFFFF", -1 },
        { "&H8000", -32768 },
        { "&H10000", 65536 },
        { "&HFFFFFFFF", -1 },
        { "&O17", 15 },
        { "&O8", 0 },
        { "&X1", 0 },
        { "&H", 0 },
        { "1e400", HUGE_VAL },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(val(QString::fromLatin1(c.text)), c.value);
        // Both overloads run the same rows, so a change to one has to be made in the other.
        EXPECT_DOUBLE_EQ(val(std::string_view(c.text)), c.value);
    }
}

TEST(Numeric, Switches)
{
    EXPECT_EQ(toSwitch(true), -1);
    EXPECT_EQ(toSwitch(false), 0);
    EXPECT_TRUE(isOn(-1));
    EXPECT_TRUE(isOn(1));
    EXPECT_FALSE(isOn(0));
}

TEST(Numeric, FormatTexts)
{
    struct Case
    {
        double x;
        int decimals;
        const char *text;
    };
    // 2.675 and 9.995 are stored slightly below what is written, yet they round up, so the
    // rounding has to follow the decimal value. A result of zero loses its minus sign, and 1e20 is
    // beyond any 64-bit integer.
    const Case cases[] = {
        { 2.42, 2, "2.42" },
        { 2.5, 2, "2.50" },
        { 0, 2, "0.00" },
        { 0.125, 2, "0.13" },
        { 2.675, 2, "2.68" },
        { -12.25, 1, "-12.3" },
        { -6, 1, "-6.0" },
        { -0.001, 2, "0.00" },
        { 0.006, 2, "0.01" },
        { 0.004, 2, "0.00" },
        { 9.995, 2, "10.00" },
        { 899.999, 2, "900.00" },
        { 2.5, 0, "3" },
        { 1234567.891, 2, "1234567.89" },
        { 1e20, 2, "100000000000000000000.00" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(formatFixed(c.x, c.decimals), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(formatFixed(2.42, 2, u','), QStringLiteral("2,42"));

    EXPECT_EQ(formatTwoDigits(0), QStringLiteral("00"));
    EXPECT_EQ(formatTwoDigits(7), QStringLiteral("07"));
    // Two digits are a minimum: longer numbers are not cut, and a minus sign does not count as a
    // digit.
    EXPECT_EQ(formatTwoDigits(123), QStringLiteral("123"));
    EXPECT_EQ(formatTwoDigits(-7), QStringLiteral("-07"));

    EXPECT_EQ(formatShortest(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(formatShortest(3.0), QStringLiteral("3"));
    // Widened to double, 0.1f is about 0.10000000149, so the short text is only right if the
    // float's own precision decides.
    EXPECT_EQ(formatShortest(0.1f), QStringLiteral("0.1"));
    EXPECT_EQ(formatShortest(-0.0), QStringLiteral("0"));
    EXPECT_EQ(formatShortest(2.5, u','), QStringLiteral("2,5"));
}

} // namespace
