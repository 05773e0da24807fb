/*
 * Turns the fields in m_form into MIDI events chained to the selected cue, and turns stored events
 * back into fields and list rows. Port, device and kind build on each other in that order: the
 * port fills the device list, and port and device together decide how value 1 is listed. The add,
 * apply, test and favourite actions all read the fields through readEditorEvent. Storing or
 * deleting a single event changes the store first, then the rows, then the optional cue list
 * views. The rows hold event indices into the store, so UpdateMIDI has to run when another cue is
 * selected or its chain is altered elsewhere.
 */
#include "midi/events/midi_control.h"

#include "cuelist/cue_list.h"
#include "midi/events/midi_definitions.h"
#include "midi/ports/midi_out.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

namespace {

const QString kNoteOn = QStringLiteral("Note On");
const QString kProgramChange = QStringLiteral("Program Change");
const QString kHeaderCue = QStringLiteral("0.00");
const QString kErrorTitle = QStringLiteral("MIDI Control");

// The kinds that need a value 2 before they are stored or sent.
bool needsValue2(const QString &kind)
{
    return kind == QLatin1String("Control Change") || kind == QLatin1String("Pitch Bend")
        || kind == QLatin1String("Channel Pressure") || kind == QLatin1String("Key Pressure");
}

// Limits before narrowing, so 40000 is stored as 32767 instead of wrapping to -25536.
int16_t clampToInt16(int value)
{
    return int16_t(std::clamp(value, -32768, 32767));
}

// Builds the names on demand, so rowText and chooseKind work before load has run. Callers index
// only the first 128 of the 129 entries, one for each note 0..127.
const std::vector<QString> &noteNameTable()
{
    if (noteNames().size() != 129)
        MIDIDefinitions::buildNoteNames();
    return noteNames();
}

} // namespace

// m_mixer takes a reference to m_store, so m_store must stay declared before m_mixer in the class:
// members are constructed in declaration order. A null settings pointer is kept as null and
// resolved later in config.
MidiControl::MidiControl(ShowData &show, CueList &cueList, Settings *settings, QObject *parent)
    : QObject(parent)
    , m_show(show)
    , m_cueList(cueList)
    , m_settings(settings)
    , m_store(show)
    , m_mixer(m_store, settings ? &settings->midi : nullptr)
{
    m_form.val1Items = numberItems();
    m_form.val2Items = numberItems();
}

void MidiControl::setCueListViews(CueListViews views)
{
    m_views = std::move(views);
    // Read from m_views, not from the parameter, which has been moved from by now.
    m_mixer.setCueListRefresh(m_views.updateCuelist);
}

// Resolves the fallback on each call, so an instance built without settings uses the program's
// current ones.
Settings &MidiControl::config() const
{
    return m_settings ? *m_settings : settings();
}

// Taken anew for each send, so a changed MIDI setting applies from the next message.
MixerSnapshot MidiControl::mixerSnapshot() const
{
    return MixerSnapshot::from(config().midi);
}

// The cue's index in the store, as opposed to the cue number text that goes into m_form.cuenum.
int MidiControl::selectedCue() const
{
    return m_cueList.state().selectedCueIndex;
}

bool MidiControl::expandedOn() const
{
    return config().general.expandedView != 0;
}

// --- Opening and refresh ---------------------------------------------------------------------

void MidiControl::load()
{
    MIDIDefinitions::buildNoteNames();
    m_form.cuenum = m_cueList.view().selectedCue;
    m_form.comment.clear();
    // Sets the port text before any device is chosen, because channelFlags picks the port A or
    // port B flags by it.
    choosePort(QStringLiteral("A"));
    m_form.val1Items = numberItems();
    m_form.val1Index = -1;
    m_form.val1Text = QStringLiteral("0");
    m_form.val2Items = numberItems();
    m_form.val2Text = QStringLiteral("0");
    m_form.noteNamesMode = false;
    // choosePort keeps the device position from before, so on a second load a device could still
    // be selected; filling the list again resets it to none.
    Device_Update();
    m_show.workspaceLayout.MIDIControl.loaded = -1;
    m_loaded = true;
    emit formChanged();
}

