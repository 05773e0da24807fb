/*
 * Checks a renumbering request and then carries it out along the nextCue links. planRenumber()
 * changes nothing: it returns a message or the first cue, which the caller hands to
 * renumberCues(). Both walks limit their steps by the array size, so a looping chain ends.
 */
#include "cueedit/tools/renumber_cues.h"

#include <QRegularExpression>

namespace kvx {

double leadingValue(const QString &text)
{
    // Leading blanks and a sign are accepted: " -.5a" gives -0.5, while "A12" gives 0. The pattern
    // is static so that it is built once.
    static const QRegularExpression lead(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = lead.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

namespace {

// Index 0 is refused as well, because the header is never numbered.
bool valid(const std::vector<CueRecord> &cues, int i)
{
    return i > 0 && size_t(i) < cues.size();
}

// Cues from `first` along the running order, guarded against a looping chain.
int countFrom(const std::vector<CueRecord> &cues, int first)
{
    int n = 0;
    for (int i = first; valid(cues, i) && n <= int(cues.size()); i = cues[size_t(i)].nextCue)
        ++n;
    return n;
}

} // namespace

RenumberPlan planRenumber(const std::vector<CueRecord> &cues, double start, double increment,
                          bool fromSelected, int selectedCue)
{
    RenumberPlan plan;
    // Compared in hundredths so that 800.00 typed as text is exactly the limit.
    if (start < 1.0 || start * 100 > 80000.0 + 1e-6) {
        plan.error = QStringLiteral("Please enter a Starting Cue Number between 1.00 and 800.00");
        return plan;
    }
    if (increment < 1.0 || increment > 10.0 + 1e-9) {
        plan.error = QStringLiteral("Please enter an Increment Value between 1.0 and 10.0");
        return plan;
    }
    if (cues.empty())
        return plan;
    if (fromSelected && valid(cues, selectedCue)) {
        const int prev = cues[size_t(selectedCue)].prevCue;
        const double prevNumber = (prev >= 0 && size_t(prev) < cues.size())
            ? leadingValue(cues[size_t(prev)].cueNumber)
            : 0.0;
        // Equality is refused too, so the first new number lies above its predecessor's.
        if (prevNumber >= start) {
            plan.error = QStringLiteral("Starting Point must be greater than previous cue!");
            return plan;
        }
        plan.firstCue = selectedCue;
    } else {
        plan.firstCue = cues[0].nextCue;
    }
    const int count = countFrom(cues, plan.firstCue);
    // Three cues from 1.00 by 2 end at 1 + 3 * 2 - 2 = 5, which is the number of the last cue.
    const double last = start + count * increment - increment;
    if (count > 0 && last * 100 > 90000.0 + 1e-6) {
        plan.error = QStringLiteral("Final cue values will exceed cue range 1.00 - 900.00. Please "
                                    "change Starting cue or increment value.");
        plan.firstCue = NO_NEXT_CUE;
    }
    return plan;
}

RenumberWalk renumberCues(std::vector<CueRecord> &cues, double start, double increment,
                          int firstCue)
{
    RenumberWalk walk;
    // One increment below the start, because the loop adds before it writes.
    double value = start - increment;
    // Repeated addition, each number rounded on its own. A chain longer than the array
    // has looped.
    for (walk.cueWalkIndex = firstCue; walk.cueWalkIndex != NO_NEXT_CUE;
         walk.cueWalkIndex = cues[size_t(walk.cueWalkIndex)].nextCue) {
        // Leaving by break keeps the cursor on the offending index, so complete() reports false.
        // In an array of 4 elements the walk numbers at most 4 cues.
        if (!valid(cues, walk.cueWalkIndex) || walk.renumbered >= int(cues.size()))
            break;
        value += increment;
        cues[size_t(walk.cueWalkIndex)].cueNumber = QString::number(value, 'f', 2);
        ++walk.renumbered;
    }
    return walk;
}

} // namespace kvx
