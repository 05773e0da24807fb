/*
 * Compares cue and player entry counts with what a show file can hold and words the refusal.
 * Adding a cue is refused at 998 cues, saving only above 998, so a full show can still be saved.
 */
#include "show/show_limits.h"

#include "platform/ui/prompter.h"
#include "show/player_entry_packing.h"

namespace kvx {

namespace {

QString tooManyCues(qsizetype cues)
{
    return QStringLiteral("The show has %1 cues; a show holds at most %2.").arg(cues).arg(kMaxCues);
}

} // namespace

QString cueLimitProblem(const ShowData &show)
{
    // Element 0 of the free list is its placeholder; any further element is a freed slot.
    if (show.cueFreeList.size() > 1)
        return {};
    // A cueArray of size 999 holds 998 cues and is full; with 997 cues one more fits.
    const qsizetype cues = qsizetype(show.cueArray.size()) - 1; // without the header cue
    if (cues < kMaxCues)
        return {};
    return tooManyCues(cues) + QStringLiteral(" Delete a cue before adding another.");
}

bool roomForAnotherCue(const ShowData &show, const QString &title)
{
    const QString problem = cueLimitProblem(show);
    if (problem.isEmpty())
        return true;
    showMessage(PromptIcon::Critical, title, problem);
    return false;
}

QString showLimitProblem(const ShowData &show, bool packedEntries)
{
    const qsizetype cues = qsizetype(show.cueArray.size()) - 1;
    if (cues > kMaxCues)
        return tooManyCues(cues);
    if (!packedEntries)
        return {};
    // Counts the entries in use, not the cells of the table, so a large but sparse table passes.
    const std::size_t entries = packedPlayerEntryList(show).size();
    if (entries > std::size_t(kMaxStoredPlayerEntries)) {
        return QStringLiteral("The show has %1 player entries in use; a show file holds at most "
                              "%2.")
            .arg(entries)
            .arg(kMaxStoredPlayerEntries);
    }
    return {};
}

} // namespace kvx
