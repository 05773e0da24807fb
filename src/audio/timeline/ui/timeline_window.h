#pragma once
// The "WavPlayer Timeline View" window: the shown cue's players as tracks against time.
// A thin view over TimelineModel: it forwards clicks, keys, scrolling and the cursor
// timer, keeps each track's picture painted by TrackPainter, and draws the cursor over
// the pictures. Closing hides it; the object lives on, so a scan never writes into a
// destroyed label. UI thread.
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/track_routing_menu.h"
#include "audio/timeline/ui/track_pictures.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace kvx {

class CursorTimeBox;
class ExplorerPane;
class SelectedPlayerPanel;
class TrackAreaDrops;
class TrackAreaPainter;
class TimelineEditing;
class TimelineStripColumn;
class TrackAreaMouse;

class TimelineWindow : public QWidget
{
    Q_OBJECT

public:
    // Edits through `editing`; without it the window keeps editing of its own.
    explicit TimelineWindow(TimelineModel &model, QWidget *parent = nullptr);
    TimelineWindow(TimelineModel &model, TimelineEditing &editing, QWidget *parent = nullptr);
    ~TimelineWindow() override;

    static constexpr int kStripWidth = 165;
    static constexpr int kRulerHeight = 25;

    // The model shows a new cue: names, pictures and peaks of every track.
    void showCueTracks(const QString &description);
    // The shown cue was deleted.
    void showNoCue();
    // Playback state changed in the model: button colour and cursor timer.
    void playStateChanged();
    // The window colours of the dark or the light theme, followed at once: lanes, grid,
    // cursor and the explorer pane; the clips keep theirs until the window opens again.
    void updateColourTheme(bool dark);
    // Re-places and repaints the pictures of every track (peaks as loaded).
    void redrawTracks();
    // One track's clip, strip and, when selected, the panel show its changed entry.
    void trackChanged(int track);
    TimelineStripColumn *strips() const { return m_stripColumn; }
    SelectedPlayerPanel *selectedPanel() const { return m_panel; }
    TrackAreaMouse *areaMouse() const { return m_areaMouse; }
    TrackAreaDrops *areaDrops() const { return m_areaDrops; }
    ExplorerPane *explorer() const { return m_explorer; }
    // Shows or hides the explorer pane (the track area gives or takes its width).
    void setExplorerVisible(bool visible);
    TimelineEditing &editing() const { return *m_editing; }
    // The track menu over a clip and the routing menu of a strip, as pop-ups at the mouse.
    void showTrackMenu(int track);
    void showRoutingMenu(int track);

    const QImage &trackImage(int track) const;
    const TrackPictures &pictures() const { return m_pictures; }
    QPushButton *playButton() const { return m_play; }
    CursorTimeBox *cursorTimeBox() const { return m_timeBox; }
    QLabel *cueDescription() const { return m_cue; }
    QWidget *trackArea() const { return m_area; }
    QWidget *ruler() const { return m_ruler; }
    const TimelineWindowColours &colours() const;
    // The scan caption of a track while its peak file is written; empty otherwise.
    QString scanText(int track) const;

    // Paints the part `exposed` of the track area.
    void paintArea(QPainter &p, const QRect &exposed);
    void rulerClicked(int x);
    void areaResized();

    // Builds the routing menu of a track; unset: no menu.
    std::function<std::vector<TrackMenuItem>(int track)> buildRoutingMenu;
    std::function<void(int parent)> routingSubmenuClosed;
    std::function<void(int item)> routingItemClicked;
    std::function<void(int track)> routingMixerRequested;
    // Escape, wherever the focus is in the window: one stage of the cue list's stop.
    std::function<void()> escapePressed;

signals:
    void closed();
    // The refresh button: show the cue now selected in the cue list.
    void refreshRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The window's keys come here before the control with the focus sees them.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class ScanProgress;
    void repaintTrack(int n);
    void loadPeaks(int n);
    void cursorMoved(int32_t previousViewPixel, bool pageTurned);
    void updateScrollBars();
    void showCursorTime();
    // Space, Delete and Escape; true when the key was taken.
    bool windowKey(int key);

    void build();

    TimelineModel &m_model;
    std::unique_ptr<TimelineEditing> m_ownEditing;
    TimelineEditing *m_editing = nullptr;
    TimelineStripColumn *m_stripColumn = nullptr;
    SelectedPlayerPanel *m_panel = nullptr;
    TrackAreaMouse *m_areaMouse = nullptr;
    TrackAreaDrops *m_areaDrops = nullptr;
    ExplorerPane *m_explorer = nullptr;
    TrackPictures m_pictures;
    std::unique_ptr<TrackAreaPainter> m_painter;
    std::vector<QString> m_scanText;
    QLabel *m_cue = nullptr;
    CursorTimeBox *m_timeBox = nullptr;
    QPushButton *m_play = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_restart = nullptr;
    QPushButton *m_follow = nullptr;
    QComboBox *m_length = nullptr;
    QWidget *m_ruler = nullptr;
    QWidget *m_strips = nullptr;
    QWidget *m_area = nullptr;
    QScrollBar *m_hScroll = nullptr;
    QScrollBar *m_vScroll = nullptr;
    bool m_cancelScan = false;
};

} // namespace kvx
