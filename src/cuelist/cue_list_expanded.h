#pragma once
// The expanded view's event rows: writes them for every cue while the list is built,
// keeps one cue's rows current when a module changes its events (the edit, add and
// delete families the modules call), and deletes the event of a chosen row through the
// module that owns its kind. Rows carry their kind and ordinal; nothing here reads a
// row's text to find its event. UI thread only.
#include "cuelist/cue_event_lines.h"

#include <functional>
#include <vector>

namespace kvx {

class CueList;
class CueListModel;

class CueListExpanded
{
public:
    CueListExpanded(CueList &list, CueListModel &rows);

    // What the row texts need beyond the show and the list's settings: tables, routing
    // and command texts, the locale. The show, the settings and the audio engine's state
    // are read at each build.
    void setSources(CueEventSources fixed) { m_fixed = std::move(fixed); }
    // The sources as a build sees them now.
    CueEventSources sources() const;

    // --- Keeping a cue's rows current ---------------------------------------------------
    // Each rewrites the rows from the cue's row down, however many rows the cue has now,
    // then restores the current-cue and standby markers and the selection.
    void editexpanded();
    void editSpecifiedCue(int cue);
    void editMIDIExp(int cue) { editSpecifiedCue(cue); }
    void addexpanded();
    void addExpandedSpecificCue(int cue);
    void delexpanded();
    void delExpandedSpecificCue(int cue);
    void removeExItem(int cue);

    // --- Delete Event -------------------------------------------------------------------
    // The owners' deletes, by cue and ordinal (chain position from 0 for MIDI and MSC,
    // event number from 1 for serial and commands, player number for audio and
    // sequences). Each deletes only; the rows are refreshed here. Unset: not deleted.
    struct Deletes
    {
        std::function<bool(int cue, int ordinal)> midi, msc, serial, command;
        std::function<bool(int cue, int player)> audio, sequence;
        std::function<bool(int cue)> mediaPlayer;
    };
    void setDeletes(Deletes deletes) { m_deletes = std::move(deletes); }
    // Deletes the event of list row `row` (1-based); true when an event went. A trigger
    // row is explained, never deleted.
    bool deleteEvent(int row);

private:
    // `failure` names the operation in the message a failed rewrite gives; the edit family
    // passes none and ignores failures.
    void refresh(int cue, const char *failure = nullptr);
    void writeRows(CueListModel &model, int cueIndex);

    CueList &m_list;
    CueListModel &m_rows;
    CueEventSources m_fixed;
    Deletes m_deletes;
    std::vector<EventLine> m_lines; // reused between cues
};

} // namespace kvx
