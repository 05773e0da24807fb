/*
 * Turns the fields of a three-tab form into MSC, MMC or sysex bytes and keeps the resulting events
 * in the selected cue's chain. Setters write into m_form and mostly end in fieldChanged, which
 * rebuilds the output text and tells the window. The same messageBytes feeds that text, the stored
 * events and the test send, so the three agree. Each entry of m_rows ties a list row to its event
 * index in the store: a click loads that event into the form, a double click starts edit mode, and
 * apply writes the fields back.
 */
#include "midi/msc/msc_control.h"

#include "cuelist/cue_list.h"
#include "midi/msc/midi_out_msc_output.h"
#include "midi/msc/msc_tables.h"
#include "midi/ports/midi_out.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

namespace {

// Shown in the time fields while they are disabled, in the order of timeField's numbers.
const QString kPlaceholders[5] = { QStringLiteral("hh"), QStringLiteral("mm"), QStringLiteral("ss"),
                                   QStringLiteral("fr"), QStringLiteral("sf") };

// Field numbers run from 0 for hours to 4 for subframes; any other number gives null, which
// callers taking a number from outside must check.
QString *timeField(msc::MscTime &t, int field)
{
    QString *fields[5] = { &t.hours, &t.mins, &t.secs, &t.frames, &t.subframes };
    return field >= 0 && field < 5 ? fields[field] : nullptr;
}

// Row 0 is port A and is stored as 255, row 1 is port B and is stored as 0. Any other non-zero
// byte also reads back as row 0.
int portRowOf(uint8_t port)
{
    return port != 0 ? 0 : 1;
}

uint8_t portByteOfRow(int row)
{
    return row == 0 ? 255 : 0;
}

QString valueRow(int row)
{
    // The value() call gives an empty string for a row outside the list, so an odd stored device
    // number shows as a blank.
    return msc::valueRowNames().value(row);
}

QString timeText(const msc::MscTime &t)
{
    return t.hours + u':' + t.mins + u':' + t.secs + u':' + t.frames + u':' + t.subframes;
}

} // namespace

MscControl::MscControl(ShowData &show, CueList &cueList, QObject *parent)
    : QObject(parent)
    , m_show(show)
    , m_cueList(cueList)
    , m_store(show)
    , m_sender(m_store)
{
}

int MscControl::selectedCue() const
{
    return m_cueList.state().selectedCueIndex;
}

bool MscControl::expandedOn() const
{
    // The hook, when one is set, takes precedence over the stored setting.
    return m_expanded.on ? m_expanded.on() : settings().general.expandedView != 0;
}

// --- Opening and refresh -------------------------------------------------------------------

void MscControl::load()
{
    m_form = MscForm {};
    m_form.tab = MscForm::MscTab;
    applyCommandFieldStates(0);
    // Must follow the call above, which may enable the time fields for command row 0; the form
    // opens with placeholders either way.
    setTimeEnabled(false);
    m_form.cueNumber = m_cueList.view().selectedCue;
    m_loaded = true;
    fieldChanged();
}

// Reads the list anew from the selected cue's chain and drops the selection, so a row must be
// clicked again before it can be deleted or edited. The input fields keep their content; only the
// cue number is refreshed.
void MscControl::updatemsc()
{
    m_form.cueNumber = m_cueList.view().selectedCue;
    m_rows.clear();
    m_selectedRow = -1;
    const int cue = selectedCue();
    for (int index : m_store.chain(cue))
        m_rows.push_back({ rowText(m_store.event(index), QStringLiteral(" [Device ")), index });
    emit formChanged();
    emit listChanged();
}

// A Locate event reads like "MMC Locate 01:02:03:04:05 [Device ...]"; other MMC commands leave out
// the time. The prefix comes from the caller, since the blanks before the bracket differ between a
// refreshed and an added row.
QString MscControl::rowText(const MscEvent &e, const QString &devicePrefix) const
{
    QString text;
    switch (e.eventType) {
    case 0:
        text = QStringLiteral("MSC ") + msc::commandName(msc::mscCommandNames().value(e.command));
        if (!e.qNumber.isEmpty())
            text += u' ' + e.qNumber;
        return text + QStringLiteral(" - ") + msc::mscCommandFormatNames().value(e.commandFormat)
            + devicePrefix + valueRow(e.device) + u']';
    case 1: {
        const QString name = msc::commandName(msc::mmcCommandNames().value(e.command));
        text = QStringLiteral("MMC ") + name;
        if (name == QLatin1String("Locate"))
            text += u' ' + timeText({ e.hours, e.mins, e.secs, e.frames, e.subframes });
        return text + devicePrefix + valueRow(e.device) + u']';
    }
    default:
        // Counts the bytes that were built, not the characters that were typed.
        return QStringLiteral("SYSEX (%1 bytes)").arg(e.outputString.size());
    }
}

