#pragma once
// The state of the cue timeline without its window: the shown cue and its tracks, their
// peak data, the view, and playback from the cursor. The window forwards its events here
// and paints what the model holds. UI thread only.
#include "audio/timeline/timeline_track.h"
#include "audio/timeline/timeline_view.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kvx {

class PeakProgress;
class PeriodicTimer;
class TimerService;
struct PeakFileData;
class PlayerEntryTable;
struct PlayerEntry;

// What the timeline needs of the rest of the program; unset members do nothing. The file's
// figures and the scan are the audio engine's unless replaced.
struct TimelineServices
{
    // The file's figures (the engine's peakFileFormat).
    std::function<TrackFileFigures(const QString &audioPath)> fileFigures;
    // Width in pixels of a file name in the name stamp's font.
    std::function<int32_t(const QString &text)> measureName;
    // Writes the peak file of an audio file: 0 when done.
    std::function<int32_t(const QString &audioPath, PeakProgress *progress)> scanPeaks;
    // The start from the cursor (the audio control); it calls playbackStarted() back just
    // before the players start.
    std::function<void(int column, int64_t cursorMs, int cueIndex)> playFromCursor;
    std::function<void()> stopAllPlayers;
    // The player editor shows `track` again after a fade time was corrected.
    std::function<void(int track)> fadeCorrected;
    // Stopped, starting or playing changed.
    std::function<void()> playStateChanged;
    // A track's clip, strip caption or marks changed: its picture and strip are redrawn.
    std::function<void(int track)> trackChanged;
    // The view moved by itself (auto-scroll): every picture is redrawn.
    std::function<void()> viewScrolled;
    // A track was selected (0: none): the panel and the strips' names show it. The clips
    // whose colours changed were told through trackChanged first.
    std::function<void(int track)> trackSelected;
    // The cursor timer moved the cursor: from `previousViewPixel`, or a page turned (the
    // view moved and every picture is placed again).
    std::function<void(int32_t previousViewPixel, bool pageTurned)> cursorMoved;
};

class TimelineModel
{
public:
    enum class PlayState { Stopped, Starting, Playing };

    static constexpr int64_t kCursorIntervalMs = 40;

    // The cursor timer runs on `timers` (the program's timer service when null).
    TimelineModel(PlayerEntryTable &entries, int trackCount, TimerService *timers = nullptr);
    ~TimelineModel();

    TimelineServices services;
    TimelineView view;

    int trackCount() const { return int(m_tracks.size()) - 1; }
    // Track 1..trackCount; null outside.
    TimelineTrack *track(int n);
    const TimelineTrack *track(int n) const;
    const TrackPeaks *peaks(int n) const;

    // --- the shown cue -----------------------------------------------------------------
    // Any loop-1 entry in the column (used or not) makes the cue impossible to draw.
    bool hasLoopedPlayers(int column) const;
    // Whether the selected cue may be shown, telling the operator why not: never the
    // header cue while the window is closed, never a cue with a looped player.
    bool mayShow(int selectedCue, int column, const QString &cueNumber, bool windowShown) const;
    void showCue(int cueIndex, int column);
    // The shown cue was deleted: stopped and showing nothing until the next showCue.
    void cueDeleted();
    bool cueShown() const { return m_cueShown; }
    int shownCueIndex() const { return m_shownCue; }
    int shownColumn() const { return m_shownColumn; }
    void setShownColumn(int column) { m_shownColumn = column; }
    // Refills one track from its entry; false for a track number outside 1..trackCount.
    bool updateTrack(int n);
    // The entry of track `n` in the shown column, for writing.
    PlayerEntry &shownEntry(int n);
    PlayerEntryTable &entries() { return m_entries; }
    // Another window changed the track's entry: refilled, placed and redrawn.
    void wavPlayerDataChanged(int n);

    // --- peaks ---------------------------------------------------------------------------
    // Reads the track's peak file, scanning the audio file first when the peak file is
    // missing or belongs to another file or date. A call while a scan runs is ignored.
    void loadTrackPeaks(int n, PeakProgress *progress);
    // Reads a peak file into the track; false (after the error report) when it is bad.
    bool readPeakFile(int n, const QString &path);
    bool scanning() const { return m_scanning; }

    // --- what other windows and the audio control ask -------------------------------------
    int32_t returnTrackSampleRate(int n) const;
    int32_t returnTrackFileLengthMs(int n) const;
    int32_t returnTrackDrawWidth(int n) const;

    // --- playback ------------------------------------------------------------------------
    PlayState playState() const { return m_play; }
    bool playing() const { return m_play == PlayState::Playing; }
    void commandStartPlayback();
    void playbackStarted();
    void commandStopPlayback();
    void commandRestart();
    // The window closes: the cursor stops, the players play on.
    void windowClosed();
    // Space: stop while playing, else start.
    void togglePlayback();
    // The cursor timer's tick: the cursor where the clock says the players are (the
    // position playback started from plus the time since), and the page follow mode turns.
    void cursorTick();
    // A click on the ruler while playing plays again from there.
    void placeCursor(double x);

    // The track colours of a colour theme (0 Default, 1 High Contrast, 2 Soft); another
    // number leaves every colour 0. Every track ends unselected.
    void applyTrackTheme(int theme);

    // Makes `n` the selected track: its clip takes the highlight colours, every other
    // clip its normal ones; each clip that changed and the selection are told. 0 selects
    // none.
    void selectTrack(int n);
    int selectedTrack() const { return m_selected; }

    // Places every track's picture over the current view.
    void placeAll();
    void placeTrack(int n);

private:
    PlayerEntryTable &m_entries;
    std::vector<TimelineTrack> m_tracks; // 0 unused
    std::vector<TrackPeaks> m_peaks;
    int m_shownCue = 0;
    int m_shownColumn = 0;
    bool m_cueShown = false;
    bool m_scanning = false;
    int m_selected = 0;
    void setPlayState(PlayState state);
    void adoptPeaks(int n, PeakFileData &data);
    PeakFileData takePeakArrays(int n);

    PlayState m_play = PlayState::Stopped;
    TimerService *m_timers;
    std::unique_ptr<PeriodicTimer> m_cursorTimer;
    // Where and when playback started: the cursor is always derived from these.
    int64_t m_playStartClockMs = 0;
    int64_t m_playStartCursorMs = 0;
};

// The window colours of the dark or light theme.
struct TimelineWindowColours
{
    uint32_t cursor = 0, stripBack = 0, laneBack = 0, grid = 0;
    static TimelineWindowColours forTheme(bool dark);
};

} // namespace kvx