// Rebuilds all rows from the store and drops the selection, so a caller that needs the selected
// row must read it beforehand. Rows follow the order of the cue's chain, which is what lets
// deleteMidiEventAt address an event by its place.
void MidiControl::UpdateMIDI()
{
    m_rows.clear();
    m_selectedRow = -1;
    for (int i : m_store.chainOf(selectedCue()))
        m_rows.push_back({ rowText(*m_store.event(i)), i });
    m_form.cuenum = m_cueList.view().selectedCue;
    emit listChanged();
    emit formChanged();
}

void MidiControl::Device_Update()
{
    m_form.deviceItems.clear();
    for (int n = 0; n < 16; ++n)
        m_form.deviceItems << m_show.midiDeviceNames.name(n);
    m_form.deviceIndex = -1;
}

// Port B uses names 16..31, but list positions still run from 0 to 15. Position 2 is name 18 here
// and name 2 on port A, and an event stores the position, with the port kept separately.
void MidiControl::Device_UpdateB()
{
    m_form.deviceItems.clear();
    for (int n = 16; n < 32; ++n)
        m_form.deviceItems << m_show.midiDeviceNames.name(n);
    m_form.deviceIndex = -1;
}

// --- Field input -----------------------------------------------------------------------------

void MidiControl::channelFlags(int device, bool &notes, bool &fromZero) const
{
    // Both flags are cleared first, so a device outside the option table reads as plain numbers
    // with programs from 1.
    notes = false;
    fromZero = false;
    if (device < 0 || std::size_t(device) >= m_show.midiChannelOptions.size())
        return;
    const MidiChannelOption &o = m_show.midiChannelOptions[std::size_t(device)];
    const bool portA = m_form.portText == QLatin1String("A");
    notes = (portA ? o.notesA : o.notesB) != 0;
    fromZero = (portA ? o.pcBaseA : o.pcBaseB) != 0;
}

// Rebuilds the value 1 list for the kind and carries the current value over as a number. It also
// runs when only the channel's display flags differ, called from chooseDevice with the kind
// unchanged.
void MidiControl::chooseKind(const QString &kind)
{
    MidiEditorForm &f = m_form;
    // Must be read before channelFlags overwrites noteNamesMode: the old mode tells whether the
    // value lives in the list index or in the text. With names shown, index 60 is carried as "60".
    const QString carried = f.noteNamesMode ? QString::number(f.val1Index) : f.val1Text;
    f.kindText = kind;
    if (f.deviceIndex >= 0)
        channelFlags(f.deviceIndex, f.noteNamesMode, f.programsFromZero);
    f.val1Items.clear();
    f.val1Index = -1;
    const int n = fieldNumber(carried);
    if (isMidiNoteKind(kind)) {
        if (f.noteNamesMode) {
            f.val1Items = QStringList(noteNameTable().begin(), noteNameTable().begin() + 128);
            // Outside 0..127 no name fits, so the index stays -1 and the text is left as it was.
            if (n >= 0 && n <= 127) {
                f.val1Index = n;
                f.val1Text = f.val1Items.at(n);
            }
        } else {
            f.val1Items = numberItems();
            f.val1Text = carried;
        }
    } else if (kind == kProgramChange) {
        const int bottom = f.programsFromZero ? 0 : 1;
        f.val1Items = numberItems(bottom);
        // Fits the carried number to the 128 listed programs. With programs from 1, a carried 200
        // becomes 128 and 0 becomes 1; with programs from 0, 200 becomes 127.
        f.val1Text = n > bottom + 127 ? QString::number(bottom + 127)
            : n < bottom              ? QString::number(bottom)
                                      : carried;
        // Names belong to note kinds only. If the mode stayed on, the next chooseKind would carry
        // the index instead of the text.
        f.noteNamesMode = false;
    } else if (midiKindNames().contains(kind)) {
        f.val1Items = numberItems();
        f.val1Text = n > 127 ? QStringLiteral("127") : n < 0 ? QStringLiteral("0") : carried;
        f.noteNamesMode = false;
    }
    // The comment described the previous choice. In edit mode it belongs to the event being edited
    // and is kept, so apply can write it back.
    if (!m_editMode)
        f.comment.clear();
    emit formChanged();
}

void MidiControl::chooseDevice(int position)
{
    MidiEditorForm &f = m_form;
    // A position outside the list means no device, which readEditorEvent then refuses for storing
    // and testing.
    f.deviceIndex = position >= 0 && position < f.deviceItems.size() ? position : -1;
    bool notes = false;
    bool fromZero = false;
    if (f.deviceIndex >= 0)
        channelFlags(f.deviceIndex, notes, fromZero);
    // Value 1 is rebuilt only when the new channel shows values differently; otherwise the text
    // stays exactly as typed, even a program number above the list.
    if (f.kindText == kProgramChange && fromZero != f.programsFromZero)
        chooseKind(f.kindText);
    if (isMidiNoteKind(f.kindText) && notes != f.noteNamesMode)
        chooseKind(f.kindText);
    if (!m_editMode)
        f.comment.clear();
    emit formChanged();
}

