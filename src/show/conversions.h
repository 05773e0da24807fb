#pragma once
// The program's one fader law (fader position <-> dB), the minute/second time texts, the
// stepped meter scale and the power-of-two packing helpers. Pure functions; any thread
// (the fader law also on the render thread: no allocation, no locks).
#include <QString>
#include <cstdint>
#include <optional>

namespace kvx::conversions {

// Fader positions run from 0 (top, 0 dB) down to -100 (bottom); unit positions from 1 down
// to 0 (unit = position / 100 + 1). Levels are in dB, 0 at full level.
//
// Down to position -79 the law is half a decibel per step; below it, -(p^4 / 10^6) dB.
// The reverse switches branch at -39.865 dB, so the two are not exact inverses between
// positions -79 and about -79.46 and between -39.865 and -39.5 dB; elsewhere each undoes
// the other. Far beyond the scale the results run to infinity rather than failing.
float faderToDb(float position);
float unitFaderToDb(float unitPosition);
float dbToFader(float db);
float dbToUnitFader(float db);

// Time texts, fields of at least two digits; hundredths are cut, never rounded, and
// minutes are not limited (100 minutes give "100:00"). Empty when the time cannot be
// computed (a rate of 0, a value that is not a finite number or beyond 32-bit seconds).
// "mm:ss" of amount / rate seconds.
QString formatMinSec(double amount, double rate);
// "mm:ss.cc" of amount / rate seconds.
QString formatMinSecHundredths(double amount, double rate);
// A number of at least two digits, zero-padded ("07").
QString twoDigits(int value);

// "mm:ss.cc" of a time in milliseconds.
QString formatMsTime(double ms);

// A meter peak value (0..32768) on the stepped logarithmic meter scale: multiples of 330,
// 0 up to 15, 33330 at 32768. Values below 0 count as 0.
int32_t logStepScale(int32_t value);

// value * 2^n; nothing when the result does not fit 32 bits (n = 31 fits only 0 and -1).
std::optional<int32_t> shiftLeft(int32_t value, uint8_t n);
// value / 2^n truncated towards zero (-5 >> 1 gives -2); nothing for n of 31 or more.
std::optional<int32_t> shiftRight(int32_t value, uint8_t n);

} // namespace kvx::conversions
