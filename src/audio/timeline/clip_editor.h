#pragma once
// Mouse editing of the timeline's clips on the model: the press zones of a clip picture,
// each drag step (move, trims of start and end, the two fade handles) as a function of the
// picture position and the screen x, the release, auto-scroll while a moved clip is held
// at the view's edge, and the occupied-track marks of a player dragged to another track.
// Every accepted step is written into the shown cue's entry at once. UI thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kvx {

class PeriodicTimer;
class TimelineModel;
class TimelineMouse;
class TimerService;
class TrackCommands;
struct TimelineTrack;

class ClipEditor
{
public:
    enum class Drag { None, Move, TrimStart, TrimEnd, FadeIn, FadeOut };
    enum class Press { Nothing, Cursor, Drag, DragPlayer };
    enum class Pointer { Default, Hand, SizeWE };
    static constexpr int kEdgePx = 5, kHandleStripPx = 8, kHandlePx = 8, kMinClipPx = 50;
    static constexpr int kScrollMarginPx = 30, kScrollStep = 10;
    static constexpr int64_t kScrollIntervalMs = 20, kMarkIntervalMs = 100;
    // Shift state as summed flags.
    static constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

    ClipEditor(TimelineModel &model, TrackCommands &commands, TimelineMouse &mouse,
               TimerService *timers = nullptr);
    ~ClipEditor();

    // The track menu (right release without playback).
    std::function<void(int track)> showTrackMenu;
    // A Shift or Alt press: the window starts dragging the player.
    std::function<void(int track)> startPlayerDrag;

    // The picture of `track` is w x h pixels; x, y from its top left; screenX the
    // pointer's screen x. Button 1 left, 2 right.
    Press press(int track, int button, int shift, int x, int y, int w, int h, int screenX);
    // The pointer the picture shows at (x, y).
    Pointer pointerAt(int track, int x, int y, int w, int h) const;
    // A move over the picture: the step of the drag under way, or the auto-scroll stop test.
    void move(int track, int x, int y, int screenX);
    void release(int track, int button);
    // A press on a track row outside its picture: cursor there, selection colours off.
    void rowPress(int x);
    // A move over a track row `rowWidth` wide while auto-scrolling.
    void rowMove(int x, int rowWidth);

    Drag drag() const { return m_drag; }
    int dragTrack() const { return m_dragTrack; }
    bool clipDragActive() const { return m_clipDragActive; }
    bool clipChanged() const { return m_clipChanged; }
    // 0 none, 1 a Shift drag (a drop moves the player), 4 an Alt drag (a drop copies it).
    int trackDragMode() const { return m_trackDragMode; }
    void setTrackDragMode(int mode) { m_trackDragMode = mode; }

    // --- auto-scroll ---------------------------------------------------------------------
    // 1 left, 2 right.
    void startAutoScroll(int direction);
    void stopAutoScroll();
    void autoScrollTick();
    int autoScrollDirection() const { return m_scrollDirection; }
    bool autoScrollRunning() const;

    // --- occupied-track marks --------------------------------------------------------------
    void markOccupiedTracks();
    void clearTrackMarks();
    bool trackMarked(int track) const;
    // A player drag ended, dropped or not: the marks go and the drag mode ends.
    void playerDragFinished();

private:
    TimelineTrack *track(int n) const;
    void redrawDraggedTrack(int n);
    void moveStep(int n, TimelineTrack &t, int x);
    void trimStartStep(int n, TimelineTrack &t, int screenX);
    void trimEndStep(int n, TimelineTrack &t, int screenX);
    void fadeInStep(int n, TimelineTrack &t, int screenX);
    void fadeOutStep(int n, TimelineTrack &t, int screenX);
    void refitFadesAfterTrim(int n, TimelineTrack &t, bool end);
    void setFadeIn(int n, int32_t px);
    void setFadeOut(int n, const TimelineTrack &t, int32_t startPx);
    bool screenXUnchanged(int screenX);
    void stepDone();
    int32_t scrollPosition() const;
    void setScrollPosition(int32_t position);
    void markTick();

    TimelineModel &m_model;
    TrackCommands &m_commands;
    TimelineMouse &m_mouse;
    std::unique_ptr<PeriodicTimer> m_scrollTimer;
    std::unique_ptr<PeriodicTimer> m_markTimer;

    Drag m_drag = Drag::None;
    int m_dragTrack = 0;
    int32_t m_lastX = 0; // move: picture x held; trims and fades: last screen x
    int32_t m_pressScreenX = 0;
    int32_t m_pressClipStart = 0, m_pressStartPx = 0, m_pressClipEnd = 0, m_pressEndPx = 0;
    int32_t m_pressFadeInEnd = 0, m_pressFadeOutStart = 0;
    bool m_clipDragActive = false;
    bool m_clipChanged = false;
    bool m_stepPending = false;
    int m_trackDragMode = 0;
    int m_scrollDirection = 0;
    int m_scrollTrack = 0;
    std::vector<bool> m_marks;
};

} // namespace kvx