void MidiControl::choosePort(const QString &port)
{
    // Filling the device list resets the index to -1, so the position is saved first and chosen
    // again below. Position 3 on port A thus becomes position 3 on port B, with port B's name and
    // flags.
    const int remembered = m_form.deviceIndex;
    // Whatever is not exactly "B" counts as port A.
    m_form.portText = port == QLatin1String("B") ? port : QStringLiteral("A");
    if (m_form.portText == QLatin1String("A"))
        Device_Update();
    else
        Device_UpdateB();
    chooseDevice(remembered);
}

void MidiControl::setVal1Text(const QString &text)
{
    m_form.val1Text = text;
    // Typed text no longer matches a list entry. With note names shown, val1FocusLost turns it
    // into an entry again.
    m_form.val1Index = -1;
    emit formChanged();
}

void MidiControl::selectVal1(int position)
{
    if (position < 0 || position >= m_form.val1Items.size())
        return;
    m_form.val1Index = position;
    m_form.val1Text = m_form.val1Items.at(position);
    emit formChanged();
}

void MidiControl::setVal2Text(const QString &text)
{
    m_form.val2Text = text;
    emit formChanged();
}

// Emits no formChanged, unlike the setters for the two values.
void MidiControl::setComment(const QString &text)
{
    m_form.comment = text;
}

void MidiControl::val1FocusLost()
{
    MidiEditorForm &f = m_form;
    const int n = fieldNumber(f.val1Text);
    // Leaves a text within the range untouched, so its spelling is not rewritten.
    const auto clampText = [&f, n](int low, int high) {
        if (n < low)
            f.val1Text = QString::number(low);
        else if (n > high)
            f.val1Text = QString::number(high);
    };
    if (f.kindText == kProgramChange) {
        // Programs above the list carry a bank; the top is bank 5, program 122.
        if (f.programsFromZero)
            clampText(0, 762);
        else
            clampText(1, 763);
    } else if (f.noteNamesMode) {
        if (f.val1Index < 0)
            selectVal1(std::clamp(n, 0, 127));
    } else {
        clampText(0, 127);
    }
    emit formChanged();
}

void MidiControl::val2FocusLost()
{
    const int n = fieldNumber(m_form.val2Text);
    if (n < 0)
        m_form.val2Text = QStringLiteral("0");
    else if (n > 127)
        m_form.val2Text = QStringLiteral("127");
    emit formChanged();
}

// --- Reading the fields ------------------------------------------------------------------------

int MidiControl::val1Number(const QString &kind) const
{
    MidiEditorForm asKind = m_form;
    asKind.kindText = kind;
    if (const MidiValueReading r = readMidiValue1(asKind); r.value)
        return *r.value;
    // Not a value the editor stores: compare what the box shows as its number, so a row
    // loaded from a show with an odd value can still be deleted.
    int value = fieldNumber(m_form.val1Text);
    if (kind == kProgramChange && !m_form.programsFromZero)
        value -= 1;
    return value;
}

