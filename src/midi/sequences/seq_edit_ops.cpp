/*
 * Applies batch edits straight to the grid's text cells and holds the number rules for the
 * editor's fields. A cell is read through num(), range-checked by rounded<T>() where the result
 * must be an integer, and written back as text with setCell. Relative velocity edits share
 * eachVelocity, time edits share eachTime and removals share removeWhere, so the choice of rows
 * sits in those helpers and the callers pass in only the rule. No state is kept between calls;
 * shiftGlobalTime also hands a changed offset back to its caller.
 */
#include "midi/sequences/seq_edit_ops.h"

#include "midi/sequences/seq_event_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace kvx::seqedit {

namespace {

using G = SeqEventGrid;

// A number rounded to the nearest integer (halves to even), or none when it does not fit T.
template<typename T> std::optional<T> rounded(double v)
{
    const double r = std::nearbyint(v);
    // Written as a negated "in range" test so that NaN, which fails every comparison, is refused
    // too. Casting a value outside T's range would be undefined.
    if (!(r >= double(std::numeric_limits<T>::min()) && r <= double(std::numeric_limits<T>::max())))
        return std::nullopt;
    return T(r);
}

double num(const SeqEventGrid &grid, int row, G::Column c)
{
    return G::leadingNumber(grid.rows()[std::size_t(row)][c]);
}

bool inChannel(const SeqEventGrid &grid, int row, int chan)
{
    return num(grid, row, G::Chan) == chan;
}

// A Note On that sounds: velocity 0 acts as a note-off and is left alone.
std::optional<int16_t> soundingVelocity(const SeqEventGrid &grid, int row, int chan)
{
    if (!inChannel(grid, row, chan)
        || grid.rows()[std::size_t(row)][G::Event] != QLatin1String("Note On"))
        return std::nullopt;
    // Rounding comes before the zero test, so a velocity of 0.4 counts as silent.
    const auto v = rounded<int16_t>(num(grid, row, G::Data2));
    if (!v || *v == 0)
        return std::nullopt;
    return v;
}

// Hands each sounding velocity to newVelocity, which must return int, and clamps the result to
// 0..127. A note lowered to 0 no longer sounds, so a later raise passes over it.
template<typename F> bool eachVelocity(SeqEventGrid &grid, int chan, F newVelocity)
{
    const int n = grid.rowCount();
    for (int r = 0; r < n; ++r) {
        if (const auto v = soundingVelocity(grid, r, chan))
            grid.setCell(r, G::Data2, QString::number(std::clamp(newVelocity(*v), 0, 127)));
    }
    return n > 0;
}

// `match` is asked only about rows on `chan`; other channels stay. The result is true even when no
// row matched.
bool removeWhere(SeqEventGrid &grid, int chan, const std::function<bool(const G::Row &)> &match)
{
    if (grid.rowCount() == 0)
        return false;
    grid.removeRowsIf(
        [&](const G::Row &row) { return G::leadingNumber(row[G::Chan]) == chan && match(row); });
    return true;
}

// Rewrites the times from row `first` on; a row whose old or new time does not fit 32 bits keeps
// its cells. Sorting waits until the loop is done, because it would change the row indexes being
// walked. It is needed after a partial edit, since moved rows may now belong before rows that
// stayed.
template<typename F> bool eachTime(SeqEventGrid &grid, int first, bool sortAfter, F newTime)
{
    const int n = grid.rowCount();
    if (n == 0)
        return false;
    for (int r = std::max(0, first); r < n; ++r) {
        const auto t = rounded<int32_t>(num(grid, r, G::TimeFromZero));
        if (!t)
            continue;
        if (const auto nt = newTime(*t))
            setRowTime(grid, r, *nt);
    }
    if (sortAfter)
        grid.sortEvents();
    return true;
}

} // namespace

