/*
 * Converts between fader positions and decibels, turns times into texts and scales whole numbers,
 * keeping no state between calls. The unit fader functions rescale and leave the law to faderToDb
 * and dbToFader. Time fields pass through whole(), and a needed field that fails there leaves the
 * text empty.
 */
#include "show/conversions.h"

#include "platform/numeric/numeric.h"

#include <cmath>
#include <limits>

namespace kvx::conversions {

namespace {

// The branch point of dbToFader is the single-precision constant, 39.8650016784668.
constexpr double kLinearLimitDb = double(39.865f);

// Int() of a time field as a 64-bit whole number; nothing when not representable the way
// the original's 32-bit Mod would take it.
std::optional<int64_t> whole(double x)
{
    const double f = numeric::intFloor(x);
    if (!std::isfinite(f) || f < double(std::numeric_limits<int32_t>::min())
        || f > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return int64_t(f);
}

QString minSec(double seconds, bool hundredths)
{
    // Each field is cut from the full time: 125.5 s gives 2 minutes, 125 % 60 = 5 and 12550 % 100
    // = 50, so "02:05.50".
    const auto minutes = whole(seconds / 60);
    const auto secs = whole(seconds);
    const auto cents = whole(seconds * 100);
    // The hundredths count meets the 32-bit limit first, at about 21.4 million seconds, so it is
    // checked only when shown.
    if (!minutes || !secs || (hundredths && !cents))
        return {};
    QString text = numeric::formatTwoDigits(*minutes) + u':' + numeric::formatTwoDigits(*secs % 60);
    if (hundredths)
        text += u'.' + numeric::formatTwoDigits(*cents % 100);
    return text;
}

} // namespace

float faderToDb(float position)
{
    const double p = position;
    // Position -79 gives -39.5 dB here; -100 gives -100 dB below.
    if (p >= -79)
        return float(p * 0.5);
    return float(-(p * p * p * p / 1000000.0));
}

float unitFaderToDb(float unitPosition)
{
    return faderToDb(float((double(unitPosition) - 1) * 100));
}

float dbToFader(float db)
{
    // m is the attenuation: 20 dB gives position -40, 100 dB the fourth root of 10^8, so -100.
    const double m = -double(db);
    if (m <= kLinearLimitDb)
        return float(-2 * m);
    return float(-std::pow(m * 1000000.0, 0.25));
}

float dbToUnitFader(float db)
{
    return float(double(dbToFader(db)) / 100 + 1);
}

QString formatMinSec(double amount, double rate)
{
    if (rate == 0)
        return {};
    return minSec(amount / rate, false);
}

QString formatMinSecHundredths(double amount, double rate)
{
    if (rate == 0)
        return {};
    return minSec(amount / rate, true);
}

QString formatMsTime(double ms)
{
    const auto minutes = whole(ms / 60000);
    const auto secs = whole(ms / 1000);
    const auto cents = whole(ms / 10);
    if (!minutes || !secs || !cents)
        return {};
    return numeric::formatTwoDigits(*minutes) + u':' + numeric::formatTwoDigits(*secs % 60) + u'.'
        + numeric::formatTwoDigits(*cents % 100);
}

int32_t logStepScale(int32_t value)
{
    // For 1000: x is 3.03, y is 30.66, cut to 30, and the result 9900.
    const double x = double(std::max(value, 0)) / 33000 * 100;
    const double y = std::log(x + 1) * 22;
    return int32_t(numeric::intFloor(y)) * 330;
}

std::optional<int32_t> shiftLeft(int32_t value, uint8_t n)
{
    // The double holds the product exactly, so nothing overflows before the range is tested.
    return numeric::toInt32(std::ldexp(double(value), n));
}

std::optional<int32_t> shiftRight(int32_t value, uint8_t n)
{
    // Keeps the divisor at 2^30 or less, which int32_t can hold.
    if (n >= 31)
        return std::nullopt;
    return value / (int32_t(1) << n);
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace kvx::conversions
