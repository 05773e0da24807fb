/*
 * Carries out the edit commands of the cue list: choosing the popup menu, opening event windows,
 * adding, inserting, editing and deleting cues, and copying and pasting cues or audio events.
 * Commands start from the selected row, which the row model maps to an index in the cue array.
 * Edit mode, new number and copy references are kept as members between calls, and must be set
 * before the hook that uses them runs. Work belonging to other modules goes through the cue list's
 * hooks. Deleting is the most involved path, since a cue's slot stays in the array and references
 * to it have to be cleared.
 */
#include "cuelist/cue_list_editing.h"

#include "cuelist/cue_list.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/cue_numbers.h"
#include "cuelist/running_order.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

namespace {

// Audio event rows of a running engine are blue (light theme) or cyan (dark theme); a
// greyed-out audio row and the red trigger rows are not.
bool isAudioRowColour(int64_t rgb)
{
    return rgb == 0x0000FF || rgb == 0x00FFFF;
}

} // namespace

CueListEditing::CueListEditing(CueList &list, CueListModel &rows, CueListOperator &op)
    : m_list(list)
    , m_rows(rows)
    , m_op(op)
    , m_show(&showData())
{
}

// Empty both for rows without a cue number, such as event rows, and when the selected row is not
// above 0.
QString CueListEditing::selectedCueCell() const
{
    const int row = m_list.view().selectedRow;
    return row > 0 ? m_rows.cell(row, CueListModel::Cue) : QString();
}

// A row that does not exist gets the cue menu. audioCopyItems may be null and is written just for
// event rows, so the caller must give it a starting value.
CueListEditing::PopupMenu CueListEditing::popupFor(int row, bool *audioCopyItems) const
{
    const CueListModel::Row *r = row > 0 ? m_rows.row(row) : nullptr;
    if (!r || !r->cells[CueListModel::Cue].isEmpty())
        return PopupMenu::Cue;
    if (audioCopyItems)
        *audioCopyItems = isAudioRowColour(r->textColour);
    return PopupMenu::Event;
}

QString CueListEditing::eventRowWindow(const QString &d)
{
    // Compared in this order, case-sensitively: a player named "MIxer" opens the MIDI
    // editor, as the list has always done.
    static const std::pair<const char *, const char *> kinds[] = {
        { "-WA", "wavPlayer" },   { "-MI", "MIDIControl" }, { "Tr", "" },
        { "-MS", "MSC" },         { "-SY", "MSC" },         { "-MM", "MSC" },
        { "-MP", "mediaPlayer" }, { "-SEQ", "midiSeq" },    { "-COM", "serial" },
        { "-CMD", "sysCommand" },
    };
    // The first matching prefix wins: "-WAV 5: ..." starts with "-WA" and gives wavPlayer. A
    // trigger row matches "Tr" and gives an empty name, which doubleClick() treats like no match.
    for (const auto &[prefix, window] : kinds)
        if (d.startsWith(QLatin1String(prefix)))
            return QLatin1String(window);
    return {};
}

void CueListEditing::doubleClick()
{
    const int row = m_list.view().selectedRow;
    if (row <= 0 || !m_rows.row(row))
        return;
    if (!m_rows.cell(row, CueListModel::Cue).isEmpty()) {
        editCue();
        return;
    }
    const QString window = eventRowWindow(m_rows.cell(row, CueListModel::Description));
    if (!window.isEmpty())
        runHook(m_list.hooks().openModuleWindow, window);
}

void CueListEditing::deleteEventRow()
{
    const int row = m_list.view().selectedRow;
    if (row <= 0 || !m_rows.row(row))
        return;
    if (showMessage(PromptIcon::Question, QStringLiteral("Delete Event"),
                    QStringLiteral("Are you sure you want to delete the selected event?"),
                    PromptButtons::YesNo)
        != PromptAnswer::Yes)
        return;
    // The list is reported as edited just when the hook exists and confirms the deletion.
    const auto &del = m_list.hooks().deleteEventRow;
    if (del && del(row))
        changed();
}

