#pragma once
// Plugs the MIDI sequences into the program: the players (`midiSeq`, loaded hidden at
// start-up so they run whether their window shows or not), the cue list's fire, stop,
// refresh, delete and paste hooks, the menu commands "MIDI Sequence" and "Sequence
// Manager", the tool bar's quick record, and the players' sends through the MIDI outputs.
// UI thread only.
namespace kvx {

struct StartupServices;
class SequenceManager;
class SequenceManagerWindow;
class SequencePlayers;
class SequencePlayersWindow;
class SeqEditor;
class SeqEditorWindow;
class SeqEventDialog;

void wireSequences(StartupServices &services);

// The players and the manager's logic, created on first use.
SequencePlayers &midiSeq();
SequenceManager &seqManager();
// Their windows, created (hidden) on first use.
SequencePlayersWindow &midiSeqWindow();
SequenceManagerWindow &seqManagerWindow();

// The sequence editor's logic, its window and its event dialog, created on first use.
SeqEditor &seqEditor();
SeqEditorWindow &seqEditorWindow();
SeqEventDialog &seqEventDialog();

// The menu commands, and the main tool bar's "Record New MIDI Sequence" (seqManager's
// quick record: the manager in general mode, the editor recording from the first message).
void mnuMidiSeq_Click();
void mnuSeqMan_Click();
void seqQuickRecord();

} // namespace kvx
