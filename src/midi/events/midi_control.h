#pragma once
// The MIDI event editor's logic (the `MIDIControl` service): its fields and how each
// change of kind, channel or port rebuilds value 1, the event list of the selected cue,
// edit mode, the store and send operations that the editor, the cue list and the cue
// editor call, the mixer program changes and the hand-over of favourites and key-zone
// picks. The window only mirrors the form and forwards input. UI thread only.
#include "midi/events/midi_editor_form.h"
#include "midi/events/midi_event_sender.h"
#include "midi/events/midi_event_store.h"
#include "midi/events/mixer_program_changes.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kvx {

class CueList;
struct Settings;
struct ShowData;

// One row of the expanded cue list as the delete from it sees it: event rows have an
// empty "Cue" column; their description begins with their kind's prefix ("-MID" ...).
struct ExpandedRow
{
    QString cueColumn;
    QString description;
};

struct MidiListRow
{
    QString text;
    int eventIndex = 0; // the list's hidden second column
};

class MidiControl : public QObject
{
    Q_OBJECT

public:
    // `cueList` gives the selected cue; `settings` the MIDI, General and Appearance
    // settings (the program's when null).
    MidiControl(ShowData &show, CueList &cueList, Settings *settings = nullptr,
                QObject *parent = nullptr);

    MidiEventStore &store() { return m_store; }
    MidiEventSender &sender() { return m_sender; }
    MixerProgramChanges &mixer() { return m_mixer; }
    const MidiEditorForm &form() const { return m_form; }
    ShowData &show() const { return m_show; }

    // What the cue list shows of these events; each call is optional.
    struct CueListViews
    {
        std::function<void()> addExpanded; // clist.addexpanded
        std::function<void()> delExpanded; // clist.delexpanded
        std::function<void(int cueIndex)> editMidiExp; // clist.editMIDIExp
        std::function<void(int row, const QString &text)> setMemCell; // "Mem" column
        std::function<void()> updateCuelist; // clist.UpdateCuelist
    };
    void setCueListViews(CueListViews views);
    const CueListViews &cueListViews() const { return m_views; }

    // --- Opening and refresh -------------------------------------------------------------
    // The window's load: lists filled, port A chosen, no kind or device selected.
    void load();
    bool isLoaded() const { return m_loaded; }
    // UpdateMIDI: the selected cue's events as rows and the cue number field.
    void UpdateMIDI();
    // Device_Update / Device_UpdateB: the device list from port A's / port B's names.
    void Device_Update();
    void Device_UpdateB();

    // --- Field input ---------------------------------------------------------------------
    void chooseKind(const QString &kind); // actionCombo click
    void chooseDevice(int position); // deviceCombo click
    void choosePort(const QString &port); // portCombo click
    void setVal1Text(const QString &text); // typed
    void selectVal1(int position); // chosen from the list
    void setVal2Text(const QString &text);
    void setComment(const QString &text);
    void val1FocusLost();
    void val2FocusLost();

    // --- Event list and edit mode ------------------------------------------------------------
    const std::vector<MidiListRow> &rows() const { return m_rows; }
    int selectedRow() const { return m_selectedRow; } // -1 none
    void itemClick(int row); // eventlist_ItemClick: loads the row's event into the fields
    void doubleClick(); // enters edit mode on the selected row
    void endEditMode(); // leaves edit mode without writing (window deactivated)
    bool editMode() const { return m_editMode; }
    int editEventIndex() const { return m_editEventIndex; }
    int editCueIndex() const { return m_editCueIndex; }

    // --- Store operations ---------------------------------------------------------------------
    void add(); // add_Click
    void apply(); // apply_Click
    void del(); // del_Click
    // DeleteMIDIEvent: row `inspectPos` (1-based) of the expanded cue list `rows` is a MIDI
    // event of cue `cueIndex`; its place among the cue's MIDI rows names the event.
    void DeleteMIDIEvent(const std::vector<ExpandedRow> &rows, int inspectPos, int cueIndex);
    // The event at `ordinal` (from 0) of the cue's chain; true when it went. The rows of
    // the expanded view are the caller's to refresh.
    bool deleteMidiEventAt(int cueIndex, int ordinal);
    void DeleteAll(); // the selected cue is being deleted
    int pasteMidiCue(int originalCue, int newCue);

    // --- Sending ------------------------------------------------------------------------------
    bool CueMIDI(); // the selected cue's events, then UpdateMIDI
    void test(); // test_Click: the fields as one message, nothing stored
    void reset(); // reset_Click: all notes off
    void resetcontrollers();

    // --- Favourites and key zones -----------------------------------------------------------
    void addFavourites(); // addFavourites_Click
    void addFromMidiFavourites(int favouritesIndex);
    void zoneExplorerInput(int channel, int note, const QString &description, const QString &port);

    // The text a stored event shows in the list (and in the expanded cue list).
    QString rowText(const MidiEvent &e) const;

signals:
    void formChanged();
    void listChanged();
    void editModeChanged();

private:
    enum class ReadFor { Store, Test, Favourite };
    std::optional<MidiEvent> readEditorEvent(ReadFor purpose);
    int val1Number(const QString &kind) const;
    // The boxes show the values as they are stored: a note by its list entry, numbers plain.
    void showValues(int value1, int value2);
    void channelFlags(int device, bool &notes, bool &fromZero) const;
    void setPortText(const QString &port);
    void selectDevice(int position);
    QString deviceText(const MidiEvent &e) const;
    void fillEventList(int eventIndex);
    void leaveEditMode();
    void refreshMem(int cueIndex);
    int selectedCue() const;
    bool expandedOn() const;
    MixerSnapshot mixerSnapshot() const;
    Settings &config() const;

    ShowData &m_show;
    CueList &m_cueList;
    Settings *m_settings;
    MidiEventStore m_store;
    MidiEventSender m_sender;
    MixerProgramChanges m_mixer;
    MidiEditorForm m_form;
    CueListViews m_views;
    std::vector<MidiListRow> m_rows;
    int m_selectedRow = -1;
    bool m_loaded = false;
    bool m_editMode = false;
    int m_editEventIndex = 0;
    int m_editCueIndex = 0;
};

// The program's MIDI event service, on the open show and the program's cue list.
MidiControl &MIDIControl();

} // namespace kvx