// Accepts event rows as well and gives the cue they belong to, whereas selectedRowCue() insists on
// a row with a cue number. Both return -1 when there is no usable index, so a result other than -1
// can index the cue array.
int CueListEditing::selectedRowArrayPos() const
{
    const int row = m_list.view().selectedRow;
    const int index = row > 0 ? m_rows.cueIndexOfRow(row) : -1;
    return index >= 0 && size_t(index) < m_list.cueArray()->size() ? index : -1;
}

int CueListEditing::selectedRowCue() const
{
    const int row = m_list.view().selectedRow;
    if (row <= 0 || m_rows.cell(row, CueListModel::Cue).isEmpty())
        return -1;
    const int index = m_rows.cueIndexOfRow(row);
    return index >= 0 && size_t(index) < m_list.cueArray()->size() ? index : -1;
}

void CueListEditing::focusList()
{
    runHook(m_list.hooks().focusCueList);
}

void CueListEditing::changed()
{
    runHook(m_list.hooks().showEdited);
}

void CueListEditing::addCueClick()
{
    // The mode must be set before showEdit runs, as the hook gets no argument that tells adding
    // from inserting or editing.
    editMode = kAddCue;
    runHook(m_list.hooks().showEdit);
}

// Inserting needs a cue on both sides: behind the last cue there is no next number, so it ends in
// the same message as a gap that is too small.
void CueListEditing::insertCueClick()
{
    const int s = selectedRowCue();
    if (s < 0)
        return;
    const std::vector<CueRecord> &cues = *m_list.cueArray();
    const int next = cues[size_t(s)].nextCue;
    std::optional<int> number;
    if (next != NO_NEXT_CUE && next >= 0 && size_t(next) < cues.size())
        number = numberBetween(cueHundredths(cues[size_t(s)].cueNumber),
                               cueHundredths(cues[size_t(next)].cueNumber));
    if (!number) {
        showMessage(PromptIcon::Critical, QStringLiteral("Insert Cue"),
                    QStringLiteral("Cannot Insert Cue at this point!"));
        focusList();
        return;
    }
    newCueNumber = cueNumberText(*number);
    editMode = kInsertCue;
    runHook(m_list.hooks().showEdit);
}

void CueListEditing::editCue()
{
    if (m_list.view().selectedRow <= 0)
        return;
    const QString cell = selectedCueCell();
    if (cell.isEmpty())
        return; // an event or trigger row
    if (cell == kHeaderNumber) {
        showMessage(PromptIcon::Warning, QStringLiteral("Edit Cue"),
                    QStringLiteral("Cannot edit Default Header!"));
        focusList();
        return;
    }
    editMode = kEditCue;
    runHook(m_list.hooks().showEdit);
}

void CueListEditing::queryDelete()
{
    const int w = selectedRowCue();
    if (w < 0)
        return;
    const QString c = selectedCueCell();
    // The header is recognised by its number and by index 0, so either one is enough to protect
    // it.
    if (c == kHeaderNumber || w == 0) {
        showMessage(PromptIcon::Critical, QStringLiteral("Delete Cue"),
                    QStringLiteral("Cannot delete Default Header Cue!"));
        return;
    }
    if (!m_list.isLiveCue(w)) {
        declarations::showErrorBox(
            QStringLiteral("clist DeleteCue"),
            QStringLiteral("Delete cue has failed, an incorrect parameter present. Suggest a "
                           "backup save"),
            QStringLiteral("Delete Cue"));
        return;
    }
    const QString question
        = QStringLiteral("Are you sure you want to delete cue ") + c + QLatin1Char('?');
    PromptAnswer answer;
    // Deleting the cue that copy and paste refer to gets its own warning, because deleteCue()
    // resets that reference.
    if (w == copyReferenceCue) {
        answer = showMessage(PromptIcon::Warning, QStringLiteral("Delete Copy/Paste Reference Cue"),
                             question
                                 + QStringLiteral("\r\n\r\nThis cue is currently the reference for "
                                                  "copy/paste which will be unavailable once "
                                                  "deleted!"),
                             PromptButtons::YesNo);
    } else {
        answer = showMessage(PromptIcon::Question, QStringLiteral("Delete Cue"), question,
                             PromptButtons::YesNo);
    }
    if (answer == PromptAnswer::Yes)
        deleteCue(w);
}

