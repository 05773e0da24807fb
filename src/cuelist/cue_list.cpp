/*
 * Steps a show through its cues: GO chooses a target, moves the marker, records history, then
 * fires the cue's events through hooks into other modules. The cues form a chain in an array:
 * index 0 is the header, nextCue gives the running order and linkCue can divert it. Pending
 * targets in m_state (standby, go-selected, triggered) override the chain at the next GO; Back
 * unwinds the history that GO fills, and Send fires events without moving the current cue. Several
 * hooks take no cue argument and read m_state.selectedCueIndex, so it must be set before they run.
 */
#include "cuelist/cue_list.h"

#include "platform/timer/countdown_timer.h"
#include "platform/ui/prompter.h"
#include "shell/operations_log.h"
#include "show/declarations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QLocale>

#include <exception>

namespace kvx {

namespace {

// A module that throws counts as failed, like one that returns false.
template<class F> bool guarded(F &&f)
{
    // An exception let through here would leave advance() halfway, with pointerMoving still true
    // and the goFinished hook not called.
    try {
        return f();
    } catch (...) {
        return false;
    }
}

} // namespace

CueList::CueList(QObject *parent)
    : CueList(settings(), parent)
{
}

// Holds the address of the show's cue vector, not of its records, so the vector may grow or shrink
// while the list lives. The timer handlers capture this; the list owns the timer, so the two go
// together.
CueList::CueList(Settings &settings, QObject *parent)
    : QObject(parent)
    , m_cues(&showData().cueArray)
    , m_countdown(std::make_unique<CountdownTimer>())
    , m_log(&operationsLog())
    , m_settings(&settings)
{
    m_countdown->setTickIntervalMs(kCountdownIntervalMs);
    m_countdown->setTickHandler([this](int64_t remaining) { countdownTick(remaining); });
    m_countdown->setExpiryHandler([this] { countdownExpired(); });
}

CueList::~CueList() = default;

// Order matters: the countdown stops first so it cannot expire into the new show, the old markers
// are blanked while their rows are still known, and the state is reset before showReplaced lets
// listeners rebuild their rows.
void CueList::resetForNewShow()
{
    m_countdown->setEnabled(false);
    for (auto it = m_view.markers.cbegin(); it != m_view.markers.cend(); ++it)
        emit markerCellChanged(it.key(), QString());
    m_view.markers.clear();
    m_state = CueListState {};
    // A rebuilt list holds the header cue on its first row.
    m_state.currentCueRow = 1;
    m_view.linkTime = QStringLiteral("0");
    m_view.linkProgValue = 0;
    m_view.linkButtonsEnabled = false;
    setCueBoxes(kHeaderNumber, kHeaderNumber);
    emit showReplaced();
    // Read after showReplaced, because a listener may have given the header its row while
    // rebuilding. Without a positive listRow the first row is taken.
    const CueRecord *header = cue(0);
    const int headerRow = header && header->listRow > 0 ? header->listRow : 1;
    m_state.currentCueRow = headerRow;
    setMarker(headerRow, QStringLiteral(">"));
    selectRow(headerRow);
    updatecuestatus();
}

// --- Small helpers -------------------------------------------------------------------------

CueRecord *CueList::cue(int index) const
{
    if (!m_cues || index < 0 || index >= int(m_cues->size()))
        return nullptr;
    return &(*m_cues)[size_t(index)];
}

// A deleted cue keeps its slot in the array and is marked by DELETED_CUE in nextCue, so a valid
// index alone does not prove that a cue exists.
bool CueList::isLiveCue(int index) const
{
    const CueRecord *c = cue(index);
    return c && c->nextCue != DELETED_CUE;
}

// A missing record counts as last, so a walk that tests this before reading nextCue stops instead
// of following a null pointer.
bool CueList::isLast(int index) const
{
    const CueRecord *c = cue(index);
    return !c || c->nextCue == NO_NEXT_CUE;
}

bool CueList::isJumpOverGo(int index) const
{
    const CueRecord *c = cue(index);
    return c && c->jumpOverGo != 0;
}

// Standby and go-selected have flags of their own, so index 0, the header, can be their target.
// The triggered cue has no flag: there 0 means none.
bool CueList::anyPending() const
{
    return m_state.standbyPending || m_state.goSelectedPending || m_state.triggeredCue != 0;
}

// A target that names no live cue (a deleted slot, or an index from a stale source) can
// never be fired: it is dropped instead of being taken as the cue.
void CueList::dropInvalidPending()
{
    if (m_state.standbyPending && !isLiveCue(m_state.standbyCueIndex))
        clearStandby();
    if (m_state.goSelectedPending && !isLiveCue(m_state.goSelectedTarget))
        m_state.goSelectedPending = false;
    if (m_state.triggeredCue != 0 && !isLiveCue(m_state.triggeredCue))
        m_state.triggeredCue = 0;
}

int CueList::followingCue(int from) const
{
    const CueRecord *c = cue(from);
    if (!c)
        return NO_NEXT_CUE;
    // A link takes precedence over the next cue for the first step; after that the walk follows
    // nextCue alone. With 1 linked to 7, and 7 marked to be jumped over and followed by 8, the
    // result is 8.
    int n = c->linkCue != 0 ? c->linkCue : c->nextCue;
    // Bounded so that a damaged chain cannot hang the show.
    for (size_t guard = 0; n != NO_NEXT_CUE && guard <= m_cues->size(); ++guard) {
        if (!isLiveCue(n))
            return NO_NEXT_CUE;
        if (!isJumpOverGo(n))
            return n;
        // The end is tested first so that the end value is not used as an index. A marked cue at
        // the end of the list therefore gives NO_NEXT_CUE.
        n = isLast(n) ? NO_NEXT_CUE : cue(n)->nextCue;
    }
    return NO_NEXT_CUE;
}

// With cue number 12.50 the key is Q12.50. A missing cue gives an empty key, which is still handed
// on to the network hooks.
QString CueList::rowKey(int cueIndex) const
{
    const CueRecord *c = cue(cueIndex);
    return c ? QStringLiteral("Q") + c->cueNumber : QString();
}

bool CueList::call(const CueListHooks::Action &action) const
{
    return runHook(action);
}

bool CueList::call(const CueListHooks::TextAction &action, const QString &text) const
{
    return runHook(action, text);
}

bool CueList::ask(const CueListHooks::Query &query) const
{
    return askHook(query);
}

// Reports the failed step and returns, so the caller goes on with the remaining steps of the GO.
void CueList::goStep(bool ok) const
{
    if (!ok)
        showMessage(PromptIcon::Critical, QStringLiteral("Cuelist"),
                    QStringLiteral("Send Next Cue: Module Failed. "));
}

void CueList::logText(const QString &text)
{
    if (m_log && m_log->logShowOperations())
        m_log->opEvent(text);
}

// Writes the tag, the number, two spaces and the description, for example "<GO> 12.00  House
// lights". The tag brings its own trailing space.
void CueList::logGo(const char *tag, int cueIndex)
{
    if (!m_log || !m_log->logShowOperations())
        return;
    const CueRecord *c = cue(cueIndex);
    if (!c)
        return;
    m_log->opEvent(QLatin1String(tag) + c->cueNumber + QStringLiteral("  ") + c->description);
}

void CueList::changed()
{
    emit viewChanged();
}

// Row 0 stands for no row and is ignored. Blank text removes the stored marker, yet the signal
// still goes out with the text as given, so that the cell is cleared on screen too.
void CueList::setMarker(int row, const QString &text)
{
    if (row <= 0)
        return;
    if (text.trimmed().isEmpty())
        m_view.markers.remove(row);
    else
        m_view.markers.insert(row, text);
    emit markerCellChanged(row, text);
}

void CueList::selectRow(int row)
{
    m_view.selectedRow = row;
    emit rowSelected(row);
}

// --- GO ------------------------------------------------------------------------------------

int CueList::goCandidate(int from) const
{
    const CueRecord *c = cue(from);
    if (!c)
        return NO_NEXT_CUE;
    int candidate = c->nextCue;
    // A link without a time is taken by GO at once. A timed link is taken by GO if fireNext is 0;
    // otherwise GO goes to nextCue and leaves the link to the countdown. With nextCue 4, linkCue 9
    // and linkTime 2.5, fireNext 0 gives 9 and fireNext 1 gives 4.
    if (c->linkCue != 0 && (c->linkTime == 0 || m_settings->general.fireNext == 0))
        candidate = c->linkCue;
    // A link into a deleted slot or past the array leads nowhere.
    return isLiveCue(candidate) ? candidate : NO_NEXT_CUE;
}

void CueList::finishAtEnd()
{
    logGo("<GO> ", m_state.currentCueIndex);
    m_state.pointerMoving = false;
}

// Clearing linkTarget matters as much as stopping the timer: other methods read a nonzero target
// as a countdown in progress and then leave the link time text alone.
void CueList::stopCountdownForGo()
{
    m_countdown->setEnabled(false);
    setLinkButtons(false);
    setProgress(0);
    m_state.linkTarget = 0;
}

// advance() has several early returns; wrapping it here pairs goStarting with goFinished whichever
// way it leaves.
void CueList::cueadvance()
{
    goComing();
    advance();
    goOver();
}

// Works in four stages: find a candidate along the chain, let a pending target replace it, move
// the marker and selection, then fire the events and refresh the windows. pointerMoving is true
// while events fire, so an itemClick() from a module records its index and does no more.
void CueList::advance()
{
    CueListState &s = m_state;
    s.pointerMoving = true;
    dropInvalidPending();

    // At the end of the list with nothing pending GO only logs.
    if (isLast(s.currentCueIndex)
        && (!cue(s.currentCueIndex) || cue(s.currentCueIndex)->linkCue == 0) && !anyPending()) {
        finishAtEnd();
        return;
    }

    const int previous = s.currentCueIndex;
    int candidate = goCandidate(previous);

    if (candidate != NO_NEXT_CUE && isJumpOverGo(candidate) && !isLast(candidate)) {
        // Steps along nextCue past marked cues. If 2 and 3 are marked and 4 is not, a candidate of
        // 2 ends at 4. The bound ends the walk on a chain that loops.
        for (size_t guard = 0; guard <= m_cues->size(); ++guard) {
            candidate = cue(candidate)->nextCue;
            if (!isLiveCue(candidate)) {
                candidate = NO_NEXT_CUE;
                break;
            }
            // The last cue ends the walk even when marked, as there is nothing after it to step
            // to; the test below the loop deals with that case.
            if (isLast(candidate) || !isJumpOverGo(candidate))
                break;
        }
    }
    if (candidate != NO_NEXT_CUE && isLast(candidate) && isJumpOverGo(candidate)) {
        // Only marked cues remain: the pending target decides, or nothing fires.
        s.pointerMoving = false;
        if (!anyPending())
            return;
        candidate = previous;
    }
    if (candidate == NO_NEXT_CUE) {
        // No cue to go to (a timed link on the last cue with fireNext on): never make the
        // end marker current.
        if (!anyPending()) {
            finishAtEnd();
            return;
        }
        candidate = previous;
    }
    s.currentCueIndex = candidate;

    if (m_settings->general.cancelGo != 0)
        stopCountdownForGo();

    // Saved before a pending target is applied, so Back returns to the cue that was left. With cue
    // 5 current and 9 on standby, 5 is pushed and 9 fires; Back then gives 5.
    s.goHistory.push_back(previous);

    // The later assignment wins: triggered over go-selected over standby. One GO uses up all
    // three, so a target that lost does not fire later. clearStandby() blanks its row here, before
    // the new marker is set, so a ">" on that same row survives.
    if (s.standbyPending) {
        s.currentCueIndex = s.standbyCueIndex;
        clearStandby();
    }
    if (s.goSelectedPending)
        s.currentCueIndex = s.goSelectedTarget;
    s.goSelectedPending = false;
    if (s.triggeredCue != 0)
        s.currentCueIndex = s.triggeredCue;
    s.triggeredCue = 0;

    // The countdown's own target is being fired now. Left running, the countdown would still be
    // heading for a cue that has already gone.
    if (s.currentCueIndex == s.linkTarget)
        stopCountdownForGo();

    const int fired = s.currentCueIndex;
    CueRecord *c = cue(fired);
    if (!c) { // cannot happen after the checks above; never touch a missing record
        s.pointerMoving = false;
        return;
    }

    // Marker.
    if (m_view.selectedRow == s.currentCueRow)
        selectRow(0);
    // The old row has to be blanked before currentCueRow is overwritten, since that field is what
    // tells where the marker stands.
    setMarker(s.currentCueRow, QString());
    s.currentCueRow = c->listRow;
    s.selectedCueIndex = fired;
    setMarker(s.currentCueRow, QStringLiteral(">"));

    // The answer is kept for the whole GO. highPriority decides whether the network advance goes
    // out here, ahead of the cue's events, or after them; the two tests exclude each other, so it
    // is sent once.
    const bool master = ask(m_hooks.netMaster);
    if (master && m_settings->network.highPriority != 0)
        goStep(call(m_hooks.networkAdvance, rowKey(fired)));

    // captureNow takes the cue index, so it runs through guarded() instead of call() and is first
    // checked for being set.
    if (ask(m_hooks.timecodeCaptureLoaded) && m_hooks.captureNow)
        goStep(guarded([&] { return m_hooks.captureNow(fired); }));

    // Highlight the cue the next GO fires, or keep the current row selected.
    int highlighted = fired;
    if (m_settings->general.showNextCue != 0) {
        const int following = followingCue(fired);
        if (following != NO_NEXT_CUE)
            highlighted = following;
    }
    selectRow(highlighted == fired ? s.currentCueRow : cue(highlighted)->listRow);

    m_view.currentCue = c->cueNumber;
    m_view.selectedCue = c->cueNumber;
    emit repaintRequested();
    changed();

    // The modules take their cue from selectedCueIndex, which is the fired cue here. They
    // may edit the show, so the event indexes are read from a copy taken before.
    const CueRecord f = *c;
    // Event fields equal to 0 mean that the cue has no event of that kind. A failing module is
    // reported by goStep() and the next one still runs.
    if (ask(m_hooks.audioEngineRunning) && f.playerColumn != 0 && m_hooks.runAudioCue)
        goStep(guarded([&] { return m_hooks.runAudioCue(f.playerColumn, fired); }));
    if (f.midiEvent != 0)
        goStep(call(m_hooks.cueMidi));
    if (f.sequenceRow != 0)
        goStep(call(m_hooks.seqCuePlay));
    if (f.mscEvent != 0)
        goStep(call(m_hooks.cueMsc));
    if (f.serialSlot != 0)
        goStep(call(m_hooks.cueSerial));

    // A module may have resized the cue array; look the record up again.
    c = cue(fired);
    // Without a link time the text goes back to 0, unless a countdown begun by an earlier cue is
    // still heading for its target; then its text stays.
    if (c && c->linkTime != 0) {
        startAutoLink(fired);
    } else if (s.linkTarget == 0) {
        setLinkTimeText(QStringLiteral("0"));
    }

    emit rowScrolled(s.currentCueRow, true);
    updatecuestatus();

    if (master && m_settings->network.highPriority == 0)
        goStep(call(m_hooks.networkAdvance, rowKey(fired)));
    goStep(call(m_hooks.updateTriglist));

    // With showNextCue on, the selection moves to the highlighted cue. pointerMoving has to be
    // false first, or itemClick() would return before it updates the boxes and windows. This comes
    // after the event hooks above because it changes selectedCueIndex, which they read.
    if (m_settings->general.showNextCue != 0) {
        s.pointerMoving = false;
        itemClick(highlighted);
    } else {
        goStep(updateModules());
    }

    c = cue(fired);
    if (c && c->commandSlot != 0)
        goStep(call(m_hooks.cueCommandArrayPos));

    // Both names were written by updatecuestatus() above; sending them earlier would give those of
    // the previous cue.
    goStep(call(m_hooks.oscSendCueCurrentName, s.currentCueName));
    goStep(call(m_hooks.oscSendCueNextName, s.nextCueName));

    logGo("<GO> ", fired);
    s.pointerMoving = false;
}

// --- Send, re-send, back -------------------------------------------------------------------

void CueList::sendOnly(int sendonlycue)
{
    if (!isLiveCue(sendonlycue))
        return;
    // A copy: the modules may edit the show while they fire.
    const CueRecord rec = *cue(sendonlycue);
    // Hooks without an argument read the selection, so it is pointed at this cue while they run
    // and put back afterwards. The current cue, its marker and the history are not touched.
    const int remembered = m_state.selectedCueIndex;
    m_state.selectedCueIndex = sendonlycue;

    fireEveryEvent(rec, sendonlycue);
    if (ask(m_hooks.netMaster))
        call(m_hooks.networkAdvanceDataOnly, rowKey(sendonlycue));

    m_state.selectedCueIndex = remembered;
    if (ask(m_hooks.dslistVisible))
        call(m_hooks.updateDsList);
    if (ask(m_hooks.playerMixerVisible))
        call(m_hooks.updatePlayerMixerAll);
}

// Send fires every event a cue has, the media-player event included; each module stands
// alone and a failure is passed over silently.
void CueList::fireEveryEvent(const CueRecord &rec, int cueIndex)
{
    const CueRecord *c = &rec;
    if (ask(m_hooks.audioEngineRunning) && c->playerColumn != 0 && m_hooks.runAudioCue)
        guarded([&] { return m_hooks.runAudioCue(c->playerColumn, cueIndex); });
    if (c->mediaPlayerEvent != 0)
        call(m_hooks.mediaCueWave);
    if (c->midiEvent != 0)
        call(m_hooks.cueMidi);
    if (c->sequenceRow != 0)
        call(m_hooks.seqCuePlay);
    if (c->mscEvent != 0)
        call(m_hooks.cueMsc);
    if (c->serialSlot != 0)
        call(m_hooks.cueSerial);
    if (c->commandSlot != 0)
        call(m_hooks.cueCommand);
}

// Uses the selected cue, which need not be the current one. No swap of selectedCueIndex is needed,
// as it already names the cue being sent.
void CueList::sendCurrent()
{
    const int selected = m_state.selectedCueIndex;
    if (!isLiveCue(selected))
        return;
    // A copy: the modules may edit the show while they fire.
    const CueRecord rec = *cue(selected);
    fireEveryEvent(rec, selected);
    call(m_hooks.updateComments);
    call(m_hooks.mediaPreload);
    logGo("<SEND> ", selected);
}

// Undoes one GO by taking the last index from goHistory, then sends MIDI and MSC for the cue it
// lands on; the audio, sequence, serial and command hooks of GO are not called. Unlike GO, it
// stops a running countdown whatever cancelGo says.
void CueList::cueback()
{
    CueListState &s = m_state;
    stopCountdownForGo();
    s.pointerMoving = true;

    // Back stops at its first failing step and reports it; what was done stays done.
    const auto fail = [&s] {
        s.pointerMoving = false;
        declarations::showErrorBox(QStringLiteral("clist cueback"),
                                   QStringLiteral("Return to Previous cue Failed"),
                                   QStringLiteral("Cue Return"));
    };

    const CueRecord *current = cue(s.currentCueIndex);
    if (!current)
        return fail();
    // On the header there is nothing to step back to, so the history and marker stay as they are,
    // but the sends and refreshes below still run.
    if (current->cueNumber != kHeaderNumber) {
        if (m_view.selectedRow == s.currentCueRow)
            selectRow(0);
        setMarker(s.currentCueRow, QString());
        // An emptied history leaves the header cue, never a read before its start.
        const auto pop = [&s] {
            if (s.goHistory.empty())
                return 0;
            const int top = s.goHistory.back();
            s.goHistory.pop_back();
            return top;
        };
        s.currentCueIndex = pop();
        // Passes over cues marked jumpOverBack. With a history of 0, 3, 5 and cue 5 marked, 5 is
        // popped and dropped and 3 becomes current. Index 0 ends the loop, and so does an empty
        // history, because pop() then gives 0.
        while (s.currentCueIndex != 0 && cue(s.currentCueIndex)
               && cue(s.currentCueIndex)->jumpOverBack != 0)
            s.currentCueIndex = pop();
        current = cue(s.currentCueIndex);
        if (!current || current->nextCue == DELETED_CUE) {
            // A history entry of a slot deleted meanwhile: fall back to the top.
            s.currentCueIndex = 0;
            current = cue(0);
            if (!current)
                return fail();
        }
        s.currentCueRow = current->listRow;
        selectRow(s.currentCueRow);
        setMarker(s.currentCueRow, QStringLiteral(">"));
        m_view.currentCue = current->cueNumber;
        m_view.selectedCue = current->cueNumber;
        emit rowScrolled(s.currentCueRow, false);
    }
    // Set before the MIDI and MSC hooks, which take their cue from it.
    s.selectedCueIndex = s.currentCueIndex;

    if (!call(m_hooks.cueMidi) || !call(m_hooks.cueMsc))
        return fail();
    if (ask(m_hooks.netMaster) && !call(m_hooks.networkAdvance, rowKey(s.currentCueIndex)))
        return fail();

    setLinkTimeText(current->linkTime != 0 ? linkTimeText(current->linkTime) + QLatin1Char('s')
                                           : QStringLiteral("0"));
    updatecuestatus();
    s.selectedCueIndex = s.currentCueIndex;
    setProgress(0);

    current = cue(s.currentCueIndex);
    if (current && current->mediaPlayerEvent != 0 && !call(m_hooks.mediaStopWave))
        return fail();
    if (!call(m_hooks.mediaSelWave) || !call(m_hooks.mediaPreload))
        return fail();
    if (!updateModules())
        return fail();
    s.pointerMoving = false;

    if (!call(m_hooks.oscSendCueCurrentName, s.currentCueName)
        || !call(m_hooks.oscSendCueNextName, s.nextCueName))
        return fail();
    logGo("<PREV> ", s.currentCueIndex);
}

// --- Lookup by number --------------------------------------------------------------------------

int CueList::returnCueArrayForCueNumber(const QString &cueNumber) const
{
    // Follows the chain from the header, so a slot outside the running order is not found. The
    // text must match exactly: "12.00" matches where "12" does not. A result of 0 means either the
    // header or no match.
    int i = 0;
    for (size_t guard = 0; m_cues && guard <= m_cues->size(); ++guard) {
        const CueRecord *c = cue(i);
        if (!c)
            return 0;
        if (c->cueNumber == cueNumber)
            return i;
        if (c->nextCue == NO_NEXT_CUE)
            return 0;
        i = c->nextCue;
    }
    return 0;
}

// Gives an array index, not a position: with the chain 0, 4, 2 the result is 2. It is 0 when the
// header stands alone or the chain leaves the array.
int CueList::returnLastCueArrayNumber() const
{
    int i = 0;
    for (size_t guard = 0; m_cues && guard <= m_cues->size(); ++guard) {
        const CueRecord *c = cue(i);
        if (!c)
            return 0;
        if (c->nextCue == NO_NEXT_CUE)
            return i;
        i = c->nextCue;
    }
    return 0;
}

// The list's rows are keyed "Q" + the number written with two decimals; walking the running
// order finds the same cue as looking the key up in the list. -1 when there is none.
int CueList::cueForNumber(const QString &cueNumber) const
{
    bool ok = false;
    // The C locale is tried first, then the default one, so "12,5" is read too where the comma is
    // the decimal sign. The key is then written with a point and two decimals: 12.50.
    double value = QLocale::c().toDouble(cueNumber.trimmed(), &ok);
    if (!ok)
        value = QLocale().toDouble(cueNumber.trimmed(), &ok);
    if (!ok)
        return -1;
    const QString key = QString::number(value, 'f', 2);
    int i = 0;
    for (size_t guard = 0; m_cues && guard <= m_cues->size(); ++guard) {
        const CueRecord *c = cue(i);
        if (!c)
            return -1;
        if (c->cueNumber == key)
            return i;
        if (c->nextCue == NO_NEXT_CUE)
            return -1;
        i = c->nextCue;
    }
    return -1;
}

// Sets the go-selected target and runs a normal GO, so history, marker and countdown are handled
// as usual. A triggered cue already waiting would take precedence. An unknown number does nothing.
void CueList::goCueByNumber(const QString &cueNumber)
{
    const int index = cueForNumber(cueNumber);
    if (index < 0)
        return;
    m_state.goSelectedTarget = index;
    m_state.goSelectedPending = true;
    cueadvance();
}

void CueList::sendCueByNumber(const QString &cueNumber)
{
    const int index = cueForNumber(cueNumber);
    if (index >= 0)
        sendOnly(index);
}

// --- Status line, selection, standby ---------------------------------------------------------

void CueList::updatecuestatus()
{
    const CueRecord *selected = cue(m_state.selectedCueIndex);
    if (selected) {
        // The number comes from the Selected Cue box, not from the record, so callers update
        // m_view.selectedCue before calling this.
        m_view.statusCue = QStringLiteral("Cue: ") + m_view.selectedCue + QStringLiteral(", Page: ")
            + selected->page;
        const auto two = [](int v) {
            return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
        };
        switch (selected->triggerType) {
        case 0:
            m_view.statusTrigger = QStringLiteral("Trigger: Manual");
            break;
        case 1:
            m_view.statusTrigger
                = QStringLiteral("Trigger: Note ON [%1]").arg(selected->triggerNote);
            break;
        case 2:
            // cuePC0 shifts the number shown: program 0 with cuePC0 at 1 reads [1].
            m_view.statusTrigger = QStringLiteral("Trigger: MIDI PC [%1]")
                                       .arg(selected->triggerProgram + m_settings->midi.cuePC0);
            break;
        case 3:
            m_view.statusTrigger = QStringLiteral("Trigger: MTC [") + two(selected->triggerHours)
                + QLatin1Char(':') + two(selected->triggerMinutes) + QLatin1Char(':')
                + two(selected->triggerSeconds) + QLatin1Char(':') + two(selected->triggerFrames)
                + QLatin1Char(']');
            break;
        // An unlisted trigger type leaves the previous trigger text in place.
        default:
            break;
        }
    }
    if (const CueRecord *current = cue(m_state.currentCueIndex))
        m_state.currentCueName = current->cueNumber + QStringLiteral(" - ") + current->description;

    const CueRecord *next = nullptr;
    // A standby cue is announced ahead of the one the chain gives, since GO would fire it first.
    if (m_state.standbyPending) {
        next = cue(m_state.standbyCueIndex);
    } else {
        const int n = followingCue(m_state.currentCueIndex);
        next = n == NO_NEXT_CUE ? nullptr : cue(n);
    }
    if (next) {
        m_view.statusNext = QStringLiteral("Next Cue: ") + next->cueNumber
            + QStringLiteral(", Page: ") + next->page;
        m_state.nextCueName = next->cueNumber + QStringLiteral(" - ") + next->description;
    } else {
        m_view.statusNext = QStringLiteral("Next Cue: END OF SHOW");
        m_state.nextCueName = QStringLiteral("END OF SHOW");
    }
    changed();
}

// The name goes out through the hook; the returned string is empty.
QString CueList::oscReplyCurrentName()
{
    call(m_hooks.oscSendCueCurrentName, m_state.currentCueName);
    return {};
}

QString CueList::oscReplyNextName()
{
    call(m_hooks.oscSendCueNextName, m_state.nextCueName);
    return {};
}

void CueList::itemClick(int cueIndex)
{
    // Stored even while a GO or Back is moving the pointer; the boxes and windows are then left to
    // that operation.
    m_state.selectedCueIndex = cueIndex;
    if (m_state.pointerMoving)
        return;
    const CueRecord *c = cue(cueIndex);
    const auto failed = [] {
        showMessage(PromptIcon::Critical, QStringLiteral("Cuelist"),
                    QStringLiteral("The specified action cannot be carried out. "));
    };
    if (!c) {
        failed();
        return;
    }
    m_view.selectedCue = c->cueNumber;
    // While a countdown has a target, the link time text belongs to it and a click does not
    // overwrite it.
    if (m_state.linkTarget == 0)
        setLinkTimeText(c->linkTime != 0 ? linkTimeText(c->linkTime) + QLatin1Char('s')
                                         : QStringLiteral("0"));
    changed();
    if (!updateModules())
        failed();
    updatecuestatus();
}

bool CueList::updateModules()
{
    // The first window that fails ends the refresh; the caller reports it.
    return call(m_hooks.updateComments) && call(m_hooks.mediaSelWave) && call(m_hooks.updateMidi)
        && call(m_hooks.refreshPlayerDisplays) && call(m_hooks.updateMsc)
        && call(m_hooks.updateSeqView) && call(m_hooks.updateSerial) && call(m_hooks.updateCommand);
}

// The boxes hold copies of the cue numbers, so they are refreshed first; updatecuestatus() builds
// its line from one of them.
void CueList::renumbered()
{
    if (const CueRecord *c = cue(m_state.currentCueIndex))
        m_view.currentCue = c->cueNumber;
    if (const CueRecord *c = cue(m_state.selectedCueIndex))
        m_view.selectedCue = c->cueNumber;
    updateModules();
    updatecuestatus();
}

// The row is looked up before the index is reset, as the index is what leads to the marker to
// blank.
void CueList::clearStandby()
{
    if (!m_state.standbyPending)
        return;
    if (const CueRecord *c = cue(m_state.standbyCueIndex))
        setMarker(c->listRow, QStringLiteral(" "));
    m_state.standbyPending = false;
    m_state.standbyCueIndex = 0;
}

// The first mark holds: a second call changes nothing until the standby is cleared or used by a
// GO. Setting the row's marker is left to the caller.
void CueList::markStandby()
{
    if (m_state.standbyPending)
        return;
    m_state.standbyPending = true;
    m_state.standbyCueIndex = m_state.selectedCueIndex;
}

// Built on the first call, from the program's settings and the show data of that moment.
CueList &clist()
{
    static CueList instance(settings());
    return instance;
}

} // namespace kvx
