/*
 * Shows the show's favourite events as a table of texts, edits them in place and hands a chosen
 * row to a cue or a sequence. Rows count from 1, because entry 0 of midiFavourites is a filler.
 * startEdit() prepares a cell's editor and acceptEdit() stores its result; for Data1 they share
 * m_noteNames and m_zeroBased, so startEdit() must run first on the same cell. The callbacks in
 * m_links are optional and tested before each call.
 */
#include "midi/events/midi_favourites.h"

#include "midi/events/midi_definitions.h"
#include "midi/events/midi_editor_form.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

namespace {

const QString kFavouriteProgramChange = QStringLiteral("Program Change");

// The position in this list is the note number, which acceptEdit() relies on when it stores a
// position.
QStringList noteItems()
{
    QStringList items;
    for (int n = 0; n < 128; ++n)
        items << MIDIDefinitions::noteName(n);
    return items;
}

} // namespace

MidiFavourites::MidiFavourites(ShowData &show, QObject *parent)
    : QObject(parent)
    , m_show(show)
{
}

void MidiFavourites::open(int calledFrom)
{
    m_calledFrom = calledFrom;
    m_open = true;
    // Puts in the filler entry, so that a favourite added behind it becomes row 1.
    if (m_show.midiFavourites.empty())
        m_show.midiFavourites.emplace_back();
    if (m_links.lockMain)
        m_links.lockMain();
    emit changed();
}

void MidiFavourites::close()
{
    // A second call does nothing, so the callbacks run and closed() is emitted once per opening.
    if (!m_open)
        return;
    m_open = false;
    // The value 2 stands for a call from the sequence dialog: control returns through
    // enableSequenceDialog, and unlockMain is not called.
    if (m_calledFrom == 2) {
        if (m_links.enableSequenceDialog)
            m_links.enableSequenceDialog();
    } else if (m_links.unlockMain) {
        m_links.unlockMain();
    }
    emit closed();
}

QString MidiFavourites::addCaption() const
{
    return m_calledFrom == 2 ? QStringLiteral("Add to Seq") : QStringLiteral("Add to Cue");
}

QStringList MidiFavourites::headers()
{
    return { QStringLiteral("Device"), QStringLiteral("Port"),   QStringLiteral("Action"),
             QStringLiteral("Data 1"), QStringLiteral("Data 2"), QStringLiteral("Comment") };
}

QStringList MidiFavourites::keys()
{
    return { QStringLiteral("device"), QStringLiteral("port"),  QStringLiteral("action"),
             QStringLiteral("data1"),  QStringLiteral("data2"), QStringLiteral("comment") };
}

int MidiFavourites::rowCount() const
{
    // The filler is not counted, and a list without even that gives 0 rather than -1.
    return std::max(0, int(m_show.midiFavourites.size()) - 1);
}

MidiEvent *MidiFavourites::favourite(int row) const
{
    // Refusing row 0 keeps the filler from being shown, edited or deleted. The pointer is good
    // only until the list changes size.
    if (row < 1 || row > rowCount())
        return nullptr;
    return &m_show.midiFavourites[std::size_t(row)];
}

void MidiFavourites::optionsOf(const MidiEvent &f, bool &notes, bool &fromZero) const
{
    notes = false;
    fromZero = false;
    // A channel without options falls back to plain note numbers and programs counted from 1.
    if (f.device < 0 || std::size_t(f.device) >= m_show.midiChannelOptions.size())
        return;
    const MidiChannelOption &o = m_show.midiChannelOptions[std::size_t(f.device)];
    notes = (f.port != 0 ? o.notesA : o.notesB) != 0;
    fromZero = (f.port != 0 ? o.pcBaseA : o.pcBaseB) != 0;
}

QString MidiFavourites::data1Text(const MidiEvent &f) const
{
    bool notes = false;
    bool fromZero = false;
    optionsOf(f, notes, fromZero);
    // Programs are stored from 0: a stored 4 shows as \"4\" or \"5\", depending on the channel's
    // option.
    if (f.kind == kFavouriteProgramChange)
        return QString::number(fromZero ? f.value1 : f.value1 + 1);
    if (isMidiNoteKind(f.kind))
        return notes && f.value1 >= 0 && f.value1 <= 127 ? MIDIDefinitions::noteName(f.value1)
                                                         : QString::number(f.value1);
    if (midiKindNames().contains(f.kind))
        return QString::number(f.value1);
    return {};
}

QString MidiFavourites::cell(int row, int column) const
{
    const MidiEvent *f = favourite(row);
    if (!f)
        return {};
    switch (column) {
    case Device: {
        const auto &names = f->port != 0 ? m_show.midiChannelNamesA : m_show.midiChannelNamesB;
        // The channel name lists keep channel 1 at entry 1, so device 0 reads entry 1. A missing
        // entry gives an empty cell.
        const int at = f->device + 1;
        return at >= 1 && std::size_t(at) < names.size() ? names[std::size_t(at)] : QString();
    }
    case Port:
        return f->port != 0 ? QStringLiteral("A") : QStringLiteral("B");
    case Action:
        return f->kind;
    case Data1:
        return data1Text(*f);
    case Data2:
        return QString::number(f->value2);
    case Comment:
        return f->comment;
    default:
        return {};
    }
}

