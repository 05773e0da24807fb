#pragma once
// The commands that change a timeline track's player entry as a whole: moves to the origin
// or the cursor, trims at the cursor, removing the cue's start offset, disabling, deleting,
// copying and moving players; the pre-wait and length fields every edit keeps in step; and
// the two deferred refreshes (player editor, cue list) that end a burst of edits in one
// refresh on the sixth 50 ms tick after the last. UI thread only.
#include <cstdint>
#include <functional>
#include <memory>

namespace kvx {

class PeriodicTimer;
class TimelineModel;
class TimerService;
struct PlayerEntry;
struct TimelineTrack;

// What the commands need of the rest of the program; unset members do nothing.
struct TrackCommandServices
{
    // The deferred player-editor refresh is due (the sixth tick after the last edit).
    std::function<void()> editorRefreshDue;
    // The deferred cue-list refresh of the shown cue is due.
    std::function<void(int cue)> cueListRefreshDue;
    // A player's disabled flag or routing changed: the player editor, overview and cue
    // list rows that show the shown cue follow.
    std::function<void(int cue)> entryFlagsChanged;
    // The setup's entry operations.
    std::function<void(int player, int column, int cue)> clearPlayerEntry;
    std::function<int(int from, int to, int column)> copyEntryToPlayer;
    std::function<void()> refreshPlayerDisplays;
    // Rebuilds the whole view on the cue selected in the cue list.
    std::function<void()> reshow;
    // The expanded cue-list rows after a copy, move or delete.
    std::function<void(int cue)> expandedRowsChanged;
    // Opens the waveform editor on a track's entry, its cursor at `filePx` when above 0.
    std::function<void(int track, int column, int32_t filePx)> openWaveEditor;
};

class TrackCommands
{
public:
    static constexpr int kRefreshTicks = 6;
    static constexpr int64_t kRefreshIntervalMs = 50;

    explicit TrackCommands(TimelineModel &model, TimerService *timers = nullptr);
    ~TrackCommands();

    TrackCommandServices services;

    // --- kept in step by every edit ------------------------------------------------------
    // The entry's pre-wait from the clip start, and the strip's delay caption.
    void updateTrackDelay(int track);
    // A track edited in place (a drag step, typed fades): placed over the view again, its
    // pre-wait written, and its picture, strip and panel redrawn.
    void redrawDraggedTrack(int track);
    // The entry's length fields and trimmed flag from its markers.
    void updateEntryLength(int track);
    // The file pixel under the cursor, 0 when the cursor is not over the clip.
    int32_t cursorFilePosition(int track) const;

    // --- workers (nothing while playing or with no cue shown) --------------------------
    void trackMoveToOrigin(int track);
    void trackMoveToCursor(int track);
    void trackSetStartCursor(int track);
    // Refused when the end would fall at or before the start marker.
    void trackSetEndCursor(int track);
    // --- on the selected track ------------------------------------------------------------
    void menuMoveToOrigin();
    void menuMoveToCursor();
    void menuSetStartCursor();
    void menuSetEndCursor();
    void menuMoveAllOrigin();
    void menuRemoveOffset();
    // Works while playing too.
    void menuDisablePlayer();
    void menuDeletePlayer();
    // The Delete key: also while playing.
    void deleteSelectedPlayer();
    // --- per player, for the multitrack adjust (tracks without data skipped) -------------
    void tlaMoveToOrigin(int player);
    void tlaMoveToCursor(int player);
    void tlaSetStartCursor(int player);
    void tlaSetEndCursor(int player);

    // A clip dropped on an empty track with Alt (copy) or Shift (move).
    void copyPlayer(int source, int target);
    void movePlayer(int source, int target);
    void openTrackInWaveEditor(int track);

    // --- deferred refreshes ----------------------------------------------------------------
    void scheduleEditorRefresh();
    // After a level change of a track with data while the cue list shows expanded rows.
    void scheduleCueListRefresh();
    bool editorRefreshPending() const;
    bool cueListRefreshPending() const;

private:
    bool mayEdit() const;
    TimelineTrack *dataTrack(int track) const;
    PlayerEntry &entryOf(int track) const;
    void setClipStart(int track, int32_t px);
    void editorTick();
    void cueListTick();

    TimelineModel &m_model;
    std::unique_ptr<PeriodicTimer> m_editorTimer;
    std::unique_ptr<PeriodicTimer> m_cueListTimer;
    int m_editorTicks = 0;
    int m_cueListTicks = 0;
};

} // namespace kvx
