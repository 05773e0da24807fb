/*
 * Keeps four lists of cues and commands, each with a marker on the entry that fires next.
 * fireTrigger asks checkTrigState, runs the entry at the marker, steps the marker on, then takes
 * it back from a loop or past marks. Entries count from 1 because element 0 is a placeholder;
 * marker n + 1 is the end of a list of n entries. Markers live in the show data, but selection,
 * icon and region switch live here, so code that moves the current list's marker must also bring
 * the view in line, through followMarker or itemClick, and emit viewChanged.
 */
#include "triggers/trigger_lists.h"

#include "cuelist/control_operations.h"
#include "cuelist/cue_list.h"
#include "show/show_data.h"

#include <QLocale>

namespace kvx {

namespace {

// Restores the flag on every way out, so a nested fire leaves the outer one's state.
class FiringScope
{
public:
    explicit FiringScope(bool &flag)
        : m_flag(flag)
        , m_previous(flag)
    {
        // m_previous was read in the initializer list, before this write. Read afterwards, it
        // would hold true and the flag would never fall back.
        m_flag = true;
    }
    ~FiringScope() { m_flag = m_previous; }
    // A copy would write the old value back a second time, at its own end of life.
    FiringScope(const FiringScope &) = delete;
    FiringScope &operator=(const FiringScope &) = delete;

private:
    bool &m_flag;
    bool m_previous;
};

} // namespace

TriggerLists::TriggerLists(ShowData *show, CueList *cueList, QObject *parent)
    : QObject(parent)
    , m_show(show)
    , m_cueList(cueList)
{
    // control() is looked up when the stop fires, so a later setControl also applies to this
    // default.
    m_hooks.escapeStop = [this] {
        control().stopStage();
    };
}

ControlOperations &TriggerLists::control() const
{
    return m_control ? *m_control : controlOperations();
}

// --- data ---------------------------------------------------------------------------------

std::vector<TriggerListEntry> *TriggerLists::list(int n) const
{
    // Without a show every list is null, entryCount gives 0 and marker gives 0; the guards in the
    // other methods rest on that.
    if (!m_show)
        return nullptr;
    switch (n) {
    case 1:
        return &m_show->triggerList1;
    case 2:
        return &m_show->triggerList2;
    case 3:
        return &m_show->triggerList3;
    case 4:
        return &m_show->triggerList4;
    default:
        return nullptr;
    }
}

int TriggerLists::entryCount(int n) const
{
    const Entries *l = list(n);
    // Element 0 is not counted: a vector of 4 holds 3 entries. An empty vector also gives 0, not
    // -1.
    return l && !l->empty() ? int(l->size()) - 1 : 0;
}

int16_t &TriggerLists::markerRef(int n)
{
    // Markers are not saved; a show data object made elsewhere may lack them.
    if (m_show->triggerListMarkers.size() < size_t(kLists + 1))
        m_show->triggerListMarkers.resize(size_t(kLists + 1), 1);
    return m_show->triggerListMarkers[size_t(n)];
}

int TriggerLists::marker(int n) const
{
    if (n < 1 || n > kLists || !m_show)
        return 0;
    // The cast is needed because markerRef may first have to grow the marker vector. New markers
    // start at 1, the first entry.
    return const_cast<TriggerLists *>(this)->markerRef(n);
}

void TriggerLists::setMarker(int n, int position)
{
    if (n < 1 || n > kLists || !m_show)
        return;
    // Positions are stored in 16 bits and not checked against the list here; callers keep them
    // within 1 to n + 1.
    markerRef(n) = int16_t(position);
}

QString TriggerLists::commandText(int16_t code)
{
    switch (code) {
    case kLoop:
        return QStringLiteral("[LOOP]");
    case kStop:
        return QStringLiteral("[STOP]");
    case kGo:
        return QStringLiteral("[GO]");
    case kMark:
        return QStringLiteral("[MARK]");
    default:
        return {};
    }
}

const CueRecord *TriggerLists::cueAt(int index) const
{
    // The pointer leads into cueArray, so it must not be kept across a change of that vector's
    // size.
    if (!m_show || index < 0 || size_t(index) >= m_show->cueArray.size())
        return nullptr;
    return &m_show->cueArray[size_t(index)];
}

QString TriggerLists::cueNumberText(int index) const
{
    const CueRecord *c = cueAt(index);
    return c ? c->cueNumber : QString();
}

QString TriggerLists::defaultEntryTitle(int16_t code) const
{
    if (isCommand(code))
        return commandText(code);
    const CueRecord *c = cueAt(code);
    return c ? c->description : QString();
}

QString TriggerLists::cueColumnText(const TriggerListEntry &entry) const
{
    return isCommand(entry.cueIndex) ? commandText(entry.cueIndex) : cueNumberText(entry.cueIndex);
}

std::optional<double> TriggerLists::cueNumberValue(int index) const
{
    const CueRecord *c = cueAt(index);
    if (!c)
        return std::nullopt;
    bool ok = false;
    // The C locale reads "12.5" with a decimal point whatever the system language is. A cue number
    // that is not a plain number gives no value, and then no region test can succeed on it.
    const double v = QLocale::c().toDouble(c->cueNumber.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> TriggerLists::currentCueValue() const
{
    return m_cueList ? cueNumberValue(m_cueList->state().currentCueIndex) : std::nullopt;
}

bool TriggerLists::entryIs(const Entries &entries, int position, int16_t code) const
{
    return position >= 1 && size_t(position) < entries.size()
        && entries[size_t(position)].cueIndex == code;
}

// --- firing -------------------------------------------------------------------------------

bool TriggerLists::insideRegion(const TriggerListEntry &entry) const
{
    const auto current = currentCueValue();
    const auto enabled = cueNumberValue(entry.enabledCue);
    const auto disabled = cueNumberValue(entry.disabledCue);
    if (!current || !enabled || !disabled)
        return false;
    // The region includes its first cue and excludes its last. With cues 10 and 20, the entry is
    // ready at 10 and at 19.5 but no longer at 20. Numbers are compared, not array indexes, since
    // an index says nothing about the running order. If one of the three has no numeric value, the
    // entry counts as outside.
    return *enabled <= *current && *current < *disabled;
}

// Tells whether the entry at tListPos may fire. A marker past the end makes the whole list
// unready, whatever position is asked for. A loop never fires, as it just moves the marker; an
// entry without a region, or with region defeat on, is ready at once.
bool TriggerLists::checkTrigState(int tList, int tListPos) const
{
    const Entries *l = list(tList);
    if (!l)
        return false;
    const int n = entryCount(tList);
    if (marker(tList) > n || tListPos < 1 || tListPos > n)
        return false;
    const TriggerListEntry &e = (*l)[size_t(tListPos)];
    if (e.cueIndex == kLoop)
        return false;
    if (e.useRegions == 0 || m_regionDefeat)
        return true;
    return insideRegion(e);
}

void TriggerLists::setRegionDefeat(bool on)
{
    // No signal goes out for an unchanged value, so a listener that sets the same value back does
    // not start a round of signals.
    if (m_regionDefeat == on)
        return;
    m_regionDefeat = on;
    emit regionDefeatChanged(on);
}

void TriggerLists::fireTrigger(int tList)
{
    if (!list(tList))
        return;
    // Firing runs cue code that might edit the lists. The copy keeps the entry being fired and the
    // loop and mark steps below on the same content.
    const Entries snapshot = *list(tList);
    const int n = int(snapshot.size()) - 1;

    if (checkTrigState(tList, marker(tList))) {
        // The LED and the step onward follow even when the entry names a cue that is no longer
        // live, so such an entry does not hold up the list.
        fireTriggerEntry(tList, marker(tList), snapshot);
        emit ledLit(tList);
        setMarker(tList, marker(tList) + 1);
        if (m_hooks.netMaster && m_hooks.netMaster() && m_hooks.triggerSend)
            m_hooks.triggerSend(tList, marker(tList));
        if (tList == m_currentList) {
            followMarker();
            emit viewChanged();
        }
    }

    // This runs even if nothing fired. A marker standing on a loop is unready, so the fire does no
    // more than take it back. The marker is read anew each time because the step above, or the
    // fired cue, may have moved it.
    if (marker(tList) >= 1 && marker(tList) <= n) {
        if (entryIs(snapshot, marker(tList), kLoop))
            loopBack(tList, snapshot);
        if (entryIs(snapshot, marker(tList), kMark))
            skipMarks(tList, snapshot);
    }
    standbyChanged(tList);
}

void TriggerLists::fireTriggerEntry(int tList, int position, const Entries &snapshot)
{
    const int n = int(snapshot.size()) - 1;
    if (marker(tList) > n || position < 1 || position > n)
        return;
    // While this is set, updateTriglist leaves out the auto-advance. Otherwise a cue fired from
    // here could move the marker, and fireTrigger would then step it a second time.
    FiringScope firing(m_entryFiring);
    const TriggerListEntry e = snapshot[size_t(position)];
    if (e.cueIndex >= 0) {
        // A list may name a cue that a loaded show no longer has: nothing fires.
        if (!m_cueList || !m_cueList->isLiveCue(e.cueIndex))
            return;
        if (e.dataOnly != 0) {
            control().sendCue(e.cueIndex);
            return;
        }
        CueListState &s = m_cueList->state();
        // A standby cue the operator chose survives a trigger-list jump.
        const bool standby = s.standbyPending;
        const int standbyCue = s.standbyCueIndex;
        control().goCue(e.cueIndex);
        if (standby) {
            m_cueList->state().standbyPending = true;
            m_cueList->state().standbyCueIndex = standbyCue;
        }
    } else if (e.cueIndex == kGo) {
        control().go();
    } else if (e.cueIndex == kStop) {
        if (m_hooks.escapeStop)
            m_hooks.escapeStop();
    }
}

// Searches backwards from the marker for the nearest mark and continues after it, or at entry 1 if
// there is none. In a list of cue, mark, cue, loop, the marker goes from 4 to 3. A loop as the
// first entry has nothing before it to repeat, so the marker stays.
void TriggerLists::loopBack(int tList, const Entries &entries)
{
    if (entryIs(entries, 1, kLoop))
        return;
    int target = 1;
    for (int p = marker(tList); p >= 1; --p) {
        if (entryIs(entries, p, kMark)) {
            target = p + 1;
            break;
        }
    }
    setMarker(tList, target);
    if (tList == m_currentList) {
        followMarker();
        emit viewChanged();
    }
}

// Moves the marker from the entry it stands on to the next one that is neither a mark nor a loop.
// The entry at the marker is passed without a test, so the caller checks it first. If nothing else
// follows, the marker ends at n + 1.
void TriggerLists::skipMarks(int tList, const Entries &entries)
{
    const int n = int(entries.size()) - 1;
    int m = marker(tList) + 1;
    while (m <= n && (entryIs(entries, m, kMark) || entryIs(entries, m, kLoop)))
        ++m;
    setMarker(tList, std::min(m, n + 1));
    if (tList == m_currentList) {
        followMarker();
        emit viewChanged();
    }
}

// --- markers --------------------------------------------------------------------------------

void TriggerLists::updateTriglist()
{
    if (!m_entryFiring) {
        for (int l = 1; l <= kLists; ++l) {
            const int m = marker(l);
            if (m >= 1 && m <= entryCount(l) && (*list(l))[size_t(m)].autoAdvance != 0)
                autoAdvanceList(l);
        }
    }
    // The region test depends on the current cue, so the icon is redrawn after every GO.
    if (m_selectedRow >= rowCount())
        clearMarker(m_selectedRow);
    else
        paintMarker(m_selectedRow);
    emit viewChanged();
}

// Moves the marker past entries whose end cue has the same number as the current cue. With cue 20
// current, entries 3 and 4 ending at 20 and entry 5 ending at 30, the marker goes from 3 to 5.
// updateTriglist tests the autoAdvance flag for the entry at the marker alone; those after it are
// passed on their end cue.
void TriggerLists::autoAdvanceList(int tList)
{
    const Entries &l = *list(tList);
    const int n = entryCount(tList);
    const auto current = currentCueValue();
    bool moved = false;
    auto endsHere = [&](int position) {
        if (position < 1 || position > n || !current)
            return false;
        const auto disabled = cueNumberValue(l[size_t(position)].disabledCue);
        return disabled && *disabled == *current;
    };
    // A run of entries that all end at the cue just fired is passed in one go.
    while (endsHere(marker(tList))) {
        setMarker(tList, marker(tList) + 1);
        moved = true;
    }
    if (moved) {
        const Entries snapshot = l;
        // An auto-advance never loops back: marks and loops are passed over.
        if (entryIs(snapshot, marker(tList), kMark))
            skipMarks(tList, snapshot);
        // After the mark step the marker is never on a loop, so this acts when the run ended
        // directly on one.
        if (entryIs(snapshot, marker(tList), kLoop))
            skipMarks(tList, snapshot);
        if (tList == m_currentList) {
            followMarker();
            emit viewChanged();
        }
    }
    standbyChanged(tList);
}

// Puts the marker after the mPos-th mark, counted from the top. If the second mark is entry 5,
// then mPos 2 gives marker 6; a mark at the very end gives the end of the list. With fewer marks
// the marker stays.
void TriggerLists::findMarker(int tList, int mPos)
{
    if (tList == 0 || mPos <= 0 || !list(tList))
        return;
    const Entries &l = *list(tList);
    const int n = entryCount(tList);
    int seen = 0;
    for (int p = 1; p <= n; ++p) {
        if (l[size_t(p)].cueIndex == kMark && ++seen == mPos) {
            setMarker(tList, p + 1);
            showMovedMarker(tList);
            return;
        }
    }
}

void TriggerLists::resetTrigLists()
{
    for (int l = 1; l <= kLists; ++l)
        setMarker(l, 1);
    buildListDisplay();
    // An empty list has the end row alone, which keeps the cleared icon.
    if (rowCount() >= 2)
        paintMarker(1);
    emit viewChanged();
    if (m_hooks.allListsRestart)
        m_hooks.allListsRestart();
}

void TriggerLists::netSetTrigger(int tList, int position)
{
    if (!list(tList))
        return;
    if (position < 1 || position > entryCount(tList))
        return;
    setMarker(tList, position);
    refreshTrigList();
}

void TriggerLists::prevPosition(int trigList)
{
    if (!list(trigList) || marker(trigList) <= 1)
        return;
    setMarker(trigList, marker(trigList) - 1);
    showMovedMarker(trigList);
}

void TriggerLists::nextPosition(int trigList)
{
    // The marker may step onto n + 1, the end of the list, but not beyond it.
    if (!list(trigList) || marker(trigList) > entryCount(trigList))
        return;
    setMarker(trigList, marker(trigList) + 1);
    showMovedMarker(trigList);
}

// The view is refreshed for the list on show alone, but the standby hook hears of a move in any
// list.
void TriggerLists::showMovedMarker(int tList)
{
    if (tList == m_currentList) {
        followMarker();
        emit viewChanged();
    }
    standbyChanged(tList);
}

void TriggerLists::followMarker()
{
    const int m = marker(m_currentList);
    m_selectedRow = std::clamp(m, 1, rowCount());
    // rowCount is n + 1, so a marker below it stands on an entry and one equal to it is at the
    // end.
    if (m < rowCount())
        paintMarker(m_selectedRow);
    else
        clearMarker(m_selectedRow);
}

void TriggerLists::paintMarker(int row)
{
    m_markerIconRow[size_t(m_currentList)] = row;
    const Entries &l = *list(m_currentList);
    // The order matters: a loop shows no icon even with region defeat on, and the region is tested
    // only if the entry uses one and the defeat is off. The row is remembered per list, the icon
    // itself just for the list on show.
    if (row < 1 || row > entryCount(m_currentList) || l[size_t(row)].cueIndex == kLoop)
        m_markerIcon = MarkerIcon::None;
    else if (l[size_t(row)].useRegions == 0 || m_regionDefeat)
        m_markerIcon = MarkerIcon::Ready;
    else
        m_markerIcon = insideRegion(l[size_t(row)]) ? MarkerIcon::Ready : MarkerIcon::OutOfRegion;
}

void TriggerLists::clearMarker(int row)
{
    m_markerIconRow[size_t(m_currentList)] = row;
    m_markerIcon = MarkerIcon::None;
}

void TriggerLists::standbyChanged(int tList)
{
    if (m_hooks.triggerListStandbyChanged)
        m_hooks.triggerListStandbyChanged(tList);
}

// --- editing ---------------------------------------------------------------------------

bool TriggerLists::insertEntry(int code)
{
    // Index 0 is refused even though cueAt accepts it. Commands need no cue list, so a null one
    // rejects cues only.
    if (code < kMark || (code >= 0 && (!m_cueList || code == 0 || !m_cueList->isLiveCue(code))))
        return false;
    Entries &l = *list(m_currentList);
    // The placeholder at element 0 must exist first, or the new entry would land there and never
    // be counted.
    if (l.empty())
        l.resize(1);
    // On the end row this appends: with 3 entries s is 4, which is the end of the vector.
    const int s = std::clamp(m_selectedRow, 1, rowCount());
    TriggerListEntry e;
    e.cueIndex = int16_t(code);
    e.title = defaultEntryTitle(e.cueIndex);
    l.insert(l.begin() + s, e);
    buildListDisplay();
    // buildListDisplay has just set the selection from the old marker, so the insert position is
    // put back before itemClick.
    m_selectedRow = s;
    setMarker(m_currentList, s);
    itemClick(s);
    return true;
}

void TriggerLists::deleteSelectedEntry()
{
    const int row = m_selectedRow;
    deleteEntry(m_currentList, row);
    buildListDisplay();
    // The row keeps its number and now holds the entry that followed. After deleting entry 3 of 3
    // it is the end row of the 2 that remain.
    setMarker(m_currentList, row);
    m_selectedRow = std::clamp(row, 1, rowCount());
    if (rowCount() >= 2 && marker(m_currentList) <= entryCount(m_currentList))
        paintMarker(marker(m_currentList));
    emit viewChanged();
}

bool TriggerLists::deleteEntry(int listNo, int position)
{
    Entries *l = list(listNo);
    // n is the count before the erase, and it is 0 for a null list as well.
    const int n = entryCount(listNo);
    if (!l || n == 0 || position < 1 || position > n)
        return false;
    l->erase(l->begin() + position);
    // With 3 entries and the marker at 4, deleting one moves it to 3, the new end.
    if (marker(listNo) > n) // n is now n - 1 + 1: the end of the list
        setMarker(listNo, n);
    if (m_markerIconRow[size_t(listNo)] == position)
        m_markerIconRow[size_t(listNo)] = 1;
    return true;
}

void TriggerLists::deletecueassign(int arrayEntry)
{
    const int remembered = m_selectedRow;
    bool deleted = false;
    for (int l = 1; l <= kLists; ++l) {
        int p = 1;
        while (p <= entryCount(l)) {
            // After a deletion p stays, because the next entry has slid into that position.
            // Stepping on would miss the second of two neighbouring entries for the same cue.
            if ((*list(l))[size_t(p)].cueIndex == arrayEntry && deleteEntry(l, p))
                deleted = true;
            else
                ++p;
        }
    }

    // The links to the neighbours come from the cue's own record, so it must still be filled in.
    const CueRecord *gone = cueAt(arrayEntry);
    if (gone) {
        const int16_t previous = gone->prevCue;
        // A region's end moves to the following cue. The last cue has none, so its predecessor
        // takes over.
        const int16_t following = gone->nextCue == NO_NEXT_CUE ? gone->prevCue : gone->nextCue;
        for (int l = 1; l <= kLists; ++l) {
            for (size_t p = 1; p < list(l)->size(); ++p) {
                TriggerListEntry &e = (*list(l))[p];
                if (e.enabledCue == arrayEntry)
                    e.enabledCue = previous;
                if (e.disabledCue == arrayEntry)
                    e.disabledCue = following;
            }
        }
    }

    if (deleted) {
        buildListDisplay();
        // buildListDisplay selects the marker's row; the row selected earlier is restored, held
        // within the shorter list.
        m_selectedRow = std::clamp(remembered, 1, rowCount());
    }
    itemClick(m_selectedRow);
}

TriggerLists::EntryFields TriggerLists::selectedEntryFields() const
{
    EntryFields f;
    // The end row returns the defaults, with endRow still true, and a title that marks it.
    if (m_selectedRow < 1 || m_selectedRow >= rowCount()) {
        f.title = QStringLiteral("--END OF LIST--");
        return f;
    }
    const TriggerListEntry &e = (*list(m_currentList))[size_t(m_selectedRow)];
    f.endRow = false;
    f.title = e.title;
    f.dataOnly = e.dataOnly != 0;
    f.useRegions = e.useRegions != 0;
    f.autoAdvance = e.autoAdvance != 0;
    if (f.useRegions) {
        f.enabledCue = cueNumberText(e.enabledCue);
        f.disabledCue = cueNumberText(e.disabledCue);
    }
    return f;
}

void TriggerLists::applyEntryFields(EntryFields &f)
{
    if (rowCount() <= 1 || m_selectedRow < 1 || m_selectedRow >= rowCount())
        return;
    TriggerListEntry &e = (*list(m_currentList))[size_t(m_selectedRow)];
    if (f.useRegions && m_cueList) {
        // A region with no cues yet runs from the top of the show to its last cue.
        if (f.enabledCue.isEmpty())
            f.enabledCue = cueNumberText(0);
        if (f.disabledCue.isEmpty())
            f.disabledCue = cueNumberText(m_cueList->returnLastCueArrayNumber());
    }
    const int enabled = m_cueList && !f.enabledCue.isEmpty()
        ? m_cueList->returnCueArrayForCueNumber(f.enabledCue)
        : 0;
    const int disabled = m_cueList && !f.disabledCue.isEmpty()
        ? m_cueList->returnCueArrayForCueNumber(f.disabledCue)
        : 0;
    // Index 0 counts as no end cue, and a region without an end is switched off. The change is
    // made in f too, so the caller's controls show what was stored.
    if (disabled == 0)
        f.useRegions = false;
    if (f.title.isEmpty())
        f.title = defaultEntryTitle(e.cueIndex);
    e.title = f.title;
    e.enabledCue = int16_t(enabled);
    e.disabledCue = int16_t(disabled);
    // Flags are stored as -1 or 0.
    e.dataOnly = f.dataOnly ? -1 : 0;
    e.useRegions = f.useRegions ? -1 : 0;
    e.autoAdvance = f.autoAdvance ? -1 : 0;
    emit viewChanged();
}

// --- view state ----------------------------------------------------------------------------

void TriggerLists::buildListDisplay()
{
    // Takes the selection from the marker and drops the icon, but emits nothing. Callers paint the
    // icon again where there is an entry and emit viewChanged themselves.
    m_selectedRow = std::clamp(marker(m_currentList), 1, rowCount());
    m_markerIconRow[size_t(m_currentList)] = 1;
    m_markerIcon = MarkerIcon::None;
}

void TriggerLists::loadView()
{
    m_loaded = true;
    m_markerIconRow.fill(1);
    for (int l = 1; l <= kLists; ++l)
        setMarker(l, 1);
    showList(1);
    // The switch is on already, so no change signal follows; the call redraws the icon and runs
    // the restart hook.
    if (m_regionDefeat)
        enableRegionDefeat();
}

void TriggerLists::showList(int n)
{
    if (!list(n))
        return;
    m_currentList = n;
    buildListDisplay();
    itemClick(m_selectedRow);
}

void TriggerLists::selectRow(int row)
{
    m_selectedRow = std::clamp(row, 1, rowCount());
    emit viewChanged();
}

// Makes the row both selection and marker, so it is the entry that fires next. The end row is a
// valid choice and leaves the list with nothing to fire.
void TriggerLists::itemClick(int row)
{
    if (row < 1 || row > rowCount())
        return;
    m_selectedRow = row;
    setMarker(m_currentList, row);
    if (row == rowCount())
        clearMarker(row);
    else
        paintMarker(row);
    emit viewChanged();
    standbyChanged(m_currentList);
}

// Rebuilds the view from the current list's marker, so a marker has to be set before this call, as
// netSetTrigger does. The restart hook runs whichever list changed.
void TriggerLists::refreshTrigList()
{
    buildListDisplay();
    itemClick(m_selectedRow);
    if (m_hooks.allListsRestart)
        m_hooks.allListsRestart();
}

void TriggerLists::enableRegionDefeat()
{
    setRegionDefeat(true);
    refreshTrigList();
}

void TriggerLists::disableRegionDefeat()
{
    setRegionDefeat(false);
    refreshTrigList();
}

void TriggerLists::receiveRemotePositionSet(int listNo, int position)
{
    if (position < 1 || !list(listNo))
        return;
    if (listNo == m_currentList) {
        if (position > rowCount()) {
            if (m_hooks.triggerListOutofRange)
                m_hooks.triggerListOutofRange(listNo);
            return;
        }
        // Going through itemClick moves selection and icon too and tells the standby hook. For a
        // list not on show, the marker alone is stored, and showList picks it up later.
        itemClick(position);
        return;
    }
    if (position > entryCount(listNo)) {
        if (m_hooks.triggerListOutofRange)
            m_hooks.triggerListOutofRange(listNo);
        return;
    }
    setMarker(listNo, position);
}

} // namespace kvx
