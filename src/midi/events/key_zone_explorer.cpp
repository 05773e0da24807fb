/*
 * Holds the state behind the key zone window: port, channel, selected row, note descriptions, and
 * a pick that hands a note to a caller. changed() announces a new state, and the window itself is
 * reached through optional hooks in m_links, each tested before its call. Descriptions are read
 * from and written to the show's tables directly. A pick starts in showFromMC() or showFromSE()
 * and ends in endPick() or unload(). Rows count from 1, m_channel and notes from 0.
 */
#include "midi/events/key_zone_explorer.h"

#include "midi/events/midi_definitions.h"
#include "midi/events/midi_editor_form.h"
#include "midi/ports/midi_out.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

namespace {

const QString kCaption = QStringLiteral("MIDI Keyzone Explorer");

} // namespace

KeyZoneExplorer::KeyZoneExplorer(ShowData &show, MidiOut *out, QObject *parent)
    : QObject(parent)
    , m_show(show)
    , m_out(out)
{
}

void KeyZoneExplorer::load()
{
    m_loaded = true;
    m_show.workspaceLayout.zoneExplorer.loaded = -1;
    m_channel = 0;
    choosePort(QStringLiteral("A"));
}

void KeyZoneExplorer::browse()
{
    if (!m_loaded)
        load();
    m_open = true;
    if (m_links.showWindow)
        m_links.showWindow();
    emit changed();
}

void KeyZoneExplorer::showFromMC()
{
    if (!m_loaded)
        load();
    m_pickMode = 1;
    // A window that was already open stays open after the pick; one opened here also locks the
    // main window and is closed by endPick().
    m_keepOpen = true;
    if (!m_open) {
        if (m_links.showWindow)
            m_links.showWindow();
        if (m_links.lockMain)
            m_links.lockMain();
        m_open = true;
        m_keepOpen = false;
    }
    m_caption = kCaption + QStringLiteral(" - Add to MIDI Command");
    emit changed();
}

void KeyZoneExplorer::showFromSE()
{
    // showFromMC() sets mode 1 and its own caption, so both are replaced after it, not before.
    showFromMC();
    m_pickMode = 2;
    m_caption = kCaption + QStringLiteral(" - Add to Sequence");
    emit changed();
}

void KeyZoneExplorer::unload()
{
    if (m_pickMode == 2 && m_links.enableSequenceDialog)
        m_links.enableSequenceDialog();
    if (m_pickMode != 0 && m_links.unlockMain)
        m_links.unlockMain();
    m_pickMode = 0;
    m_open = false;
    m_loaded = false;
    m_caption = kCaption;
    m_show.workspaceLayout.zoneExplorer.loaded = 0;
    m_show.workspaceLayout.zoneExplorer.visible = 0;
    emit changed();
}

QString KeyZoneExplorer::noteCell(int note)
{
    return QStringLiteral("%1   %2")
        .arg(note, 3, 10, QLatin1Char('0'))
        .arg(MIDIDefinitions::noteName(note));
}

// Returns a reference into the show's own table, so assigning to it edits the show. The channel is
// 1 to 16, the note 0 to 127; a port other than "A" means B.
QString &KeyZoneExplorer::zoneText(int channel, int note) const
{
    Array2D<QString> &table
        = m_port == QLatin1String("A") ? m_show.keyZoneNamesA : m_show.keyZoneNamesB;
    // A show reset makes the tables; a table of another size is made anew rather than
    // read outside its bounds.
    if (table.upperBound1() != 16 || table.upperBound2() != 127)
        table.redim(16, 127);
    return table(channel, note);
}

QString KeyZoneExplorer::descriptionCell(int row) const
{
    if (row < 1 || row > 128)
        return {};
    return zoneText(m_channel + 1, row - 1);
}

QStringList KeyZoneExplorer::channelNames() const
{
    const auto &names
        = m_port == QLatin1String("A") ? m_show.midiChannelNamesA : m_show.midiChannelNamesB;
    QStringList out;
    // Entry 0 is skipped. The list has 16 names whatever the table's size, with empty ones for
    // missing entries.
    for (int ch = 1; ch <= 16; ++ch)
        out << (std::size_t(ch) < names.size() ? names[std::size_t(ch)] : QString());
    return out;
}

