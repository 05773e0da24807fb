/*
 * Adds, edits and inserts cues through a form, and creates cues directly for auto-insert and
 * paste. The mode in m_editing selects the path: showedit fills the form and records the anchor
 * cues, ok validates it, and commit writes the record, the trigger tables, the running order and
 * the list. Opening a cue for editing takes its own timecode out of the table, so the edit has to
 * end in a successful commit, which registers the trigger chosen, or in cancel, which restores the
 * old one. The running order is held in the prevCue and nextCue links, not in array positions, and
 * slot 0 is the default header.
 */
#include "cueedit/cue_editor.h"

#include "cuelist/cue_list.h"
#include "cuelist/cue_list_editing.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/cue_numbers.h"
#include "cuelist/running_order.h"
#include "platform/ui/prompter.h"
#include "show/conversions.h"
#include "show/declarations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_limits.h"

#include <cmath>

namespace kvx {

namespace {

using conversions::twoDigits;

// The key joins hours, minutes, seconds and frames in that order. Every lookup, insert and removal
// in timecodeTable here goes through this function, so a change of format has to suit keys already
// stored.
QString timecodeKey(const CueEditForm &f)
{
    return twoDigits(f.hours) + twoDigits(f.minutes) + twoDigits(f.seconds) + twoDigits(f.frames);
}

// The leading number of a text as the link fields read it.
double linkFieldValue(const QString &text)
{
    return cueHundredths(text) / 100.0;
}

} // namespace

CueEditor::CueEditor(CueList &list, CueListModel &rows, CueListOperator &op,
                     CueListEditing &editing)
    : m_list(list)
    , m_rows(rows)
    , m_op(op)
    , m_editing(editing)
    , m_show(&showData())
{
}

// No bounds check; callers use valid() or isLiveCue() where the index may be bad. The reference
// points into the cue array, and takeSlot may grow that array, so fetch it after taking a slot,
// not before.
CueRecord &CueEditor::cue(int index) const
{
    return (*m_list.cueArray())[size_t(index)];
}

// Checks bounds only. A freed slot still lies inside the array and passes, which is why selections
// are tested with isLiveCue instead.
bool CueEditor::valid(int index) const
{
    return index >= 0 && size_t(index) < m_list.cueArray()->size();
}

bool CueEditor::isOpen() const
{
    return m_editing.editMode != CueListEditing::kNoEdit;
}

bool CueEditor::isEditing() const
{
    return m_editing.editMode == CueListEditing::kEditCue;
}

void CueEditor::focusList() const
{
    runHook(m_list.hooks().focusCueList);
}

void CueEditor::changed()
{
    runHook(m_list.hooks().showEdited);
}

int CueEditor::lastCue() const
{
    // The running order's last cue: the highest index whose next cue ends the show.
    const auto &cues = *m_list.cueArray();
    // The scan stops before 0, and the header is the fallback. In a show without cues the first
    // new cue is therefore linked straight after the header.
    for (int i = int(cues.size()) - 1; i > 0; --i)
        if (cues[size_t(i)].nextCue == NO_NEXT_CUE)
            return i;
    return 0;
}

// --- Opening ----------------------------------------------------------------------------------

void CueEditor::resetForm(CueEditForm &f) const
{
    // The data-only choice of the last commit carries over to the next new cue, as does the last
    // act name; everything else returns to the form's defaults.
    const bool dataOnly = m_dataOnly;
    f = CueEditForm {};
    f.act = lastActName;
    f.dataOnly = dataOnly;
}

// False means that opening was refused, a message has been shown and the mode is back at kNoEdit.
// Modes other than add and edit are handled as insert.
bool CueEditor::showedit(CueEditForm &form)
{
    m_pickedColour = 0;
    form.act = lastActName;
    switch (m_editing.editMode) {
    case CueListEditing::kAddCue:
        return prepareNewCue(form);
    case CueListEditing::kEditCue:
        return loadCue(form);
    default:
        return insertCue(form);
    }
}

bool CueEditor::prepareNewCue(CueEditForm &form)
{
    resetForm(form);
    // Kept beyond this call: commit links the new cue after this one, and checkedCueNumber derives
    // its replacement number from it.
    m_insertAfterCue = lastCue();
    // Numbers are compared as whole hundredths, which avoids floating-point comparison. After a
    // last cue 4.50 (450) the proposal is 500, shown as 5.00.
    const int proposal = nextWholeCueNumber(cueHundredths(cue(m_insertAfterCue).cueNumber));
    form.cueNumber = cueNumberText(proposal);
    if (proposal >= kCueNumberLimit) {
        showMessage(PromptIcon::Critical, QStringLiteral("Add/Edit Cues"),
                    QStringLiteral("Cannot add cue at this point. Cues must lie in the range "
                                   "1.00 - 900.00"));
        m_editing.editMode = CueListEditing::kNoEdit;
        focusList();
        return false;
    }
    return true;
}

bool CueEditor::loadCue(CueEditForm &form)
{
    m_editRowIndex = m_list.view().selectedRow;
    m_editCueIndex = m_rows.cueIndexOfRow(m_editRowIndex);
    // Index 0 is the header, which is not edited through the dialog.
    if (!m_list.isLiveCue(m_editCueIndex) || m_editCueIndex == 0) {
        declarations::showErrorBox(QStringLiteral("Edit EditCue"),
                                   QStringLiteral("Cue data unavailable. Cancel operation "
                                                  "suggested"),
                                   QStringLiteral("Edit Cue"));
        m_editing.editMode = CueListEditing::kNoEdit;
        return false;
    }
    const CueRecord &c = cue(m_editCueIndex);
    form.cueNumber = c.cueNumber;
    // Stored values are brought into the form's ranges, so a stored note of 200 opens as 127.
    // commit uses note and program as indexes into the trigger table and relies on these ranges.
    form.hours = std::clamp<int>(c.triggerHours, 0, 23);
    form.minutes = std::clamp<int>(c.triggerMinutes, 0, 59);
    form.seconds = std::clamp<int>(c.triggerSeconds, 0, 59);
    form.frames = std::clamp<int>(c.triggerFrames, 0, 99);
    form.triggerKind = std::clamp<int>(c.triggerType, 0, 3);
    form.note = std::clamp<int>(c.triggerNote, 0, 127);
    form.program = std::clamp<int>(c.triggerProgram, 0, 127);
    form.page = c.page;
    form.act = c.actName;
    m_pickedColour = c.colour;
    form.colour = c.colour;
    form.jumpOverGo = c.jumpOverGo != 0;
    form.jumpOverBack = c.jumpOverBack != 0;
    form.dataOnly = c.dataOnly != 0;
    form.cueIdPrev = QString::number(c.prevCue);
    form.cueIdThis = QString::number(m_editCueIndex);
    form.cueIdNext = QString::number(c.nextCue);
    form.changeCueId = false;
    // Its own timecode stays out of the table while it is edited, so the duplicate check
    // does not refuse the cue's own time; the commit puts it back.
    const QString key = timecodeKey(form);
    if (c.triggerType == 3 && m_show->timecodeTable.contains(key)) {
        m_show->timecodeTable.remove(key);
        runHook(m_list.hooks().orderTimecode);
    }
    // Remembered so that checkActName can drop the old act from the dictionary once the commit has
    // left it without users.
    originalActName = form.act;
    form.description = c.description;
    form.linkTo = valid(c.linkCue) ? cue(c.linkCue).cueNumber : QString();
    // A linkCue of 0 means no link, but it resolves to the header's number. That number counts as
    // zero, so the field is shown empty.
    if (cueHundredths(form.linkTo) == 0)
        form.linkTo.clear();
    form.linkTime = linkTimeText(c.linkTime);
    return true;
}

bool CueEditor::insertCue(CueEditForm &form)
{
    resetForm(form);
    // With no cue after the header there is nothing to insert between, so the dialog changes to
    // add mode and commit will append.
    if (cue(0).nextCue == NO_NEXT_CUE) {
        showMessage(PromptIcon::Warning, QStringLiteral("Insert Cue"),
                    QStringLiteral("At least 1 cue needed to Insert"));
        m_editing.editMode = CueListEditing::kAddCue;
        return prepareNewCue(form);
    }
    const int selected = m_rows.cueIndexOfRow(m_list.view().selectedRow);
    // An insert needs a cue on both sides, so the last cue in the running order is refused as the
    // starting point.
    if (!m_list.isLiveCue(selected) || cue(selected).nextCue == NO_NEXT_CUE) {
        declarations::showErrorBox(QStringLiteral("Edit InsertCue"),
                                   QStringLiteral("Unable to retrieve cue data. Cancel "
                                                  "suggested"),
                                   QStringLiteral("Edit Cue"));
        m_editing.editMode = CueListEditing::kNoEdit;
        return false;
    }
    // commit links the new cue between these two and uses their numbers as the limits for the
    // typed one.
    m_linkPrev = selected;
    m_linkNext = cue(selected).nextCue;
    // The whole number above the selected cue wins when it is free and fits.
    const int whole = nextWholeCueNumber(cueHundredths(cue(selected).cueNumber));
    const QString wholeText = cueNumberText(whole);
    bool used = false;
    for (const CueRecord &c : *m_list.cueArray())
        used = used || c.cueNumber == wholeText;
    // With 1.00 selected and 3.00 next, 2.00 is proposed if no slot holds it. With 1.50 next it
    // does not fit, and newCueNumber keeps the value it had before the dialog opened.
    if (!used && valid(m_linkNext) && cueHundredths(cue(m_linkNext).cueNumber) > whole)
        m_editing.newCueNumber = wholeText;
    form.cueNumber = m_editing.newCueNumber;
    return true;
}

// Only a number above the limit is replaced, by the whole number after m_insertAfterCue. Whether a
// number fits between its neighbours is settled later, in commit.
QString CueEditor::checkedCueNumber(const QString &typed) const
{
    if (cueHundredths(typed) > kCueNumberLimit) {
        showMessage(PromptIcon::Critical, QStringLiteral("Add/Edit Cue"),
                    QStringLiteral("Cue Number must lie between 1.00 and 900.00"));
        return cueNumberText(nextWholeCueNumber(cueHundredths(cue(m_insertAfterCue).cueNumber)));
    }
    return formatCueText(typed);
}

// --- Link time text ----------------------------------------------------------------------------

std::optional<QString> CueEditor::linkTimeSeconds(const QString &text)
{
    // Text without an m passes through unchanged. "2m30" gives 2 * 60 + 30 and returns "150";
    // "m30" has no number before the m and returns nullopt, which ok reports as an error.
    const qsizetype m = text.indexOf(QLatin1Char('m'));
    if (m < 0)
        return text;
    const QString minutes = text.left(m).trimmed();
    bool ok = false;
    const double min = minutes.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const double total = min * 60 + linkFieldValue(text.mid(m + 1));
    return QString::number(total, 'g', 10);
}

QString CueEditor::linkTimeText(float seconds)
{
    if (seconds < 60)
        return CueList::linkTimeText(seconds);
    // Rounded to whole seconds before splitting, so the seconds part stays below 60: 119.7 becomes
    // 120 and reads "2m0", not "1m60". The seconds are not padded; linkTimeSeconds reads "1m5"
    // back as 65.
    const int s = int(std::nearbyint(seconds));
    return QStringLiteral("%1m%2").arg(s / 60).arg(s % 60);
}

// --- OK ------------------------------------------------------------------------------------------

bool CueEditor::ok(CueEditForm &form)
{
    // Returns true when the dialog can close. The time is turned into plain seconds first, because
    // the range check and commit read the field as a single number.
    const std::optional<QString> seconds = linkTimeSeconds(form.linkTime);
    if (!seconds) {
        declarations::showErrorBox(QStringLiteral("edit Ok_Click"),
                                   QStringLiteral("Unable to successfully change cue data"),
                                   QStringLiteral("Add/Edit Cue"));
        return false;
    }
    form.linkTime = *seconds;
    const double t = linkFieldValue(form.linkTime);
    // Both ends are allowed: 0 and 7200 pass.
    if (t > 7200 || t < 0) {
        showMessage(PromptIcon::Information, declarations::kDefaultErrorTitle,
                    QStringLiteral("Link time must lie in the range 0 - 7200s (120mins)"));
        return false;
    }
    if (!form.linkTo.isEmpty()) {
        // Text that is no number formats to itself and so finds no cue.
        bool number = false;
        form.linkTo.trimmed().toDouble(&number);
        const QString wanted = number ? formatCueText(form.linkTo) : form.linkTo;
        // The header's number only clears the field, and the OK goes on without a link. An unknown
        // number also clears it but stops the OK, so the operator can type another.
        if (number && cueHundredths(wanted) == 0) {
            showMessage(PromptIcon::Warning, QStringLiteral("Link Cue"),
                        QStringLiteral("Cannot link to Default Header!"));
            form.linkTo.clear();
        } else {
            bool found = false;
            for (const CueRecord &c : *m_list.cueArray())
                found = found || c.cueNumber == wanted;
            if (!found) {
                showMessage(PromptIcon::Warning, QStringLiteral("Link Cue"),
                            QStringLiteral("Link Cue not found"));
                form.linkTo.clear();
                return false;
            }
        }
    }
    if (m_editing.editMode == CueListEditing::kNoEdit) {
        closeEditor();
        return true;
    }
    return commit(form);
}

void CueEditor::cancel()
{
    // Opening (and a refused OK) took the edited cue's own trigger out of the tables; left
    // out, the cue would silently stop firing from its note, program or timecode.
    if (isEditing() && m_list.isLiveCue(m_editCueIndex))
        restoreOwnTrigger(m_editCueIndex);
    // Cleared after the restore, because isEditing() above depends on the mode.
    m_editing.editMode = CueListEditing::kNoEdit;
    focusList();
}

// Works from the cue record, which a refused commit leaves unwritten, and not from the form. An
// entry is filled only while it is free (0 means no owner), so a trigger held by another cue is
// not taken from it.
void CueEditor::restoreOwnTrigger(int w)
{
    const CueRecord &c = cue(w);
    auto &triggers = m_show->midiCueTriggers;
    if (c.triggerType == 1 && c.triggerNote >= 0 && size_t(c.triggerNote) < triggers.size()
        && triggers[size_t(c.triggerNote)].noteCue == 0)
        triggers[size_t(c.triggerNote)].noteCue = int16_t(w);
    if (c.triggerType == 2 && c.triggerProgram >= 0 && size_t(c.triggerProgram) < triggers.size()
        && triggers[size_t(c.triggerProgram)].programCue == 0)
        triggers[size_t(c.triggerProgram)].programCue = int16_t(w);
    if (c.triggerType == 3) {
        CueEditForm f;
        f.hours = c.triggerHours;
        f.minutes = c.triggerMinutes;
        f.seconds = c.triggerSeconds;
        f.frames = c.triggerFrames;
        const QString key = timecodeKey(f);
        if (!m_show->timecodeTable.contains(key)) {
            m_show->timecodeTable.insert(key, int16_t(w));
            runHook(m_list.hooks().orderTimecode);
        }
    }
}

void CueEditor::closeEditor()
{
    m_editing.editMode = CueListEditing::kNoEdit;
    focusList();
    m_list.updatecuestatus();
}

// --- Commit --------------------------------------------------------------------------------------

int CueEditor::takeSlot()
{
    // The most recently freed slot first; element 0 of the free list is never used.
    std::vector<int16_t> &free = m_show->cueFreeList;
    auto &cues = *m_list.cueArray();
    // Indexes outside the array, and index 0, are dropped from the free list and the search goes
    // on. A slot handed out here has already left the list, so callers take one only after their
    // last check.
    while (free.size() > 1) {
        const int index = free.back();
        free.pop_back();
        if (index > 0 && size_t(index) < cues.size())
            return index;
    }
    // Growing the vector can move every record, which invalidates references obtained earlier
    // through cue().
    cues.emplace_back();
    return int(cues.size()) - 1;
}

// Runs in two stages. Everything down to roomForAnotherCue can refuse and return false, with no
// cue record written and no slot taken; after that nothing turns back. A refusal keeps the edit
// mode, so the operator can correct the form and press OK again.
bool CueEditor::commit(CueEditForm &form)
{
    const int mode = m_editing.editMode;
    const bool editing = mode == CueListEditing::kEditCue;
    auto &triggers = m_show->midiCueTriggers;
    // The loops and lookups below index the table directly, up to entry 128, so it is grown before
    // any of them runs.
    if (triggers.size() < 130)
        triggers.resize(130);

    // The edited cue's own MIDI triggers are out, so the checks do not report them.
    if (editing) {
        for (size_t i = 0; i <= 128; ++i) {
            if (triggers[i].noteCue == m_editCueIndex)
                triggers[i].noteCue = 0;
            if (triggers[i].programCue == m_editCueIndex)
                triggers[i].programCue = 0;
        }
    }
    int takenOver = 0;
    // Records the previous owner but leaves its cue alone. That record is changed near the end,
    // because a later check can still refuse the commit.
    const auto askOverwrite = [&](int owner, const QString &what) {
        const QString text = what + cue(owner).cueNumber
            + QStringLiteral(". Do you wish to continue and overwrite this trigger?");
        if (showMessage(PromptIcon::Question, QStringLiteral("Overwrite Trigger"), text,
                        PromptButtons::YesNo)
            == PromptAnswer::No)
            return false;
        takenOver = owner;
        return true;
    };
    if (form.triggerKind == 1 && triggers[size_t(form.note)].noteCue != 0) {
        if (!askOverwrite(
                triggers[size_t(form.note)].noteCue,
                QStringLiteral("MIDI Trigger: Note On [%1]  is currently assigned to Cue ")
                    .arg(form.note)))
            return false;
    } else if (form.triggerKind == 2 && triggers[size_t(form.program)].programCue != 0) {
        // The message adds the configured offset to the program number, while the table is indexed
        // without it: with an offset of 1, program 5 is shown as 6.
        const int shown = form.program + settings().midi.cuePC0;
        if (!askOverwrite(triggers[size_t(form.program)].programCue,
                          QStringLiteral("MIDI Trigger: Program Change [%1] is currently assigned "
                                         "to Cue ")
                              .arg(shown)))
            return false;
    }
    const QString key = timecodeKey(form);
    // Unlike MIDI triggers, a timecode in use cannot be taken over; the commit is refused.
    if (form.triggerKind == 3 && m_show->timecodeTable.contains(key)) {
        showMessage(PromptIcon::Critical, QStringLiteral("Duplicate timecode"),
                    QStringLiteral("Each cue must be referenced to a unique timecode value!"));
        return false;
    }
    // An edited cue keeps its slot and needs no extra room.
    if (!editing
        && !roomForAnotherCue(*m_show,
                              mode == CueListEditing::kAddCue ? QStringLiteral("Add New Cue")
                                                              : QStringLiteral("Insert Cue")))
        return false;

    const int w = editing ? m_editCueIndex : takeSlot();
    CueRecord &c = cue(w);
    const QString numberBefore = c.cueNumber;
    const bool hadTrigger = c.triggerType != 0;

    // Number: a number outside its neighbours falls back by mode, without a message.
    const int n = cueHundredths(formatCueText(form.cueNumber));
    const QString typed = cueNumberText(n);
    // Example: after 4.50, a typed 4.75 is kept, while a typed 4.00 does not lie above 450 and
    // becomes 5.00.
    if (mode == CueListEditing::kAddCue) {
        const int prev = cueHundredths(cue(m_insertAfterCue).cueNumber);
        c.cueNumber
            = prev < n && n < kCueNumberLimit ? typed : cueNumberText(nextWholeCueNumber(prev));
    } else if (mode == CueListEditing::kInsertCue) {
        // The number must lie strictly between its neighbours. Between 1.00 and 2.00, 1.50 is
        // kept, while 2.00 falls back to the number proposed on opening.
        const int prev = cueHundredths(cue(m_linkPrev).cueNumber);
        const int next = valid(m_linkNext) ? cueHundredths(cue(m_linkNext).cueNumber) : 0;
        c.cueNumber = prev < n && n < next ? typed : formatCueText(m_editing.newCueNumber);
    } else {
        // An edited cue keeps its old number when the typed one does not fit. The missing
        // neighbour of a last cue is replaced by the upper limit.
        const int prev = valid(c.prevCue) ? cueHundredths(cue(c.prevCue).cueNumber) : 0;
        const int next = c.nextCue == NO_NEXT_CUE || !valid(c.nextCue)
            ? kCueNumberLimit
            : cueHundredths(cue(c.nextCue).cueNumber);
        if (form.cueNumber != c.cueNumber && prev < n && n < next)
            c.cueNumber = typed;
    }

    // Fields and act.
    c.description = form.description;
    c.triggerHours = int16_t(form.hours);
    c.triggerMinutes = int16_t(form.minutes);
    c.triggerSeconds = int16_t(form.seconds);
    c.triggerFrames = int16_t(form.frames);
    c.triggerProgram = int16_t(form.program);
    c.triggerNote = int16_t(form.note);
    c.page = form.page;
    c.jumpOverGo = form.jumpOverGo ? -1 : 0;
    c.jumpOverBack = form.jumpOverBack ? -1 : 0;
    c.dataOnly = form.dataOnly ? -1 : 0;
    m_dataOnly = form.dataOnly;
    // Written back to the form too, because the dictionary check and lastActName below read the
    // act from there.
    if (form.act.isEmpty())
        form.act = QStringLiteral("<default>");
    c.actName = form.act;
    c.colour = form.colour;
    checkActName(form.act);
    // Editing an older cue does not change the act proposed for the next new one.
    if (!editing)
        lastActName = form.act;

    // Trigger: the table entry goes to this cue; a previous owner loses it below.
    c.triggerType = int16_t(form.triggerKind);
    if (form.triggerKind == 1)
        triggers[size_t(form.note)].noteCue = int16_t(w);
    else if (form.triggerKind == 2)
        triggers[size_t(form.program)].programCue = int16_t(w);
    else if (form.triggerKind == 3) {
        m_show->timecodeTable.insert(key, int16_t(w));
        runHook(m_list.hooks().orderTimecode);
    }

    // Link: every mode keeps a typed link time, with or without a link cue (without one the
    // cue follows on into its next cue); throwing it away would drop what was typed.
    const QString linkNumber = formatCueText(form.linkTo);
    // Returns the first slot with the wanted number, or 0 for no link. The cue itself is skipped,
    // so a cue linked to its own number ends up without a link.
    const auto findLink = [&]() {
        const auto &cues = *m_list.cueArray();
        for (size_t i = 0; i < cues.size(); ++i)
            if (cues[i].cueNumber == linkNumber && int(i) != w)
                return int(i);
        return 0;
    };
    c.linkCue = form.linkTo.isEmpty() ? 0 : int16_t(findLink());
    const bool timed = !form.linkTime.isEmpty() && form.linkTime != QLatin1String("0");
    c.linkTime = timed ? float(linkFieldValue(form.linkTime)) : 0.0f;

    // Running order.
    CueListState &st = m_list.state();
    if (mode == CueListEditing::kAddCue) {
        // The former last cue now points to the new one, which becomes the end of the show.
        cue(m_insertAfterCue).nextCue = int16_t(w);
        c.nextCue = NO_NEXT_CUE;
        c.prevCue = int16_t(m_insertAfterCue);
    } else if (mode == CueListEditing::kInsertCue) {
        linkBetween(w, m_linkPrev, m_linkNext);
    } else if (form.changeCueId) {
        // Text that is no number converts to 0. Only this cue's two links are written here; the
        // cues they name are not touched.
        c.prevCue = int16_t(std::lround(form.cueIdPrev.toDouble()));
        c.nextCue = int16_t(std::lround(form.cueIdNext.toDouble()));
    }

    // The list.
    if (mode == CueListEditing::kAddCue) {
        m_op.addNewListItem(w);
        m_list.selectRow(c.listRow);
        emit m_list.rowScrolled(c.listRow, false);
        st.selectedCueIndex = w;
        m_list.setCueBoxes(m_list.view().currentCue, c.cueNumber);
        m_list.setLinkTimeText(c.linkTime == 0 ? QStringLiteral("0")
                                               : CueList::linkTimeText(c.linkTime) + 's');
    } else if (mode == CueListEditing::kInsertCue) {
        finishNewCue(w);
        m_list.setLinkTimeText(c.linkTime == 0 ? QStringLiteral("0")
                                               : CueList::linkTimeText(c.linkTime) + 's');
    } else {
        // Refilling the single row is enough only in the normal view and when the cue neither
        // gained nor lost a trigger; otherwise the whole list is rebuilt.
        if (settings().general.expandedView != 0 || hadTrigger != (c.triggerType != 0))
            m_op.refreshCuelist();
        else
            m_rows.fillListView(w, m_editRowIndex);
        m_list.setLinkTimeText(c.linkTime == 0 ? QStringLiteral("0")
                                               : CueList::linkTimeText(c.linkTime) + 's');
    }
    // The table entry already names the new cue, so the previous owner's record is set to no
    // trigger to agree with it.
    if (takenOver != 0 && takenOver != w) {
        cue(takenOver).triggerType = 0;
        if (settings().general.expandedView != 0)
            m_op.refreshCuelist();
    }

    if (mode == CueListEditing::kAddCue)
        m_list.updateModules();
    m_editing.editMode = CueListEditing::kNoEdit;
    focusList();
    // An insert has already had its status and modules updated in finishNewCue.
    if (mode != CueListEditing::kInsertCue)
        m_list.updatecuestatus();
    if (editing && c.cueNumber != numberBefore)
        runHook(m_list.hooks().updateTriglist);
    changed();
    return true;
}

// Puts newCue between prev and next. With prev 3, next 7 and new cue 9 the order becomes 3, 9, 7.
// When next is NO_NEXT_CUE the new cue takes over that value and becomes the last one.
void CueEditor::linkBetween(int newCue, int prev, int next)
{
    if (next != NO_NEXT_CUE && valid(next))
        cue(next).prevCue = int16_t(newCue);
    cue(prev).nextCue = int16_t(newCue);
    cue(newCue).nextCue = int16_t(next);
    cue(newCue).prevCue = int16_t(prev);
}

// Shared by insert, auto-insert and paste. It expects the number and the links to be in place,
// since it works out rows from them.
void CueEditor::finishNewCue(int w)
{
    CueListState &st = m_list.state();
    const CueRecord &c = cue(w);
    // A cue numbered below the current one is listed above it, so the current cue's row moves down
    // by one.
    if (valid(st.currentCueIndex)
        && cueHundredths(c.cueNumber) < cueHundredths(cue(st.currentCueIndex).cueNumber))
        ++st.currentCueRow;
    m_op.updateCuelist();
    // c is a reference, so listRow is read here as it stands after the list update.
    m_list.selectRow(c.listRow);
    st.selectedCueIndex = std::max(m_rows.cueIndexOfRow(c.listRow), 0);
    m_list.setCueBoxes(m_list.view().currentCue, c.cueNumber);
    // Right as it stands for auto-inserted and pasted cues, which have no link time; commit writes
    // the real value over it afterwards.
    m_list.setLinkTimeText(QStringLiteral("0"));
    emit m_list.rowScrolled(c.listRow, true);
    m_list.updatecuestatus();
    m_list.updateModules();
}

// --- Act names -------------------------------------------------------------------------------

void CueEditor::checkActName(const QString &act)
{
    // Call this once the cue's new act name is stored. Otherwise the edited cue would still count
    // as a user of the old act, and the name would stay in the dictionary. "Act 1" is kept even
    // when no cue uses it.
    QStringList &acts = m_show->actDictionary;
    if (!acts.contains(act))
        acts.append(act);
    if (originalActName.isEmpty() || originalActName == act
        || originalActName == QLatin1String("Act 1"))
        return;
    bool used = false;
    walkRunningOrder(*m_list.cueArray(),
                     [&](int, const CueRecord &c) { return used = c.actName == originalActName; });
    if (used)
        return;
    acts.removeAll(originalActName);
}

void CueEditor::buildActNames()
{
    // Cues without an act are given the default name in the record itself. Names already in the
    // dictionary stay, whether or not a cue uses them.
    walkRunningOrder(*m_list.cueArray(), [this](int, CueRecord &c) {
        if (c.actName.isEmpty())
            c.actName = QStringLiteral("<default>");
        if (!m_show->actDictionary.contains(c.actName))
            m_show->actDictionary.append(c.actName);
        return false;
    });
}

// --- Cues made without the dialog ------------------------------------------------------------

std::optional<int> CueEditor::numberAfterSelected(int selected, const QString &title,
                                                  const QString &verb)
{
    // Returns the new number in hundredths, or nullopt after telling the operator why there is
    // none.
    const CueRecord &s = cue(selected);
    const int number = cueHundredths(s.cueNumber);
    // After the last cue there is no upper neighbour, so the next whole number is used, provided
    // it is below the limit.
    if (s.nextCue == NO_NEXT_CUE || !valid(s.nextCue)) {
        const int whole = nextWholeCueNumber(number);
        if (whole < kCueNumberLimit)
            return whole;
        showMessage(PromptIcon::Critical, title,
                    QStringLiteral("Cannot %1 cue at this point. Cues must lie in the range "
                                   "1.00 - 900.00")
                        .arg(verb));
        m_editing.editMode = CueListEditing::kNoEdit;
        focusList();
        return std::nullopt;
    }
    // Neighbours such as 1.00 and 1.01 (100 and 101) have no whole hundredth between them, and the
    // request is refused.
    if (const auto between = numberBetween(number, cueHundredths(cue(s.nextCue).cueNumber)))
        return between;
    showMessage(PromptIcon::Critical,
                verb == QLatin1String("add") ? QStringLiteral("Insert Cue") : title,
                QStringLiteral("Unable to %1 cue at this point - no available cue number!")
                    .arg(verb == QLatin1String("add") ? QStringLiteral("insert") : verb));
    focusList();
    return std::nullopt;
}

// Prepares the state the insert dialog would have left: the number and both neighbours. Returns
// the slot, or 0 when refused, which cannot be mistaken for a cue because 0 is the header. The
// slot is taken last, so a refusal does not use one up.
int CueEditor::newCueAfterSelected(const QString &title, const QString &verb,
                                   const QString &fullTitle)
{
    const int selected = m_editing.selectedRowArrayPos();
    if (selected < 0 || !m_list.isLiveCue(selected))
        return 0;
    const auto number = numberAfterSelected(selected, title, verb);
    if (!number || !roomForAnotherCue(*m_show, fullTitle))
        return 0;
    m_editing.newCueNumber = cueNumberText(*number);
    m_linkPrev = selected;
    m_linkNext = cue(selected).nextCue;
    return takeSlot();
}

int CueEditor::autoInsertCue(const QString &description)
{
    const int w = newCueAfterSelected(QStringLiteral("Add Cue"), QStringLiteral("add"),
                                      QStringLiteral("Insert Cue"));
    if (w == 0)
        return 0;
    CueRecord &c = cue(w);
    c.cueNumber = m_editing.newCueNumber;
    c.description = description;
    // takeSlot does not clear a reused slot, so the former cue's trigger values have to be
    // overwritten here.
    c.triggerType = c.triggerHours = c.triggerMinutes = c.triggerSeconds = c.triggerFrames = 0;
    c.triggerProgram = c.triggerNote = 0;
    c.page = QStringLiteral("0");
    c.actName = QStringLiteral("Act 1");
    c.jumpOverGo = c.jumpOverBack = c.dataOnly = 0;
    c.colour = 0;
    c.linkCue = 0;
    c.linkTime = 0;
    checkActName(c.actName);
    linkBetween(w, m_linkPrev, m_linkNext);
    finishNewCue(w);
    focusList();
    changed();
    return w;
}

int CueEditor::pasteNewCue(int sourceCue)
{
    // The header cannot be pasted, nor a source cue that has since been removed.
    if (sourceCue <= 0 || !m_list.isLiveCue(sourceCue))
        return 0;
    const int w = newCueAfterSelected(QStringLiteral("Paste Cue"), QStringLiteral("paste"),
                                      QStringLiteral("Paste Cue"));
    if (w == 0)
        return 0;
    CueRecord &c = cue(w);
    // Copies the whole record, including the source's number, links and triggers; the lines below
    // replace what must not be shared.
    c = cue(sourceCue);
    c.cueNumber = m_editing.newCueNumber;
    // Each note, program and timecode has one owning cue in the tables, so the copy starts without
    // a trigger.
    c.triggerType = c.triggerHours = c.triggerMinutes = c.triggerSeconds = c.triggerFrames = 0;
    c.triggerProgram = c.triggerNote = 0;
    c.linkCue = 0;
    c.linkTime = 0;
    // Every event reference gets its own copy below; two cues never share one event.
    c.midiEvent = c.playerColumn = c.mscEvent = c.sequenceRow = c.serialSlot = 0;
    c.commandSlot = c.mediaPlayerEvent = 0;
    linkBetween(w, m_linkPrev, m_linkNext);
    CueListHooks &h = m_list.hooks();
    // Hooks that are not set are skipped. When one fails, the operator is told, but the new cue
    // stays and the remaining kinds of event are still copied.
    for (const CueListHooks::PasteEvents *paste :
         { &h.pasteAudioEvents, &h.pasteMidiEvents, &h.pasteMscEvents, &h.pasteSerialEvents,
           &h.pasteCommandEvents, &h.pasteSeqEvents }) {
        if (*paste && !(*paste)(sourceCue, w))
            declarations::showErrorBox(QStringLiteral("Edit pasteNewCue"),
                                       QStringLiteral("Unable to copy the cue's events"),
                                       QStringLiteral("Paste Cue"));
    }
    checkActName(c.actName);
    finishNewCue(w);
    focusList();
    changed();
    return w;
}

} // namespace kvx
