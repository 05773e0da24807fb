#pragma once
// The cue editor's logic: what the dialog shows when it opens in add, edit or insert mode,
// OK's checks, the commit that writes the cue, links it into the running order and keeps
// the trigger tables in step, the act names, and the cues made without the dialog (a new
// cue for dropped files, a pasted copy). The dialog in ui/ shows a CueEditForm and hands it
// back. UI thread only.
#include "cueedit/cue_edit_form.h"

#include <QString>

#include <optional>

namespace kvx {

class CueList;
class CueListEditing;
class CueListModel;
class CueListOperator;
struct CueRecord;
struct ShowData;

class CueEditor
{
public:
    CueEditor(CueList &list, CueListModel &rows, CueListOperator &op, CueListEditing &editing);

    void setShowData(ShowData *show) { m_show = show; }

    // Fills `form` for the mode the cue list set; false when the dialog is not to be shown
    // (a refused add, a cue that cannot be loaded).
    bool showedit(CueEditForm &form);
    // OK: true when the cue was committed and the editor closes; false keeps it open
    // (`form` may have been corrected, e.g. a refused link emptied).
    bool ok(CueEditForm &form);
    void cancel();
    bool isOpen() const;
    bool isEditing() const;
    // Leaving the number field: the text rewritten as the commit would read it.
    QString checkedCueNumber(const QString &typed) const;

    void checkActName(const QString &act);
    void buildActNames();
    QString lastActName = QStringLiteral("Act 1");
    QString originalActName;

    // A cue after the selected cue without the dialog; the new cue's index, or 0.
    int autoInsertCue(const QString &description);
    int pasteNewCue(int sourceCue);

    // The link time text in seconds with "m" minutes turned into seconds; none when the
    // minutes are not a number.
    static std::optional<QString> linkTimeSeconds(const QString &text);
    // The link time as the editor shows it: "2m30" from 60 s on, else the seconds.
    static QString linkTimeText(float seconds);

private:
    void resetForm(CueEditForm &form) const;
    bool prepareNewCue(CueEditForm &form);
    bool loadCue(CueEditForm &form);
    bool insertCue(CueEditForm &form);
    bool commit(CueEditForm &form);
    int takeSlot();
    int lastCue() const;
    std::optional<int> numberAfterSelected(int selected, const QString &title, const QString &verb);
    // The slot of a cue about to go after the selected cue, its number chosen; 0 when
    // refused (reported).
    int newCueAfterSelected(const QString &title, const QString &verb, const QString &fullTitle);
    void linkBetween(int newCue, int prev, int next);
    void restoreOwnTrigger(int cueIndex);
    void finishNewCue(int newCue);
    void closeEditor();
    void changed();
    CueRecord &cue(int index) const;
    bool valid(int index) const;
    void focusList() const;

    CueList &m_list;
    CueListModel &m_rows;
    CueListOperator &m_op;
    CueListEditing &m_editing;
    ShowData *m_show;

    int m_insertAfterCue = 0;
    int m_linkPrev = 0;
    int m_linkNext = 0;
    int m_editCueIndex = 0;
    int m_editRowIndex = 0;
    int32_t m_pickedColour = 0;
    bool m_dataOnly = false; // kept from the last use of the dialog
};

} // namespace kvx
