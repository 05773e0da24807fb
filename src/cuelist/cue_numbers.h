#pragma once
// Cue-number arithmetic on exact hundredths: reading a typed or stored number, writing it
// as "0.00", and choosing the number of a cue inserted between two others. Pure functions.
#include <QString>

#include <optional>

namespace kvx {

// The highest number a cue may take ("900.00"); new cues must stay below it.
inline constexpr int kCueNumberLimit = 90000;

// The leading number of a text in hundredths ("12.5x" gives 1250); 0 when it has none.
int cueHundredths(const QString &text);
// Hundredths written with two decimals: 1250 gives "12.50".
QString cueNumberText(int hundredths);
// A text rewritten with two decimals by its leading number ("5" gives "5.00", "ab" "0.00").
inline QString formatCueText(const QString &text)
{
    return cueNumberText(cueHundredths(text));
}
// The whole number above `s` (4.50 gives 5.00).
int nextWholeCueNumber(int s);
// The number for a cue between `s` and its next cue `n`: the next whole number, else
// s + 0.1 cut to one decimal, else s + 0.01; the first that stays below n. None when no
// number fits.
std::optional<int> numberBetween(int s, int n);

} // namespace kvx
