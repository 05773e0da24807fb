#pragma once
// Moving a cue by dragging its row: each neighbour row the pointer enters changes places
// with the dragged cue at once, and the drop gives the cue a number between its new
// neighbours or puts it back where it was; a drag that ends anywhere but on the list puts it
// back too. UI thread only; the window feeds it the drag's events.
#include <functional>
#include <optional>

namespace kvx {

// The private type of a cue dragged out of the list; its data is the cue's array index.
inline constexpr char kCueDragMime[] = "application/x-kvx-cue";

class CueList;
class CueListModel;
class CueListOperator;

// The moved cue's new number (hundredths) from its previous cue p, its own number d and its
// next cue n (none when it is last); none when no number fits and the move is undone.
std::optional<int> movedCueNumber(int p, int d, std::optional<int> n);

class CueListDrag
{
public:
    CueListDrag(CueList &list, CueListModel &rows, CueListOperator &op);

    // Told when a cue drag starts (with the cue's index) and when it ends: the drop targets
    // of other windows know a cue drag by it.
    std::function<void(bool active, int cueIndex)> activeChanged;

    // A drag from a row; false (no drag) for the header, trigger and event rows.
    bool startDrag(int row);
    bool active() const { return m_active; }
    int dragCueIndex() const { return m_dragCue; }
    // The pointer is over `row` (the list selects it); swaps with a neighbour cue. False
    // when no drop is possible there (the header row).
    bool dragOver(int row);
    // The drop on the list: renumber, or undo the whole move.
    void drop();
    // The drag ended anywhere (after a drop, a cancel, or outside the list); without a drop
    // on the list the running order is put back as it was at the start.
    void endDrag();

private:
    void instantMove(int over);
    void writeRow(int row, int cueIndex);
    bool changeCueNumber();
    void revertList();
    void restoreOrder();

    CueList &m_list;
    CueListModel &m_rows;
    CueListOperator &m_op;
    bool m_active = false;
    bool m_dropped = false; // the drop on the list was taken (renumbered or undone)
    int m_dragCue = 0;
    int m_origPrev = 0;
    int m_origNext = 0;
    int m_overCue = 0;
};

} // namespace kvx