MidiFavourites::Editor MidiFavourites::startEdit(int row, int column)
{
    Editor e;
    const MidiEvent *f = favourite(row);
    if (!f)
        return e;
    switch (column) {
    case Device:
        // Names 0..15 belong to port A and 16..31 to port B, so the list position is the channel
        // index for either port.
        for (int n = 0; n < 16; ++n)
            e.items << m_show.midiDeviceNames.name((f->port != 0 ? 0 : 16) + n);
        e.position = f->device;
        break;
    case Port:
        e.items = { QStringLiteral("A"), QStringLiteral("B") };
        e.position = f->port != 0 ? 0 : 1;
        break;
    case Action:
        e.items = midiKindNames();
        e.position = int(e.items.indexOf(f->kind));
        break;
    case Data1: {
        // The flags are kept in members so that acceptEdit() reads the text on the same scale this
        // list shows. The branches below switch off the flag that does not apply to the kind.
        optionsOf(*f, m_noteNames, m_zeroBased);
        if (isMidiNoteKind(f->kind)) {
            e.items = m_noteNames ? noteItems() : numberItems();
            m_zeroBased = false;
        } else if (f->kind == kFavouriteProgramChange) {
            e.items = numberItems(m_zeroBased ? 0 : 1);
            m_noteNames = false;
        } else {
            e.items = numberItems();
            m_noteNames = m_zeroBased = false;
        }
        e.digitsOnly = true;
        break;
    }
    case Data2:
        e.items = numberItems();
        e.digitsOnly = true;
        break;
    case Comment:
        e.list = false;
        break;
    default:
        break;
    }
    // When no list position fits, as with a kind that is not in the list, the editor starts with
    // the text the cell shows.
    e.text = e.position >= 0 && e.position < e.items.size() ? e.items.at(e.position)
                                                            : cell(row, column);
    return e;
}

QString MidiFavourites::acceptEdit(int row, int column, const QString &text, int position)
{
    MidiEvent *f = favourite(row);
    if (!f)
        return {};
    const int number = fieldNumber(text);
    switch (column) {
    case Device:
        // A text that matches no list entry leaves the channel as it was.
        if (position >= 0 && position <= 15)
            f->device = int16_t(position);
        break;
    case Port:
        f->port = text == QLatin1String("A") ? 255 : 0;
        break;
    case Action:
        // Only the kind changes; value1 stays and is shown by the new kind's rules. A stored 60
        // that read \"C3\" reads \"61\" as a program counted from 1.
        f->kind = text;
        break;
    case Data1:
        if (f->kind == kFavouriteProgramChange) {
            const int low = m_zeroBased ? 0 : 1;
            // Clamped on the shown scale, then lowered to the stored one: counted from 1, 5 stores
            // 4 and 900 stores 763 - 1 = 762.
            f->value1 = int16_t(std::clamp(number, low, low + 762) - low);
        } else if (isMidiNoteKind(f->kind) && m_noteNames && position >= 0) {
            // With names listed the position is the note, so picking \"C3\" at position 60 stores
            // 60.
            f->value1 = int16_t(position);
        } else {
            f->value1 = int16_t(std::clamp(number, 0, 127));
        }
        break;
    case Data2:
        f->value2 = int16_t(std::clamp(number, 0, 127));
        break;
    case Comment:
        f->comment = text;
        break;
    default:
        break;
    }
    emit changed();
    // Returns the cell as now stored, so the caller can show the clamped value: 200 typed in Data2
    // comes back as \"127\".
    return cell(row, column);
}

void MidiFavourites::addSelected(int row)
{
    // The callback gets the row number, not the record, and runs before close(). A row that names
    // no favourite adds nothing, but the display still closes.
    if (favourite(row)) {
        if (m_calledFrom == 2) {
            if (m_links.addToSequence)
                m_links.addToSequence(row);
        } else if (m_links.addToCue) {
            m_links.addToCue(row);
        }
    }
    close();
}

void MidiFavourites::deleteRow(int row)
{
    if (!favourite(row))
        return;
    // Entry and row numbers agree because of the filler, so row is the offset itself. Later rows
    // move up by one, so row numbers held elsewhere must be read again.
    m_show.midiFavourites.erase(m_show.midiFavourites.begin() + row);
    emit changed();
}

MidiFavourites &midiFavouritesDisplay()
{
    // Created on the first call and never deleted, so its destructor does not run at program exit.
    static MidiFavourites *instance = new MidiFavourites(showData());
    return *instance;
}

} // namespace kvx
