#pragma once
// The read-only lists of the cue tools: the cues offered by the program-change offset
// dialog, the rows of the cue-trigger map and the rows of the cue array diagnostics grid.
// Pure functions over the show; UI thread.
#include <QString>
#include <QStringList>

#include <vector>

namespace kvx {

struct CueRecord;
struct ShowData;

// --- Program-change offset ---------------------------------------------------------------
// The header cue, then every cue of the running order (the positions both range lists use).
std::vector<int> offsetRangeCues(const std::vector<CueRecord> &cues);
// The signed amount from the chosen position of "1".."127".
inline int offsetAmount(int valuePosition, bool subtract)
{
    return subtract ? -(valuePosition + 1) : valuePosition + 1;
}
// The range check of OK: the to-cue's number must not be below the from-cue's.
bool offsetRangeValid(const std::vector<CueRecord> &cues, int fromCue, int toCue);

// --- Cue-trigger map -----------------------------------------------------------------------
enum class TriggerKind { ProgramChange, NoteOn, Timecode };

struct TriggerMapRow
{
    QString value;
    QString cue;
    QString description;
};

// Rows in number order (program numbers shown from `cuePC0`), timecodes in time order. A
// trigger naming a slot outside the cue array stops the list there: `complete` is false.
std::vector<TriggerMapRow> triggerMapRows(const ShowData &show, TriggerKind kind, int cuePC0,
                                          bool *complete = nullptr);

// --- Cue array diagnostics -------------------------------------------------------------------
// One row of eleven cells per element of the cue array, in index order.
QStringList cueArrayColumns();
std::vector<QStringList> cueArrayRows(const std::vector<CueRecord> &cues);

} // namespace kvx
