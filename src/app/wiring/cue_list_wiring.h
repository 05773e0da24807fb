#pragma once
// The cue list's single instances (rows, operator, windows) and how they plug into the
// start-up, the main window's menus and the cue list's hooks. UI thread only.
#include <QString>

namespace kvx {

struct StartupServices;
class CueListModel;
class CueListOperator;
class CueListWindow;
class CueNotesWindow;
class GoButtonWindow;
class OperationsLogWindow;
class TransportPanel;

class CueListDrag;
class CueListFileDrop;

CueListModel &cueListRows();
// Moving cues and dropping files on the list.
CueListDrag &cueListDrag();
CueListFileDrop &cueListFileDrop();
CueListOperator &cueListOperator();
// The windows, created (and loaded) on first use as children of the main window.
CueListWindow &cueListWindow();
CueNotesWindow &notesWindow();
TransportPanel &transportPanel();
GoButtonWindow &goButtonWindow();
OperationsLogWindow &operationsLogWindow();
bool cueListWindowExists();
bool notesWindowExists();

// Opens the go-to-cue dialog modally over the main window.
void openGoToCue();

// The windows' unload at shut-down: layout flags cleared, the notepad's size kept.
void unloadCueListWindows();

// Fills the start-up steps, the hooks and (once the main window exists) the menu commands.
void wireCueList(StartupServices &services);

} // namespace kvx
