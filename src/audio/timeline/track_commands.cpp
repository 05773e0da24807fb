/*
 * Carries out edits on the tracks of the shown cue by changing the track geometry and the player
 * entry together, then telling the rest of the program through hooks. The menu and per-player
 * commands pick a track and pass it to the shared workers, which check that editing is allowed.
 * Position and trim edits end by arming the editor timer, whose tick count restarts with each
 * edit. Copying, moving and deleting players go through the service hooks instead and refresh the
 * displays at once.
 */
#include "audio/timeline/track_commands.h"

#include "audio/control/player_entry.h"
#include "audio/timeline/timeline_model.h"
#include "platform/call_hook.h"
#include "platform/timer/periodic_timer.h"
#include "show/declarations.h"

#include <cmath>
#include <limits>

namespace kvx {

// Both timers get their interval and handler here but are enabled only by the schedule methods.
// The handlers capture this, which holds because the object owns the timers and they are destroyed
// before the services they call.
TrackCommands::TrackCommands(TimelineModel &model, TimerService *timers)
    : m_model(model)
    , m_editorTimer(std::make_unique<PeriodicTimer>(timers))
    , m_cueListTimer(std::make_unique<PeriodicTimer>(timers))
{
    m_editorTimer->setIntervalMs(kRefreshIntervalMs);
    m_cueListTimer->setIntervalMs(kRefreshIntervalMs);
    m_editorTimer->setTimeoutHandler([this] { editorTick(); });
    m_cueListTimer->setTimeoutHandler([this] { cueListTick(); });
}

// Defined here because the header only forward-declares PeriodicTimer, and unique_ptr needs the
// complete type to delete it.
TrackCommands::~TrackCommands() = default;

bool TrackCommands::mayEdit() const
{
    // Nothing to edit once the shown cue went, and no edit under a running playback.
    return m_model.cueShown() && !m_model.playing();
}

// Null both for a track that does not exist and for one without data, so callers need a single
// test.
TimelineTrack *TrackCommands::dataTrack(int track) const
{
    TimelineTrack *t = m_model.track(track);
    return t && t->hasData ? t : nullptr;
}

PlayerEntry &TrackCommands::entryOf(int track) const
{
    return m_model.shownEntry(track);
}

// The reverse of the conversion in the fill: a clip start of 250 px is stored as a wait of 2500
// ms. The hook is called even when the track does not exist.
void TrackCommands::updateTrackDelay(int track)
{
    if (const TimelineTrack *t = m_model.track(track))
        entryOf(track).waitTime = float(int64_t(t->clipStart) * TimelineGeometry::kMsPerPixel);
    callHook(m_model.services.trackChanged, track);
}

void TrackCommands::redrawDraggedTrack(int track)
{
    m_model.placeTrack(track);
    updateTrackDelay(track);
}

void TrackCommands::updateEntryLength(int track)
{
    const TimelineTrack *t = m_model.track(track);
    if (!t)
        return;
    PlayerEntry &e = entryOf(track);
    // Without a sample rate the length fields keep their old values, which also avoids a division
    // by zero.
    if (t->sampleRate > 0) {
        const double frames = double(e.endMarker) - double(e.startMarker);
        // Rounded to whole seconds before the split: 3307500 frames at 44100 Hz are 75 s, stored
        // as 1 minute and 15 seconds.
        const int32_t s = TimelineGeometry::nearest(frames / t->sampleRate);
        e.lengthSeconds = int16_t(s % 60);
        e.lengthMinutes = int16_t(s / 60);
    }
    // Set to -1 as soon as either marker differs from the full file, even by one frame.
    e.trimmed = e.startMarker == 0 && e.endMarker == t->fileLengthSamples ? 0 : -1;
}

int32_t TrackCommands::cursorFilePosition(int track) const
{
    const TimelineTrack *t = m_model.track(track);
    if (!t)
        return 0;
    const int64_t cursor = m_model.view.cursorPixel;
    int64_t p = 0;
    if (t->loopAll) {
        // The cursor must be right of the clip start, so standing exactly on it gives 0. With clip
        // start 100, width 600 and start marker 50, a cursor at 1500 gives 1400 % 600 + 50 = 250.
        if (cursor > t->clipStart && t->drawWidth > 0)
            p = (cursor - t->clipStart) % t->drawWidth + t->startMarkerPx;
    } else if (t->clipStart < cursor && cursor < t->clipEnd) {
        p = cursor - t->clipStart + t->startMarkerPx;
    }
    // A position past 32 bits cannot be a place in the file.
    return p > std::numeric_limits<int32_t>::max() ? 0 : int32_t(p);
}

// The track must exist, as the pointer is not tested here. The end moves along with the start so
// that the width stays the same. Scheduling the refresh is left to the callers, which lets a loop
// over many tracks do it once.
void TrackCommands::setClipStart(int track, int32_t px)
{
    TimelineTrack *t = m_model.track(track);
    t->clipStart = std::max(0, px);
    t->clipEnd = t->clipStart + t->drawWidth;
    m_model.placeTrack(track);
    updateTrackDelay(track);
}

void TrackCommands::trackMoveToOrigin(int track)
{
    if (!mayEdit() || !m_model.track(track))
        return;
    setClipStart(track, 0);
    scheduleEditorRefresh();
}

void TrackCommands::trackMoveToCursor(int track)
{
    if (!mayEdit() || !m_model.track(track))
        return;
    setClipStart(track, m_model.view.cursorPixel);
    scheduleEditorRefresh();
}

void TrackCommands::trackSetStartCursor(int track)
{
    if (!mayEdit())
        return;
    TimelineTrack *t = m_model.track(track);
    const int32_t p = cursorFilePosition(track);
    // A position of 0 means the cursor is not over the clip, and the track is then left untouched.
    if (!t || p == 0)
        return;
    t->startMarkerPx = p;
    // At 441 samples per pixel, file pixel 600 becomes frame 264600.
    t->startMarker = t->samplesPerPixel * p;
    entryOf(track).startMarker = t->startMarker;
    // The audio under the cursor keeps its time; everything before it is cut.
    entryOf(track).waitTime
        = float(int64_t(m_model.view.cursorPixel) * TimelineGeometry::kMsPerPixel);
    updateEntryLength(track);
    m_model.updateTrack(track);
    m_model.placeTrack(track);
    updateTrackDelay(track);
    scheduleEditorRefresh();
}

void TrackCommands::trackSetEndCursor(int track)
{
    if (!mayEdit())
        return;
    TimelineTrack *t = m_model.track(track);
    const int32_t p = cursorFilePosition(track);
    if (!t || p == 0)
        return;
    int64_t end = int64_t(t->samplesPerPixel) * p;
    if (end > t->fileLengthSamples)
        end = t->fileLengthSamples;
    // Pixels are coarser than frames, so an end less than about half a pixel short of the file end
    // is snapped to it. At 441 samples per pixel, 999900 in a file of 1000000 frames becomes
    // 1000000; otherwise the entry would count as trimmed.
    if (end + t->samplesPerPixel / 2 > t->fileLengthSamples)
        end = t->fileLengthSamples;
    // On a loop-all clip the cursor can stand on a repeat boundary, where the end would
    // land on the start: the player would have nothing to play.
    if (end <= t->startMarker)
        return;
    t->endMarkerPx = p;
    t->endMarker = int32_t(end);
    entryOf(track).endMarker = t->endMarker;
    updateEntryLength(track);
    m_model.updateTrack(track);
    m_model.placeTrack(track);
    // The clip start was not edited here, so only the hook is called and the wait time is not
    // rewritten.
    callHook(m_model.services.trackChanged, track);
    scheduleEditorRefresh();
}

void TrackCommands::menuMoveToOrigin()
{
    trackMoveToOrigin(m_model.selectedTrack());
}

void TrackCommands::menuMoveToCursor()
{
    trackMoveToCursor(m_model.selectedTrack());
}

void TrackCommands::menuSetStartCursor()
{
    trackSetStartCursor(m_model.selectedTrack());
}

void TrackCommands::menuSetEndCursor()
{
    trackSetEndCursor(m_model.selectedTrack());
}

// The per-player commands test for data first; the workers themselves only require that the track
// exists.
void TrackCommands::tlaMoveToOrigin(int player)
{
    if (dataTrack(player))
        trackMoveToOrigin(player);
}

void TrackCommands::tlaMoveToCursor(int player)
{
    if (dataTrack(player))
        trackMoveToCursor(player);
}

void TrackCommands::tlaSetStartCursor(int player)
{
    if (dataTrack(player))
        trackSetStartCursor(player);
}

void TrackCommands::tlaSetEndCursor(int player)
{
    if (dataTrack(player))
        trackSetEndCursor(player);
}

void TrackCommands::menuMoveAllOrigin()
{
    if (!mayEdit())
        return;
    for (int n = 1; n <= m_model.trackCount(); ++n)
        if (dataTrack(n))
            setClipStart(n, 0);
    scheduleEditorRefresh();
}

void TrackCommands::menuRemoveOffset()
{
    if (!mayEdit())
        return;
    // -1 stands for no track found yet. The smallest start is found in a pass of its own, before
    // any clip moves, so that the clips keep their distances: starts of 300, 500 and 900 become 0,
    // 200 and 600.
    int32_t offset = -1;
    for (int n = 1; n <= m_model.trackCount(); ++n)
        if (const TimelineTrack *t = dataTrack(n))
            offset = offset < 0 ? t->clipStart : std::min(offset, t->clipStart);
    // Covers both a cue without data tracks and one whose first clip already starts at the origin.
    if (offset <= 0)
        return;
    for (int n = 1; n <= m_model.trackCount(); ++n)
        if (const TimelineTrack *t = dataTrack(n))
            setClipStart(n, t->clipStart - offset);
    scheduleEditorRefresh();
}

void TrackCommands::menuDisablePlayer()
{
    const int n = m_model.selectedTrack();
    TimelineTrack *t = m_model.track(n);
    if (!m_model.cueShown() || !t)
        return;
    PlayerEntry &e = entryOf(n);
    // The entry stores the flag as 0 or -1, while the track keeps a bool that has to follow it.
    e.disabled = e.disabled != 0 ? 0 : -1;
    t->disabled = e.disabled != 0;
    callHook(m_model.services.trackChanged, n);
    callHook(services.entryFlagsChanged, m_model.shownCueIndex());
}

void TrackCommands::menuDeletePlayer()
{
    // Only the menu path refuses during playback; the shared method below does not test for it.
    if (m_model.playing())
        return;
    deleteSelectedPlayer();
}

void TrackCommands::deleteSelectedPlayer()
{
    const int n = m_model.selectedTrack();
    TimelineTrack *t = dataTrack(n);
    if (!m_model.cueShown() || !t)
        return;
    t->imageVisible = false;
    // Read before the reshow, which can put another cue in the view; the last hook must still name
    // the cue whose entry was cleared.
    const int cue = m_model.shownCueIndex();
    callHook(services.clearPlayerEntry, n, m_model.shownColumn(), cue);
    callHook(services.reshow);
    callHook(services.refreshPlayerDisplays);
    callHook(services.expandedRowsChanged, cue);
}

void TrackCommands::copyPlayer(int source, int target)
{
    if (!m_model.cueShown())
        return;
    if (services.copyEntryToPlayer)
        services.copyEntryToPlayer(source, target, m_model.shownColumn());
    callHook(services.refreshPlayerDisplays);
    m_model.wavPlayerDataChanged(target);
    callHook(services.expandedRowsChanged, m_model.shownCueIndex());
    // Copying is allowed during playback, and the start command is then issued again once the
    // target's data has been updated.
    if (m_model.playing())
        m_model.commandStartPlayback();
}

void TrackCommands::movePlayer(int source, int target)
{
    if (!m_model.cueShown())
        return;
    // Without a copy service the result is -1, so the source is kept.
    const int copied = services.copyEntryToPlayer
        ? services.copyEntryToPlayer(source, target, m_model.shownColumn())
        : -1;
    // The source is cleared only after one of these two results. Clearing it after any other would
    // lose the player without a copy having been confirmed.
    if (copied == 0 || copied == 1) {
        callHook(services.clearPlayerEntry, source, m_model.shownColumn(), m_model.shownCueIndex());
        m_model.wavPlayerDataChanged(source);
    }
    callHook(services.refreshPlayerDisplays);
    m_model.wavPlayerDataChanged(target);
    callHook(services.expandedRowsChanged, m_model.shownCueIndex());
    if (m_model.playing())
        m_model.commandStartPlayback();
}

void TrackCommands::openTrackInWaveEditor(int track)
{
    if (!m_model.cueShown() || !m_model.track(track))
        return;
    callHook(services.openWaveEditor, track, m_model.shownColumn(), cursorFilePosition(track));
}

void TrackCommands::scheduleEditorRefresh()
{
    // Restarting the count is what joins a burst: an edit arriving after four ticks waits for six
    // new ones.
    m_editorTicks = 0;
    m_editorTimer->setEnabled(true);
}

void TrackCommands::scheduleCueListRefresh()
{
    m_cueListTicks = 0;
    m_cueListTimer->setEnabled(true);
}

bool TrackCommands::editorRefreshPending() const
{
    return m_editorTimer->isEnabled();
}

bool TrackCommands::cueListRefreshPending() const
{
    return m_cueListTimer->isEnabled();
}

void TrackCommands::editorTick()
{
    if (++m_editorTicks < kRefreshTicks)
        return;
    // Stopped before the hook runs, so that a refresh scheduled from inside the hook stays armed
    // instead of being cancelled on return.
    m_editorTimer->stop();
    callHook(services.editorRefreshDue);
}

void TrackCommands::cueListTick()
{
    if (++m_cueListTicks < kRefreshTicks)
        return;
    m_cueListTimer->stop();
    // The cue is read when the refresh fires, so it is the one shown at that moment, not the one
    // shown when it was scheduled.
    callHook(services.cueListRefreshDue, m_model.shownCueIndex());
}

} // namespace kvx