void setRowTime(SeqEventGrid &grid, int row, int ms)
{
    // Example: 3723004 ms gives 1 h, 62 % 60 = 2 min, 3723 % 60 = 3 s and 4 ms.
    const int h = ms / 3600000, m = ms / 60000 % 60, s = ms / 1000 % 60, milli = ms % 1000;
    // Widened before abs() because the smallest int has no positive counterpart in 32 bits. Ten
    // digits hold any 32-bit magnitude, and the sign goes in front of the padding: -1500 becomes
    // -0000001500.
    QString zero = QString::number(std::abs(qint64(ms))).rightJustified(10, QLatin1Char('0'));
    if (ms < 0)
        zero.prepend(QLatin1Char('-'));
    grid.setCell(row, G::TimeFromZero, zero);
    grid.setCell(row, G::Hours, QString::number(h));
    grid.setCell(row, G::Minutes, QString::number(m));
    grid.setCell(row, G::Seconds, QString::number(s));
    grid.setCell(row, G::Millis, QString::number(milli));
    grid.setCell(row, G::TimeText, G::timeText(h, m, s, milli));
}

bool shiftGlobalTime(SeqEventGrid &grid, int &timeOffset, bool fromSelected, int selected)
{
    if (grid.rowCount() == 0)
        return false;
    int first = 0;
    if (fromSelected && selected >= 0 && selected < grid.rowCount()) {
        first = selected;
        // Example: a selected row at 2000 ms with an offset of 5000 leaves a shift of 3000, which
        // puts that row at 5000 and moves the later rows by the same 3000.
        if (const auto t = rounded<int32_t>(num(grid, selected, G::TimeFromZero)))
            timeOffset -= *t;
    }
    // The sum is formed in 64 bits, so it cannot overflow before rounded() checks it.
    const int64_t offset = timeOffset;
    return eachTime(grid, first, fromSelected,
                    [offset](int32_t t) { return rounded<int32_t>(double(t + offset)); });
}

// Times are scaled from zero, not from the selected row: with 1.5 a selected row at 4000 ms itself
// moves to 6000.
bool stretchGlobalTime(SeqEventGrid &grid, double multiplier, bool fromSelected, int selected)
{
    const int first = fromSelected ? std::max(0, selected) : 0;
    return eachTime(grid, first, fromSelected,
                    [multiplier](int32_t t) { return rounded<int32_t>(double(t) * multiplier); });
}

bool shiftChan(SeqEventGrid &grid, int chan, const QString &newChan)
{
    const double n = G::leadingNumber(newChan);
    const int rows = grid.rowCount();
    for (int r = 0; r < rows; ++r) {
        const double msg = num(grid, r, G::Msg);
        if (!inChannel(grid, r, chan) || msg < 0x80 || msg > 0xEF)
            continue;
        // The status moves by the difference between the channels, which keeps the message type
        // for channels 1..16. Example: 144 on channel 1 moved to channel 3 becomes 144 + 3 - 1 =
        // 146.
        if (const auto s = rounded<int16_t>(msg + n - num(grid, r, G::Chan))) {
            grid.setCell(r, G::Msg, QString::number(*s));
            grid.setCell(r, G::Chan, newChan);
        }
    }
    return rows > 0;
}

// The velocity is written as passed, without the clamp of eachVelocity, so its range is up to the
// caller.
bool fixVelocity(SeqEventGrid &grid, int chan, int velocity)
{
    const int n = grid.rowCount();
    for (int r = 0; r < n; ++r) {
        if (soundingVelocity(grid, r, chan))
            grid.setCell(r, G::Data2, QString::number(velocity));
    }
    return n > 0;
}

bool changeVelocity(SeqEventGrid &grid, int chan, int amount)
{
    return eachVelocity(grid, chan, [amount](int v) { return v + amount; });
}

// Example: 50 percent of 75 is 37.5 and gives 38; 150 percent of 100 gives 150, which eachVelocity
// holds to 127. A product too large for 16 bits leaves the velocity as it was.
bool compressVelocity(SeqEventGrid &grid, int chan, int percent)
{
    const float factor = float(percent) / 100.0f;
    return eachVelocity(grid, chan, [factor](int v) {
        const auto r = rounded<int16_t>(double(float(v) * factor));
        return r ? int(*r) : v;
    });
}

