/*
 * Reorders cues while a row is being dragged, by relinking the cue records, and settles the result
 * at the drop. startDrag() remembers the cue's neighbours, dragOver() swaps it with a neighbour
 * through instantMove(), and drop() picks a number that fits the new place or undoes the move.
 * endDrag() must follow each started drag, after drop() if there was one: it closes the drag and
 * restores the order when no drop was taken. The running order lives in the prevCue and nextCue
 * links, so cues keep their array index throughout.
 */
#include "cuelist/cue_list_drag.h"

#include "cuelist/cue_list.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/cue_numbers.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"

namespace kvx {

// Tries the roomiest number first: the next whole number, then the cue's own number, then a tenth
// and at last a hundredth behind p. Take p = 500 and a d that does not fit, with n not past the
// whole number: n = 550 gives 510, n = 505 gives 501, and n = 501 leaves no room.
std::optional<int> movedCueNumber(int p, int d, std::optional<int> n)
{
    const int whole = nextWholeCueNumber(p);
    if (!n)
        return whole; // behind the last cue every number fits
    if (*n > whole)
        return whole;
    // Strictly between its neighbours the cue can keep the number it has.
    if (p < d && d < *n)
        return d;
    // The tenth is added to the previous cue's full number, not cut to tenths first.
    if (*n > p + 10)
        return p + 10;
    if (*n > p + 1)
        return p + 1;
    return std::nullopt;
}

CueListDrag::CueListDrag(CueList &list, CueListModel &rows, CueListOperator &op)
    : m_list(list)
    , m_rows(rows)
    , m_op(op)
{
}

bool CueListDrag::startDrag(int row)
{
    const QString number = m_rows.cell(row, CueListModel::Cue);
    const int cue = m_rows.cueIndexOfRow(row);
    if (number.isEmpty() || number == QLatin1String("0.00") || !m_list.isLiveCue(cue))
        return false;
    const CueRecord &d = (*m_list.cueArray())[size_t(cue)];
    m_dragCue = cue;
    m_dropped = false;
    // These two links are all that restoreOrder() needs to put the cue back, so they must be taken
    // before the first swap.
    m_origPrev = d.prevCue;
    m_origNext = d.nextCue;
    m_active = true;
    if (activeChanged)
        activeChanged(true, cue);
    return true;
}

// Returning true without a swap is normal here: it covers no drag, a missing Shift when the option
// asks for it, and event rows, whose cue cell is empty. Just the header's "0.00" gives false.
bool CueListDrag::dragOver(int row)
{
    if (!m_active)
        return true;
    const bool allowed = m_list.options().general.optionsHoldShift == 0 || m_op.shiftHeld();
    if (!allowed || row <= 0 || !m_rows.row(row))
        return true;
    const QString number = m_rows.cell(row, CueListModel::Cue);
    if (number.isEmpty())
        return true;
    m_list.selectRow(row);
    instantMove(m_rows.cueIndexOfRow(row));
    return number != QLatin1String("0.00");
}

// Swaps the dragged cue with a direct neighbour by relinking up to four records: P A B N becomes P
// B A N. Index 0, the header, and the dragged cue itself are left alone.
void CueListDrag::instantMove(int o)
{
    m_overCue = o;
    auto &cues = *m_list.cueArray();
    const auto valid = [&cues](int i) {
        return i >= 0 && size_t(i) < cues.size();
    };
    if (!valid(o) || o == m_dragCue || o == 0)
        return;
    CueRecord &d = cues[size_t(m_dragCue)];
    CueRecord &oc = cues[size_t(o)];
    // Only direct neighbours change places; either way the earlier one of the pair goes
    // behind the later one.
    if (o != d.nextCue && o != d.prevCue)
        return;
    const int first = o == d.nextCue ? m_dragCue : o;
    const int second = o == d.nextCue ? o : m_dragCue;
    CueRecord &a = cues[size_t(first)];
    CueRecord &b = cues[size_t(second)];
    // The outer neighbours are read before any link is overwritten, since a.prevCue and b.nextCue
    // are replaced just below.
    const int p = a.prevCue;
    const int n = b.nextCue;
    b.prevCue = int16_t(p);
    a.nextCue = int16_t(n);
    b.nextCue = int16_t(first);
    a.prevCue = int16_t(second);
    if (valid(p))
        cues[size_t(p)].nextCue = int16_t(second);
    // Behind the last cue there is no record to link back.
    if (n != NO_NEXT_CUE && valid(n))
        cues[size_t(n)].prevCue = int16_t(first);
    // Both row numbers are taken before either row is rewritten. The passed cue moves into the
    // dragged cue's row and the dragged cue into the other.
    const int dRow = d.listRow;
    const int oRow = oc.listRow;
    writeRow(dRow, o);
    writeRow(oRow, m_dragCue);
    m_list.selectRow(oRow);
}

void CueListDrag::writeRow(int row, int cueIndex)
{
    m_rows.fillListView(cueIndex, row);
    m_list.setMarker(row, QString());
}

void CueListDrag::drop()
{
    // A cue drag dropped while moving is not allowed does nothing here.
    if (!m_active || (m_list.options().general.optionsHoldShift != 0 && !m_op.shiftHeld()))
        return;
    // Set before the renumbering, which may itself undo the move; endDrag() then knows the drop
    // was dealt with and does not restore a second time.
    m_dropped = true;
    changeCueNumber();
    auto &cues = *m_list.cueArray();
    // The swaps during the drag rewrite just two rows, so in the expanded view the list is rebuilt
    // here and the cue's row looked up afresh.
    if (m_list.options().general.expandedView != 0) {
        m_op.updateCuelist();
        const int over = m_overCue > 0 && size_t(m_overCue) < cues.size() ? m_overCue : m_dragCue;
        m_list.selectRow(cues[size_t(over)].listRow);
        emit m_list.rowScrolled(cues[size_t(over)].listRow, true);
    }
    const int selected = m_rows.cueIndexOfRow(m_list.view().selectedRow);
    if (selected >= 0)
        m_list.itemClick(selected);
    runHook(m_list.hooks().updateTriglist);
    runHook(m_list.hooks().showEdited);
}

// Gives the dragged cue a number from its current neighbours. False means that nothing fitted and
// revertList() has already put the cue back.
bool CueListDrag::changeCueNumber()
{
    auto &cues = *m_list.cueArray();
    CueRecord &d = cues[size_t(m_dragCue)];
    const auto numberOf = [&cues](int i) {
        return cueHundredths(cues[size_t(i)].cueNumber);
    };
    std::optional<int> next;
    if (d.nextCue != NO_NEXT_CUE && size_t(d.nextCue) < cues.size())
        next = numberOf(d.nextCue);
    const std::optional<int> number
        = movedCueNumber(numberOf(d.prevCue), cueHundredths(d.cueNumber), next);
    if (!number) {
        revertList();
        return false;
    }
    const QString text = cueNumberText(*number);
    // The lookup comes before the cue's row is refilled. A hit on the cue's own row is no clash,
    // as the cue may keep its number.
    const int sameKey = m_rows.rowOfKey(QStringLiteral("Q") + text);
    d.cueNumber = text;
    if (sameKey > 0 && sameKey != d.listRow) {
        showMessage(PromptIcon::Critical, QStringLiteral("KVX"),
                    QStringLiteral("Cuelist Move Error: Unique Key Required! Delete Cloned Cue."));
        return true;
    }
    m_rows.fillListView(m_dragCue, d.listRow);
    return true;
}

void CueListDrag::revertList()
{
    showMessage(PromptIcon::Critical, QStringLiteral("Move Cue"),
                QStringLiteral("Cannot Insert Cue at this point!"));
    restoreOrder();
    runHook(m_list.hooks().focusCueList);
}

// Takes the cue out of its present place, then links it back between its first neighbours. The
// order matters because these can be the same records: for P D N X dragged to P N D X, closing the
// gap first gives P N X, and D then goes in again between P and N.
void CueListDrag::restoreOrder()
{
    auto &cues = *m_list.cueArray();
    CueRecord &d = cues[size_t(m_dragCue)];
    const auto valid = [&cues](int i) {
        return i >= 0 && size_t(i) < cues.size();
    };
    if (valid(d.nextCue))
        cues[size_t(d.nextCue)].prevCue = d.prevCue;
    if (valid(d.prevCue))
        cues[size_t(d.prevCue)].nextCue = d.nextCue;
    d.prevCue = int16_t(m_origPrev);
    d.nextCue = int16_t(m_origNext);
    if (valid(m_origPrev))
        cues[size_t(m_origPrev)].nextCue = int16_t(m_dragCue);
    // A cue that was last has no next record to link back.
    if (m_origNext != NO_NEXT_CUE && valid(m_origNext))
        cues[size_t(m_origNext)].prevCue = int16_t(m_dragCue);
    m_op.updateCuelist();
    m_list.selectRow(d.listRow);
    emit m_list.rowScrolled(d.listRow, false);
}

void CueListDrag::endDrag()
{
    if (!m_active)
        return;
    m_active = false;
    if (activeChanged)
        activeChanged(false, m_dragCue);
    m_op.setShiftHeld(false);
    // Only a drop on the list moves a cue: a drag that ends on another window (a cue given
    // to a hot button or a trigger list), is cancelled or is let go where nothing takes it
    // leaves the running order as it was, whatever rows it passed on the way.
    const auto &cues = *m_list.cueArray();
    // Comparing both links with the saved ones finds a real change of place, so a cue dragged away
    // and back again causes no rebuild.
    const bool moved = m_dragCue > 0 && size_t(m_dragCue) < cues.size()
        && (cues[size_t(m_dragCue)].prevCue != m_origPrev
            || cues[size_t(m_dragCue)].nextCue != m_origNext);
    if (!m_dropped && moved)
        restoreOrder();
    m_dropped = false;
}

} // namespace kvx
