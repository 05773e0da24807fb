#pragma once
// The settings the cue list reads while it fires cues. The program fills this from the
// settings store at start-up and whenever the options change; tests set it directly.
namespace kvx {

struct CueListSettings
{
    bool fireNext = false;     // General\fireNext: GO takes the next cue over a timed link
    bool linkJumped = false;   // General\linkJumped: auto-link does not pass jump-over cues
    bool cancelGo = false;     // General\cancelGo: every GO stops a running auto-link
    bool showNextCue = false;  // General\showNextCue: highlight the cue the next GO fires
    bool showLinkTime = false; // General\showLinkTime: mirror the countdown in the clock
    bool highPriority = false; // Network\highPriority: tell slaves before the cue fires
    bool colTime = true;       // Appearance\colTime: the Time column is shown
    int cuePC0 = 0;            // MIDI\cuePC0: added to a trigger's program when shown
};

} // namespace kvx
