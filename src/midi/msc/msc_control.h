#pragma once
// The MSC editor's logic (the `MSC` service): the fields of its three pages and how each
// change rebuilds the message text, the event list of the selected cue, edit mode, and
// the store and send operations that the editor, the cue list and the cue editor call.
// The window only mirrors the form and forwards input. UI thread only.
#include "midi/msc/msc_event_store.h"
#include "midi/msc/msc_form.h"
#include "midi/msc/msc_sender.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

namespace kvx {

class CueList;
struct ShowData;

struct MscListRow
{
    QString text;
    int eventIndex = 0; // the list's second column
};

class MscControl : public QObject
{
    Q_OBJECT

public:
    MscControl(ShowData &show, CueList &cueList, QObject *parent = nullptr);

    MscEventStore &store() { return m_store; }
    MscSender &sender() { return m_sender; }
    const MscForm &form() const { return m_form; }

    // Expanded cue view refreshes; called only while the expanded view is on (the delete
    // from the expanded view refreshes always).
    struct ExpandedView
    {
        std::function<bool()> on;
        std::function<void()> addExpanded;
        std::function<void()> delExpanded;
        std::function<void(int cueIndex)> editExpanded;
    };
    void setExpandedView(ExpandedView view) { m_expanded = std::move(view); }

    // --- Opening and refresh --------------------------------------------------------------
    // The window's load: lists at their first rows, port A everywhere, cue number copied.
    void load();
    bool isLoaded() const { return m_loaded; }
    // Shows the selected cue's number and rebuilds the event list (no row selected).
    void updatemsc();

    // --- Field input (each change rebuilds the output text) -----------------------------
    void setTab(int tab);
    void setFormatRow(int row); // a separator row selects row 0
    void setCommandRow(int row); // applies the command's field states
    void setDevice(int row);
    void setControl1(int row);
    void setControl2(int row);
    void setValue1(int row);
    void setValue2(int row);
    void setMacro(int row);
    void setMmcCommandRow(int row);
    void setMmcDevice(int row);
    void setPortRow(int tab, int row);
    // Time field 0..4 (hours .. subframes): at most two characters, a leading number
    // above the field's maximum becomes the maximum.
    void setTimeText(int field, const QString &text);
    // Leaving a time field: empty becomes "00", a number is written with two digits.
    void timeFocusLost(int field);
    // The cue fields keep printable ASCII only, whether typed or pasted.
    void setQNumber(const QString &text);
    void setQList(const QString &text);
    void setQPath(const QString &text);
    void setHexString(const QString &text);
    void setSysexData(const QString &text);

    // The cue fields as the editor composes them: one blank before each hex pair.
    QString qNumberHex() const;
    QString qListHex() const;
    QString qPathHex() const;
    QByteArray qNumberBytes() const;
    QByteArray qListBytes() const;
    QByteArray qPathBytes() const;
    // The message of a page as bytes (empty when nothing can be composed).
    QByteArray messageBytes(int tab) const;

    // --- Event list and edit mode ----------------------------------------------------------
    const std::vector<MscListRow> &rows() const { return m_rows; }
    int selectedRow() const { return m_selectedRow; } // -1: none
    // A click on a row: selects it and loads its event into the fields of its page.
    void itemClick(int row);
    // A double click: edit mode for the selected row's event.
    void doubleClick();
    // Leaves edit mode without writing (the window was deactivated).
    void endEditMode();
    bool editMode() const { return m_editMode; }
    int editEventIndex() const { return m_editEventIndex; }
    int editCueIndex() const { return m_editCueIndex; }
    bool addEnabled() const { return !m_editMode; }
    bool applyEnabled() const { return m_editMode; }
    bool deleteEnabled() const { return !m_editMode; }

    // --- Store operations -------------------------------------------------------------------
    void add(); // add_Click: one event of the open page's kind to the selected cue
    void apply(); // apply_Click: rewrites the event in edit, leaves edit mode
    void del(); // del_Click: the selected row's event, when the fields show it
    // From the expanded view: row `inspectPos` (1-based) among `rowDescriptions` (each
    // row's third column), of cue `cueIndex`.
    void deleteMscEvent(const QStringList &rowDescriptions, int inspectPos, int cueIndex);
    // The event at `ordinal` (from 0) of the cue's chain; true when it went, else the
    // failure is reported. The rows of the expanded view are the caller's to refresh.
    bool deleteMscEventAt(int cueIndex, int ordinal);
    void deleteAll(); // the selected cue is being deleted
    int pasteMscCue(int originalCue, int newCue);

    // --- Sending ------------------------------------------------------------------------------
    bool cueMsc(); // CueMSC: the selected cue's events
    void test(); // sends the open page's message without storing it

signals:
    void formChanged();
    void listChanged();
    void editModeChanged();
    // The SysEx page was opened: its data box takes the focus.
    void sysexFocusRequested();

private:
    int selectedCue() const;
    void applyCommandFieldStates(int row);
    void setTimeEnabled(bool on);
    void rebuildOutput();
    void formChange();
    // A field changed: the output text follows, then the window.
    void fieldChanged();
    void setListRow(int &target, int row, int rows);
    void storeMscFields(MscEvent &e, bool withKind) const;
    void storeMmcFields(MscEvent &e) const;
    bool addFromPage(int slot);
    QString rowText(const MscEvent &e, const QString &devicePrefix) const;
    void appendRow(int eventIndex);
    void leaveEditMode();
    bool expandedOn() const;

    ShowData &m_show;
    CueList &m_cueList;
    MscEventStore m_store;
    MscSender m_sender;
    MscForm m_form;
    ExpandedView m_expanded;
    std::vector<MscListRow> m_rows;
    int m_selectedRow = -1;
    bool m_loaded = false;
    bool m_editMode = false;
    int m_editEventIndex = 0;
    int m_editCueIndex = 0;
};

// The program's MSC service, on the open show and the program's cue list.
MscControl &MSC();

} // namespace kvx
