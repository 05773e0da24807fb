// The player editor's action list: the control states of each action, storing a new
// action, and the search for the level at which earlier cues left the player.
#include "audio/editor/player_editor.h"

#include "audio/control/player_entry.h"
#include "audio/editor/player_editor_fields.h"
#include "audio/setup/player_entry_columns.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <vector>

namespace kvx {

namespace pa = playeractions;

// Display first, store second: setActionControls may draw the fader from the knob, so a level
// found by the search inside storeActionChange is drawn after it and stands. A code outside the
// list leaves both the view and the entry as they were.
void PlayerEditor::actionChosen(int code)
{
    if (code < 0 || code >= pa::kActionCount)
        return;
    m_view.action = code;
    setActionControls(code);
    storeActionChange(code);
    changed();
}

void PlayerEditor::setActionControls(int code)
{
    const std::optional<ActionControls> c = pa::controlsFor(code);
    if (!c)
        return;
    m_view.enabled = *c;
    m_routingPopupEnabled = c->routingPatch;
    m_faderLocked = !c->fader;
    // With a fader the level is taken again from the knob's position. Without one only the locked
    // picture is set, and the level text and knob position stay as they are here.
    if (c->fader)
        levelFromKnob();
    else
        m_view.knobDisabled = true;
    if (code != pa::Play)
        untickAfterAction();
}

// Freesync and Loop All mean nothing without a file: unticking a ticked box stores the
// entry, as the operator's click would.
void PlayerEditor::untickAfterAction()
{
    if (!m_view.freeSync && !m_view.loopAll)
        return;
    m_view.freeSync = m_view.loopAll = false;
    storeEntryFromControls();
}

// Any action but Play creates or reuses the cue's entry and drops its file; Play does the reverse
// and clears an entry that held an action.
void PlayerEditor::storeActionChange(int code)
{
    // While the display is being filled, a change of the list is no choice by the operator and
    // must not reach the entry.
    if (m_displayBusy)
        return;
    const int cue = selectedCue();
    // The header cue never holds audio.
    if (cue <= 0)
        return;
    CueRecord &record = m_show.cueArray[size_t(cue)];
    PlayerEntryTable &table = m_show.playerEntries;
    if (code != pa::Play) {
        bool isNew = true;
        // Column 0 means the cue has no audio yet, so a free column is claimed and the entry
        // counts as new.
        if (record.playerColumn == 0) {
            m_shownColumn = findFreeEntryColumn(table);
            record.playerColumn = int16_t(m_shownColumn);
        } else {
            m_shownColumn = record.playerColumn;
            // A cue's column is shared by its players: it may exist for another player while this
            // player's slot is still empty, which also counts as new.
            isNew = !PlayerEntryColumns::hasContent(table.at(m_shownPlayer, m_shownColumn));
        }
        // Presets are for new entries only; changing the action of a filled entry keeps its level
        // and fade time.
        if (isNew) {
            if (pa::searchesPreviousLevel(code))
                showPreviousLevel();
            else if (code == pa::Duck18 || code == pa::UnDuck)
                m_view.fadeText = playerfields::secondsText(settings().audio.defaultFadeTime);
        }
        PlayerEntry *e = targetEntry();
        if (!e)
            return;
        // Without a file name the entry can't be taken for a played file when a later cue searches
        // for its previous level.
        e->action = int16_t(code);
        e->fileName.clear();
        e->filePath.clear();
        e->inUse = -1;
        m_entryShown = true;
        storeEntryFromControls();
        if (hooks.refreshPlayerLists)
            hooks.refreshPlayerLists(m_shownPlayer);
        if (settings().general.expandedView != 0) {
            const auto &rows = isNew ? hooks.addExpanded : hooks.editExpanded;
            if (rows)
                rows(cue);
        }
        retargetRoutingMixer(false);
        return;
    }
    // Play chosen on an entry that already plays, or with no entry shown, changes nothing, so a
    // loaded file survives.
    if (!m_entryShown || shownEntry().action == pa::Play)
        return;
    m_columns.clearPlayerEntry(m_shownPlayer, m_shownColumn, cue);
    showEmptyPlayer();
    // Read again after the clearing, since the cue loses its column when its last entry in use
    // goes.
    m_shownColumn = record.playerColumn;
    if (settings().general.expandedView != 0 && hooks.delExpanded)
        hooks.delExpanded(cue);
    if (hooks.refreshPlayerLists)
        hooks.refreshPlayerLists(m_shownPlayer);
    retargetRoutingMixer(false);
}

// Walks back along prevCue from the selected cue to the nearest one that set this player's level.
// With a file at 0 dB in cue 3 and a fade to -12 in cue 5, a search from cue 6 ends at cue 5 and
// takes -12.
void PlayerEditor::showPreviousLevel()
{
    if (m_displayBusy)
        return;
    m_view.waveName = QStringLiteral("<No previous level data>");
    const std::vector<CueRecord> &cues = m_show.cueArray;
    const PlayerEntry *found = nullptr;
    int foundCue = 0;
    // A running order read from a file may point outside the cues or round in a circle:
    // each cue is looked at once at most, and such a walk ends as finding nothing.
    std::vector<bool> seen(cues.size(), false);
    for (int index = selectedCue(); index != 0;) {
        if (index < 0 || size_t(index) >= cues.size() || seen[size_t(index)])
            break;
        seen[size_t(index)] = true;
        const int column = cues[size_t(index)].playerColumn;
        if (column != 0) {
            const PlayerEntry &e = m_show.playerEntries.at(m_shownPlayer, column);
            if (!e.fileName.isEmpty() && e.action == pa::Play) {
                found = &e;
            } else if (e.action == pa::Fade && e.level() != -100.f) {
                // A fade counts only when it ends above the bottom of the scale; one to -100 stops
                // the walk with `found` still null, so the default level is drawn.
                found = &e;
            } else if (e.action == pa::Fade) {
                m_view.waveName = QStringLiteral("<Previous fade includes STOP>");
                break;
            }
            if (found) {
                foundCue = index;
                break;
            }
        }
        index = cues[size_t(index)].prevCue;
    }
    if (found) {
        // A copy, so the values still to be read stay fixed while the fader, the pan and the
        // target entry are being written.
        const PlayerEntry source = *found;
        drawFader(source.level());
        setPanValue(float(source.pan));
        if (PlayerEntry *target = targetEntry())
            for (int o = 1; o <= kPlayerOutputs; ++o)
                target->levels[size_t(o)] = source.levels[size_t(o)];
        m_view.waveName = QStringLiteral("<Level from File at Cue ")
            + cues[size_t(foundCue)].cueNumber + QLatin1Char('>');
    } else {
        drawFader(settings().audio.defaultPlayerLevel);
    }
    // Set whatever the search found, so the default fade time goes with a default level too.
    m_view.fadeText = playerfields::secondsText(settings().audio.defaultFadeTime);
}

} // namespace kvx
