#pragma once
// The routing mixer: its core, its window in the main window's MDI area, its place in the
// window registry ("routingMixer") and the audio control's refreshes. UI thread only.

namespace kvx {

class RoutingMixer;

RoutingMixer &routingMixer();
// Opens (or re-targets) the window on `player`'s entry in cue `cue`.
void showRoutingMixerEntry(int cue, int player);
// The group page (nothing while the window is open).
void showRoutingGroupsPage();
// Closes the window; the next opening builds it from the bus map as it is then.
void closeRoutingMixer();
void wireRoutingMixer();

} // namespace kvx