// Deletes without asking; queryDelete() does the asking. The order is fixed by what later steps
// read: neighbours are saved first, modules remove their events while the slot still holds its
// event fields, the trigger and act are used before they are cleared, and the list is rebuilt once
// the links and references are settled.
void CueListEditing::deleteCue(int w)
{
    if (w <= 0 || !m_list.isLiveCue(w))
        return;
    std::vector<CueRecord> &cues = *m_list.cueArray();
    CueListHooks &h = m_list.hooks();
    CueListState &st = m_list.state();
    const auto step = [](bool ok) {
        // A failing step is reported and the worker goes on: a half-deleted cue is worse.
        if (!ok)
            declarations::showErrorBox(QStringLiteral("clist Delete"),
                                       QStringLiteral("Failure in Cue delete"),
                                       QStringLiteral("Delete Cue"));
    };
    const auto valid = [&cues](int i) {
        return i >= 0 && size_t(i) < cues.size();
    };
    // Copied because the slot's own links are overwritten below, while p is needed later as the
    // new current and selected cue.
    const int p = cues[size_t(w)].prevCue;
    const int n = cues[size_t(w)].nextCue;

    // Out of the running order.
    if (valid(p))
        cues[size_t(p)].nextCue = int16_t(n);
    if (n != NO_NEXT_CUE && valid(n))
        cues[size_t(n)].prevCue = int16_t(p);
    if (copyReferenceCue == w)
        copyReferenceCue = 0;

    // Each module removes the cue's events; three of them work on the selected cue.
    CueRecord &c = cues[size_t(w)];
    // The reference c stays in use to the end of the function, so no hook called from here may
    // resize the cue array. The selection set here is temporary and is replaced after the rebuild.
    st.selectedCueIndex = w;
    // A zero field means the cue has nothing in that module, so its hook is not called. The
    // numeric fields are passed on as the place to clear, which is why they are zeroed later.
    if (c.mediaPlayerEvent != 0)
        step(runHook(h.deleteMediaEvent));
    if (c.midiEvent != 0)
        step(runHook(h.deleteMidiEvents));
    if (c.playerColumn != 0 && h.clearAudioColumn)
        step(h.clearAudioColumn(c.playerColumn, w));
    if (c.mscEvent != 0)
        step(runHook(h.deleteMscEvents));
    if (c.sequenceRow != 0 && h.deleteSeqAssignment)
        step(h.deleteSeqAssignment(c.sequenceRow));
    if (c.serialSlot != 0 && h.deleteSerialEvents)
        step(h.deleteSerialEvents(c.serialSlot));
    if (c.commandSlot != 0 && h.deleteCommandEvents)
        step(h.deleteCommandEvents(c.commandSlot));

    // References other tables hold.
    if (h.dropCueReferences)
        step(h.dropCueReferences(w));

    // The deleted-slot values; the trigger and the act are still read below.
    c.cueNumber = QStringLiteral("997");
    c.description.clear();
    c.notes.clear();
    // The slot is marked as deleted instead of being erased from the array: links, triggers and
    // history name cues by index, and erasing would shift the ones behind it.
    c.nextCue = DELETED_CUE;
    c.prevCue = 0;
    c.linkCue = 0;
    c.linkTime = 0;
    c.mediaPlayerEvent = c.midiEvent = c.playerColumn = c.mscEvent = 0;
    c.sequenceRow = c.serialSlot = c.commandSlot = 0;
    c.colour = 0;

    ShowData &s = *m_show;
    // Timecode trigger.
    if (c.triggerType == 3) {
        const auto two = [](int v) {
            return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
        };
        // Two digits for each part make the table key: 1 h 2 min 3 s frame 4 gives "01020304". The
        // trigger fields must therefore still hold their values here.
        const QString key = two(c.triggerHours) + two(c.triggerMinutes) + two(c.triggerSeconds)
            + two(c.triggerFrames);
        s.timecodeTable.remove(key);
        step(runHook(h.orderTimecode));
    }
    // MIDI trigger map.
    for (size_t i = 0; i < s.midiCueTriggers.size() && i <= 128; ++i) {
        // Program and note are tested separately, since one entry can name this cue in both.
        if (s.midiCueTriggers[i].programCue == w)
            s.midiCueTriggers[i].programCue = 0;
        if (s.midiCueTriggers[i].noteCue == w)
            s.midiCueTriggers[i].noteCue = 0;
    }
    // The act goes when no cue is left in it ("Act 1" always stays).
    if (c.actName != QLatin1String("Act 1")) {
        // The cue is already out of the running order, so its own act name does not count as a
        // use.
        bool used = false;
        // The lambda's single '=' is an assignment on purpose: it records the comparison and
        // returns it to the walk.
        walkRunningOrder(
            cues, [&](int, const CueRecord &other) { return used = other.actName == c.actName; });
        if (!used)
            s.actDictionary.removeAll(c.actName);
    }
    // The rest of the slot.
    c.triggerHours = c.triggerMinutes = c.triggerSeconds = c.triggerFrames = 0;
    c.triggerProgram = c.triggerNote = 0;
    c.actName = QStringLiteral("0");
    c.page.clear();
    c.dataOnly = 0;

    // Jumps and auto-links to the deleted cue are removed, never redirected.
    for (CueRecord &other : cues) {
        // The link time has to go together with the link. With linkCue at 0 and a time left over,
        // startAutoLink() would count down to the next cue in order.
        if (other.linkCue == w) {
            other.linkCue = 0;
            other.linkTime = 0;
        }
    }
    // GO history and the current cue.
    std::vector<int> &history = st.goHistory;
    if (!history.empty()) {
        // The newest entry is set aside while the others are filtered, so it survives even if it
        // is the deleted cue. Deleting 7 from 3, 7, 5, 7 gives 3, 5, 7; the last 7 goes below if
        // it was the current cue.
        const int top = history.back();
        history.pop_back();
        history.erase(std::remove(history.begin(), history.end(), w), history.end());
        history.push_back(top);
    }
    // If the current cue was deleted, its previous cue takes over. The size test keeps at least
    // one entry in the history.
    if (st.currentCueIndex == w) {
        st.currentCueIndex = p;
        if (history.size() > 1)
            history.pop_back();
    }
    // The slot waits for the next new cue; element 0 of the free list is unused.
    if (s.cueFreeList.empty())
        s.cueFreeList.push_back(0);
    // The index is offered for reuse after the references to it have been cleared, so a new cue in
    // this slot does not inherit them.
    s.cueFreeList.push_back(int16_t(w));

    // Rebuild with the previous cue selected.
    st.currentCueRow = valid(st.currentCueIndex) ? cues[size_t(st.currentCueIndex)].listRow : 1;
    m_op.updateCuelist();
    // Read again because the rebuild can give the cue another row than the one set before it.
    if (valid(st.currentCueIndex))
        st.currentCueRow = cues[size_t(st.currentCueIndex)].listRow;
    const int pRow = valid(p) ? cues[size_t(p)].listRow : 1;
    m_list.selectRow(pRow);
    // A row without a cue gives a negative index; it becomes 0 because the value indexes the array
    // in the next call.
    st.selectedCueIndex = std::max(m_rows.cueIndexOfRow(pRow), 0);
    m_list.setCueBoxes(valid(st.currentCueIndex) ? cues[size_t(st.currentCueIndex)].cueNumber
                                                 : kHeaderNumber,
                       cues[size_t(st.selectedCueIndex)].cueNumber);
    emit m_list.rowScrolled(pRow, true);
    m_list.updatecuestatus();
    focusList();
    // Module windows, the timeline and OSC.
    step(m_list.updateModules());
    step(runHook(h.timelineCueDeleted));
    runHook(h.oscSendCueCurrentName, st.currentCueName);
    runHook(h.oscSendCueNextName, st.nextCueName);
    changed();
}

