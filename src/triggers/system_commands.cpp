/*
 * Runs the command events attached to cues and manages the slots that store them. A cue holds a
 * slot index, with 0 for none; runCommandsOfCue turns it into a run, and runFrom hands the events
 * one at a time to executeSystemCommand, which acts through hooks, trigger lists, log and cue
 * list. When a command starts a wait for the operator, the rest of the run goes into m_held, and
 * resumeHeld continues it once the wait is over. The slot methods below keep each slot's six
 * arrays in step and mark free slots in element 0 of the code array.
 */
#include "triggers/system_commands.h"

#include "cuelist/cue_list.h"
#include "shell/operations_log.h"
#include "show/free_slot.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/system_command_table.h"
#include "triggers/trigger_lists.h"

#include <QStringList>

#include <memory>

namespace kvx {

namespace {

// A step of a command stands alone: its failure ends only that step.
template<typename F, typename... Args> void step(const F &f, Args... args)
{
    if (!f)
        return;
    try {
        // The hook's result is dropped, so a false return and an exception both let the caller go
        // on with its next step.
        f(args...);
    } catch (...) {
    }
}

} // namespace

SystemCommands::SystemCommands(ShowData *show, CueList *cueList, TriggerLists *lists,
                               OperationsLog *log, QObject *parent)
    : QObject(parent)
    , m_show(show)
    , m_cueList(cueList)
    , m_lists(lists)
    , m_log(log)
{
    // What waited for the unlock belongs to the show it came from.
    if (m_cueList)
        connect(m_cueList, &CueList::showReplaced, this, [this] { m_held.clear(); });
}

bool SystemCommands::call(const SystemCommandHooks::Action &action)
{
    // An unset hook counts as success, while one that throws counts as failure.
    if (!action)
        return true;
    try {
        return action();
    } catch (...) {
        return false;
    }
}

bool SystemCommands::expandedView() const
{
    return m_hooks.expandedView && m_hooks.expandedView();
}

bool SystemCommands::liveCue(int cueIndex) const
{
    // Other methods rely on this test for the null show and the range as well as for deleted cues;
    // audioColumnOf checks neither and must come after it.
    if (!m_show || cueIndex < 0 || size_t(cueIndex) >= m_show->cueArray.size())
        return false;
    return m_show->cueArray[size_t(cueIndex)].nextCue != DELETED_CUE;
}

int SystemCommands::audioColumnOf(int cueIndex) const
{
    return m_show->cueArray[size_t(cueIndex)].playerColumn;
}

// --- execution ------------------------------------------------------------------------------

void SystemCommands::cueCommand()
{
    if (m_cueList)
        runCommandsOfCue(m_cueList->state().selectedCueIndex);
}

void SystemCommands::cueCommandArrayPos()
{
    // Unlike cueCommand, this takes the current cue, not the selected one.
    if (m_cueList)
        runCommandsOfCue(m_cueList->state().currentCueIndex);
}

void SystemCommands::runCommandsOfCue(int cueIndex)
{
    const int slotIndex = slotIndexOfCue(cueIndex);
    if (slotIndex == 0)
        return;
    // The count is fixed at the start, so events added to the slot during the run are not executed
    // by it.
    runFrom({ slotIndex, 1, syscommand::eventCount(m_show->commandEventArray[size_t(slotIndex)]) });
}

void SystemCommands::runFrom(const HeldRun &run)
{
    for (int k = run.next; k <= run.count; ++k) {
        // The run may have waited for the operator meanwhile, or a command of it let other
        // events run; they may free the slot or replace the show, so each event is read
        // when its turn comes.
        if (size_t(run.slotIndex) >= m_show->commandEventArray.size())
            return;
        const CommandEventSlot &slot = m_show->commandEventArray[size_t(run.slotIndex)];
        if (k > syscommand::eventCount(slot))
            continue;
        // The event is copied out before it runs, since the command may change or free the slot
        // that the reference names. The reference is not used afterwards.
        const QString code = slot.code[k];
        const int i1 = slot.int1[k], i2 = slot.int2[k], i3 = slot.int3[k], i4 = slot.int4[k];
        const QString text = slot.dataString[k];
        // Comparing this counter shows whether a wait began during this very command. A wait that
        // was already standing does not hold the run, as when an LKS cue is followed by another
        // cue.
        const quint64 waitsBefore = m_waitsBegun;
        executeSystemCommand(code, i1, i2, i3, i4, text);
        // The lock and the media check wait for the operator without holding up the event
        // loop (a nested one would stall the input that fired this cue, and with it the
        // master's unlock), so the rest of the run is kept for their end instead. A
        // command that fired a cue whose run was held this way holds this run behind it.
        if (m_waitsBegun == waitsBefore || !waiting())
            continue;
        // If event 2 of 5 starts the wait, the entry resumes at 3. A wait begun by the last event
        // leaves nothing to keep.
        if (k < run.count)
            m_held.push_back({ run.slotIndex, k + 1, run.count });
        return;
    }
}

void SystemCommands::systemUnlocked()
{
    resumeHeld();
}

void SystemCommands::resumeHeld()
{
    // A command resumed here may let events run that end a wait again; this loop goes on.
    if (m_resuming)
        return;
    // The flag turns nested calls away, so runs are taken from the queue by one loop only.
    m_resuming = true;
    // The wait is tested before each run, as a resumed run may begin a new one; what is left then
    // stays queued. Taking from the front lets the run of an inner cue finish before the outer run
    // that was queued behind it.
    while (!m_held.empty() && !waiting()) {
        const HeldRun run = m_held.front();
        m_held.pop_front();
        runFrom(run);
    }
    m_resuming = false;
}

void SystemCommands::validateShow()
{
    // The window is marked as shown once the check has ended, whether it opened or not.
    enum class Check { Opening, Open, Closed };
    // The state is shared with the callback, which may run inside the hook, long after this method
    // has returned, or more than once. Only a close that finds it Open ends a wait, so
    // m_checksOpen drops once per check at most.
    auto check = std::make_shared<Check>(Check::Opening);
    auto closed = [this, check] {
        const bool wasOpen = *check == Check::Open;
        *check = Check::Closed;
        if (m_show)
            m_show->workspaceLayout.validatemedia.visible = -1;
        // Closed while still opening, or closed already: no wait was counted, so there is none to
        // end.
        if (!wasOpen)
            return;
        --m_checksOpen;
        // From the event loop, not from inside the window's close.
        QMetaObject::invokeMethod(
            this, [this] { resumeHeld(); }, Qt::QueuedConnection);
    };
    bool begun = false;
    if (m_hooks.validateShow) {
        try {
            begun = m_hooks.validateShow(closed);
        } catch (...) {
        }
    }
    // The callback has already run inside the hook. The check is over, and the cue's run continues
    // without being held.
    if (*check != Check::Opening)
        return;
    if (!begun) {
        // No check began, so the callback is run by hand to mark the window; the state is still
        // Opening and no count changes.
        closed();
        return;
    }
    *check = Check::Open;
    // The open count keeps the wait standing, while the total of waits begun only grows and tells
    // runFrom that this command started one.
    ++m_checksOpen;
    ++m_waitsBegun;
}

bool SystemCommands::locked() const
{
    return m_hooks.systemLocked && m_hooks.systemLocked();
}

void SystemCommands::executeSystemCommand(const QString &code, int int1, int int2, int int3,
                                          int int4, const QString &dataString)
{
    const SystemCommandHooks &h = m_hooks;
    // Codes match exactly and case matters; a code that no branch knows does nothing.
    auto is = [&code](const char *c) {
        return code == QLatin1String(c);
    };

    if (is("RMC")) {
        step(h.restartShow);
    } else if (is("RTL")) {
        if (m_lists)
            m_lists->resetTrigLists();
    } else if (is("GTL")) {
        if (m_lists)
            m_lists->fireTrigger(int1);
    } else if (is("SAP")) {
        step(h.stopAllPlayers);
    } else if (is("PAP")) {
        step(h.pauseAllPlayers);
    } else if (is("RAP")) {
        step(h.resumeAllPlayers);
    } else if (is("FAA")) {
        step(h.fadeAllPlayers, int1);
    } else if (is("MAA")) {
        // Two separate steps: the second runs even if the first fails.
        step(h.muteAudioOutput);
        step(h.muteSystem);
    } else if (is("UMA")) {
        step(h.unmuteAudioOutput);
        step(h.unmuteSystem);
    } else if (is("DIM")) {
        step(h.disableIncomingTriggers);
    } else if (is("EIM")) {
        step(h.enableIncomingTriggers);
    } else if (is("MTC")) {
        step(h.setTimecodeSource, 0);
    } else if (is("INT")) {
        step(h.setTimecodeSource, 1);
    } else if (is("CLK")) {
        step(h.setTimecodeSource, 2);
    } else if (is("SIP")) {
        step(h.setInternalTime, int1, int2, int3, int4);
    } else if (is("SIT")) {
        step(h.startInternalTimer);
    } else if (is("PIT")) {
        step(h.stopInternalTimer);
    } else if (is("DGC")) {
        // The setting is written before the hook is called, so it changes even when no hook is set
        // or the hook fails.
        settings().general.joyControl = 0;
        step(h.joyDisable);
    } else if (is("EGC")) {
        settings().general.joyControl = -1;
        step(h.joyEnable);
    } else if (is("LKS")) {
        step(h.lockSystem);
        // Counted only if the lock really stands after the step; a lock that failed or was not
        // wired must not hold the cue, since no unlock would follow.
        if (locked())
            ++m_waitsBegun;
    } else if (is("GHP")) {
        // Pages outside 1..5 are ignored.
        if (int1 >= 1 && int1 <= 5)
            step(h.showHotPage, int1);
    } else if (is("ATM")) {
        if (m_lists)
            m_lists->findMarker(int1, int2);
    } else if (is("WSO")) {
        if (m_log)
            m_log->setLogShowOperations(true);
    } else if (is("SSO")) {
        step(h.saveOperationsLog);
    } else if (is("AUT")) {
        if (m_log)
            m_log->addUserText(dataString);
    } else if (is("SAA")) {
        step(h.stopEverything);
    } else if (is("SCA")) {
        if (m_cueList)
            m_cueList->stopAutoLink();
    } else if (is("SMS")) {
        step(h.stopMidiSequences);
    } else if (is("PBP")) {
        // The stored cue may have been deleted since the event was written.
        if (liveCue(int1) && audioColumnOf(int1) != 0)
            step(h.preloadPlayerEntry, audioColumnOf(int1), int1);
    } else if (is("SPP")) {
        if (liveCue(int4))
            step(h.startPlayerEntryAt, int1, int2, int3, audioColumnOf(int4), int4);
    } else if (is("STP")) {
        if (h.timelineVisible && h.timelineVisible())
            step(h.timelineStartPlayback);
    } else if (is("DCR")) {
        if (m_lists) {
            // The setting is recorded even when the lists are not loaded; only loaded lists are
            // switched at once.
            m_lists->setRegionDefeat(true);
            if (m_lists->isLoaded())
                m_lists->enableRegionDefeat();
        }
    } else if (is("ECR")) {
        if (m_lists) {
            m_lists->setRegionDefeat(false);
            if (m_lists->isLoaded())
                m_lists->disableRegionDefeat();
        }
    } else if (is("EWP")) {
        // Here the cue index is in int2 and the player in int1, whereas PBP has the cue in int1
        // and SPP in int4. liveCue stands first because the column lookup needs a valid index.
        if (liveCue(int2) && audioColumnOf(int2) != 0)
            step(h.enablePlayerEntry, int1, int2);
    } else if (is("DWP")) {
        if (liveCue(int2) && audioColumnOf(int2) != 0)
            step(h.disablePlayerEntry, int1, int2);
    } else if (is("VSI")) {
        validateShow();
    } else if (is("DMO")) {
        step(h.disableMidiOutput);
    } else if (is("EMO")) {
        step(h.enableMidiOutput);
    } else if (is("DSO")) {
        step(h.disableNetOutput);
    } else if (is("ESO")) {
        step(h.enableNetOutput);
    }
}

// --- slotArray
// ------------------------------------------------------------------------------------

int SystemCommands::slotIndexOfCue(int cueIndex) const
{
    if (!liveCue(cueIndex))
        return 0;
    const int s = m_show->cueArray[size_t(cueIndex)].commandSlot;
    // A slot index from a damaged file that names no slot counts as none.
    if (s <= 0 || size_t(s) >= m_show->commandEventArray.size())
        return 0;
    // The result is either 0 or a valid index into commandEventArray, so callers index without a
    // further check. With 10 slots, 1..9 pass and 10 gives 0.
    return s;
}

CommandEventSlot *SystemCommands::slotOfCue(int cueIndex) const
{
    const int s = slotIndexOfCue(cueIndex);
    // The pointer leads into the array and is good only until the array grows or is replaced.
    return s ? &m_show->commandEventArray[size_t(s)] : nullptr;
}

bool SystemCommands::isFree(const CommandEventSlot &slot)
{
    // The test for element 0 comes first, because an array without it cannot be read there.
    return slot.code.contains(0) && slot.code[0] == QLatin1String(kEmptySlotMarker);
}

void SystemCommands::clearSlot(CommandEventSlot &slot)
{
    slot.code.redim(0);
    slot.int1.redim(0);
    slot.int2.redim(0);
    slot.int3.redim(0);
    slot.int4.redim(0);
    slot.dataString.redim(0);
    // The marker makes the slot free again. Cues that still hold its index are not touched here.
    slot.code[0] = QString::fromLatin1(kEmptySlotMarker);
}

int SystemCommands::findFreeSlot()
{
    std::vector<CommandEventSlot> &slotArray = m_show->commandEventArray;
    const int slot = takeFreeSlot(slotArray, &SystemCommands::isFree);
    // A new slot starts out marked free like a released one.
    if (!isFree(slotArray[size_t(slot)]))
        clearSlot(slotArray[size_t(slot)]);
    // The slot is still marked free on return. The caller claims it by overwriting element 0 of
    // the code array, as addEvent does directly and pasteSysCommandCue by copying a whole slot. A
    // show must be present.
    return slot;
}

void SystemCommands::killcue(int posToKill)
{
    if (!m_show || posToKill <= 0 || size_t(posToKill) >= m_show->commandEventArray.size())
        return;
    clearSlot(m_show->commandEventArray[size_t(posToKill)]);
}

bool SystemCommands::deleteEventOfCue(int cueIndex, int k)
{
    CommandEventSlot *slot = slotOfCue(cueIndex);
    if (!slot)
        return false;
    const int n = syscommand::eventCount(*slot);
    if (k < 1 || k > n)
        return false;
    // Erasing closes the gap: without event 2 of 3, the old event 3 becomes number 2. As k is at
    // least 1, the marker in element 0 stays, and all six arrays must lose the same place or
    // events would mix their values.
    auto removeAt = [k](auto &array) {
        auto &items = array.items();
        items.erase(items.begin() + k);
    };
    removeAt(slot->code);
    removeAt(slot->int1);
    removeAt(slot->int2);
    removeAt(slot->int3);
    removeAt(slot->int4);
    removeAt(slot->dataString);
    // The last event takes the slot with it: the slot is marked free and the cue lets go of it, so
    // another cue can take it without both sharing it.
    if (n - 1 == 0) {
        slot->code[0] = QString::fromLatin1(kEmptySlotMarker);
        m_show->cueArray[size_t(cueIndex)].commandSlot = 0;
    }
    return true;
}

int SystemCommands::eventNumberOfRow(const std::vector<ListRow> &rows, int inspectPos)
{
    // Positions count from 1. The loop goes up over command rows with an empty cue column and
    // stops at the first other row. With the cue in row 2 and commands in rows 3 to 5, position 5
    // stops at 2 and gives event 3.
    int p = inspectPos - 1;
    while (p >= 1 && size_t(p) <= rows.size()) {
        const ListRow &r = rows[size_t(p - 1)];
        if (!r.description.startsWith(QLatin1String("-CMD")) || !r.cue.isEmpty())
            break;
        --p;
    }
    return inspectPos - p;
}

bool SystemCommands::deleteQEvent(const std::vector<ListRow> &rows, int inspectPos, int selexpcue)
{
    if (inspectPos < 1 || size_t(inspectPos) > rows.size())
        return false;
    const bool deleted = deleteEventOfCue(selexpcue, eventNumberOfRow(rows, inspectPos));
    if (deleted) {
        emit eventsChanged();
        call(m_hooks.delExpanded);
    }
    return deleted;
}

int SystemCommands::pasteSysCommandCue(int originalCue, int newCue)
{
    const int source = slotIndexOfCue(originalCue);
    if (source == 0 || !liveCue(newCue))
        return 0;
    // Both slots are addressed by index afterwards, since taking a free slot may grow the array
    // and move its contents. The new cue gets its own copy, so later edits to one cue leave the
    // other alone.
    const int target = findFreeSlot();
    m_show->commandEventArray[size_t(target)] = m_show->commandEventArray[size_t(source)];
    m_show->cueArray[size_t(newCue)].commandSlot = int16_t(target);
    return 0;
}

QStringList SystemCommands::eventTexts(int cueIndex) const
{
    QStringList texts;
    const int s = slotIndexOfCue(cueIndex);
    if (s == 0)
        return texts;
    const int n = syscommand::eventCount(m_show->commandEventArray[size_t(s)]);
    // An unknown code adds an empty text instead of being skipped, so entry k - 1 of the list
    // stays event k.
    for (int k = 1; k <= n; ++k)
        texts << syscommand::codeToName(m_show->commandEventArray, s, k);
    return texts;
}

} // namespace kvx
