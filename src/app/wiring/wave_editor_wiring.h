#pragma once
// Plugs the waveform editor into the program: its logic over the show's player entries,
// its audition through the audio control, its window in the layout registry as
// "waveDisplay" (opened on the player editor's shown player in the selected cue's column),
// and "Wave Array Diagnostics" beside the cue editor's cue array window. UI thread only.

namespace kvx {

class WaveEditorWindow;

void wireWaveEditor();

// Created hidden on first use.
WaveEditorWindow &waveEditorWindow();
// Opens the editor on (player, column); a player below 1 means the player editor's shown
// player and a column below 1 the selected cue's column. False when nothing was shown.
bool displayWave(int player = 0, int column = 0);
// The same for an editor opened while the timeline is shown: the loops cannot be edited,
// and a cursor above 0 (hundredths) is jumped to.
bool displayWaveFromTimeline(int player, int column, int cursor);
void showWaveArrayGrid();

} // namespace kvx