// A row added by add: the event was just written from the fields, so its text is the
// refreshed row's, but with two blanks before "[Device" as the list has always shown it.
void MscControl::appendRow(int eventIndex)
{
    m_rows.push_back(
        { rowText(m_store.event(eventIndex), QStringLiteral("  [Device ")), eventIndex });
    m_selectedRow = int(m_rows.size()) - 1;
    emit listChanged();
}

// --- Field input ---------------------------------------------------------------------------

void MscControl::formChange()
{
    emit formChanged();
}

// For input that can change the message. The port is not part of the bytes, so setPortRow uses
// formChange and skips the rebuild.
void MscControl::fieldChanged()
{
    rebuildOutput();
    emit formChanged();
}

// Overwrites all five fields even when the state stays the same, so typed times are lost on each
// call. Code that loads an event must therefore fill in the times afterwards.
void MscControl::setTimeEnabled(bool on)
{
    m_form.timeEnabled = on;
    for (int i = 0; i < 5; ++i)
        *timeField(m_form.page.time, i) = on ? QStringLiteral("00") : kPlaceholders[i];
}

// Enables the fields that the command uses. Unused hex data, set lists and macro are also reset,
// so no value left from an earlier command lingers in a disabled field.
void MscControl::applyCommandFieldStates(int row)
{
    if (row < 0 || row >= msc::kMscCommandRows)
        return;
    const msc::CommandFieldUse use = msc::fieldUse(row);
    MscForm &f = m_form;
    f.hexEnabled = use.hex;
    if (!use.hex)
        f.page.hexString.clear();
    switch (use.cue) {
    case msc::CueFields::All:
        f.qNumberEnabled = f.qListEnabled = f.qPathEnabled = true;
        break;
    case msc::CueFields::None:
        f.qNumberEnabled = f.qListEnabled = f.qPathEnabled = false;
        f.page.qNumber.clear();
        f.page.qList.clear();
        f.page.qPath.clear();
        break;
    case msc::CueFields::ListOnly:
        // The other two keep their text, greyed out.
        f.qListEnabled = true;
        f.qNumberEnabled = f.qPathEnabled = false;
        break;
    case msc::CueFields::PathOnly:
        // As with ListOnly, the two disabled fields keep their text.
        f.qPathEnabled = true;
        f.qNumberEnabled = f.qListEnabled = false;
        break;
    }
    f.setListsEnabled = use.setLists;
    if (!use.setLists)
        f.page.control1 = f.page.control2 = f.page.value1 = f.page.value2 = 0;
    f.macroEnabled = use.macro;
    if (!use.macro)
        f.page.macro = 0;
    setTimeEnabled(use.time);
}

void MscControl::rebuildOutput()
{
    // The sysex tab shows the formatted text even when it is empty. On the other tabs, a message
    // that cannot be built leaves the previous output standing.
    if (m_form.tab == MscForm::SysexTab)
        m_form.output = msc::formatSysex(m_form.sysexData);
    else if (const QByteArray bytes = messageBytes(m_form.tab); !bytes.isEmpty())
        m_form.output = msc::messageText(bytes);
}

void MscControl::setTab(int tab)
{
    if (tab < MscForm::MscTab || tab > MscForm::SysexTab)
        return;
    m_form.tab = tab;
    // The MSC and MMC tabs share one set of time fields, so a switch resets them to "00" or the
    // placeholders, depending on the new tab's command.
    switch (tab) {
    case MscForm::MscTab:
        applyCommandFieldStates(m_form.page.commandRow);
        break;
    case MscForm::MmcTab:
        setTimeEnabled(m_form.mmcCommandRow == msc::kMmcLocateRow);
        break;
    default:
        setTimeEnabled(false);
        break;
    }
    fieldChanged();
    // Sent last, when the window has already been told of the new tab.
    if (tab == MscForm::SysexTab)
        emit sysexFocusRequested();
}

