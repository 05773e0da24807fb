#pragma once
// The cue list's logic: choosing and firing the next cue (GO), send, back, re-send, the
// auto-link countdown, lookup by number and the status line. The cue list window shows
// its view state and forwards the operator's input. UI thread only.
#include "cuelist/cue_list_hooks.h"
#include "cuelist/cue_list_state.h"
#include "cuelist/cue_list_view_state.h"
#include "cuelist/cue_record.h"
#include "platform/timer/countdown_timer.h"
#include "shell/running_order_reset.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace kvx {

// The header cue's number.
inline const QString kHeaderNumber = QStringLiteral("0.00");

class OperationsLog;
struct Settings;

class CueList : public QObject, public RunningOrderReset
{
    Q_OBJECT
public:
    static constexpr int kCountdownIntervalMs = 20;

    // The auto-link countdown binds to the timer service in use at construction.
    // The program's settings unless others are given; the whole cue list family reads its
    // options through options(), never the global.
    explicit CueList(QObject *parent = nullptr);
    explicit CueList(Settings &settings, QObject *parent = nullptr);

    Settings &options() const { return *m_settings; }
    ~CueList() override;

    // --- Wiring -----------------------------------------------------------------------
    // The show's cue array (not owned); the open show's by default. Index 0 is the
    // header cue.
    void setCueArray(std::vector<CueRecord> *cues) { m_cues = cues; }
    std::vector<CueRecord> *cueArray() const { return m_cues; }
    // The auto-link countdown (20 ms ticks).
    CountdownTimer &countdown() const { return *m_countdown; }
    // Where log lines go (not owned); the program's operations log by default.
    void setOperationsLog(OperationsLog *log) { m_log = log; }
    CueListHooks &hooks() { return m_hooks; }
    CueListState &state() { return m_state; }
    const CueListState &state() const { return m_state; }
    const CueListViewState &view() const { return m_view; }

    // New, Open and Close: the header cue current and selected, nothing pending, no history;
    // the views of the running order follow the show now in the array (showReplaced).
    void resetForNewShow() override;

    // --- GO, send, back -----------------------------------------------------------------
    // GO: fire the pending target or the next cue. Never reports failure to the caller.
    void cueadvance();
    // A GO is on its way (its key, before anything is looked up) and over (fired or not):
    // the goStarting and goFinished hooks, which cueadvance() also calls. A caller that
    // announces a GO ends it on every path.
    void goComing() const { call(m_hooks.goStarting); }
    void goOver() const { call(m_hooks.goFinished); }
    // Fire a cue's events without moving the current cue.
    void sendOnly(int sendonlycue);
    // Fire the selected cue's events again.
    void sendCurrent();
    // Step back through the GO history.
    void cueback();
    // GO of the selected cue goes through the pending target; kept for callers.
    void goSelectedCue() { }

    // --- Auto-link ----------------------------------------------------------------------
    void stopAutoLink();
    void linkUpClick();
    void linkDownClick();
    // Milliseconds left of a running countdown, else 0.
    int64_t getLinkTime() const;
    // Rewrites the Link cell of the selected cue after its auto-follow changed.
    void showAutoLink();
    // The countdown's events.
    void countdownTick(int64_t remaining);
    void countdownExpired();

    // --- Recall of a snapshot ------------------------------------------------------------
    // Makes `cueIndex` current again, as a snapshot recorded it, and resumes its auto-link
    // with `linkTimeMs` left; fires nothing. Only while the index still holds a live cue
    // numbered `cueNumber`: a show edited since then is left alone (false, said once).
    bool snapshotCuePosition(int cueIndex, const QString &cueNumber, double linkTimeMs);
    // Re-sends that cue's events other than audio, under the same check.
    bool snapshotCueData(int cueIndex, const QString &cueNumber);

    // --- Lookup and firing by number ------------------------------------------------------
    int returnCueArrayForCueNumber(const QString &cueNumber) const;
    int returnLastCueArrayNumber() const;
    void goCueByNumber(const QString &cueNumber);
    void sendCueByNumber(const QString &cueNumber);

    // --- Status line, selection, standby ------------------------------------------------------
    void updatecuestatus();
    QString oscReplyCurrentName();
    QString oscReplyNextName();
    // A click on a row of the cue at `cueIndex`.
    void itemClick(int cueIndex);
    // Refreshes every module window for the selected cue; false when one failed.
    bool updateModules();
    // The cues were numbered afresh: the boxes, the status line, the cue names and the
    // module windows that show a cue's number read it again.
    void renumbered();
    void clearStandby();
    void markStandby();

    // --- Helpers other parts of the cue list share -----------------------------------------
    // True when `index` names a live cue (in the array, not a deleted slot).
    bool isLiveCue(int index) const;
    // The cue the next GO fires by the link-and-next rule, passing "Jump Over GO!" cues;
    // NO_NEXT_CUE when none follows.
    int followingCue(int from) const;
    // The link time as the list writes it: shortest decimal text, "2.5" for 2.5 s.
    static QString linkTimeText(float seconds);

    // --- What the window's operations change of the view ------------------------------------
    // The marker cell of a 1-based row: ">", "!" or blank.
    void setMarker(int row, const QString &text);
    // Forgets every marker without telling anyone: the rows are about to be rebuilt.
    void clearMarkers() { m_view.markers.clear(); }
    void selectRow(int row); // 0: no row selected
    void setLinkTimeText(const QString &text);
    void setProgress(int value);
    // The "Current Cue:" and "Selected Cue:" boxes.
    void setCueBoxes(const QString &current, const QString &selected);
    // Stops a running countdown and forgets its target; "+" and "-" keep their state.
    void haltCountdown();
    // Writes a line to the operations log while logging is on.
    void logText(const QString &text);

signals:
    // Every command that replaces the show ends here: the rows are rebuilt from the new
    // running order, and the windows that show the show follow it.
    void showReplaced();
    void viewChanged();
    // The marker cell of a row changed (">", "!" or blank).
    void markerCellChanged(int row, const QString &text);
    void rowSelected(int row); // 0: no row selected
    // Make a row visible; centred: put it about half a page from the top.
    void rowScrolled(int row, bool centred);
    void repaintRequested();
    void timeCellChanged(int row, const QString &text);
    void linkCellChanged(int row, const QString &text);

private:
    void fireEveryEvent(const CueRecord &rec, int cueIndex);
    void advance(); // cueadvance() inside its goStarting and goFinished
    CueRecord *cue(int index) const;
    bool isLast(int index) const;
    bool isJumpOverGo(int index) const;
    bool anyPending() const;
    void dropInvalidPending();
    int goCandidate(int from) const;
    int autoLinkTarget(int from) const;
    void startAutoLink(int cueIndex);
    void stopCountdownForGo();
    void finishAtEnd();
    void logGo(const char *tag, int cueIndex);
    QString rowKey(int cueIndex) const;
    int cueForNumber(const QString &cueNumber) const;

    bool call(const CueListHooks::Action &action) const;
    bool call(const CueListHooks::TextAction &action, const QString &text) const;
    bool ask(const CueListHooks::Query &query) const;
    void goStep(bool ok) const;

    void setLinkButtons(bool enabled);
    void changed();

    std::vector<CueRecord> *m_cues = nullptr;
    std::unique_ptr<CountdownTimer> m_countdown;
    OperationsLog *m_log = nullptr;
    Settings *m_settings;
    CueListHooks m_hooks;
    CueListState m_state;
    CueListViewState m_view;
};

// The program's single cue list.
CueList &clist();

} // namespace kvx
