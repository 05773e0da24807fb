/*
 * Builds the event rows listed under a cue and puts the list back in order after a cue's events
 * change. The model obtains the rows through the writer registered in the constructor, which
 * gathers sources(), has the event lines made from the cue record and appends one row per line.
 * The edit, add and delete calls meet in refresh(), differing only in the cue and in the operation
 * name they pass. deleteEvent() works from a row's stored kind and ordinal to the owning module's
 * delete, then calls refresh() too.
 */
#include "cuelist/cue_list_expanded.h"

#include "cuelist/cue_list.h"
#include "cuelist/cue_list_model.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"

namespace kvx {

CueListExpanded::CueListExpanded(CueList &list, CueListModel &rows)
    : m_list(list)
    , m_rows(rows)
{
    // The writer captures this object, so the model must not call it once the object is gone. It
    // reports the growth in row count, so a write that appendRow() cuts short still reports the
    // rows that went in.
    rows.setEventRowWriter([this](CueListModel &model, int cueIndex) {
        const int before = model.rowCount();
        writeRows(model, cueIndex);
        return model.rowCount() - before;
    });
}

CueEventSources CueListExpanded::sources() const
{
    // Works on a copy, so the values read for this build never stick in m_fixed. A show given
    // through setSources() wins over the model's player show.
    CueEventSources s = m_fixed;
    if (!s.show)
        s.show = m_rows.playerShow();
    const Settings &o = m_list.options();
    s.darkTheme = o.appearance.darkTheme != 0;
    s.usePlayerNames = o.audio.usePlayerNames != 0;
    s.cuePC0 = o.midi.cuePC0;
    s.audioEngineRunning = askHook(m_list.hooks().audioEngineRunning);
    return s;
}

void CueListExpanded::writeRows(CueListModel &model, int cueIndex)
{
    const std::vector<CueRecord> *cues = m_list.cueArray();
    if (!cues || cueIndex < 0 || cueIndex >= int(cues->size()))
        return;
    const CueEventSources src = sources();
    // The lines are appended to a shared member, so without the clear the previous cue's events
    // would show up again under this cue.
    m_lines.clear();
    appendCueEventLines(src, (*cues)[size_t(cueIndex)], cueIndex,
                        model.rewriting() ? EventTextForm::Rebuild : EventTextForm::Rows, m_lines);
    const QString arrayPos = QString::number(cueIndex);
    for (EventLine &l : m_lines) {
        CueListModel::Row r;
        // All kinds except Trigger share one row kind; eventKind keeps the exact one, which
        // deleteEvent() later switches on.
        r.kind = l.kind == EventKind::Trigger ? CueListModel::RowKind::Trigger
                                              : CueListModel::RowKind::Event;
        r.cueIndex = cueIndex;
        r.cells[CueListModel::Description] = std::move(l.text);
        r.cells[CueListModel::Link] = std::move(l.link);
        r.cells[CueListModel::ArrayPos] = arrayPos;
        r.textColour = l.colour;
        r.key = std::move(l.key);
        r.eventKind = int(l.kind);
        r.ordinal = l.ordinal;
        if (!model.appendRow(std::move(r)))
            return;
    }
}

void CueListExpanded::refresh(int cue, const char *failure)
{
    // The compact view has no event rows to keep.
    if (m_list.options().general.expandedView == 0)
        return;
    // An index outside the cue array gives row 1, so the marker loop below then clears the whole
    // list.
    const int first = [&] {
        const std::vector<CueRecord> *cues = m_list.cueArray();
        return cues && cue >= 0 && cue < int(cues->size()) ? (*cues)[size_t(cue)].listRow : 1;
    }();
    // Without an operation name a failed rewrite is passed over and the marker and selection steps
    // still run; with one, they are skipped after the message.
    if (m_rows.rewriteFrom(cue) != CueListModel::RebuildResult::Ok && failure) {
        // The rows may no longer match the show: the operator is told to keep a copy.
        showMessage(PromptIcon::Critical, QStringLiteral("Internal Error"),
                    QStringLiteral("An Internal Error has occurred %1. It is recommended you "
                                   "save your show under a new filename")
                        .arg(QLatin1String(failure)));
        runHook(m_list.hooks().saveAs);
        return;
    }

    // The rewritten rows carry no marker: the current cue gets its ">" again, and the
    // standby cue keeps its "!" so the operator still sees what the next GO fires.
    const QList<int> marked = m_list.view().markers.keys();
    // keys() returned a separate list, so setMarker() can change the marker map during the loop.
    // With first = 5 and markers on rows 2 and 7, only row 7 is cleared.
    for (int row : marked)
        if (row >= first)
            m_list.setMarker(row, QString());
    CueListState &s = m_list.state();
    // Looks the row up at the time of the call, after the rewrite, because a cue's row can shift
    // when a cue above it gains or loses events. 0 means no such cue.
    auto rowOf = [this](int index) {
        const std::vector<CueRecord> *cues = m_list.cueArray();
        return cues && index >= 0 && index < int(cues->size()) ? int((*cues)[size_t(index)].listRow)
                                                               : 0;
    };
    s.currentCueRow = rowOf(s.currentCueIndex);
    m_list.setMarker(s.currentCueRow, QStringLiteral(">"));
    // When the standby cue is also the current one, its row keeps the ">" just set.
    if (s.standbyPending && s.standbyCueIndex != s.currentCueIndex)
        m_list.setMarker(rowOf(s.standbyCueIndex), QStringLiteral("!"));
    // The selection is restored by cue, so a selected event row gives way to its cue's own row.
    m_list.selectRow(rowOf(s.selectedCueIndex));
}

void CueListExpanded::editexpanded()
{
    refresh(m_list.state().selectedCueIndex);
}

void CueListExpanded::editSpecifiedCue(int cue)
{
    refresh(cue);
}

void CueListExpanded::addexpanded()
{
    refresh(m_list.state().selectedCueIndex, "clist_addexpanded");
}

void CueListExpanded::addExpandedSpecificCue(int cue)
{
    refresh(cue, "clist_addexpanded");
}

void CueListExpanded::delexpanded()
{
    refresh(m_list.state().selectedCueIndex, "clist_delexpanded");
}

void CueListExpanded::delExpandedSpecificCue(int cue)
{
    refresh(cue, "clist_delexpanded");
}

void CueListExpanded::removeExItem(int cue)
{
    refresh(cue, "clist_removeExItem");
}

bool CueListExpanded::deleteEvent(int row)
{
    const CueListModel::Row *r = m_rows.row(row);
    if (!r || r->kind == CueListModel::RowKind::Cue || r->eventKind < 0)
        return false;
    // Copied out first, so nothing after the module's delete depends on the row pointer still
    // being valid.
    const int cue = r->cueIndex;
    const int ordinal = r->ordinal;
    // An unset std::function tests false, so a kind without a handler counts as not deleted and
    // triggers no refresh.
    auto run = [](const auto &fn, auto... args) {
        return fn && fn(args...);
    };
    bool deleted = false;
    switch (EventKind(r->eventKind)) {
    case EventKind::Trigger:
        showMessage(PromptIcon::Information, QStringLiteral("Remove Trigger"),
                    QStringLiteral("To remove trigger, double click on cue and select 'Manual'"));
        return false;
    case EventKind::MediaPlayer:
        deleted = run(m_deletes.mediaPlayer, cue);
        break;
    case EventKind::Audio:
        deleted = run(m_deletes.audio, cue, ordinal);
        break;
    case EventKind::Midi:
        deleted = run(m_deletes.midi, cue, ordinal);
        break;
    case EventKind::Msc:
        deleted = run(m_deletes.msc, cue, ordinal);
        break;
    case EventKind::Sequence:
        deleted = run(m_deletes.sequence, cue, ordinal);
        break;
    case EventKind::Serial:
        deleted = run(m_deletes.serial, cue, ordinal);
        break;
    case EventKind::Command:
        deleted = run(m_deletes.command, cue, ordinal);
        break;
    }
    if (deleted)
        refresh(cue, "clist_delexpanded");
    return deleted;
}

} // namespace kvx
