/*
 * Tracks a file drag over the cue list, then puts the dropped files onto a cue's players.
 * dragOver() keeps a target mode and row, drop() turns them into a cue and calls the import hook,
 * and winEndDrag() resets the drag state. The dropped files and target fields outlive that reset,
 * because returnFromChooser() and addDroppedFiles() still read the files. Those two share the
 * list's layout: file i sits at index i, counted from 1.
 */
#include "cuelist/cue_list_file_drop.h"

#include "cuelist/cue_list.h"
#include "cuelist/cue_list_model.h"
#include "platform/ui/prompter.h"
#include "show/audio_file_types.h"
#include "show/file_operations.h"
#include "show/settings/settings.h"

namespace kvx {

CueListFileDrop::CueListFileDrop(CueList &list, CueListModel &rows)
    : m_list(list)
    , m_rows(rows)
{
}

bool CueListFileDrop::accepts(const QStringList &paths) const
{
    // first() needs a non-empty list.
    if (paths.isEmpty())
        return false;
    const QString &first = paths.first();
    const QString ext = FileOperations::extensionOf(first);
    // A hook, when set, replaces the built-in type check entirely; both receive the extension in
    // upper case.
    const auto &hook = m_list.hooks().isSupportedAudioType;
    return hook ? hook(ext.toUpper()) : isSupportedAudioType(ext.toUpper());
}

void CueListFileDrop::dragOver(int row, int y, int rowBottom, bool belowLastRow)
{
    const auto highlight = [this](int r) {
        m_mode = RowHighlighted;
        m_dropRow = r;
    };
    const auto insertBar = [this](int r) {
        m_mode = InsertBar;
        m_dropRow = r;
    };
    // The target is worked out again only when the pointer moves vertically; sideways movement
    // keeps the last one.
    if (y != m_lastY) {
        if (row <= 0) {
            if (belowLastRow)
                insertBar(m_rows.rowCount());
        } else if (m_list.options().general.expandedView != 0) {
            // The lowest 100 twips of a row are the insertion zone. With rowBottom at 1000, y =
            // 900 still highlights the row, while 901 goes on to the insert bar test.
            if (y <= rowBottom - 100) {
                highlight(row);
            } else if (row < m_rows.rowCount()) {
                // The bar goes only between two cues: under a cue followed by its own
                // event rows the row itself is the target.
                if (!m_rows.cell(row + 1, CueListModel::Cue).isEmpty())
                    insertBar(row);
                else
                    highlight(row);
            }
        } else if (y <= rowBottom - 100 || m_rows.cell(row, CueListModel::Cue).isEmpty()) {
            // In the compact view a row with an empty cue cell is highlighted at any height, so no
            // bar appears under it.
            highlight(row);
        } else {
            insertBar(row);
        }
    }
    m_lastY = y;
    m_dragOver = true;
}

bool CueListFileDrop::drop(const QStringList &paths, int shiftState)
{
    droppedFiles = QStringList { QString() } + paths;
    dropShiftState = shiftState;
    // With no drop row the existing selection stays and supplies the target cue below.
    if (m_dropRow > 0) {
        m_list.selectRow(m_dropRow);
        m_list.state().selectedCueIndex = std::max(m_rows.cueIndexOfRow(m_dropRow), 0);
    }
    // A negative index becomes 0, the header cue, which the next test refuses for a highlighted
    // row. An insert bar may still follow it, as its files are meant for a new cue.
    dropTargetCue = std::max(m_rows.cueIndexOfRow(m_list.view().selectedRow), 0);
    if (m_mode == RowHighlighted && dropTargetCue == 0) {
        showMessage(PromptIcon::Critical, QStringLiteral("KVX Explorer Operation"),
                    QStringLiteral("Cannot add data to default header cue!"));
        return false;
    }
    // Stored before the hook runs, so the import can read it, and kept when winEndDrag() clears
    // m_mode. mid(1) drops the empty first element.
    importDropMode = m_mode;
    const auto &import = m_list.hooks().importDroppedFiles;
    const bool ok = import && import(droppedFiles.mid(1), dropTargetCue, importDropMode);
    winEndDrag();
    return ok;
}

void CueListFileDrop::winEndDrag()
{
    m_mode = Nothing;
    m_dropRow = 0;
    m_dragOver = false;
    m_lastY = -1;
}

namespace {

const QString kExplorerTitle = QStringLiteral("KVX Explorer Operation");

bool headerCueRefused(int cue)
{
    if (cue > 0)
        return false;
    showMessage(PromptIcon::Critical, kExplorerTitle,
                QStringLiteral("Cannot add data to default header cue!"));
    return true;
}

} // namespace

bool CueListFileDrop::continueWithFewerFiles(int startPlayer)
{
    // Any answer but No counts as consent to go on.
    return showMessage(PromptIcon::Warning, kExplorerTitle,
                       QStringLiteral("Add Files(s) to Cuelist: Unable to add all files(s) to "
                                      "current cue as there are not enough available players "
                                      "when inserting from player %1 onwards.\r\n\r\nDo you "
                                      "wish to continue anyway?")
                           .arg(startPlayer),
                       PromptButtons::YesNo)
        != PromptAnswer::No;
}

int CueListFileDrop::returnFromChooser(int startPlayer, bool consecutive, int dropCue, bool newCue)
{
    const Players &p = players;
    // insertCue is left out of this test because only the new cue path needs it, and that path
    // checks it itself.
    if (!p.firstFree || !p.countFree || !p.occupiedInRange || !p.addFile || droppedFileCount() == 0)
        return 0;
    int count = droppedFileCount();
    // Players from startPlayer to the last, both included: with 64 players and a start at 60, room
    // is 5.
    const int room = p.playerCount - startPlayer + 1;
    if (newCue) {
        if (count > room) {
            if (!continueWithFewerFiles(startPlayer))
                return 0;
            count = room;
        }
        const int cue = p.insertCue ? p.insertCue(FileOperations::baseNameOf(droppedFiles[1])) : 0;
        // No new cue: the files would land in the header cue, which holds no audio.
        if (cue <= 0)
            return 0;
        return addDroppedFiles(cue, startPlayer, std::min(count, p.playerCount));
    }
    if (headerCueRefused(dropCue))
        return 0;
    if (!consecutive) {
        // Only free players from startPlayer upward count. With five files and three free players,
        // consent places the first three files and leaves the other two out.
        const int free = p.countFree(dropCue, startPlayer);
        if (free < count) {
            if (!continueWithFewerFiles(startPlayer))
                return 0;
            count = free;
        }
        return addDroppedFiles(dropCue, startPlayer, count);
    }
    // The answer is either a list of occupied players or a marker that the range runs past the
    // last player. After the marker the count is cut to room and the question repeated, so the
    // overwrite prompt names players of the shortened range.
    QString used = p.occupiedInRange(dropCue, startPlayer, count);
    if (used == QLatin1String("#TOOMANY#")) {
        if (!continueWithFewerFiles(startPlayer))
            return 0;
        count = room;
        used = p.occupiedInRange(dropCue, startPlayer, count);
    }
    // An empty list skips the prompt. Answering No leaves before any file is placed.
    if (!used.isEmpty()
        && showMessage(PromptIcon::Warning, kExplorerTitle,
                       QStringLiteral("Target player(s) contain data. Overwrite?\r\n\r\n"
                                      "Affected Players: ")
                           + used,
                       PromptButtons::YesNo)
            == PromptAnswer::No)
        return 0;
    int placed = 0;
    for (int i = 1; i <= count; ++i) {
        const QString &path = droppedFiles[i];
        // A file without a path is reported and its player is left alone; later files keep their
        // own positions. Starting at player 10, file 3 goes to player 12 even if file 2 was
        // skipped.
        if (path.isEmpty()) {
            showMessage(PromptIcon::Critical, QStringLiteral("Add Audio File"),
                        QStringLiteral("Unable to retrieve filepath for file ") + path);
            continue;
        }
        // The operator has answered for every player of the range.
        placed += p.addFile(startPlayer + i - 1, dropCue, path, false) > 0 ? 1 : 0;
    }
    return placed;
}

int CueListFileDrop::addDroppedFiles(int cue, int startPlayer)
{
    return addDroppedFiles(cue, startPlayer, droppedFileCount());
}

int CueListFileDrop::addDroppedFiles(int cue, int startPlayer, int count)
{
    const Players &p = players;
    if (!p.firstFree || !p.countFree || !p.addFile || headerCueRefused(cue))
        return 0;
    // Keeps the index i in the loop below within the dropped files, whose valid positions run from
    // 1 to droppedFileCount().
    count = std::min(count, droppedFileCount());
    if (p.countFree(cue, 1) < count) {
        if (!continueWithFewerFiles(startPlayer))
            return 0;
        count = std::min(count, p.countFree(cue, startPlayer));
    }
    int placed = 0;
    for (int i = 1; i <= count; ++i) {
        // Each placed file takes its player; a refused file leaves it for the next one.
        const int player = p.firstFree(cue, startPlayer);
        // 0 means no free player is left, so the loop ends; files placed earlier stay and are
        // counted in the result.
        if (player == 0) {
            showMessage(PromptIcon::Critical, QStringLiteral("KVX"),
                        QStringLiteral("Add File(s) to Cuelist: Unable to add file(s) to selected "
                                       "cue position. There may be no available players or there "
                                       "is a problem with the file."));
            break;
        }
        // Unlike the consecutive placement, nobody has been asked about overwriting here, so
        // addFile is told to ask. Only results above 0 add to the count.
        placed += p.addFile(player, cue, droppedFiles[i], true) > 0 ? 1 : 0;
    }
    return placed;
}

} // namespace kvx
