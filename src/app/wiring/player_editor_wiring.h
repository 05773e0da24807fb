#pragma once
// Plugs the player editor into the program: its logic over the show, the cue list's
// selected cue, the players' live levels and the expanded view; its window in the layout
// registry behind "&WavPlayer"; and the audio control's player-view calls. UI thread only.

namespace kvx {

class ExternalEditor;
class PlayerAudition;
class PlayerEditor;
class PlayerEditorWindow;
class PlayerFileAssignment;

void wirePlayerEditor();

PlayerEditor &playerEditor();
PlayerFileAssignment &playerFileAssignment();
PlayerAudition &playerAudition();
ExternalEditor &externalEditor();
// Created hidden on first use.
PlayerEditorWindow &playerEditorWindow();

} // namespace kvx