// Builds an event that is not yet linked to a cue, or returns nothing when the fields do not allow
// one. A missing kind or device is refused silently; the header cue and unusable values show a
// message. It may complete the form on the way, filling in an empty port or velocity.
std::optional<MidiEvent> MidiControl::readEditorEvent(ReadFor purpose)
{
    MidiEditorForm &f = m_form;
    // A favourite needs only its kind; an event for a cue or a test needs a device too.
    if (f.kindText.isEmpty() || (purpose != ReadFor::Favourite && f.deviceIndex < 0))
        return std::nullopt;
    // Compares the cue number text that load and UpdateMIDI put into the form, so the form has to
    // be up to date with the selection.
    if (purpose == ReadFor::Store && f.cuenum == kHeaderCue) {
        showMessage(PromptIcon::Critical, QStringLiteral("MIDI Command"),
                    QStringLiteral("Cannot add data to default header cue!"));
        return std::nullopt;
    }
    if (f.portText.isEmpty())
        f.portText = QStringLiteral("A");
    // Has to come before the values are read, or an empty velocity would be judged as it stands.
    if (f.kindText == kNoteOn && f.val2Text.trimmed().isEmpty()) {
        f.val2Text = QStringLiteral("100");
        emit formChanged();
    }
    // What is stored or sent is what the boxes say: a text that is no value of this kind
    // is refused with the reason, never taken as some other number.
    MidiValueReading value1 = readMidiValue1(f);
    MidiValueReading value2 = readMidiValue2(f);
    // A favourite may leave value 1 empty; it is filled in where the favourite is used.
    if (purpose == ReadFor::Favourite && !value1.value && f.val1Text.trimmed().isEmpty())
        value1 = { val1Number(f.kindText), {} };
    // Value 1 is checked first and the first problem ends the read, so at most one message
    // appears.
    for (const MidiValueReading *r : { &value1, &value2 }) {
        if (!r->value) {
            showMessage(PromptIcon::Warning, QStringLiteral("MIDI Command"), r->problem);
            return std::nullopt;
        }
    }
    // A favourite leaves the boxes alone, so an empty value 1 stays empty on screen.
    if (purpose != ReadFor::Favourite)
        showValues(*value1.value, *value2.value);
    MidiEvent e;
    e.kind = f.kindText;
    e.device = int16_t(f.deviceIndex);
    e.value1 = clampToInt16(*value1.value);
    e.value2 = clampToInt16(*value2.value);
    e.comment = f.comment;
    e.port = f.portText == QLatin1String("A") ? MIDI_PORT_A : MIDI_PORT_B;
    e.next = MIDI_CHAIN_END;
    return e;
}

void MidiControl::showValues(int value1, int value2)
{
    MidiEditorForm &f = m_form;
    if (isMidiNoteKind(f.kindText) && f.noteNamesMode && value1 >= 0
        && value1 < f.val1Items.size()) {
        f.val1Index = value1;
        f.val1Text = f.val1Items.at(value1);
    } else {
        f.val1Index = -1;
        // Stored programs count from 0, so stored 0 is shown as "1" on a channel that counts from
        // 1.
        f.val1Text = QString::number(
            f.kindText == kProgramChange && !f.programsFromZero ? value1 + 1 : value1);
    }
    // For kinds that do not use value 2, the box is rewritten only if its number differs from the
    // one read.
    if (f.kindText == kNoteOn || needsValue2(f.kindText) || fieldNumber(f.val2Text) != value2)
        f.val2Text = QString::number(value2);
    emit formChanged();
}

// --- Event list and edit mode --------------------------------------------------------------------

QString MidiControl::deviceText(const MidiEvent &e) const
{
    const auto &names = e.port != 0 ? m_show.midiChannelNamesA : m_show.midiChannelNamesB;
    // The name tables keep channel names from entry 1, so device 0 reads entry 1. A device outside
    // the table gives an empty name.
    const int at = e.device + 1;
    return at >= 1 && std::size_t(at) < names.size() ? names[std::size_t(at)] : QString();
}

// A comment replaces the whole text. Otherwise the parts are joined with blanks: Note On, value
// 60, velocity 100 on a channel named "Lead" without note names gives "Lead Note On 60 100 [Port
// A]".
QString MidiControl::rowText(const MidiEvent &e) const
{
    if (!e.comment.isEmpty())
        return e.comment;
    const QString port = e.port != 0 ? QStringLiteral("[Port A]") : QStringLiteral("[Port B]");
    QStringList parts { deviceText(e), e.kind };
    if (e.kind == kProgramChange) {
        parts << QString::number(shownProgramNumber(m_show, e));
    } else if (isMidiNoteKind(e.kind)) {
        bool byName = false;
        if (e.device >= 0 && std::size_t(e.device) < m_show.midiChannelOptions.size()) {
            // Looked up by the event's own port; channelFlags would use the port chosen in the
            // form, which may be another one.
            const MidiChannelOption &o = m_show.midiChannelOptions[std::size_t(e.device)];
            byName = (e.port != 0 ? o.notesA : o.notesB) != 0;
        }
        parts << (byName && e.value1 >= 0 && e.value1 <= 127
                      ? noteNameTable()[std::size_t(e.value1)]
                      : QString::number(e.value1));
        if (e.kind == kNoteOn)
            parts << QString::number(e.value2);
    } else {
        parts << QString::number(e.value1) << QString::number(e.value2);
    }
    parts << port;
    return parts.join(QLatin1Char(' '));
}

