#pragma once
// Audio files dragged from the file manager onto the cue list: whether the drag is
// accepted, where it would land (a highlighted cue row, or the insert bar between two cues
// for a new cue), and the drop, which hands the files to the audio system's import. UI
// thread only; the window feeds it the drag's events in twips.
#include <QString>
#include <QStringList>

namespace kvx {

class CueList;
class CueListModel;

class CueListFileDrop
{
public:
    enum DropMode { Nothing = 0, RowHighlighted = 1, InsertBar = 2 };

    CueListFileDrop(CueList &list, CueListModel &rows);

    // The first file's extension decides for all of them.
    bool accepts(const QStringList &paths) const;
    // The pointer at `y` twips over `row` (0: over no row) whose bottom edge is at
    // `rowBottom`; `belowLastRow` when it is under the last row.
    void dragOver(int row, int y, int rowBottom, bool belowLastRow);
    // The drop: true when the files went to the import.
    bool drop(const QStringList &paths, int shiftState);
    void winEndDrag();

    DropMode dropMode() const { return m_mode; }
    int dropRow() const { return m_dropRow; }
    bool dragOverList() const { return m_dragOver; }

    // What the import reads after a drop (element 0 of the files stays empty).
    QStringList droppedFiles;
    int dropShiftState = 0;
    int dropTargetCue = 0;
    int importDropMode = 0;

private:
    CueList &m_list;
    CueListModel &m_rows;
    DropMode m_mode = Nothing;
    int m_dropRow = 0;
    int m_lastY = -1;
    bool m_dragOver = false;
};

} // namespace kvx
