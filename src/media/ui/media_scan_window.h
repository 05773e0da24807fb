#pragma once
// The "Validate Show Integrity..." window: shows the media check's log, status and prompt,
// forwards the five answers, and closes itself after a clean end. Modal, whether it holds
// its caller until closed or not; UI thread.
#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kvx {

class MediaScan;
class ScanLogView;

class MediaScanWindow : public QDialog
{
    Q_OBJECT
public:
    MediaScanWindow(MediaScan &scan, QWidget *parent = nullptr);
    ~MediaScanWindow() override;

    // Loads the check, shows the window modally and returns once it has closed.
    static void scanShow(MediaScan &scan, bool searchShowFolder, const QString &showFilePath,
                         QWidget *parent = nullptr);
    // Loads the check and shows the window modally, but returns at once: the event loop
    // goes on as before, and the window's finished() tells its close. It deletes itself
    // once closed.
    static MediaScanWindow *openScan(MediaScan &scan, bool searchShowFolder,
                                     const QString &showFilePath, QWidget *parent = nullptr);
    // The self-close after a clean end (2 s) and the pause before the walk, which lets the
    // window show first (200 ms); tests shorten them.
    static void setCloseDelayMs(int ms);
    static void setStartDelayMs(int ms);
    static int closeDelayMs();
    static int startDelayMs();
    // Scripted runs with no one to answer: each prompt is answered "Ignore" and the end
    // with errors "OK", each said on stderr as the headless prompter says its questions.
    static void setUnattended(bool on);

    ScanLogView *checkedList() const { return m_list; }

protected:
    void reject() override;

private:
    // Loads the check, places the window and starts the walk's timer, counted from `made`.
    void begin(bool searchShowFolder, const QString &showFilePath, const QElapsedTimer &made);
    // The check calls for a refresh after every line: while it walks, one runs every
    // 100 ms at most, however many were asked for (a tenth of a second keeps the progress
    // moving and costs the walk a few per cent); a prompt or the end shows at once.
    void scheduleRefresh();
    void refresh();

    MediaScan &m_scan;
    QLabel *m_heading = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_path = nullptr;
    QLabel *m_requiredBy = nullptr;
    QLabel *m_question = nullptr;
    ScanLogView *m_list = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_folder = nullptr;
    QPushButton *m_ignore = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_cancel = nullptr;
    QTimer *m_startTimer = nullptr;
    QTimer *m_closeTimer = nullptr;
    QTimer *m_refreshTimer = nullptr;
    QElapsedTimer m_sinceRefresh;
};

} // namespace kvx
