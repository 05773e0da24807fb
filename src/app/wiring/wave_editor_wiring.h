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
// player and a column below 1 the selected cue's column. A cursor above 0 (hundredths)
// opens it as the timeline does. False when nothing could be shown.
bool displayWave(int player = 0, int column = 0, int cursor = 0);
void showWaveArrayGrid();

} // namespace kvx