// Shared by the plain list setters. A row outside the list, such as the -1 of an empty combo box,
// changes nothing and sends no signal.
void MscControl::setListRow(int &target, int row, int rows)
{
    if (row < 0 || row >= rows)
        return;
    target = row;
    fieldChanged();
}

void MscControl::setFormatRow(int row)
{
    if (row < 0 || row >= msc::kCommandFormatRows)
        return;
    // Separator rows only divide the list and name no format, so choosing one falls back to row 0.
    if (msc::isSeparatorRow(msc::mscCommandFormatNames().at(row)))
        row = 0;
    setListRow(m_form.page.formatRow, row, msc::kCommandFormatRows);
}

void MscControl::setCommandRow(int row)
{
    if (row < 0 || row >= msc::kMscCommandRows)
        return;
    m_form.page.commandRow = row;
    // The field states come before the rebuild because they may clear values that go into the
    // message.
    applyCommandFieldStates(row);
    fieldChanged();
}

void MscControl::setDevice(int row)
{
    setListRow(m_form.page.device, row, msc::kValueRows);
}
void MscControl::setControl1(int row)
{
    setListRow(m_form.page.control1, row, msc::kValueRows);
}
void MscControl::setControl2(int row)
{
    setListRow(m_form.page.control2, row, msc::kValueRows);
}
void MscControl::setValue1(int row)
{
    setListRow(m_form.page.value1, row, msc::kValueRows);
}
void MscControl::setValue2(int row)
{
    setListRow(m_form.page.value2, row, msc::kValueRows);
}
void MscControl::setMacro(int row)
{
    setListRow(m_form.page.macro, row, msc::kValueRows);
}

void MscControl::setMmcCommandRow(int row)
{
    if (row < 0 || row >= msc::kMmcCommandRows)
        return;
    m_form.mmcCommandRow = row;
    // Only Locate carries a time. Choosing it again while it is already set puts the fields back
    // to "00".
    setTimeEnabled(row == msc::kMmcLocateRow);
    fieldChanged();
}

void MscControl::setMmcDevice(int row)
{
    setListRow(m_form.mmcDevice, row, msc::kValueRows);
}

void MscControl::setPortRow(int tab, int row)
{
    if (row != 0 && row != 1)
        return;
    // The order must match the tab numbers, which index this array.
    int *target[3] = { &m_form.portRow, &m_form.mmcPortRow, &m_form.sysexPortRow };
    if (tab < 0 || tab > 2)
        return;
    *target[tab] = row;
    formChange();
}

// Keeps two characters at most and lowers a value above the field's maximum to it: with a maximum
// of 59, "75" becomes "59".
void MscControl::setTimeText(int field, const QString &text)
{
    QString *target = timeField(m_form.page.time, field);
    if (!target)
        return;
    QString t = text.left(2);
    const int max = msc::kTimeMaxima[field];
    if (msc::timeFieldValue(t, 1000) > max)
        t = QString::number(max);
    *target = t;
    fieldChanged();
}

// Pads the number when the user leaves the field: "7" becomes "07" and an empty field "00". Text
// that is no number goes to setTimeText unchanged.
void MscControl::timeFocusLost(int field)
{
    QString *target = timeField(m_form.page.time, field);
    if (!target)
        return;
    QString t = target->isEmpty() ? QStringLiteral("0") : *target;
    bool number = false;
    const double v = t.trimmed().toDouble(&number);
    if (number && v >= 0)
        t = QStringLiteral("%1").arg(qint64(v), 2, 10, QLatin1Char('0'));
    setTimeText(field, t);
}

void MscControl::setQNumber(const QString &text)
{
    m_form.page.qNumber = msc::printableAscii(text);
    fieldChanged();
}

void MscControl::setQList(const QString &text)
{
    m_form.page.qList = msc::printableAscii(text);
    fieldChanged();
}

void MscControl::setQPath(const QString &text)
{
    m_form.page.qPath = msc::printableAscii(text);
    fieldChanged();
}

void MscControl::setHexString(const QString &text)
{
    m_form.page.hexString = text;
    fieldChanged();
}

void MscControl::setSysexData(const QString &text)
{
    // The text is kept as typed; formatting happens only when the output or the bytes are made
    // from it.
    m_form.sysexData = text;
    fieldChanged();
}

