// The player editor's entry buttons: clear the shown entry, open its file in the external
// editor or the waveform editor, and open the routing mixer on it.
#include "audio/control/player_entry.h"
#include "audio/editor/player_editor.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

namespace kvx {

void PlayerEditor::clearEntry()
{
    if (!m_entryShown)
        return;
    const int cue = selectedCue();
    m_columns.clearPlayerEntry(m_shownPlayer, m_shownColumn, cue);
    // The column is gone when that was its last entry in use.
    if (cue >= 0 && size_t(cue) < m_show.cueArray.size())
        m_shownColumn = m_show.cueArray[size_t(cue)].playerColumn;
    showEmptyPlayer();
    if (settings().general.expandedView != 0 && hooks.delExpanded)
        hooks.delExpanded(cue);
    if (hooks.refreshPlayerLists)
        hooks.refreshPlayerLists(m_shownPlayer);
    if (hooks.timelineDataChanged)
        hooks.timelineDataChanged(m_shownPlayer);
    changed();
}

void PlayerEditor::editExternal()
{
    if (m_view.action != 0 || !m_entryShown)
        return;
    if (hooks.stopAudition)
        hooks.stopAudition();
    if (hooks.openExternalEditor)
        hooks.openExternalEditor(m_shownPlayer, m_shownColumn);
}

void PlayerEditor::editWave()
{
    if (m_view.action != 0 || !m_entryShown)
        return;
    if (hooks.openWaveEditor)
        hooks.openWaveEditor(m_shownPlayer, m_shownColumn);
}

void PlayerEditor::editRouting()
{
    const int cue = selectedCue();
    const int column = cue >= 0 && size_t(cue) < m_show.cueArray.size()
        ? m_show.cueArray[size_t(cue)].playerColumn
        : 0;
    if (hooks.openRoutingMixer)
        hooks.openRoutingMixer(m_shownPlayer, column, cue);
}

} // namespace kvx
