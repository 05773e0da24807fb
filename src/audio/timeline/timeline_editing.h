#pragma once
// The editing side of the cue timeline over one model: the track commands with their
// deferred refreshes, the mouse editing of clips and the strips' levels and meters.
// UI thread only.
#include "audio/timeline/clip_editor.h"
#include "audio/timeline/track_commands.h"
#include "audio/timeline/track_strips.h"

namespace kvx {

class TimelineEditing
{
public:
    TimelineEditing(TimelineModel &model, TimelineMouse &mouse, TimerService *timers = nullptr)
        : commands(model, timers)
        , editor(model, commands, mouse, timers)
        , strips(model, commands)
    {
    }

    TrackCommands commands;
    ClipEditor editor;
    TrackStrips strips;
};

} // namespace kvx
