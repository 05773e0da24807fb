/*
 * Turns keys, row clicks and typed cue numbers into cue list operations: firing, stepping,
 * standby, staged stop and restart. GO, back and typed cues pass through control(), while standby
 * and the stop stages are carried out here. Position, selection and standby live in the
 * CueListState shared with CueList. Rows are found through the listRow that the model writes, so
 * after a change of the list the rebuild has to come before selecting or marking. Modules are
 * called through hooks, and their failures do not stop an operation.
 */
#include "cuelist/cue_list_operator.h"

#include "cuelist/cue_list.h"
#include "cuelist/cue_list_control.h"
#include "cuelist/cue_list_model.h"
#include "platform/rt/go_signal.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace kvx {

namespace {

// Each module stands alone: one that is missing, fails or throws never stops the rest.
bool run(const std::function<bool()> &f)
{
    return runHook(f);
}

bool ask(const std::function<bool()> &f)
{
    return askHook(f);
}

void runText(const CueListHooks::TextAction &f, const QString &text)
{
    runHook(f, text);
}

} // namespace

CueListOperator::CueListOperator(CueList &list, CueListModel &rows, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_rows(rows)
    , m_ownControl(std::make_unique<CueListControl>(list, *this))
{
    // A new, opened or closed show: its rows, and the module windows of its header cue.
    connect(&m_list, &CueList::showReplaced, this, [this] {
        updateCuelist();
        m_list.updateModules();
    });
}

CueListOperator::~CueListOperator() = default;

// An installed control takes the place of the operator's own one for GO, back and the typed cues.
ControlOperations &CueListOperator::control()
{
    return m_control ? *m_control : *m_ownControl;
}

// Either function may be empty; changeQView() then works with height 0 or with the list font size
// from the settings.
void CueListOperator::setWindowMetrics(std::function<int()> heightTwips,
                                       std::function<int()> fontPoints)
{
    m_heightTwips = std::move(heightTwips);
    m_fontPoints = std::move(fontPoints);
}

// --- Keys ------------------------------------------------------------------------------------

void CueListOperator::keyDown(int &keyCode, int &shift)
{
    if (keyCode == KeySpace) {
        // Told before anything is looked up: a sound cycle that begins while the GO is on
        // its way then waits for its start rather than go by a period early. Over on every
        // path, whether it fired or not.
        rt::signalGo();
        m_list.goComing();
        // A destructor does the closing calls, so they also run when go() throws. They undo the
        // two opening calls in reverse order.
        struct Over
        {
            const CueList &list;
            ~Over()
            {
                list.goOver();
                rt::clearGoSignal();
            }
        } over { m_list };
        if (m_list.options().general.disableSpacebar != 0) {
            keyCode = 0;
        } else if (!m_spaceLatch) {
            // Set before go(), so key repeats from a held space bar, even those that arrive while
            // the GO runs, do not fire again until keyUp() clears it.
            m_spaceLatch = true;
            control().go();
        }
        return;
    }
    if (keyCode == KeyShift)
        m_shiftHeld = true;
    // The comparison is exact, so Ctrl with Shift does not match. The move also puts the reached
    // cue on standby, and the zeroes tell the caller that no key is left.
    if (keyCode == KeyUp && shift == CtrlMask) {
        highlightPrev(true);
        keyCode = 0;
        shift = 0;
        return;
    }
    if (keyCode == KeyDown && shift == CtrlMask) {
        highlightNext(true);
        keyCode = 0;
        shift = 0;
        return;
    }
    // The back latch is set here, the Escape latch inside stopStage(); both hold until the key is
    // released.
    if (keyCode == KeyBack && !m_backspaceLatch) {
        control().back();
        m_backspaceLatch = true;
    } else if (keyCode == KeyEscape && !m_escapeLatch) {
        stopStage();
    }
}

void CueListOperator::keyUp(int keyCode)
{
    switch (keyCode) {
    case KeyShift:
        m_shiftHeld = false;
        break;
    case KeySpace:
        m_spaceLatch = false;
        break;
    case KeyBack:
        m_backspaceLatch = false;
        break;
    case KeyEscape:
        m_escapeLatch = false;
        break;
    default:
        break;
    }
}

void CueListOperator::keyPress(int keyAscii)
{
    runText(m_list.hooks().hotKeyPress, QString(QChar(keyAscii)));
}

// One stage per press, chosen by what runs now: the auto-link, else fades, else everything.
void CueListOperator::stopStage()
{
    CueListHooks &h = m_list.hooks();
    // Linked machines are told to stop on each press, whichever stage is chosen below.
    if (ask(h.netMaster))
        run(h.networkStopCue);
    m_escapeLatch = true;
    const bool fading = ask(h.anyPlayerFading);
    // With a countdown, a fade and players all running, the first press ends the countdown and the
    // second cancels the fades. The third, once no player is fading, stops the rest.
    if (m_list.countdown().isEnabled()) {
        m_list.stopAutoLink();
        return;
    }
    if (fading) {
        run(h.cancelAllFades);
        m_list.logText(QStringLiteral("<CANCEL FADE>"));
        return;
    }
    run(h.mediaStopWave);
    run(h.stopAllPlayersAndRefresh);
    run(h.stopAllSeq);
    run(h.allNotesOff);
    if (m_list.options().midi.stopMMC != 0)
        run(h.sendMmcStop);
    run(h.stopInternalTimecode);
    m_list.logText(QStringLiteral("<STOP PLAYBACK/ALL NOTES OFF>"));
    if (ask(h.oscFullMixerControl)) {
        // Feedback is forced on just for this mixer refresh and switched off straight after it.
        run(h.forceFeedbackOn);
        run(h.updatePlayerMixerAll);
        run(h.forceFeedbackOff);
    }
}

// Plays one press and release of Escape, so a call carries out one stage. The release clears the
// latch; without it the next call would do nothing.
void CueListOperator::stopEverything()
{
    int key = KeyEscape;
    int shift = 0;
    keyDown(key, shift);
    keyUp(KeyEscape);
}

void CueListOperator::hardStop()
{
    // Three presses, because the auto-link and the fades can each use up one before the full stop
    // is reached. Queued events run between presses, so the next stage is chosen from the state
    // they leave. With nothing to cancel, the full stop simply repeats.
    for (int press = 0; press < 3; ++press) {
        if (press > 0)
            QCoreApplication::processEvents();
        stopEverything();
    }
}

// Selects a cue's row, scrolls to it and handles it like a click. A target outside the show does
// nothing.
void CueListOperator::highlight(int target, bool standby)
{
    const CueRecord *t = target >= 0 && m_list.cueArray() && target < int(m_list.cueArray()->size())
        ? &(*m_list.cueArray())[size_t(target)]
        : nullptr;
    if (!t)
        return;
    const int row = t->listRow;
    m_list.selectRow(row);
    emit rowScrolled(row);
    const int cueIndex = m_rows.cueIndexOfRow(row);
    // The cue is read back from the row; if the row names none, the target itself is used.
    m_list.itemClick(cueIndex >= 0 ? cueIndex : target);
    if (standby)
        standbyCue();
}

void CueListOperator::highlightPrev(bool standby)
{
    // The row of cue 0.00 is the top of the list, so there is nothing before it.
    if (m_rows.cell(m_list.view().selectedRow, CueListModel::Cue) == QLatin1String("0.00"))
        return;
    const int selected = m_list.state().selectedCueIndex;
    if (!m_list.isLiveCue(selected))
        return;
    highlight((*m_list.cueArray())[size_t(selected)].prevCue, standby);
}

void CueListOperator::highlightNext(bool standby)
{
    const int selected = m_list.state().selectedCueIndex;
    if (!m_list.isLiveCue(selected))
        return;
    const int next = (*m_list.cueArray())[size_t(selected)].nextCue;
    if (next == NO_NEXT_CUE)
        return;
    highlight(next, standby);
}

// Selects the cue that the row belongs to, also from its trigger row. In the expanded view, with
// the audio engine running, a click on an audio row selects that row's player as well.
void CueListOperator::rowClick(int row)
{
    const int cueIndex = m_rows.cueIndexOfRow(row);
    if (cueIndex < 0)
        return;
    m_list.selectRow(row);
    m_list.itemClick(cueIndex);
    if (m_list.options().general.expandedView == 0 || !ask(m_list.hooks().audioEngineRunning))
        return;
    const CueListModel::Row *r = m_rows.row(row);
    const QString &text = r->cells[CueListModel::Description];
    const auto select = [this](int player) {
        const auto &dsListSelect = m_list.hooks().dsListSelect;
        if (dsListSelect) {
            try {
                dsListSelect(player);
            } catch (...) {
            }
        }
        // Remembered even when the hook is empty or throws.
        m_selectedEventPlayer = player;
    };
    if (m_list.options().audio.usePlayerNames != 0) {
        // Audio rows are drawn in one of three colours; their text is "-<name>: <file>".
        static constexpr int64_t kAudioColours[] = { 0x0000FF, 0x00FFFF, 0x96C8FF };
        // With player names in use the text has no fixed prefix, so the colour tells an audio row
        // from the others.
        if (std::find(std::begin(kAudioColours), std::end(kAudioColours), r->textColour)
            == std::end(kAudioColours))
            return;
        // In "-Piano: intro.wav" the colon is at position 6, so five characters from position 1
        // give "Piano".
        const QString name = text.mid(1, text.indexOf(QLatin1Char(':')) - 1);
        const ShowData *show = m_rows.playerShow();
        const int players = show ? show->showFileHeader.playerCount : 0;
        // Player names are indexed from 1 like the players, and the second bound covers a table
        // shorter than the player count.
        for (int p = 1; p <= players && p < int(show->playerNames.size()); ++p)
            if (show->playerNames[size_t(p)] == name)
                select(p); // with equal names the highest player ends selected
        return;
    }
    // "-WAV7: file" or "-WAV12: file".
    if (!text.startsWith(QLatin1String("-WA")))
        return;
    // In "-WAV7:" position 5 is the colon, so one digit is read; in "-WAV12:" it is the 2, so two
    // digits are read.
    const QString digits = text.mid(5, 1) == QLatin1String(":") ? text.mid(4, 1) : text.mid(4, 2);
    bool ok = false;
    const int player = digits.toInt(&ok);
    if (ok)
        select(player);
}

void CueListOperator::stopMidiSeq()
{
    run(m_list.hooks().stopAllSeq);
}

void CueListOperator::goSelected()
{
    CueListState &s = m_list.state();
    // cueadvance() takes no argument, so the wanted cue is handed over in the state before the
    // call. nextAct() does the same.
    s.goSelectedPending = true;
    s.goSelectedTarget = s.selectedCueIndex;
    m_list.cueadvance();
}

// --- Standby, next act, restart ----------------------------------------------------------------

void CueListOperator::standbyCue()
{
    CueListState &s = m_list.state();
    const auto rowOf = [this](int index) {
        // Row 0 stands for no row, as real rows start at 1.
        return m_list.isLiveCue(index) ? int((*m_list.cueArray())[size_t(index)].listRow) : 0;
    };
    bool toggledOff = false;
    // Works as a switch on the selected cue. With cue 5 on standby, calling it with 5 selected
    // ends the standby, while calling it with 7 selected moves the standby to 7. The old row gets
    // its ">" back when it is the current cue, because both marks share one cell.
    if (s.standbyPending) {
        m_list.setMarker(rowOf(s.standbyCueIndex),
                         s.standbyCueIndex == s.currentCueIndex ? QStringLiteral(">")
                                                                : QStringLiteral(" "));
        toggledOff = s.standbyCueIndex == s.selectedCueIndex;
        s.standbyPending = false;
    }
    if (!toggledOff && m_list.isLiveCue(s.selectedCueIndex)) {
        s.standbyCueIndex = s.selectedCueIndex;
        m_list.setMarker(rowOf(s.standbyCueIndex), QStringLiteral("!"));
        s.standbyPending = true;
        // Preloading comes after the new standby cue is stored in the state.
        run(m_list.hooks().mediaPreload);
    }
    m_list.updatecuestatus();
    // The name is read from the state after the status update, not before it.
    runText(m_list.hooks().oscSendCueNextName, s.nextCueName);
}

// Fires the first later cue whose act name differs from the current one. If the current cue is in
// act "1" and the next three are in "1", "1" and "2", the third is fired. Nothing happens when the
// running order ends first.
void CueListOperator::nextAct()
{
    const std::vector<CueRecord> *cues = m_list.cueArray();
    CueListState &s = m_list.state();
    if (!m_list.isLiveCue(s.currentCueIndex))
        return;
    const CueRecord &current = (*cues)[size_t(s.currentCueIndex)];
    if (current.nextCue == NO_NEXT_CUE)
        return;
    int i = current.nextCue;
    // Bounded: a damaged running order must not hang the show.
    for (size_t guard = 0; guard <= cues->size() && m_list.isLiveCue(i); ++guard) {
        const CueRecord &c = (*cues)[size_t(i)];
        if (c.actName != current.actName) {
            s.goSelectedPending = true;
            s.goSelectedTarget = i;
            m_list.cueadvance();
            return;
        }
        if (c.nextCue == NO_NEXT_CUE)
            return;
        i = c.nextCue;
    }
}

void CueListOperator::restartShow()
{
    CueListState &s = m_list.state();
    CueListHooks &h = m_list.hooks();
    // The countdown is halted before anything is reset, so that a pending auto-link does not
    // advance the show during the restart.
    m_list.haltCountdown();
    s.standbyPending = false;
    // The position is reset before updateCuelist(), which selects currentCueRow and marks
    // currentCueIndex.
    s.currentCueIndex = 0;
    s.currentCueRow = 1;
    s.goHistory.assign(2, 0);
    updateCuelist();
    s.selectedCueIndex = 0;
    run(h.resetTriggerLists);

    const std::vector<CueRecord> *cues = m_list.cueArray();
    if (m_list.options().general.showNextCue != 0 && m_list.isLiveCue(0)
        && (*cues)[0].nextCue != NO_NEXT_CUE) {
        // Without a following cue to show, the selection stays on the current row, which is row 1
        // here.
        const int candidate = m_list.followingCue(0);
        const int row
            = candidate != NO_NEXT_CUE ? (*cues)[size_t(candidate)].listRow : s.currentCueRow;
        m_list.selectRow(row);
        // The flag is up for this one click and is lowered right after it.
        s.pointerMoving = true;
        const int clicked = m_rows.cueIndexOfRow(row);
        m_list.itemClick(clicked >= 0 ? clicked : 0);
        s.pointerMoving = false;
    }

    m_list.setCueBoxes(QStringLiteral("0.00"), QStringLiteral("0.00"));
    m_list.setLinkTimeText(QStringLiteral("0"));
    run(h.mediaStopWave);
    run(h.mediaCloseDevices);
    // Feedback stays forced on through the module refreshes and the two OSC names, and is switched
    // off near the end. A module that throws on the way does not prevent that, since run() catches
    // it.
    run(h.forceFeedbackOn);
    run(h.updateComments);
    run(h.mediaSelWave);
    run(h.updateMidi);
    run(h.mediaPreload);
    if (ask(h.audioEngineRunning))
        run(h.stopAllPlayers);
    run(h.updateMsc);
    run(h.updateSeqView);
    run(h.updateSerial);
    run(h.updateCommand);
    run(h.refreshPlayerDisplays);
    m_list.updatecuestatus();
    run(h.showCueListWindow);
    run(h.focusCueList);
    if (ask(h.netMaster))
        run(h.networkRestartCue);
    runText(h.oscSendCueCurrentName, s.currentCueName);
    runText(h.oscSendCueNextName, s.nextCueName);
    run(h.forceFeedbackOff);
    m_list.logText(QStringLiteral("<RESTART>"));
}

// --- Go to a typed cue --------------------------------------------------------------------------

QString CueListOperator::formatCueNumber(const QString &typed)
{
    // The number is tried with a decimal point first and then in the user's locale, so "1.5" and,
    // where the comma is the decimal sign, "1,5" both give "1.50". Two decimals match the form of
    // the row keys, such as "Q1.00". Other text comes back trimmed and will normally match no key.
    const QString t = typed.trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        value = QLocale().toDouble(t, &ok);
    return ok ? QString::number(value, 'f', 2) : t;
}

// Looks the number up through the row keys, so the list has to be built. On a miss it tells the
// user and returns -1, and callers need no message of their own.
int CueListOperator::cueOfTypedNumber(const QString &formatted) const
{
    const int row = m_rows.rowOfKey(QStringLiteral("Q") + formatted);
    const int index = row > 0 ? m_rows.cueIndexOfRow(row) : -1;
    if (index < 0 || !m_list.isLiveCue(index)) {
        showMessage(PromptIcon::Critical, QStringLiteral("Cuelist"),
                    QStringLiteral("Cue not found in cuelist"));
        return -1;
    }
    return index;
}

CueListOperator::TypedCueResult CueListOperator::goTypedCue(const QString &typed)
{
    const QString number = formatCueNumber(typed);
    // Typing "0" also arrives here as "0.00" and restarts the show instead of firing the header
    // cue.
    if (number == QLatin1String("0.00")) {
        control().restartShow();
        return TypedCueResult::Restarted;
    }
    const int index = cueOfTypedNumber(number);
    if (index < 0)
        return TypedCueResult::NotFound;
    control().goCue(index);
    return TypedCueResult::Fired;
}

CueListOperator::TypedCueResult CueListOperator::standbyTypedCue(const QString &typed)
{
    const QString number = formatCueNumber(typed);
    if (number == QLatin1String("0.00"))
        return TypedCueResult::Closed;
    const int index = cueOfTypedNumber(number);
    if (index < 0)
        return TypedCueResult::NotFound;
    // standbyCue() works on the selected cue, so the selection has to be set first.
    m_list.state().selectedCueIndex = index;
    standbyCue();
    return TypedCueResult::Standby;
}

// --- Rebuilding ------------------------------------------------------------------------------

void CueListOperator::internalError()
{
    showMessage(PromptIcon::Critical, QStringLiteral("Internal Error"),
                QStringLiteral("An Internal Error has occurred. It is recommended you save your "
                               "show under a new filename"));
    run(m_list.hooks().saveAs);
}

void CueListOperator::addNewListItem(int workRecordIndex)
{
    if (!m_rows.addNewListItem(workRecordIndex))
        declarations::showErrorBox(QStringLiteral("clist addnewlistitem"),
                                   QStringLiteral("Adding new listitem unsuccessful"),
                                   QStringLiteral("Cuelist"));
}

void CueListOperator::updateCuelist()
{
    CueListState &s = m_list.state();
    // Markers are cleared before the rebuild, while they still belong to the old row numbers.
    m_list.clearMarkers();
    // On a failed walk the selection, the current marker and the layout request are skipped; the
    // rows written so far remain in the list.
    if (m_rows.rebuild() != CueListModel::RebuildResult::Ok)
        return internalError();
    m_list.selectRow(s.currentCueRow);
    if (m_list.isLiveCue(s.currentCueIndex))
        m_list.setMarker((*m_list.cueArray())[size_t(s.currentCueIndex)].listRow,
                         QStringLiteral(">"));
    emit layoutRequested();
    // The standby mark was cleared with the others and is not drawn again, so the standby ends
    // with it.
    s.standbyPending = false;
}

int CueListOperator::scrollTargetRow(int rowCount, int selectedRow, int windowHeightTwips,
                                     int fontPoints)
{
    // With a height of 8505 and font size 10, 24 rows fit and half a page is 12. In a list of 100
    // rows, selected row 20 then scrolls to 32, while row 95 stays 95 because 107 would pass the
    // end. The font size is raised to at least 1 to avoid a division by zero.
    const int perRow = 25 * std::max(fontPoints, 1);
    const int halfPage = std::max((windowHeightTwips - 2505) / perRow / 2, 0);
    const int target = rowCount < selectedRow + halfPage ? selectedRow : selectedRow + halfPage;
    // A window too short to hold a row still brings an existing row into view.
    return std::clamp(target, std::min(1, rowCount), rowCount);
}

void CueListOperator::changeQView(bool reverse)
{
    CueListState &s = m_list.state();
    if (reverse) {
        qint16 &expanded = m_list.options().general.expandedView;
        // On is stored as -1, so other code should test for non-zero and not for 1.
        expanded = expanded != 0 ? 0 : -1;
        emit expandedViewChanged(expanded != 0);
    }
    m_list.clearMarkers();
    // Unlike updateCuelist(), this goes on after a failed rebuild and restores what it can from
    // the rows that were written.
    if (m_rows.rebuild() != CueListModel::RebuildResult::Ok)
        internalError();
    emit layoutRequested();
    const auto rowOf = [this](int index) {
        return m_list.isLiveCue(index) ? int((*m_list.cueArray())[size_t(index)].listRow) : 0;
    };
    // Switching the view renumbers the rows: a cue in compact row 5 with two trigger rows above it
    // moves to row 7. The rows are therefore read again from the cues.
    s.currentCueRow = rowOf(s.currentCueIndex);
    m_list.setMarker(s.currentCueRow, QStringLiteral(">"));
    const int selected = rowOf(s.selectedCueIndex);
    m_list.selectRow(selected);
    if (selected > 0) {
        const int height = m_heightTwips ? m_heightTwips() : 0;
        const int font
            = m_fontPoints ? m_fontPoints() : std::max(m_list.options().appearance.cuelistsize, 1);
        emit rowScrolled(scrollTargetRow(m_rows.rowCount(), selected, height, font));
    }
    m_list.updatecuestatus();
    // Drawn last, so that "!" replaces ">" when the standby cue is also the current one. The
    // standby itself survives a change of view.
    if (s.standbyPending)
        m_list.setMarker(rowOf(s.standbyCueIndex), QStringLiteral("!"));
}

} // namespace kvx
