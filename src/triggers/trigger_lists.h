#pragma once
// The four external trigger lists: firing a list, its readiness and cue regions, moving
// the markers (auto-advance after GO, marks, reset, the machine link, step back and on),
// editing entries, and the view state the trigger-list window shows (current list,
// selected row, marker icon). The logic behind the `extTrig` window. UI thread only.
#include "triggers/trigger_list_entry.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kvx {

struct ShowData;
class ControlOperations;
class CueList;

class TriggerLists : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLists = 4;
    // Command codes held in TriggerListEntry::cueIndex.
    static constexpr int16_t kLoop = -1;
    static constexpr int16_t kStop = -2;
    static constexpr int16_t kGo = -3;
    static constexpr int16_t kMark = -4;

    enum class MarkerIcon { None, Ready, OutOfRegion };

    // Neighbours that may not exist yet; an empty member is passed over.
    struct Hooks
    {
        // One stage of the stop (a "[STOP]" entry); the control operations' by default.
        std::function<void()> escapeStop;
        std::function<bool()> netMaster;
        std::function<void(int list, int position)> triggerSend; // machine link "KVX7"
        std::function<void(int list)> triggerListStandbyChanged; // remote app
        std::function<void()> allListsRestart;
        std::function<void(int list)> triggerListOutofRange;
    };

    // The edit controls of the selected entry.
    struct EntryFields
    {
        bool endRow = true;
        QString title;
        bool dataOnly = false;
        bool useRegions = false;
        bool autoAdvance = false;
        QString enabledCue; // cue numbers as shown
        QString disabledCue;
    };

    TriggerLists(ShowData *show, CueList *cueList, QObject *parent = nullptr);

    void setShow(ShowData *show) { m_show = show; }
    // What a fired entry acts through (not owned); the program's operations by default.
    void setControl(ControlOperations *control) { m_control = control; }
    Hooks &hooks() { return m_hooks; }

    // --- data -----------------------------------------------------------------------------
    // List 1..4; element 0 is never an entry. Null for other numbers.
    std::vector<TriggerListEntry> *list(int n) const;
    int entryCount(int n) const;
    // The standby position of list 1..4 (1..n, n + 1 at end of list); 0 for other numbers.
    int marker(int n) const;
    void setMarker(int n, int position);
    static bool isCommand(int16_t code) { return code < 0; }
    static QString commandText(int16_t code);
    // The title a new entry gets: the command text, or the cue's description.
    QString defaultEntryTitle(int16_t code) const;
    // The number of cue `index`; empty for an index outside the cue array.
    QString cueNumberText(int index) const;
    // The "Cue" column: command text or the cue's number.
    QString cueColumnText(const TriggerListEntry &entry) const;

    // --- firing ----------------------------------------------------------------------------
    void fireTrigger(int tList);
    bool checkTrigState(int tList, int tListPos) const;
    // True when the current cue lies inside the entry's cue region.
    bool insideRegion(const TriggerListEntry &entry) const;
    bool regionDefeat() const { return m_regionDefeat; }
    // Only the switch; the window's button follows through the signal.
    void setRegionDefeat(bool on);
    bool entryFiring() const { return m_entryFiring; }

    // --- markers --------------------------------------------------------------------------------
    void updateTriglist();
    void findMarker(int tList, int mPos);
    void resetTrigLists();
    void netSetTrigger(int tList, int position);
    void prevPosition(int trigList);
    void nextPosition(int trigList);

    // --- editing ---------------------------------------------------------------------------
    // Inserts a cue (index > 0) or a command (-1..-4) before the selected row of the
    // current list and makes it the standby entry; false for a code that names no cue.
    bool insertEntry(int code);
    void deleteSelectedEntry();
    bool deleteEntry(int listNo, int position);
    // Removes a deleted cue from every list; regions that began or ended at it move to its
    // neighbours. Call before the cue's record is cleared.
    void deletecueassign(int arrayEntry);
    // Writes the edit controls into the selected entry; fills and corrects `fields` as
    // the controls then show them.
    void applyEntryFields(EntryFields &fields);
    EntryFields selectedEntryFields() const;

    // --- the window's view state ----------------------------------------------------------------
    // The window's load: markers to 1, list 1 shown.
    void loadView();
    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }
    int currentList() const { return m_currentList; }
    // Rows of the list view: the entries and the end row.
    int rowCount() const { return entryCount(m_currentList) + 1; }
    int selectedRow() const { return m_selectedRow; }
    int markerIconRow() const { return m_markerIconRow[size_t(m_currentList)]; }
    MarkerIcon markerIcon() const { return m_markerIcon; }
    void showList(int n);
    // Moves the selection only (a drop target), not the marker.
    void selectRow(int row);
    void itemClick(int row);
    void refreshTrigList();
    void enableRegionDefeat();
    void disableRegionDefeat();
    void receiveRemotePositionSet(int listNo, int position);
    void receiveRemoteFireList(int listNo) { fireTrigger(listNo); }

signals:
    // Rows, selection, marker icon or the entry fields changed.
    void viewChanged();
    // A list fired: its LED lights for 200 ms after the last fire.
    void ledLit(int list);
    void regionDefeatChanged(bool on);

private:
    using Entries = std::vector<TriggerListEntry>;
    int16_t &markerRef(int n);
    const struct CueRecord *cueAt(int index) const;
    std::optional<double> cueNumberValue(int index) const;
    std::optional<double> currentCueValue() const;
    bool entryIs(const Entries &entries, int position, int16_t code) const;
    void fireTriggerEntry(int tList, int position, const Entries &snapshot);
    void loopBack(int tList, const Entries &entries);
    void skipMarks(int tList, const Entries &entries);
    void autoAdvanceList(int tList);
    void showMovedMarker(int tList);
    // Selection to the marker row of the current list and the icon onto it.
    void followMarker();
    void paintMarker(int row);
    void clearMarker(int row);
    void buildListDisplay();
    void standbyChanged(int tList);
    ControlOperations &control() const;

    ShowData *m_show = nullptr;
    CueList *m_cueList = nullptr;
    ControlOperations *m_control = nullptr;
    Hooks m_hooks;
    bool m_regionDefeat = false;
    bool m_entryFiring = false;
    bool m_loaded = false;
    int m_currentList = 1;
    int m_selectedRow = 1;
    std::array<int, kLists + 1> m_markerIconRow { 1, 1, 1, 1, 1 };
    MarkerIcon m_markerIcon = MarkerIcon::None;
};

} // namespace kvx
