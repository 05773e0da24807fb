#include "cuelist/cue_numbers.h"

#include <cmath>

namespace kvx {

int cueHundredths(const QString &text)
{
    // Reads like the original's Val(): blanks skipped, an optional sign, digits and one
    // decimal point; anything after them is ignored.
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    double value = 0;
    bool any = false;
    for (; i < t.size() && t[i].isDigit(); ++i) {
        value = value * 10 + t[i].digitValue();
        any = true;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        double scale = 0.1;
        for (++i; i < t.size() && t[i].isDigit(); ++i, scale /= 10) {
            value += t[i].digitValue() * scale;
            any = true;
        }
    }
    if (!any)
        return 0;
    // Far past any cue number: clamp so that the arithmetic below cannot overflow.
    const double h = std::nearbyint(std::min(value * 100, 1e9));
    return negative ? -int(h) : int(h);
}

QString cueNumberText(int hundredths)
{
    const int a = std::abs(hundredths);
    return QStringLiteral("%1%2.%3")
        .arg(hundredths < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

int nextWholeCueNumber(int s)
{
    const int whole = s >= 0 ? s / 100 : -((-s + 99) / 100);
    return (whole + 1) * 100;
}

std::optional<int> numberBetween(int s, int n)
{
    const int whole = nextWholeCueNumber(s);
    if (whole < n)
        return whole;
    const int tenth = s + 10 >= 0 ? (s + 10) / 10 * 10 : -((-(s + 10) + 9) / 10 * 10);
    if (tenth < n)
        return tenth;
    if (s + 1 < n)
        return s + 1;
    return std::nullopt;
}

} // namespace kvx
