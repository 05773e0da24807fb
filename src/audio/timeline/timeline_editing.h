#pragma once
// The editing side of the cue timeline over one model: the track commands with their
// deferred refreshes, the mouse editing of clips, the strips' levels and meters, and the
// drops of files and clips onto tracks.
// UI thread only.
#include "audio/timeline/clip_editor.h"
#include "audio/timeline/track_commands.h"
#include "audio/timeline/track_drop_handler.h"
#include "audio/timeline/track_strips.h"

namespace kvx {

class TimelineEditing
{
public:
    TimelineEditing(TimelineModel &model, TimelineMouse &mouse, TimerService *timers = nullptr)
        : commands(model, timers)
        , editor(model, commands, mouse, timers)
        , strips(model, commands)
        , drops(model, commands, editor)
    {
    }

    TrackCommands commands;
    ClipEditor editor;
    TrackStrips strips;
    TrackDropHandler drops;
};

} // namespace kvx
