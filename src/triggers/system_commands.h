#pragma once
// The system-command events of cues: running a cue's commands when it fires, carrying
// out one command, and the upkeep of the slots (the free-slot rule, freeing, deleting an
// event, copying a cue's commands). The logic behind the `sysCommand` window. UI thread
// only.
#include "triggers/command_event_slot.h"
#include "triggers/system_command_hooks.h"

#include <QObject>
#include <QString>

#include <deque>
#include <vector>

namespace kvx {

struct ShowData;
class CueList;
class TriggerLists;
class OperationsLog;

class SystemCommands : public QObject
{
    Q_OBJECT
public:
    SystemCommands(ShowData *show, CueList *cueList, TriggerLists *lists, OperationsLog *log,
                   QObject *parent = nullptr);

    void setShow(ShowData *show)
    {
        m_show = show;
        m_held.clear();
    }
    ShowData *show() const { return m_show; }
    CueList *cueList() const { return m_cueList; }
    SystemCommandHooks &hooks() { return m_hooks; }

    // --- execution --------------------------------------------------------------------------
    // The commands of the cue at selectedCueIndex (send paths).
    void cueCommand();
    // The commands of the cue at currentCueIndex (after a GO).
    void cueCommandArrayPos();
    // A command that waits for the operator ends the run there, with no loop of its own: a
    // "Lock System" that leaves the lock standing, a "Validate Show Integrity" whose check
    // window is open. The cue's other commands wait until neither stands, and so does the
    // rest of a run whose command fired that cue. A new show drops what waits.
    void runCommandsOfCue(int cueIndex);
    // The lock was left: the held runs go on (unless a check is still open), oldest
    // first, each reading its commands as their turn comes; a run that waits again holds
    // the rest once more. The close of a check VSI opened does the same on its own.
    void systemUnlocked();
    bool holdsCommands() const { return !m_held.empty(); }
    void executeSystemCommand(const QString &code, int int1, int int2, int int3, int int4,
                              const QString &dataString);

    // --- slots ------------------------------------------------------------------------------
    // The slot of a live cue, or null when it has none or the index is out of range.
    CommandEventSlot *slotOfCue(int cueIndex) const;
    int slotIndexOfCue(int cueIndex) const;
    // The lowest free slot 1..m, or a new one at the end; never 0.
    int findFreeSlot();
    static bool isFree(const CommandEventSlot &slot);
    static void clearSlot(CommandEventSlot &slot);
    void killcue(int posToKill);
    // Deletes event k of the cue's slot; false and nothing changed when the cue, the slot
    // or k is out of range.
    bool deleteEventOfCue(int cueIndex, int k);
    // The expanded cue view's delete: rows are the "Cue" and "Description" columns of the
    // cue list rows 1..n.
    struct ListRow
    {
        QString cue;
        QString description;
    };
    static int eventNumberOfRow(const std::vector<ListRow> &rows, int inspectPos);
    bool deleteQEvent(const std::vector<ListRow> &rows, int inspectPos, int selexpcue);
    int pasteSysCommandCue(int originalCue, int newCue);

    // The display texts of the events of a cue, in event order.
    QStringList eventTexts(int cueIndex) const;
    bool expandedView() const;
    static bool call(const SystemCommandHooks::Action &action);

signals:
    // The events of a cue changed: the editor refills its list.
    void eventsChanged();

private:
    struct HeldRun
    {
        int slotIndex;
        int next; // the event to run first
        int count; // the event count when the run began
    };
    void runFrom(const HeldRun &run);
    void resumeHeld();
    void validateShow();
    bool locked() const;
    // The lock stands or a check that VSI opened is still open.
    bool waiting() const { return locked() || m_checksOpen > 0; }
    bool liveCue(int cueIndex) const;
    int audioColumnOf(int cueIndex) const;

    ShowData *m_show = nullptr;
    CueList *m_cueList = nullptr;
    TriggerLists *m_lists = nullptr;
    OperationsLog *m_log = nullptr;
    SystemCommandHooks m_hooks;
    std::deque<HeldRun> m_held;
    quint64 m_waitsBegun = 0; // counts every lock and check a command left standing
    int m_checksOpen = 0; // VSI's checks whose window has not closed yet
    bool m_resuming = false;
};

} // namespace kvx