// Appends a row worded from the form and selects it, where UpdateMIDI would rebuild the list and
// lose the selection. The form must still hold the values of the event just stored.
void MidiControl::fillEventList(int eventIndex)
{
    const MidiEditorForm &f = m_form;
    QString text = f.comment;
    if (text.isEmpty()) {
        const QString device = f.deviceIndex >= 0 ? f.deviceItems.value(f.deviceIndex) : QString();
        text = device + u' ' + f.kindText + u' ' + f.val1Text;
        if (f.kindText != kProgramChange)
            text += u' ' + f.val2Text;
        text += QStringLiteral(" [Port ") + f.portText + u']';
    }
    m_rows.push_back({ text, eventIndex });
    m_selectedRow = int(m_rows.size()) - 1;
    emit listChanged();
}

void MidiControl::itemClick(int row)
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return;
    m_selectedRow = row;
    const MidiEvent *found = m_store.event(m_rows[std::size_t(row)].eventIndex);
    // The event is gone from the store: the row is marked as selected, but the fields keep their
    // contents.
    if (!found) {
        emit listChanged();
        return;
    }
    // Works on a copy, because the calls below emit formChanged and connected handlers may run
    // before the fields are complete.
    const MidiEvent e = *found;
    choosePort(e.port != 0 ? QStringLiteral("A") : QStringLiteral("B"));
    chooseDevice(e.device);
    chooseKind(e.kind);
    MidiEditorForm &f = m_form;
    // Set after the three choose calls, since outside edit mode they clear the comment.
    f.comment = e.comment;
    bool notes = false;
    bool fromZero = false;
    if (f.deviceIndex >= 0)
        channelFlags(f.deviceIndex, notes, fromZero);
    if (isMidiNoteKind(e.kind)) {
        f.noteNamesMode = notes;
        if (notes && e.value1 >= 0 && e.value1 < f.val1Items.size()) {
            selectVal1(e.value1);
        } else {
            // A value no note name stands for is shown as the number it is.
            f.val1Text = QString::number(e.value1);
            f.val1Index = -1;
        }
        if (e.kind == kNoteOn)
            f.val2Text = QString::number(e.value2);
    } else if (e.kind == kProgramChange) {
        f.programsFromZero = fromZero;
        // Written after chooseKind, which carries the previous text and holds it to the listed
        // programs. A stored 200 is therefore shown as 201, or as 200 when programs count from 0.
        f.val1Text = QString::number(fromZero ? e.value1 : e.value1 + 1);
        f.val1Index = -1;
    } else {
        f.val1Text = QString::number(e.value1);
        f.val1Index = -1;
        f.val2Text = QString::number(e.value2);
    }
    emit listChanged();
    emit formChanged();
}

void MidiControl::doubleClick()
{
    if (m_rows.empty() || m_selectedRow < 0)
        return;
    // The event and its cue are remembered here, so apply still writes to them if another row or
    // cue is selected in the meantime.
    m_editEventIndex = m_rows[std::size_t(m_selectedRow)].eventIndex;
    m_editCueIndex = selectedCue();
    m_editMode = true;
    emit editModeChanged();
}

void MidiControl::leaveEditMode()
{
    m_editMode = false;
    emit editModeChanged();
}

void MidiControl::endEditMode()
{
    if (m_editMode)
        leaveEditMode();
}

// Updates the cue's "Mem" cell from the mixer's program change text. Does nothing when the column
// is off, no view is linked or the cue does not exist.
void MidiControl::refreshMem(int cueIndex)
{
    const CueRecord *c = m_store.cue(cueIndex);
    if (config().appearance.colMem != 0 && m_views.setMemCell && c)
        m_views.setMemCell(c->listRow, m_mixer.getMixerPC(cueIndex));
}

// --- Store operations ----------------------------------------------------------------------------