QString MscControl::qNumberHex() const
{
    return msc::hexPairs(qNumberBytes());
}
QString MscControl::qListHex() const
{
    return msc::hexPairs(qListBytes());
}
QString MscControl::qPathHex() const
{
    return msc::hexPairs(qPathBytes());
}
QByteArray MscControl::qNumberBytes() const
{
    return msc::qNumberBytes(m_form.page.qNumber);
}
QByteArray MscControl::qListBytes() const
{
    return msc::qListBytes(m_form.page.qList);
}
QByteArray MscControl::qPathBytes() const
{
    // The path's bytes depend on the list text too, so both are passed.
    return msc::qPathBytes(m_form.page.qPath, m_form.page.qList);
}

// Builds from the fields as they stand now, for any of the three tabs and not just the open one.
// An empty result means that no message could be built.
QByteArray MscControl::messageBytes(int tab) const
{
    switch (tab) {
    case MscForm::MscTab:
        return msc::buildMscBytes(m_form.page).value_or(QByteArray());
    case MscForm::MmcTab:
        return msc::buildMmcBytes(m_form.mmcDevice, m_form.mmcCommandRow, m_form.page.time)
            .value_or(QByteArray());
    case MscForm::SysexTab:
        return msc::pairedHexBytes(msc::formatSysex(m_form.sysexData));
    default:
        return {};
    }
}

// --- Event list and edit mode ----------------------------------------------------------------

void MscControl::itemClick(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    // Set before the index check, so the row counts as selected even when its event cannot be
    // loaded.
    m_selectedRow = row;
    const int index = m_rows[std::size_t(row)].eventIndex;
    if (!m_store.validEvent(index))
        return;
    // A copy: the setters below rebuild the form and must not see a changing record.
    const MscEvent e = m_store.event(index);
    switch (e.eventType) {
    case 0:
        // The tab and command come before the texts because both reset the time fields and may
        // clear others. Loading the times first would leave "00" or placeholders in their place.
        setTab(MscForm::MscTab);
        setFormatRow(e.commandFormat);
        setCommandRow(e.command);
        setControl1(e.control1);
        setControl2(e.control2);
        setDevice(e.device);
        setTimeText(4, e.subframes);
        setTimeText(3, e.frames);
        setHexString(e.hexData);
        setTimeText(0, e.hours);
        setMacro(e.macro);
        setTimeText(1, e.mins);
        setQList(e.qList);
        setQNumber(e.qNumber);
        setQPath(e.qPath);
        setTimeText(2, e.secs);
        setValue1(e.value1);
        setValue2(e.value2);
        setPortRow(MscForm::MscTab, portRowOf(e.port));
        break;
    case 1:
        setTab(MscForm::MmcTab);
        // Must come before the times, which it resets.
        setMmcCommandRow(e.command);
        setMmcDevice(e.device);
        setTimeText(4, e.subframes);
        setTimeText(3, e.frames);
        setTimeText(0, e.hours);
        setTimeText(1, e.mins);
        setTimeText(2, e.secs);
        setPortRow(MscForm::MmcTab, portRowOf(e.port));
        break;
    default:
        setTab(MscForm::SysexTab);
        setSysexData(e.hexData);
        setPortRow(MscForm::SysexTab, portRowOf(e.port));
        break;
    }
    emit listChanged();
}

// Works on the row chosen by an earlier click. The event and cue indexes are remembered, so
// selecting another row afterwards does not change which event apply writes to.
void MscControl::doubleClick()
{
    if (m_rows.empty() || m_selectedRow < 0)
        return;
    m_editEventIndex = m_rows[std::size_t(m_selectedRow)].eventIndex;
    m_editCueIndex = selectedCue();
    m_editMode = true;
    emit editModeChanged();
}

void MscControl::leaveEditMode()
{
    m_editMode = false;
    emit editModeChanged();
}

// Sends the signal only when edit mode was on, so it may be called at any time.
void MscControl::endEditMode()
{
    if (m_editMode)
        leaveEditMode();
}

// --- Store operations -------------------------------------------------------------------------

