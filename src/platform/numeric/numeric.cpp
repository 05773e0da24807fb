/*
 * Turns numbers into whole numbers and text, and text into numbers. Both val() overloads wrap
 * their text in a character getter and hand it to one parser, and both integer conversions share
 * one range-checked template. formatFixed() rounds on a string of decimal digits instead of on the
 * double, while the formatShortest() pair leaves the digits to Qt. Nothing is kept between calls.
 * Bad input does not throw: it comes back as an empty optional, 0, infinity or the text of a
 * non-number.
 */
#include "platform/numeric/numeric.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace kvx::numeric {

double roundHalfEven(double x)
{
    return std::nearbyint(x);
}

namespace {

template<typename Int> std::optional<Int> roundInto(double x)
{
    // Rounding comes before the range test, so for 16 bits 32767.4 gives 32767, while 32767.5
    // rounds to 32768 and gives nothing. Casting an out-of-range double to an integer is
    // undefined, hence the test before the cast.
    const double r = roundHalfEven(x);
    if (!(r >= double(std::numeric_limits<Int>::min()) // false for NaN
          && r <= double(std::numeric_limits<Int>::max())))
        return std::nullopt;
    return Int(r);
}

bool isBlank(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads the leading number; `at(i)` gives the i-th character or 0 past the end.
template<typename At> double readLeadingNumber(qsizetype size, At at)
{
    qsizetype i = 0;
    while (i < size && isBlank(at(i)))
        ++i;

    // No bound check is needed from here on: past the end the getter gives 0, which is no digit,
    // sign or letter, so each loop stops.
    if (at(i) == '&') {
        const char32_t kind = at(i + 1);
        const int base = (kind == 'H' || kind == 'h') ? 16 : (kind == 'O' || kind == 'o') ? 8 : 0;
        if (base == 0)
            return 0;
        i += 2;
        uint64_t value = 0;
        int digits = 0;
        bool tooLong = false;
        for (;; ++i) {
            const char32_t c = at(i);
            int d = -1;
            if (c >= '0' && c <= '9')
                d = int(c - '0');
            else if (base == 16 && c >= 'a' && c <= 'f')
                d = int(c - 'a' + 10);
            else if (base == 16 && c >= 'A' && c <= 'F')
                d = int(c - 'A' + 10);
            if (d < 0 || d >= base)
                break;
            if (value > (std::numeric_limits<uint64_t>::max() >> 4))
                tooLong = true;
            value = value * uint64_t(base) + uint64_t(d);
            ++digits;
        }
        if (digits == 0)
            return 0;
        if (tooLong || value > 0xFFFFFFFFull)
            return double(value); // beyond 32 bits: plain magnitude
        // The size of the value decides, not the count of digits: &H8000 and &H08000 both give
        // -32768, and &O177777 gives -1.
        if (value <= 0xFFFF)
            return double(int16_t(uint16_t(value)));
        return double(int32_t(uint32_t(value)));
    }

    // Collect "[sign]digits[.digits][E[sign]digits]" as plain ASCII for from_chars.
    std::string text;
    // The sign stays out of the text, since from_chars takes no leading plus, and is applied to
    // the result at the end.
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') {
        negative = at(i) == '-';
        ++i;
    }
    qsizetype mantissaDigits = 0;
    while (at(i) >= '0' && at(i) <= '9') {
        text.push_back(char(at(i++)));
        ++mantissaDigits;
    }
    if (at(i) == '.') {
        text.push_back('.');
        ++i;
        while (at(i) >= '0' && at(i) <= '9') {
            text.push_back(char(at(i++)));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return 0;
    const char32_t e = at(i);
    if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
        // Look ahead with j, so that an exponent letter without digits is left unread: "5E+" gives
        // 5. D is written as e, because from_chars does not know it: "1D3" gives 1000.
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (at(j) == '+' || at(j) == '-')
            exponent.push_back(char(at(j++)));
        if (at(j) >= '0' && at(j) <= '9') {
            while (at(j) >= '0' && at(j) <= '9')
                exponent.push_back(char(at(j++)));
            text += exponent;
        }
    }
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow gives infinity, underflow 0: the caller's range checks handle both.
        const bool tiny = text.find("e-") != std::string::npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

} // namespace

std::optional<int16_t> toInt16(double x)
{
    return roundInto<int16_t>(x);
}

std::optional<int32_t> toInt32(double x)
{
    return roundInto<int32_t>(x);
}

double intFloor(double x)
{
    return std::floor(x);
}

double fix(double x)
{
    return std::trunc(x);
}

double val(QStringView text)
{
    return readLeadingNumber(text.size(), [text](qsizetype i) -> char32_t {
        return i < text.size() ? char32_t(text[i].unicode()) : 0;
    });
}

double val(std::string_view text)
{
    const auto size = qsizetype(text.size());
    return readLeadingNumber(size, [text, size](qsizetype i) -> char32_t {
        return i < size ? char32_t(static_cast<unsigned char>(text[size_t(i)])) : 0;
    });
}

QString formatFixed(double x, int decimals, QChar decimalPoint)
{
    decimals = std::clamp(decimals, 0, 15);
    if (!std::isfinite(x))
        return QString::number(x);

    // The value's decimal digits as the original saw them: 15 significant digits.
    char buf[64];
    // The first digit is at 0, the point at 1, fourteen digits from 2, the "e" at 16 and the
    // signed exponent from 17.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    // buf: d.ddddddddddddddde[+-]xx
    std::string digits;
    digits.push_back(buf[0]);
    digits.append(buf + 2, 14);
    const int exponent = std::atoi(buf + 17);

    // Digits before the point: exponent + 1 (may be <= 0). Keep those plus `decimals`.
    const int keep = exponent + 1 + decimals;
    std::string kept; // the rounded integer of |x| * 10^decimals, as decimal digits
    // Here |x| is below a tenth of the last place kept, so it cannot round up: 0.004 to one
    // decimal has exponent -3 and keep -1.
    if (keep < 0) {
        kept = "0";
    } else {
        kept = digits.substr(0, size_t(std::min(keep, 15)));
        if (keep > 15)
            kept.append(size_t(keep - 15), '0');
        // With keep at 0 the first digit decides alone: 0.05 to one decimal keeps nothing, sees
        // the 5, and the "0" put in below becomes 1, giving "0.1".
        const bool roundUp = keep < 15 && digits[size_t(keep)] >= '5';
        if (kept.empty())
            kept = "0";
        if (roundUp) {
            // Carry through trailing nines: 9.99 to one decimal keeps "99", which turns to "00",
            // and the inserted 1 makes "100", written "10.0".
            int k = int(kept.size()) - 1;
            while (k >= 0 && kept[size_t(k)] == '9')
                kept[size_t(k--)] = '0';
            if (k < 0)
                kept.insert(kept.begin(), '1');
            else
                ++kept[size_t(k)];
        }
    }
    if (kept.size() < size_t(decimals) + 1)
        kept.insert(kept.begin(), size_t(decimals) + 1 - kept.size(), '0');

    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    QString out;
    if (x < 0 && !zero)
        out += u'-';
    const size_t whole = kept.size() - size_t(decimals);
    out += QString::fromLatin1(kept.data(), qsizetype(whole));
    if (decimals > 0) {
        out += decimalPoint;
        out += QString::fromLatin1(kept.data() + whole, decimals);
    }
    return out;
}

QString formatTwoDigits(int64_t value)
{
    // Negated as unsigned, so that the lowest int64_t, whose magnitude does not fit the signed
    // type, works too.
    const uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    QString digits = QString::number(magnitude);
    if (digits.size() < 2)
        digits.prepend(u'0');
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

namespace {

QString shortest(double x, int significant, QChar decimalPoint)
{
    QString s = QString::number(x, 'g', significant).toUpper();
    if (s == u"-0")
        s = QStringLiteral("0");
    if (decimalPoint != u'.')
        s.replace(u'.', decimalPoint);
    return s;
}

} // namespace

QString formatShortest(double x, QChar decimalPoint)
{
    return shortest(x, 15, decimalPoint);
}

QString formatShortest(float x, QChar decimalPoint)
{
    // Widening 0.1f gives about 0.10000000149; seven digits cut that back to 0.1.
    return shortest(double(x), 7, decimalPoint);
}

} // namespace kvx::numeric
