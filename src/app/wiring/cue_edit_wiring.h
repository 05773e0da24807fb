#pragma once
// The cue editing commands' single instances and how they plug into the main window's menus
// and pop-ups, the cue list window's double click, and the cue list's hooks. UI thread only.

class QPoint;

namespace kvx {

struct MidiInHooks;
struct StartupServices;
class CueEditor;
class CueEditorDialog;
class CueListEditing;

CueListEditing &cueListEditing();
CueEditor &cueEditor();
// The cue editor window `Edit`, created hidden on first use.
CueEditorDialog &cueEditorDialog();

// Right click at a list position (viewport coordinates): selects the row under the pointer
// and pops up the cue or the event menu.
void popUpCueListMenu(const QPoint &pos);

// Connects the cue list window's double click and right click (once).
void attachCueListWindow();

// The cue-control MIDI input hands Note On and Program Change to the editor while its
// capture listens.
void wireEditorMidiCapture(MidiInHooks &hooks);

void wireCueEditing(StartupServices &services);

} // namespace kvx