void MidiControl::add()
{
    // A cue holds 16 events from the editor; replication may have put more in it.
    if (m_rows.size() >= 16)
        return;
    const std::optional<MidiEvent> e = readEditorEvent(ReadFor::Store);
    if (!e)
        return;
    const int cue = selectedCue();
    const int index = m_store.allocateMidiEvent();
    // Index 0 means that no event could be allocated. If only the cue is missing, the event just
    // taken is given back, or it would stay occupied without belonging to a chain.
    if (index == 0 || !m_store.cue(cue)) {
        if (index != 0)
            m_store.freeMidiEvent(index);
        declarations::showErrorBox(QStringLiteral("MIDIControl add_click"),
                                   QStringLiteral("Unable to add new MIDI item"), kErrorTitle);
        return;
    }
    MidiEvent &rec = *m_store.event(index);
    // The whole record is overwritten below, so its spare field is saved and restored around the
    // assignment.
    const int16_t spare = rec.spare;
    rec = *e;
    rec.spare = spare;
    m_store.appendMidiEventToCue(cue, index);
    // Must precede clearing the comment, because the row text is taken from the form.
    fillEventList(index);
    if (expandedOn() && m_views.addExpanded)
        m_views.addExpanded();
    refreshMem(cue);
    m_form.comment.clear();
    emit formChanged();
}

void MidiControl::apply()
{
    if (!m_editMode)
        return;
    const std::optional<MidiEvent> e = readEditorEvent(ReadFor::Store);
    if (!e)
        return;
    // The event may have been removed since edit mode began; then edit mode ends and an error is
    // shown.
    MidiEvent *rec = m_store.event(m_editEventIndex);
    if (!rec) {
        leaveEditMode();
        declarations::showErrorBox(QStringLiteral("MIDI Control apply_click"),
                                   QStringLiteral("Unable to successfully update event"),
                                   kErrorTitle);
        return;
    }
    // Copied field by field to leave next and spare alone. Assigning the whole event would set
    // next to the end mark and cut off the events behind it in the chain.
    rec->kind = e->kind;
    rec->device = e->device;
    rec->value1 = e->value1;
    rec->value2 = e->value2;
    rec->comment = e->comment;
    rec->port = e->port;
    leaveEditMode();
    UpdateMIDI();
    // Uses the cue remembered by doubleClick, while UpdateMIDI above lists the cue selected now.
    if (expandedOn() && m_views.editMidiExp)
        m_views.editMidiExp(m_editCueIndex);
    refreshMem(m_editCueIndex);
}

void MidiControl::del()
{
    if (m_rows.empty() || m_selectedRow < 0)
        return;
    const int index = m_rows[std::size_t(m_selectedRow)].eventIndex;
    const MidiEvent *e = m_store.event(index);
    if (!e)
        return;
    // Only the event the fields still show is deleted.
    const MidiEditorForm &f = m_form;
    const bool program = e->kind == kProgramChange;
    // The fields may have been changed since the row was clicked, and then nothing happens. Value
    // 1 is compared in stored form: with programs from 1, a box showing 5 matches a stored 4.
    // Value 2 is left out for programs, as itemClick does not load it for them.
    if (f.kindText != e->kind || f.deviceIndex != e->device || val1Number(e->kind) != e->value1
        || (!program && fieldNumber(f.val2Text) != e->value2))
        return;
    const int cue = selectedCue();
    // Unlink first and free afterwards, so that no chain leads to a freed event. If unlinking
    // fails, the event is not freed.
    if (!m_store.unlinkMidiEvent(cue, index)) {
        declarations::showErrorBox(QStringLiteral("MIDIControl del_click"),
                                   QStringLiteral("Unable to successfully delete event"),
                                   kErrorTitle);
        return;
    }
    m_store.freeMidiEvent(index);
    UpdateMIDI();
    if (expandedOn() && m_views.delExpanded)
        m_views.delExpanded();
    refreshMem(cue);
}

void MidiControl::DeleteMIDIEvent(const std::vector<ExpandedRow> &rows, int inspectPos,
                                  int cueIndex)
{
    // Up from the row above over this cue's MIDI rows; the cue's own row stops the walk
    // whatever its description says.
    int stop = std::min(inspectPos - 1, int(rows.size()));
    while (stop >= 1 && rows[std::size_t(stop - 1)].cueColumn.isEmpty()
           && rows[std::size_t(stop - 1)].description.startsWith(QLatin1String("-MI")))
        --stop;
    deleteMidiEventAt(cueIndex, inspectPos - stop - 1);
    if (m_views.delExpanded)
        m_views.delExpanded();
}

