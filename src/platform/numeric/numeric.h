#pragma once
// The number rules every module shares: rounding, Int(), reading the leading number of a
// text, the -1/0 switches and fixed-decimal texts. Pure functions; any thread (the text
// functions allocate, so not the render thread).
#include <QString>
#include <QStringView>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kvx::numeric {

// Round to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Relies on the default rounding mode, which the program never changes.
double roundHalfEven(double x);
// The same into an int, for pixel and counter arithmetic whose values always fit.
inline int roundToInt(double x)
{
    return int(std::nearbyint(x));
}

// Round halves to even into a 16- or 32-bit integer; nothing when the result does not fit
// (or x is not a number) - the caller decides what an overflow means.
std::optional<int16_t> toInt16(double x);
std::optional<int32_t> toInt32(double x);

// Int(): the largest whole number not above x (Int(-2.5) = -3).
double intFloor(double x);
// Fix(): x with its fraction dropped, towards zero (Fix(-2.5) = -2).
double fix(double x);

// The value of the leading number of a text: leading blanks skipped, then an optional
// sign, digits, a decimal point and digits, an exponent (E or D, optional sign, digits);
// or &H / &O and hexadecimal / octal digits. Reading stops at the first other character;
// no number at all gives 0. The point is always ".", whatever the locale. Hexadecimal and
// octal numbers of up to 16 bits are taken as 16-bit signed values and up to 32 bits as
// 32-bit signed values (&HFFFF = -1, &H10000 = 65536), as the original read them.
double val(QStringView text);
double val(std::string_view text);

// The -1/0 16-bit switches of show data and settings.
constexpr int16_t kOn = -1;
constexpr int16_t kOff = 0;
constexpr int16_t toSwitch(bool on)
{
    return on ? kOn : kOff;
}
// Any nonzero value counts as on.
constexpr bool isOn(int64_t value)
{
    return value != 0;
}

// `x` with exactly `decimals` decimals (0 to 15) and at least one digit before the point,
// like the format patterns "0", "0.0", "0.00": halves go away from zero, judged on the
// value's 15 significant digits (so 2.675 gives "2.68", although the nearest double is a
// little below 2.675). A value that rounds to 0 is written without a sign.
QString formatFixed(double x, int decimals, QChar decimalPoint = u'.');

// A whole number with at least two digits, minus sign in front ("05", "123", "-07").
QString formatTwoDigits(int64_t value);

// The shortest text of a number as the original wrote it without a pattern: up to 15
// significant digits for a double (7 for a single), no trailing zeros, no point for a
// whole number (2.5 -> "2.5", 3 -> "3", 0.1f -> "0.1").
QString formatShortest(double x, QChar decimalPoint = u'.');
QString formatShortest(float x, QChar decimalPoint = u'.');

} // namespace kvx::numeric