// Note On and Note Off move alike, silent Note Ons included, so the pairs still match. Clamping
// cannot be undone by transposing back: 120 up 12 gives 127, and down 12 gives 115.
bool transposeEvents(SeqEventGrid &grid, int chan, int semitones)
{
    const int n = grid.rowCount();
    for (int r = 0; r < n; ++r) {
        const QString &kind = grid.rows()[std::size_t(r)][G::Event];
        if (!inChannel(grid, r, chan)
            || (kind != QLatin1String("Note On") && kind != QLatin1String("Note Off")))
            continue;
        if (const auto note = rounded<int16_t>(num(grid, r, G::Data1) + semitones))
            grid.setCell(r, G::Data1, QString::number(std::clamp<int>(*note, 0, 127)));
    }
    return n > 0;
}

bool findReplaceCC(SeqEventGrid &grid, int chan, int find, int replace)
{
    const int n = grid.rowCount();
    for (int r = 0; r < n; ++r) {
        if (inChannel(grid, r, chan)
            && grid.rows()[std::size_t(r)][G::Event] == QLatin1String("Control Change")
            && num(grid, r, G::Data1) == find)
            grid.setCell(r, G::Data1, QString::number(replace));
    }
    return n > 0;
}

bool removeEvents(SeqEventGrid &grid, int chan)
{
    return removeWhere(grid, chan, [](const G::Row &) { return true; });
}

bool removeType(SeqEventGrid &grid, int chan, const QString &kind)
{
    return removeWhere(grid, chan, [&](const G::Row &row) { return row[G::Event] == kind; });
}

// Rows of other kinds go only on `chan`; the other channels keep everything.
bool keepType(SeqEventGrid &grid, int chan, const QString &kind)
{
    return removeWhere(grid, chan, [&](const G::Row &row) { return row[G::Event] != kind; });
}

// Rounds first, then clamps; `lo` must not exceed `hi`. Example: 75 in a 0..59 field becomes 59,
// and 7 with two digits becomes 07.
QString paddedField(const QString &text, int lo, int hi, int digits)
{
    const double v = std::clamp(std::nearbyint(G::leadingNumber(text)), double(lo), double(hi));
    return QString::number(qint64(v)).rightJustified(digits, QLatin1Char('0'));
}

QString boundedField(const QString &text, int lo, int hi)
{
    const double v = G::leadingNumber(text);
    if (v > hi)
        return QString::number(hi);
    if (v < lo)
        return QString::number(lo);
    return text;
}

bool acceptValueKey(const QString &text, int selectedLength, QChar key, bool minusAllowed)
{
    if (key == QLatin1Char('\b'))
        return true;
    // Three characters still take a fourth, which leaves room for -127. Backspace is tested
    // earlier so that a full field can be erased.
    if (text.size() > 3 && selectedLength < 3)
        return false;
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        || (minusAllowed && key == QLatin1Char('-'));
}

std::array<QString, 4> timeFields(int ms)
{
    const auto pad = [](int v, int w) {
        return QString::number(v).rightJustified(w, QLatin1Char('0'));
    };
    return { pad(ms / 3600000, 2), pad(ms / 60000 % 60, 2), pad(ms / 1000 % 60, 2),
             pad(ms % 1000, 3) };
}

// Summed as double so that large fields cannot overflow before the range check; 600 hours is past
// the 32-bit limit and gives 0. Fields are not held to their clock range: 90 minutes count as
// 5400000 ms.
int fieldsMs(const std::array<QString, 4> &f)
{
    const double ms = G::leadingNumber(f[0]) * 3600000 + G::leadingNumber(f[1]) * 60000
        + G::leadingNumber(f[2]) * 1000 + G::leadingNumber(f[3]);
    return rounded<int32_t>(ms).value_or(0);
}

// The division drops the remainder: 0 to 127 by 10 gives 12 steps, so the ramp ends at 120.
int rampSteps(int startVal, int endVal, int step)
{
    return step > 0 ? std::abs(startVal - endVal) / step : 0;
}

} // namespace kvx::seqedit
