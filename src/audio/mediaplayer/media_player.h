#pragma once
// The legacy media player (the `mediaPlayer` service): the cues' media events and their
// free list, the two playback devices (one plays while the other holds the file of the
// cue expected next), the transport the window forwards, and the send, stop, preload and
// delete operations the cue list calls. The window only mirrors display(). UI thread only.
#include "audio/mediaplayer/media_device.h"
#include "audio/mediaplayer/media_player_display.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace kvx {

class CueList;
struct CueListHooks;
struct CueRecord;
struct ShowData;
struct MediaFileEvent;

class MediaPlayer : public QObject
{
    Q_OBJECT

public:
    // What the player asks of the windows around it; each may stay empty.
    struct Surroundings
    {
        std::function<bool()> windowVisible;
        std::function<bool()> modalOpen; // a modal dialog holds the main window
        std::function<bool()> cueListVisible;
        std::function<bool()> commentsVisible;
        std::function<void()> focusWindow;
        std::function<void()> focusCueList;
        std::function<void()> focusComments;
        std::function<bool()> expandedView;
        std::function<void()> addExpanded;
        std::function<void()> delExpanded;
        std::function<void(int cueIndex)> editExpanded;
    };
    struct Options
    {
        bool cueStop = false; // "Cancel Play on Next Cue"
        bool forcePlayer = false; // "Force Player to surface on Cue"
        bool audioSearch = false; // "Audible Search"
    };

    MediaPlayer(ShowData &show, CueList &cues, std::unique_ptr<MediaDevice> first,
                std::unique_ptr<MediaDevice> second, QObject *parent = nullptr);
    ~MediaPlayer() override;

    void setSurroundings(Surroundings s) { m_around = std::move(s); }
    void setOptions(std::function<Options()> options) { m_options = std::move(options); }

    // mm:ss of `ms`, whole seconds rounded half to even, minutes unbounded.
    static QString timeText(double ms);

    // --- the show's events -----------------------------------------------------------
    // The cue's event, or null when it has none or its index lies outside mediaEvents.
    MediaFileEvent *eventOf(int cueIndex) const;
    // The last released index that still lies inside mediaEvents, else a new element.
    int takeIndex();
    void releaseIndex(int index);

    // --- window and transport ---------------------------------------------------------
    void formLoad();
    bool isLoaded() const { return m_loaded; }
    void formUnload();
    void openWavClick();
    // Attaches `path` (shown as `title`) to the selected cue.
    void processOpen(const QString &path, const QString &title);
    void clearClick();
    void stpClick();
    void autoClick(bool ticked);
    void plyClick();
    void pauseClick();
    void forwardMouseDown();
    void forwardMouseUp();
    void rewindMouseDown();
    void rewindMouseUp();
    void searchTimerTimer();
    void postimerTimer();
    void keyPress(int keyCode);

    // --- what the cue list calls --------------------------------------------------------
    void selWave();
    void cueWave();
    void preload();
    void stopwave();
    // The restart: both devices closed.
    void closeDevices();
    // Puts send, stop, selection, preload, restart and delete into the cue list's hooks.
    void hookUp(CueListHooks &hooks);

    void displaytime();
    const MediaPlayerDisplay &display() const { return m_d; }
    MediaDevice &device(bool first) const { return first ? *m_dev1 : *m_dev2; }
    bool playflag1() const { return m_playflag1; }
    bool playflag2() const { return m_playflag2; }
    bool paused() const { return m_pauseflag; }
    int preloadIndex() const { return m_preloadindex; }

signals:
    void displayChanged();

private:
    CueRecord *cueAt(int index) const;
    void playCueFile(int cueIndex);
    void loadwavefile(MediaFileEvent &ev);
    void startPositionTimer(bool on);
    void showSearchPosition();
    void seekStep(bool first, double delta, bool fromTimer);
    void failed(const QString &text, const QString &reason);
    Options options() const { return m_options ? m_options() : Options {}; }
    bool ask(const std::function<bool()> &q) const { return q && q(); }
    void run(const std::function<void()> &f) const
    {
        if (f)
            f();
    }
    void changed() { emit displayChanged(); }

    ShowData &m_show;
    CueList &m_cues;
    std::unique_ptr<MediaDevice> m_dev1;
    std::unique_ptr<MediaDevice> m_dev2;
    Surroundings m_around;
    std::function<Options()> m_options;
    MediaPlayerDisplay m_d;
    QTimer m_postimer;
    QTimer m_searchTimer;
    bool m_loaded = false;

    QString m_lengthText = QStringLiteral("00:00");
    bool m_playflag1 = false;
    bool m_playflag2 = false;
    bool m_pauseflag = false;
    QString m_wavefile;
    QString m_wavepath;
    double m_wavelength = 0.0;
    bool m_buff1filled = false;
    int m_preloadindex = 0;
    bool m_needrewind1 = false;
    bool m_needrewind2 = false;
    bool m_search = false;
    double m_searchpos = 0.0;
    bool m_rewnd = false;
    bool m_playerfocus = false;
    bool m_manualplay = true;
};

} // namespace kvx
