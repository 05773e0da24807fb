#pragma once
// The editor's batch edits over its event grid: time shift and stretch (whole sequence or from
// a row on), and the per-channel operations (move channel, velocities, transpose, controller
// replace, removals). Each works on the cells only; each returns true when the grid had rows,
// which is when the editor counts the sequence as changed. Numbers are rounded halves to even.
// UI thread only.
#include <QString>
#include <array>

namespace kvx {

class SeqEventGrid;

namespace seqedit {

// Rewrites a row's time cells (text, time from zero, h/m/s/ms) from `ms`.
void setRowTime(SeqEventGrid &grid, int row, int ms);

// `selected` is the 0-based selected row (-1 none). With `fromSelected` the offset is the new
// time of the selected row; it is replaced by the shift that follows from it.
bool shiftGlobalTime(SeqEventGrid &grid, int &timeOffset, bool fromSelected, int selected);
bool stretchGlobalTime(SeqEventGrid &grid, double multiplier, bool fromSelected, int selected);

// Channel messages only (status 0x80..0xEF): system rows keep their status and channel.
bool shiftChan(SeqEventGrid &grid, int chan, const QString &newChan);
bool fixVelocity(SeqEventGrid &grid, int chan, int velocity);
bool changeVelocity(SeqEventGrid &grid, int chan, int amount);
bool compressVelocity(SeqEventGrid &grid, int chan, int percent);
bool transposeEvents(SeqEventGrid &grid, int chan, int semitones);
bool findReplaceCC(SeqEventGrid &grid, int chan, int find, int replace);
bool removeEvents(SeqEventGrid &grid, int chan);
bool removeType(SeqEventGrid &grid, int chan, const QString &kind);
bool keepType(SeqEventGrid &grid, int chan, const QString &kind);

// --- Field rules of the editor's dialogs ------------------------------------------------------
// A field left: its leading number rounded, held to lo..hi, written with at least `digits`
// digits.
QString paddedField(const QString &text, int lo, int hi, int digits);
// A field left: its text as typed when its number lies within lo..hi, else the bound passed.
QString boundedField(const QString &text, int lo, int hi);
// A key typed into a value field: Backspace always; otherwise digits (and the minus sign
// where allowed), while the text holds at most three characters or three are selected.
bool acceptValueKey(const QString &text, int selectedLength, QChar key, bool minusAllowed = false);
// "hh", "mm", "ss", "mmm" of a time in ms.
std::array<QString, 4> timeFields(int ms);
// The ms of four time fields (their leading numbers).
int fieldsMs(const std::array<QString, 4> &fields);
// Steps after the first event of a controller ramp: |start - end| div step (0 for no step).
int rampSteps(int startVal, int endVal, int step);

} // namespace seqedit
} // namespace kvx