bool MidiControl::deleteMidiEventAt(int cueIndex, int ordinal)
{
    const std::vector<int> chain = m_store.chainOf(cueIndex);
    bool deleted = false;
    // An ordinal outside the chain deletes nothing and returns false; the rows are still rebuilt
    // below.
    if (ordinal >= 0 && std::size_t(ordinal) < chain.size()) {
        const int index = chain[std::size_t(ordinal)];
        deleted = m_store.unlinkMidiEvent(cueIndex, index);
        if (deleted)
            m_store.freeMidiEvent(index);
    }
    UpdateMIDI();
    return deleted;
}

// Changes the store only. The rows keep their old contents until the next UpdateMIDI.
void MidiControl::DeleteAll()
{
    m_store.deleteAll(selectedCue());
}

int MidiControl::pasteMidiCue(int originalCue, int newCue)
{
    return m_store.pasteMidiCue(originalCue, newCue);
}

// --- Sending
// -----------------------------------------------------------------------------------------

bool MidiControl::CueMIDI()
{
    m_sender.sendCue(m_store, selectedCue(), mixerSnapshot());
    UpdateMIDI();
    return true;
}

void MidiControl::test()
{
    std::optional<MidiEvent> e = readEditorEvent(ReadFor::Test);
    if (!e)
        return;
    // A program typed below the list's first entry counts as program 0.
    if (e->kind == kProgramChange && e->value1 < 0)
        e->value1 = 0;
    m_sender.sendMidiEvent(*e, mixerSnapshot());
}

void MidiControl::reset()
{
    m_sender.output().ALLNOTESOFF();
}

void MidiControl::resetcontrollers()
{
    m_sender.output().resetcontrollers();
}

// --- Favourites and key zones --------------------------------------------------------------------

void MidiControl::addFavourites()
{
    const std::optional<MidiEvent> fav = readEditorEvent(ReadFor::Favourite);
    if (!fav)
        return;
    // Entry 0 is a placeholder that keeps favourites numbered from 1; the first one added gets
    // index 1, and addFromMidiFavourites rejects 0.
    if (m_show.midiFavourites.empty())
        m_show.midiFavourites.emplace_back();
    m_show.midiFavourites.push_back(*fav);
    emit formChanged();
}

void MidiControl::addFromMidiFavourites(int favouritesIndex)
{
    if (m_rows.size() >= 16)
        return;
    const auto &favs = m_show.midiFavourites;
    const int cue = selectedCue();
    const bool known = favouritesIndex >= 1 && std::size_t(favouritesIndex) < favs.size();
    // The favourite and the cue are checked before allocating, so the error path has nothing to
    // give back. Index 0 then stands for an unknown favourite, a missing cue or a failed
    // allocation.
    const int index = known && m_store.cue(cue) ? m_store.allocateMidiEvent() : 0;
    if (index == 0) {
        declarations::showErrorBox(QStringLiteral("MIDIControl addFromMidiFavourites"),
                                   QStringLiteral("Unable to add new MIDI item"), kErrorTitle);
        return;
    }
    const MidiEvent &fav = favs[std::size_t(favouritesIndex)];
    MidiEvent &rec = *m_store.event(index);
    rec.kind = fav.kind;
    rec.device = fav.device;
    rec.value1 = fav.value1;
    rec.value2 = fav.value2;
    rec.comment = fav.comment;
    rec.port = fav.port;
    // The record starts as the end of a chain; appending then links it behind the cue's last
    // event.
    rec.next = MIDI_CHAIN_END;
    m_store.appendMidiEventToCue(cue, index);
    // The form does not hold the favourite's values, so the row text has to come from the store
    // and not from fillEventList.
    UpdateMIDI();
    if (expandedOn() && m_views.addExpanded)
        m_views.addExpanded();
    refreshMem(cue);
}

void MidiControl::zoneExplorerInput(int channel, int note, const QString &description,
                                    const QString &port)
{
    // Port, then device, then kind, so that the note is selected in the list that fits this
    // channel. The description follows them because they clear the comment outside edit mode.
    if (m_form.portText != port)
        choosePort(port);
    chooseDevice(channel);
    chooseKind(kNoteOn);
    m_form.comment = description;
    selectVal1(note);
    m_form.val2Text = QStringLiteral("100");
    // Goes through the normal add, so the limit of 16 events and the refusal of the header cue
    // apply to picks as well.
    add();
}

MidiControl &MIDIControl()
{
    // Created on the first call and never deleted, so it remains valid while other static objects
    // are destroyed at exit. No settings are passed, which makes config use the program's own.
    static MidiControl *instance = new MidiControl(showData(), clist());
    return *instance;
}

} // namespace kvx