void CueListEditing::copyCue()
{
    // Any row copies the cue it belongs to; the header's row leaves nothing to paste.
    const int c = selectedRowArrayPos();
    // With no usable row selected the earlier reference is kept.
    if (c >= 0)
        copyReferenceCue = c;
}

// Returns what the paste hook returns, or 0 when there is no live reference, no usable selected
// row or no hook.
int CueListEditing::pasteCue()
{
    // After a delete or a new show the reference may name a slot that holds no cue.
    if (copyReferenceCue <= 0 || !m_list.isLiveCue(copyReferenceCue) || selectedRowArrayPos() < 0)
        return 0;
    const auto &paste = m_list.hooks().pasteNewCue;
    return paste ? paste(copyReferenceCue) : 0;
}

// Finds the player an audio event row belongs to, or 0 if there is none. With player names
// switched on, the row is known by its colour and the name is looked up; otherwise the number is
// read from the "-WAV" text.
int CueListEditing::audioRowPlayer(int row) const
{
    const CueListModel::Row *r = m_rows.row(row);
    if (!r || r->kind != CueListModel::RowKind::Event)
        return 0;
    const QString text = r->cells[CueListModel::Description];
    if (m_list.options().audio.usePlayerNames != 0) {
        if (!isAudioRowColour(r->textColour))
            return 0;
        // The name lies between the first character and the colon: in "-Band: intro" the colon is
        // at 5, so four characters from position 1 give "Band".
        const QString name = text.mid(1, text.indexOf(QLatin1Char(':')) - 1);
        // The search runs from the highest player down, so of two players with the same name the
        // higher number is returned. Entry 0 is left out because 0 means no player.
        for (int p = int(m_show->playerNames.size()) - 1; p >= 1; --p)
            if (m_show->playerNames[size_t(p)] == name)
                return p;
        return 0;
    }
    if (!text.startsWith(QLatin1String("-WA")))
        return 0;
    // "-WAV 5: ..." or "-WAV 12: ...": the number sits at the fifth character.
    const QString digits = text.mid(4, text.mid(5, 1) == QLatin1String(":") ? 1 : 2);
    // In "-WAV 5: ..." position 5 holds the colon, so one digit is taken; in "-WAV 12: ..." it
    // holds the 2, so two are. Text that is not a number ends as 0.
    bool ok = false;
    const int player = digits.toInt(&ok);
    return ok ? player : 0;
}

