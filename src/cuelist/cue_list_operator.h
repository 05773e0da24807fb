#pragma once
// The operator's controls of the cue list: the keys (GO, back, the three-stage stop, the
// selection steppers), standby, next act, restart, and rebuilding the rows with their
// markers. Keys from windows, MIDI and the network come in here as virtual-key codes.
// UI thread only.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kvx {

class ControlOperations;
class CueList;
class CueListControl;
class CueListModel;

class CueListOperator : public QObject
{
    Q_OBJECT
public:
    // Virtual-key codes of the keys the cue list handles, and the modifier mask.
    enum Key {
        KeyBack = 8,
        KeyShift = 16,
        KeyEscape = 27,
        KeySpace = 32,
        KeyUp = 38,
        KeyDown = 40
    };
    enum Modifier { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

    CueListOperator(CueList &list, CueListModel &rows, QObject *parent = nullptr);
    ~CueListOperator() override;

    // What GO, back and the buttons of the cue list's windows act through: the program's
    // control operations once start-up sets them (not owned), else this list's own.
    void setControl(ControlOperations *control) { m_control = control; }
    ControlOperations &control();

    // --- Keys ---------------------------------------------------------------------------
    // A key going down; may set both to 0 to consume the key. A held key acts once: the
    // latch of Space, Backspace and Escape holds until the key comes up.
    void keyDown(int &keyCode, int &shift);
    void keyUp(int keyCode);
    void keyPress(int keyAscii);
    // One Escape press and release: one stage of the stop.
    void stopEverything();
    // Three presses, letting queued events run between them: always ends in the full stop.
    void hardStop();
    bool shiftHeld() const { return m_shiftHeld; }
    void setShiftHeld(bool held) { m_shiftHeld = held; }
    // Moves the selection one cue up or down the running order; with `standby` the newly
    // selected cue goes in standby.
    void highlightPrev(bool standby);
    void highlightNext(bool standby);
    // Stops every MIDI sequence player and nothing else (the OSC input's request).
    void stopMidiSeq();
    // A click on a row of the list: its cue becomes the selected cue; in the expanded view
    // with the audio engine running, an audio event row also points the player editor at
    // its player.
    void rowClick(int row);
    int selectedEventPlayer() const { return m_selectedEventPlayer; }
    // GO of the selected cue (the GO button, the GO window, the menu).
    void goSelected();

    // --- Standby, next act, restart ---------------------------------------------------------
    void standbyCue();
    void nextAct();
    void restartShow();

    // --- Go to a typed cue number ---------------------------------------------------------------
    enum class TypedCueResult { Restarted, Closed, Fired, Standby, NotFound };
    // The typed text written with two decimals ("2" gives "2.00"); text that is not a
    // number stays as typed, so it finds no cue.
    static QString formatCueNumber(const QString &typed);
    // GO of the typed cue; "0.00" restarts the show. A number with no row is reported.
    TypedCueResult goTypedCue(const QString &typed);
    // Standby of the typed cue; "0.00" does nothing. A number with no row is reported.
    TypedCueResult standbyTypedCue(const QString &typed);

    // The row of a cue the cue editor has just added at the end of the show; a row that
    // cannot be added is reported.
    void addNewListItem(int workRecordIndex);

    // --- Rebuilding the list ------------------------------------------------------------------
    // Rebuilds the rows, selects row currentCueRow and marks the current cue; drops a standby.
    void updateCuelist();
    // With `reverse`, switches between the compact and the expanded view first; then
    // rebuilds and restores markers, selection, scroll position and status line.
    void changeQView(bool reverse);
    void refreshCuelist() { changeQView(false); }

    // The row to bring into view so that the selected row sits about mid-list: the window's
    // height and the list font decide how many rows half a window holds.
    static int scrollTargetRow(int rowCount, int selectedRow, int windowHeightTwips,
                               int fontPoints);
    // The window's height in twips and the list font's size, for the scroll rule above.
    void setWindowMetrics(std::function<int()> heightTwips, std::function<int()> fontPoints);

signals:
    // The rows may have outgrown the window: lay it out again.
    void layoutRequested();
    void rowScrolled(int row);
    // The view switched; the caption and the menu tick follow.
    void expandedViewChanged(bool expanded);

private:
    void stopStage();
    void highlight(int target, bool standby);
    void internalError();
    int cueOfTypedNumber(const QString &formatted) const;

    CueList &m_list;
    CueListModel &m_rows;
    std::unique_ptr<CueListControl> m_ownControl;
    ControlOperations *m_control = nullptr;
    std::function<int()> m_heightTwips;
    std::function<int()> m_fontPoints;
    bool m_spaceLatch = false;
    bool m_backspaceLatch = false;
    bool m_escapeLatch = false;
    bool m_shiftHeld = false;
    int m_selectedEventPlayer = 0;
};

} // namespace kvx
