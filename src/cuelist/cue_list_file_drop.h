#pragma once
// Audio files dragged from the file manager onto the cue list: whether the drag is
// accepted, where it would land (a highlighted cue row, or the insert bar between two cues
// for a new cue), and the drop, which hands the files to the audio system's import. UI
// thread only; the window feeds it the drag's events in twips. Also the placement the
// "Insert Files" chooser answers: the dropped files onto free or consecutive players.
#include <QString>
#include <QStringList>

#include <functional>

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

    // The audio system's answers and actions the chooser's placement uses.
    struct Players
    {
        int playerCount = 64;
        std::function<int(int cue, int startPlayer)> firstFree;
        std::function<int(int cue, int startPlayer)> countFree;
        // "3,5" / "" / "#TOOMANY#"
        std::function<QString(int cue, int startPlayer, int count)> occupiedInRange;
        // audioSystem.addFileToCue with automatic routing; > 0 when the file was placed.
        std::function<int(int player, int cue, const QString &path, bool askOverwrite)> addFile;
        // A new cue described `description`; 0 when none was made.
        std::function<int(const QString &description)> insertCue;
    };
    Players players;

    // The chooser's Insert: the dropped files into a new cue, onto consecutive players of
    // `dropCue` from `startPlayer` (overwriting, after asking), or onto its free players.
    // The number of files placed.
    int returnFromChooser(int startPlayer, bool consecutive, int dropCue, bool newCue);
    // The dropped files onto the free players of `cue` from `startPlayer` upward.
    int addDroppedFiles(int cue, int startPlayer);

    DropMode dropMode() const { return m_mode; }
    int dropRow() const { return m_dropRow; }
    bool dragOverList() const { return m_dragOver; }

    // What the import reads after a drop (element 0 of the files stays empty).
    QStringList droppedFiles;
    int dropShiftState = 0;
    int dropTargetCue = 0;
    int importDropMode = 0;

private:
    int droppedFileCount() const { return std::max(int(droppedFiles.size()) - 1, 0); }
    // Too few players from `startPlayer`: true to go on with fewer files.
    static bool continueWithFewerFiles(int startPlayer);
    int addDroppedFiles(int cue, int startPlayer, int count);

    CueList &m_list;
    CueListModel &m_rows;
    DropMode m_mode = Nothing;
    int m_dropRow = 0;
    int m_lastY = -1;
    bool m_dragOver = false;
};

} // namespace kvx
