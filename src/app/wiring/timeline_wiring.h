#pragma once
// Plugs the cue timeline into the program: its model over the show's player entries and
// the audio engine's peak files, its window behind "Cue Timeline View", the audio
// control's stop and start from the cursor, and the MIDI Machine Control, "STP" and cue
// delete redirects while it shows a cue. UI thread only.

namespace kvx {

struct StartupServices;
class TimelineEditing;
class TimelineModel;
class TimelineWindow;

void wireTimeline(StartupServices &services);

TimelineModel &timelineModel();
TimelineEditing &timelineEditing();
// Shows the cue selected in the cue list, or says why not.
void showTimeline();
// The wave editor opened on `track` from the timeline closed: the track is drawn again.
void closeTimelineWaveDisplay(int track);
// A player's entry of the selected cue changed: the timeline, when it shows that cue, reads
// the player's track again.
void timelinePlayerChanged(int player);
// The stored level of `player`'s entry in `cue` changed: the track's fader follows it while
// the timeline shows that cue.
void updateTimelineLevel(int player, int cue);
// Null until first opened.
TimelineWindow *timelineWindow();

} // namespace kvx
