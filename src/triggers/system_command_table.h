#pragma once
// The vocabulary of system commands: the 40 codes in the order of the editor's command
// list, the names shown there, and the text that shows one stored command event. Pure
// functions over fixed data; any thread.
#include "triggers/command_event_slot.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kvx::syscommand {

inline constexpr int kCommandCount = 40;

struct CommandRow
{
    const char *code;
    const char *listName;
    const char *displayText; // fixed part of the event text
};

// Row `pos` (0..39) of the table.
const CommandRow &commandRow(int pos);
// The 40 list names in list order.
QStringList commandListNames();

// Table position of a code (exact, case-sensitive); 0 for a code no row has.
int codeToPos(const QString &code);
// The code at a list position; empty outside 0..39.
QString posToCode(int pos);

// The display text of one event given its fields; empty for an unknown code.
QString displayText(const QString &code, int int1, int int2, int int3, int int4);
// The display text of event `commandNum` of slot `commandEntry`; empty when either index
// lies outside the array or the slot.
QString codeToName(const std::vector<CommandEventSlot> &slotArray, int commandEntry,
                   int commandNum);

// Events in a slot: the upper bound of its code array (0 for a free or empty slot).
int eventCount(const CommandEventSlot &slot);

} // namespace kvx::syscommand