// A single player can be told just from an event row, so it is looked up in the expanded view with
// the audio engine running. Otherwise, or when the row names no player, copiedPlayer keeps its
// earlier value; the cue's column is taken in either case.
void CueListEditing::copyWavEvent()
{
    const int c = selectedRowArrayPos();
    if (c < 0)
        return;
    if (m_list.options().general.expandedView != 0 && askHook(m_list.hooks().audioEngineRunning)) {
        if (const int player = audioRowPlayer(m_list.view().selectedRow))
            copiedPlayer = player;
    }
    copiedPlayerColumn = (*m_list.cueArray())[size_t(c)].playerColumn;
}

void CueListEditing::copyAllWavEvents()
{
    const int c = selectedRowArrayPos();
    if (c < 0)
        return;
    // -1 stands for the whole set of players, apart from 0, which pasteAudioEvents() takes as
    // nothing copied.
    copiedPlayer = -1;
    copiedPlayerColumn = (*m_list.cueArray())[size_t(c)].playerColumn;
}

// The target is the selected cue of the shared state, not the selected row. The list is reported
// as edited just when the hook confirms the paste.
void CueListEditing::pasteAudioEvents()
{
    const auto &paste = m_list.hooks().pastePlayerEntries;
    if (copiedPlayer == 0 || !paste)
        return;
    if (paste(copiedPlayer, copiedPlayerColumn, m_list.state().selectedCueIndex))
        changed();
}

} // namespace kvx
