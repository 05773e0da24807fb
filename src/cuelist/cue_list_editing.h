#pragma once
// The cue list's editing commands: add, insert and edit (they open the cue editor through
// a hook), delete with its confirmation, and copy and paste of a whole cue. The event
// modules and the editor are reached through the cue list's hooks. UI thread only.
#include <QString>

#include <cstdint>

namespace kvx {

class CueList;
class CueListModel;
class CueListOperator;
struct ShowData;

class CueListEditing
{
public:
    enum : uint8_t { kNoEdit = 0, kAddCue = 1, kEditCue = 2, kInsertCue = 3 };

    CueListEditing(CueList &list, CueListModel &rows, CueListOperator &op);

    // The show whose tables a delete clears; the open show's by default.
    void setShowData(ShowData *show) { m_show = show; }
    ShowData &show() const { return *m_show; }

    // What the editor does on OK (0 none, 1 add, 2 edit, 3 insert) and, for an insertion,
    // the number the cue list proposed.
    uint8_t editMode = kNoEdit;
    QString newCueNumber;
    // The cue the next paste copies; 0 when none.
    int copyReferenceCue = 0;
    // The audio events copied: one player, -1 every player of the column, 0 none.
    int copiedPlayer = 0;
    int copiedPlayerColumn = 0;

    void addCueClick();
    void insertCueClick();
    void editCue();
    // Confirmation, then the delete worker for the selected row's cue.
    void queryDelete();
    // Takes a cue out of the show without asking (the delete worker).
    void deleteCue(int cueIndex);
    void copyCue();
    // A copy of the reference cue after the selected cue; the new cue, or 0.
    int pasteCue();
    // A new or opened show: the copied cue names nothing in it.
    void forgetCopiedCue() { copyReferenceCue = 0; }
    void copyWavEvent();
    void copyAllWavEvents();
    void pasteAudioEvents();
    // The player of an audio event row's description ("-WAV 12: ..."); 0 when it is none.
    int audioRowPlayer(int row) const;

    // --- Pop-up menus and double click ---------------------------------------------------------
    enum class PopupMenu { Cue, Event };
    // The menu a right click opens (`row` 0: below the rows) and, for the event menu,
    // whether its two audio copy items show.
    PopupMenu popupFor(int row, bool *audioCopyItems) const;
    // The double click on the selected row: the cue editor for a cue row, the owning
    // module's window for an event row (through the openModuleWindow hook).
    void doubleClick();
    // The window a double click on an event row opens, by the start of its description
    // ("wavPlayer", "MIDIControl", "MSC", "mediaPlayer", "midiSeq", "serial", "sysCommand");
    // empty for a trigger row or text of no kind.
    static QString eventRowWindow(const QString &description);
    // "Delete Event" of the event menu: asks, then the module deletes the row's event.
    void deleteEventRow();

    // The selected row's cue when it is a cue row (not an event or trigger row); -1 none.
    int selectedRowCue() const;
    // The cue of the selected row, whatever its kind; -1 when no row is selected.
    int selectedRowArrayPos() const;

private:
    QString selectedCueCell() const;
    void focusList();
    void changed();

    CueList &m_list;
    CueListModel &m_rows;
    CueListOperator &m_op;
    ShowData *m_show;
};

} // namespace kvx