void MscControl::storeMscFields(MscEvent &e, bool withKind) const
{
    const MscForm &f = m_form;
    e.commandFormat = int16_t(f.page.formatRow);
    e.command = int16_t(f.page.commandRow);
    e.control1 = int16_t(f.page.control1);
    e.control2 = int16_t(f.page.control2);
    e.device = int16_t(f.page.device);
    e.macro = int16_t(f.page.macro);
    e.value1 = int16_t(f.page.value1);
    e.value2 = int16_t(f.page.value2);
    e.hexData = f.page.hexString;
    e.qNumber = f.page.qNumber;
    e.qList = f.page.qList;
    e.qPath = f.page.qPath;
    e.hours = f.page.time.hours;
    e.mins = f.page.time.mins;
    e.secs = f.page.time.secs;
    e.frames = f.page.time.frames;
    e.subframes = f.page.time.subframes;
    // The finished bytes are stored beside the fields, so they must be built again whenever the
    // fields are saved.
    e.outputString = messageBytes(MscForm::MscTab);
    e.port = portByteOfRow(f.portRow);
    // Only a new event gets its kind and chain end here. On apply the event already sits in a
    // chain, and overwriting its next would cut off all events after it.
    if (withKind) {
        e.next = int16_t(MscEventStore::kChainEnd);
        e.eventType = 0;
    }
}

// Leaves next and eventType alone: addFromPage sets them for a new event, while apply must keep
// the existing link.
void MscControl::storeMmcFields(MscEvent &e) const
{
    const MscForm &f = m_form;
    e.command = int16_t(f.mmcCommandRow);
    e.device = int16_t(f.mmcDevice);
    e.hours = f.page.time.hours;
    e.mins = f.page.time.mins;
    e.secs = f.page.time.secs;
    e.frames = f.page.time.frames;
    e.subframes = f.page.time.subframes;
    e.outputString = messageBytes(MscForm::MmcTab);
    e.port = portByteOfRow(f.mmcPortRow);
}

// Fills the slot completely before append links it to the cue, so the chain never holds a
// half-written event.
bool MscControl::addFromPage(int slot)
{
    MscEvent &e = m_store.event(slot);
    switch (m_form.tab) {
    case MscForm::MscTab:
        storeMscFields(e, true);
        break;
    case MscForm::MmcTab:
        storeMmcFields(e);
        e.next = int16_t(MscEventStore::kChainEnd);
        e.eventType = 1;
        break;
    default:
        e.hexData = m_form.sysexData; // as typed
        e.next = int16_t(MscEventStore::kChainEnd);
        e.outputString = messageBytes(MscForm::SysexTab);
        e.eventType = 2;
        e.port = portByteOfRow(m_form.sysexPortRow);
        break;
    }
    m_store.append(selectedCue(), slot);
    appendRow(slot);
    if (expandedOn() && m_expanded.addExpanded)
        m_expanded.addExpanded();
    return true;
}

void MscControl::add()
{
    const int cue = selectedCue();
    // The header cue takes no events, whether it is recognised by its number or by index 0.
    if (m_form.cueNumber == QLatin1String("0.00") || cue == 0) {
        showMessage(PromptIcon::Critical, QStringLiteral("MSC Control"),
                    QStringLiteral("Cannot add data to default header cue!"));
        return;
    }
    if (!m_store.validCue(cue)) {
        declarations::showErrorBox(QStringLiteral("MSC add_click"),
                                   QStringLiteral("Unable to add current data to array"),
                                   QStringLiteral("MSC Control"));
        return;
    }
    // Taken only after the cue has passed its checks, so a refused add uses up no slot. Index 0
    // stands for no free slot.
    const int slot = m_store.takeSlot();
    if (slot == 0) {
        declarations::showErrorBox(QStringLiteral("MSC add_click"),
                                   QStringLiteral("Unable to add current data to array"),
                                   QStringLiteral("MSC Control"));
        return;
    }
    addFromPage(slot);
}

void MscControl::apply()
{
    if (!m_editMode)
        return;
    const int index = m_editEventIndex;
    // The event may have gone since the double click; edit mode then ends without writing
    // anything.
    if (!m_store.validEvent(index)) {
        declarations::showErrorBox(QStringLiteral("MSC apply_click"),
                                   QStringLiteral("Unable to update MSC array"),
                                   QStringLiteral("MSC Apply Update"));
        leaveEditMode();
        return;
    }
    MscEvent &e = m_store.event(index);
    // The kind of the stored event decides which fields are read, not the tab that is open now.
    switch (e.eventType) {
    case 0:
        storeMscFields(e, false);
        break;
    case 1:
        storeMmcFields(e);
        break;
    default:
        e.hexData = msc::formatSysex(m_form.sysexData); // the formatted pairs
        e.outputString = messageBytes(MscForm::SysexTab);
        e.port = portByteOfRow(m_form.sysexPortRow);
        break;
    }
    leaveEditMode();
    updatemsc();
    // m_editCueIndex is still valid here, as leaveEditMode clears only the flag.
    if (expandedOn() && m_expanded.editExpanded)
        m_expanded.editExpanded(m_editCueIndex);
}

