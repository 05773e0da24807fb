/*
 * Turns show data into plain lists that windows can display, without changing the show. The offset
 * helpers return cue indexes and compare cue numbers as values, while the trigger map and the
 * diagnostics rows are copied out as text. Trigger rows stop at the first reference outside the
 * cue array, whereas the diagnostics rows follow array order and ignore the links.
 */
#include "cueedit/tools/cue_tool_lists.h"

#include "cueedit/tools/renumber_cues.h"
#include "cuelist/cue_record.h"
#include "cuelist/running_order.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

std::vector<int> offsetRangeCues(const std::vector<CueRecord> &cues)
{
    std::vector<int> out;
    if (cues.empty())
        return out;
    out.push_back(0);
    walkRunningOrder(cues, [&out](int i, const CueRecord &) {
        out.push_back(i);
        return false;
    });
    return out;
}

bool offsetRangeValid(const std::vector<CueRecord> &cues, int fromCue, int toCue)
{
    // An index outside the array counts as 0.0. Numbers are compared by value, so "10.00" ranks
    // above "9.00", which a text comparison would reverse.
    const auto number = [&cues](int i) {
        return (i >= 0 && size_t(i) < cues.size()) ? leadingValue(cues[size_t(i)].cueNumber) : 0.0;
    };
    return number(toCue) >= number(fromCue);
}

std::vector<TriggerMapRow> triggerMapRows(const ShowData &show, TriggerKind kind, int cuePC0,
                                          bool *complete)
{
    std::vector<TriggerMapRow> rows;
    if (complete)
        *complete = true;
    const auto &cues = show.cueArray;
    // Returns false on a bad slot so that the loops below stop; rows already added stay in the
    // result.
    const auto add = [&](const QString &value, int cue) {
        if (cue < 0 || size_t(cue) >= cues.size()) {
            if (complete)
                *complete = false;
            return false;
        }
        const CueRecord &c = cues[size_t(cue)];
        rows.push_back({ value, c.cueNumber, c.description });
        return true;
    };
    if (kind == TriggerKind::Timecode) {
        QStringList keys = show.timecodeTable.keys();
        keys.sort(); // eight fixed digits: text order is time order
        for (const QString &k : std::as_const(keys)) {
            // A key "01023004" is shown as "01:02:30:04".
            const QString shown
                = QStringList { k.mid(0, 2), k.mid(2, 2), k.mid(4, 2), k.mid(6, 2) }.join(
                    QLatin1Char(':'));
            if (!add(shown, show.timecodeTable.value(k)))
                break;
        }
        return rows;
    }
    const int n = std::min<int>(128, int(show.midiCueTriggers.size()));
    for (int i = 0; i < n; ++i) {
        const auto &t = show.midiCueTriggers[size_t(i)];
        const int cue = kind == TriggerKind::ProgramChange ? t.programCue : t.noteCue;
        // Slot 0 is the header, so a zero here means that no cue is assigned and the number gets
        // no row.
        if (cue == 0)
            continue;
        // With cuePC0 at 1, program position 5 is shown as "006", while note 5 stays "005".
        const int shown = kind == TriggerKind::ProgramChange ? i + cuePC0 : i;
        if (!add(QStringLiteral("%1").arg(shown, 3, 10, QLatin1Char('0')), cue))
            break;
    }
    return rows;
}

// The order here must match the cells built in cueArrayRows(), since headings and cells are paired
// by position alone.
QStringList cueArrayColumns()
{
    return {
        QStringLiteral("ID"),      QStringLiteral("Cue Number"), QStringLiteral("Cue Description"),
        QStringLiteral("Prev ID"), QStringLiteral("Next ID"),    QStringLiteral("DSound"),
        QStringLiteral("midi"),    QStringLiteral("msc"),        QStringLiteral("serial"),
        QStringLiteral("seq"),     QStringLiteral("syscom")
    };
}

std::vector<QStringList> cueArrayRows(const std::vector<CueRecord> &cues)
{
    std::vector<QStringList> rows;
    rows.reserve(cues.size());
    for (size_t i = 0; i < cues.size(); ++i) {
        const CueRecord &c = cues[i];
        rows.push_back({ QString::number(i), c.cueNumber, c.description, QString::number(c.prevCue),
                         QString::number(c.nextCue), QString::number(c.playerColumn),
                         QString::number(c.midiEvent), QString::number(c.mscEvent),
                         QString::number(c.serialSlot), QString::number(c.sequenceRow),
                         QString::number(c.commandSlot) });
    }
    return rows;
}

} // namespace kvx