void KeyZoneExplorer::choosePort(const QString &port)
{
    m_port = port == QLatin1String("A") ? port : QStringLiteral("B");
    // The channel position and the selected row stay.
    if (m_row >= 1)
        m_description = descriptionCell(m_row);
    emit changed();
}

void KeyZoneExplorer::chooseChannel(int position)
{
    if (position < 0 || position > 15)
        return;
    m_channel = position;
    emit changed();
}

void KeyZoneExplorer::clickRow(int row)
{
    if (row < 1 || row > 128)
        return;
    m_row = row;
    m_description = descriptionCell(row);
    emit changed();
}

void KeyZoneExplorer::setDescription(const QString &text)
{
    m_description = text;
    // Each edit goes into the show at once; with no row selected only the field's text is kept.
    if (m_row >= 1)
        zoneText(m_channel + 1, m_row - 1) = text;
    emit changed();
}

void KeyZoneExplorer::endPick()
{
    if (!m_keepOpen && m_pickMode != 0) {
        const int mode = m_pickMode;
        // The mode is cleared before the window closes: should closing lead to unload(), that
        // finds no pick and does not run the same hooks a second time.
        m_pickMode = 0;
        m_open = false;
        if (m_links.closeWindow)
            m_links.closeWindow();
        if (mode == 2 && m_links.enableSequenceDialog)
            m_links.enableSequenceDialog();
        if (m_links.unlockMain)
            m_links.unlockMain();
    }
    m_pickMode = 0;
    m_caption = kCaption;
    emit changed();
}

void KeyZoneExplorer::doubleClick()
{
    const int note = m_row - 1;
    if (m_row >= 1) {
        if (m_pickMode == 1 && m_links.pickForMidiCommand)
            m_links.pickForMidiCommand(m_channel, note, m_description, m_port);
        else if (m_pickMode == 2 && m_links.pickForSequence)
            m_links.pickForSequence(m_channel, note, m_description);
    }
    // The pick ends even when no row was selected and nothing was handed over.
    endPick();
}

static MidiOut &outOf(MidiOut *out)
{
    return out ? *out : midiout();
}

void KeyZoneExplorer::mouseUp(int x)
{
    if (x >= 20 || m_row < 1)
        return;
    // Note-on: position 2 gives status 0x92, MIDI channel 3. The m_last fields keep what was sent,
    // so cancelLast() stops that note even after the channel or port has changed.
    outOf(m_out).MIDISendNow(0x90 + m_channel, m_row - 1, velocity(), m_port);
    m_lastChannel = m_channel + 1;
    m_lastNote = m_row - 1;
    m_lastPort = m_port;
    m_lastText = QStringLiteral("CH%1 %2 [%3]").arg(m_lastChannel).arg(m_lastNote).arg(m_port);
    emit changed();
}

void KeyZoneExplorer::cancelLast()
{
    // Nothing was auditioned yet: there is no note to stop.
    if (m_lastChannel == 0)
        return;
    // m_lastChannel counts from 1, so adding it to 0x7F gives note-off 0x80 for channel 1 up to
    // 0x8F for channel 16.
    outOf(m_out).MIDISendNow(0x7F + m_lastChannel, m_lastNote, 0,
                             m_lastPort == QLatin1String("A") ? m_lastPort : QStringLiteral("B"));
}

void KeyZoneExplorer::notesOff()
{
    outOf(m_out).ALLNOTESOFF();
}

int KeyZoneExplorer::velocity() const
{
    return std::clamp(fieldNumber(m_velocity), 0, 127);
}

void KeyZoneExplorer::setVelocityText(const QString &text)
{
    const int n = fieldNumber(text);
    // Only a value out of range is rewritten: 300 becomes 127, -5 becomes 0, other text stays as
    // typed.
    m_velocity = n > 127 ? QStringLiteral("127") : n < 0 ? QStringLiteral("0") : text;
    emit changed();
}

bool KeyZoneExplorer::velocityKeyAccepted(const QString &text, int selectedLength, QChar key)
{
    if (key == QChar(8))
        return true;
    if (key < u'0' || key > u'9')
        return false;
    // With four characters in the field a further digit needs at least three of them selected; a
    // value above 127 is left to setVelocityText().
    return !(text.size() > 3 && selectedLength < 3);
}

KeyZoneExplorer &zoneExplorer()
{
    // Made on first use and never deleted, so no destructor runs at exit.
    static KeyZoneExplorer *instance = new KeyZoneExplorer(showData());
    return *instance;
}

} // namespace kvx
