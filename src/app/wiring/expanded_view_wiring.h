#pragma once
// The expanded cue view's event rows: their writer with the tables of the MIDI, MSC and
// command modules, the refreshes every event module calls after a change, and Delete Event
// through the module that owns the row's kind. UI thread only.

namespace kvx {

struct StartupServices;
class CueListExpanded;

void wireExpandedView(StartupServices &services);

// The program's one, writing the rows of cueListRows().
CueListExpanded &cueListExpanded();

} // namespace kvx