// Clicking a row loads its event, which makes the fields match. If the user then picks another
// device, for example, nothing is deleted until the row is clicked again. Sysex events are not
// compared.
void MscControl::del()
{
    if (m_rows.empty() || m_selectedRow < 0 || m_selectedRow >= int(m_rows.size()))
        return;
    const int index = m_rows[std::size_t(m_selectedRow)].eventIndex;
    if (!m_store.validEvent(index))
        return;
    const MscEvent &e = m_store.event(index);
    // The fields must show the event being deleted.
    if (e.eventType == 0
        && (m_form.page.commandRow != e.command || m_form.page.formatRow != e.commandFormat
            || m_form.page.device != e.device))
        return;
    if (e.eventType == 1 && (m_form.mmcCommandRow != e.command || m_form.mmcDevice != e.device))
        return;
    if (!m_store.unlink(selectedCue(), index)) {
        declarations::showErrorBox(QStringLiteral("MSC del"),
                                   QStringLiteral("Unable to delete entry"),
                                   QStringLiteral("Delete MSC"));
        return;
    }
    // The remaining rows are read again from the chain, since the unlinked event must no longer be
    // reachable from the list.
    updatemsc();
    if (expandedOn() && m_expanded.delExpanded)
        m_expanded.delExpanded();
}

void MscControl::deleteMscEvent(const QStringList &rowDescriptions, int inspectPos, int cueIndex)
{
    // The position counts from 1 and the ordinal below from 0: position 3 is passed as 2 and
    // turned back into 3 for eventAt.
    const int position = MscEventStore::chainPosition(rowDescriptions, inspectPos);
    if (deleteMscEventAt(cueIndex, position - 1) && m_expanded.delExpanded)
        m_expanded.delExpanded();
}

// Deletes by place in a given cue's chain, without needing a selected row or matching fields.
// Index 0 from eventAt means there is no event at that place.
bool MscControl::deleteMscEventAt(int cueIndex, int ordinal)
{
    const int index = m_store.eventAt(cueIndex, ordinal + 1);
    if (index == 0 || !m_store.unlink(cueIndex, index)) {
        declarations::showErrorBox(QStringLiteral("MSC DeleteMSCEvent"),
                                   QStringLiteral("Unable to delete MSC Event"),
                                   QStringLiteral("MSC delete Event"));
        return false;
    }
    // Refreshes the list of the selected cue, which need not be the cue that was changed.
    updatemsc();
    return true;
}

void MscControl::deleteAll()
{
    m_store.deleteAll(selectedCue());
}

int MscControl::pasteMscCue(int originalCue, int newCue)
{
    return m_store.paste(originalCue, newCue);
}

// --- Sending ---------------------------------------------------------------------------------

bool MscControl::cueMsc()
{
    m_sender.cueMsc(selectedCue());
    return true;
}

// Sends what the open tab's fields hold now, whether or not it was ever stored as an event.
void MscControl::test()
{
    const int tab = m_form.tab;
    // In the order of the tab numbers, like the array in setPortRow.
    const int portRows[3] = { m_form.portRow, m_form.mmcPortRow, m_form.sysexPortRow };
    if (tab < 0 || tab > 2)
        return;
    // Disabled output is a choice, so the test ends silently; a missing output counts as an error
    // and is reported.
    if (m_sender.outputDisabled())
        return;
    if (!m_sender.output()) {
        declarations::showErrorBox(QStringLiteral("MSC test_click"),
                                   QStringLiteral("Test cue send error!"),
                                   QStringLiteral("MSC Test Event"));
        return;
    }
    m_sender.send(portRows[tab] == 0 ? MidiOutPort::A : MidiOutPort::B, messageBytes(tab));
}

MscControl &MSC()
{
    // Static because the sender keeps a pointer to it, so it must outlive this call.
    static MidiOutMscOutput output(midiout());
    static MscControl instance(showData(), clist());
    // The initialiser of a local static runs once, so the first call connects the output and later
    // calls only return the instance.
    static const bool wired = [] {
        instance.sender().setOutput(&output);
        instance.sender().setOutputDisabledQuery([] { return midiout().midiOutputDisabled(); });
        return true;
    }();
    Q_UNUSED(wired);
    return instance;
}

} // namespace kvx
