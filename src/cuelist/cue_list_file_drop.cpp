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
    if (paths.isEmpty())
        return false;
    const QString &first = paths.first();
    const QString ext = FileOperations::extensionOf(first);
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
    if (y != m_lastY) {
        if (row <= 0) {
            if (belowLastRow)
                insertBar(m_rows.rowCount());
        } else if (m_list.options().general.expandedView != 0) {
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
    if (m_dropRow > 0) {
        m_list.selectRow(m_dropRow);
        m_list.state().selectedCueIndex = std::max(m_rows.cueIndexOfRow(m_dropRow), 0);
    }
    dropTargetCue = std::max(m_rows.cueIndexOfRow(m_list.view().selectedRow), 0);
    if (m_mode == RowHighlighted && dropTargetCue == 0) {
        showMessage(PromptIcon::Critical, QStringLiteral("KVX Explorer Operation"),
                    QStringLiteral("Cannot add data to default header cue!"));
        return false;
    }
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

} // namespace kvx
