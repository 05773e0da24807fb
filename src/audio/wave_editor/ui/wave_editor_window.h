#pragma once
// The "Waveform Viewer" window: a thin view of the WaveEditor core (wave view, overview,
// marker tabs, events grid, transport, meters) that forwards the operator's clicks, keys
// and edits and redraws through WavePainter. UI thread.
#include "audio/wave_editor/ui/wave_picture.h"

#include <QImage>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTimer;

namespace kvx {

class EditableGrid;
class WaveAudition;
class WaveEditor;
class WaveEventEditors;
enum class WaveMarker;

struct WaveEditorWindowHooks
{
    std::function<bool()> loop2Enabled;
    std::function<void()> opened; // lock the main window
    // Unlock, refresh the other views; `openedFrom` is the timeline's track to draw again,
    // kWholeTimeline after a copy to all players, 0 for none.
    std::function<void(int openedFrom)> closed;
    // A copy changed other players' entries: the player displays show them.
    std::function<void()> entriesCopied;
    // The main window's menu for the wave view; false (or unset): the window's own copy.
    std::function<bool(QPoint global)> popupMenu;
};

class WaveEditorWindow : public QWidget
{
public:
    static constexpr int kWholeTimeline = 999;

    // `audition` may be null (no audio control): the transport then does nothing.
    WaveEditorWindow(WaveEditor &editor, WaveAudition *audition, QWidget *parent = nullptr);
    ~WaveEditorWindow() override;

    WaveEditorWindowHooks hooks;

    // Opens on entry (player, column); false when refused (the reason was said).
    bool displayWave(int player, int column);
    // From the timeline: cursor in hundredths (0 or less: none); the loop tabs stay off.
    bool displayWaveFromTimeline(int player, int column, int cursor);

    void startEditorPlayback(int mode);
    void stopEditorPlayback();
    void auditionTick();
    void setMarkerFromCursor(WaveMarker m);
    void copyStartMarkers();
    void copyEndMarkers();
    void copyLoopSettings();
    void jumpStartPosition();
    void jumpEndPosition();
    void jumpCurrentPosition();
    void addEventAtCursor();
    void deleteSelectedEvent();
    void moveEventToCursor();

    // For tests and the screenshot: the pictures as they stand.
    const QImage &waveImage() const;
    const QImage &overviewImage() const;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    struct MarkerRow;
    void build();
    QWidget *buildTrimTab();
    QWidget *buildLoopTab(int loop);
    QWidget *buildEventsTab();
    QWidget *markerRow(WaveMarker m, const QString &label, const QString &setTip);
    void buildMenu();

    void loadControls();
    void showMarkerTexts();
    void showCursor();
    void redrawWaveView();
    void redrawOverview();
    void redrawAll();
    void setOverviewTimeLabels();
    static void setTimeLabels(WavePicture *strip, std::vector<WavePicture::Label> labels);
    void moveCursorLines(int32_t oldPos, int oldX, int oldOverviewX);
    void redrawMarkerColumn(int32_t oldMark);
    void spin(WaveMarker m, bool time, int direction);
    void chooseLoopType(int loop, int type);
    void fillEventGrid();
    void setLoopControlsEnabled(int loop);
    void afterMarkerChange(bool full);
    // Space (play or stop) and P (the cue range); true when the key was one of them.
    bool windowKey(int key);

    WaveEditor &m_editor;
    WaveAudition *m_audition;
    WavePicture *m_wave = nullptr;
    WavePicture *m_strip = nullptr;
    WavePicture *m_overview = nullptr;
    WavePicture *m_overTime = nullptr;
    QScrollBar *m_scroll = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_cursorSamples = nullptr;
    QLineEdit *m_cursorTime = nullptr;
    QLabel *m_fileInfo = nullptr;
    QLabel *m_scanLabel = nullptr;
    QProgressBar *m_scanProgress = nullptr;
    QPushButton *m_cancelScan = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_play = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_loopActive = nullptr;
    QProgressBar *m_meterLeft = nullptr;
    QProgressBar *m_meterRight = nullptr;
    std::array<QComboBox *, 2> m_loopType {};
    std::array<QLineEdit *, 2> m_loopRepeats {};
    std::array<std::vector<QWidget *>, 2> m_loopControls;
    std::array<std::unique_ptr<MarkerRow>, 6> m_rows;
    EditableGrid *m_grid = nullptr;
    WaveEventEditors *m_eventEditors = nullptr;
    QMenu *m_menu = nullptr;
    QTimer *m_timer = nullptr;
    int m_cursorX = 0;
    int m_overviewCursorX = 0;
    int m_openedFrom = 0;
    bool m_viewReady = false;
    bool m_cancelRequested = false;
};

} // namespace kvx
