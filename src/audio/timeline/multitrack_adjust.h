#pragma once
// One track command applied at the timeline's cursor to many players of the shown cue:
// trim their file starts or ends to the cursor, move their clips to the cursor, or move
// them to time 0. Players are taken in ascending order; tracks without data are passed
// over. UI thread only.
#include <array>

namespace kvx {

class TimelineModel;
class TrackCommands;

class MultitrackAdjust
{
public:
    static constexpr int kPlayers = 64;
    enum class Action { FileStart, FileEnd, WaitTime, ToOrigin };

    Action action = Action::FileStart;
    bool moveToOrigin = true; // with FileStart: every adjusted clip then starts at 0
    std::array<bool, kPlayers + 1> selected {}; // [1..64]

    MultitrackAdjust() { selectAll(true); }
    void selectAll(bool on);
    // Runs the action; FileStart with moveToOrigin also rebuilds the view and sends the
    // cursor back to the start.
    void apply(TimelineModel &model, TrackCommands &commands) const;
};

} // namespace kvx
