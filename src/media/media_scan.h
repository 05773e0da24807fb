#pragma once
// The media check of a show (validatemedia): walks the cues in running order, tests every
// player file and media-player file for presence, usability, sample rate and markers,
// repairs what needs no decision, and stops at a file it cannot find or use with a prompt
// the operator answers. Every answer only sets the position to resume at; one loop runs
// the walk, so nothing recurses however many files a show has. The window shows the log
// and texts kept here. UI thread.
#include "media/media_scan_services.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

namespace kvx {

struct ShowData;
struct PlayerEntry;

class MediaScan
{
public:
    static constexpr int kMediaPlayer = 999; // currentPlayer for the cue's media-player file

    enum class State { Loaded, Walking, Prompt, DoneClean, DoneErrors, Failed, Closed };
    // 0 media-player file missing, 1 player file missing, 2 player file unusable.
    enum PromptKind { MediaMissing = 0, PlayerMissing = 1, PlayerUnusable = 2 };

    MediaScan(ShowData &show, int playerCount, MediaScanServices services);
    const MediaScanServices &services() const { return m_services; }

    // The load of the window: clears the log and the per-check fields.
    void load(bool searchShowFolder, const QString &showFilePath);
    // The walk from the first cue; returns at a prompt or at the end.
    void start();
    // The walk from (cue, player) on. Called while a walk runs, it only moves the position.
    void validateShowMedia(int cue, int player);

    // The operator's answers to a prompt.
    void searchClicked(); // the search by hand, or "OK" after an end with errors
    void searchFolderClicked();
    void ignoreClicked();
    void removeClicked();
    // Also while the walk runs: the operator may end a long check at any time.
    void cancelClicked();

    // The texts of the window.
    State state() const { return m_state; }
    QStringList log() const;
    qsizetype logCount() const { return qsizetype(m_log.size()); }
    QString logLine(qsizetype i) const;
    QString statusText() const { return m_status; } // Label2
    QString pathText() const { return m_pathText; } // Label3
    QString requiredByText() const { return m_requiredBy; } // Label4
    QString questionText() const { return m_question; } // Label5
    bool promptShown() const { return m_state == State::Prompt; }
    // Cancel answers before the walk, while it runs and at a prompt.
    bool cancelLive() const
    {
        return m_state == State::Loaded || m_state == State::Walking || m_state == State::Prompt;
    }
    QString searchCaption() const;
    int progressValue() const { return m_progressValue; }
    int progressMaximum() const { return m_progressMax; }
    PromptKind promptKind() const { return m_promptKind; }

    // Anything repaired, rescaled or removed since the load: the show needs saving.
    bool showChanged() const { return m_showChanged; }
    QString usePathFolder() const { return m_usePathFolder; }
    QString autoSearchFolder() const { return m_autoSearchFolder; }

    // `usePathFolder` + "/" + the path's file name; the path when no folder is set.
    QString applyUsePath(const QString &path) const;
    // The path's folder without its last separator.
    static QString pathFolder(const QString &path);
    // A relative path ("media/take1.wav", "media\take1.wav") from the folder of the show
    // being checked; empty for a path from the root or a drive, or when no show file is known.
    QString inShowFolder(const QString &path) const;

    // Called after every change of the log or the texts, and when the window must close.
    std::function<void()> changed;

private:
    struct Position
    {
        int cue;
        int player;
    };
    struct FileFacts
    {
        bool present = false;
        std::optional<MediaFileTest> test;
    };

    void runWalk();
    void pass(int cue, int player);
    bool testPlayerFile(int cue, int player, int column); // false: the pass ended
    bool testMediaFile(int cue);
    void endOfWalk();
    void fail();
    void prompt(PromptKind kind);
    void showErrorSummary();
    bool autoLocateShowLocation();
    void autoLocate();
    void askUsePath(const QString &path);
    void searchPlayerFileManually();
    void searchMediaFileManually();
    QString chooseMatchingFile(const QString &fileName, bool playerFile, bool &cancelled);

    bool diskFileMissing(const QString &path);
    // A player file's presence and test, looked at once per check while it is there; null
    // when the check was cancelled meanwhile.
    const FileFacts *lookAt(const QString &path);
    int32_t checkOf(const QString &path);
    // One line of the log: the path (or text) and its tag, joined when the line is read,
    // so a big show's check copies no path for its log.
    void addLog(const QString &text, const QString &tag);
    void notify();
    // Pending window events, at most every few milliseconds; false once the check has been
    // cancelled.
    bool events();
    bool closed() const { return m_state == State::Closed; }

    bool validCue(int cue) const;
    int columnOf(int cue) const;
    PlayerEntry &entryInHand();
    QString cueNumber(int cue) const;
    QString inHandFileName();
    QString inHandPath();
    void resumeAfterInHand();

    ShowData &m_show;
    int m_playerCount;
    MediaScanServices m_services;

    State m_state = State::Closed;
    bool m_searchShowFolder = false;
    QString m_showFolder;
    int m_firstCue = 0;
    int m_currentCue = 0;
    int m_currentPlayer = 1;
    bool m_errorsFound = false;
    bool m_scanFinished = false;
    PromptKind m_promptKind = MediaMissing;
    QString m_usePathFolder;
    QString m_autoSearchFolder;
    QString m_lastSearchFolder;
    bool m_rateDiffers = false;
    double m_systemRate = 0.0;
    bool m_rateChanged = false;
    bool m_showChanged = false;

    struct LogLine
    {
        QString text;
        QString tag;
    };
    std::vector<LogLine> m_log;
    QString m_status;
    QString m_pathText;
    QString m_requiredBy;
    QString m_question;
    int m_progressValue = 0;
    int m_progressMax = 100;

    std::optional<Position> m_resume;
    bool m_walking = false;
    static constexpr std::chrono::milliseconds kEventsEvery { 10 };
    std::chrono::steady_clock::time_point m_lastEvents {};
    // One look at each distinct path per check: a show using a file in many cues opens it once.
    QHash<QString, FileFacts> m_facts;
};

} // namespace kvx
