/*
 * Manages which table column holds a cue's audio: a cue stores its column number, 0 meaning no
 * audio, and every player has one entry in that column. A released column stays in the table with
 * a marker in player 1's file name, and the next request for a column takes it before the table
 * grows. Clearing entries ends in a release once no player is in use, while copying to a cue
 * without audio claims a column first. The queries at the end read the same in-use flags that
 * clearing resets.
 */
#include "audio/setup/player_entry_columns.h"

#include "audio/engine/engine_handles.h"
#include "cuelist/running_order.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QStringList>

namespace kvx {

int findFreeEntryColumn(PlayerEntryTable &table)
{
    for (int c = 1; c <= table.columnUpperBound(); ++c) {
        if (table.at(1, c).fileName == QLatin1String(kBlankEntryMarker)) {
            // Removing the marker claims the column; left in place, the next call would hand out
            // the same column again.
            table.entry(1, c).fileName.clear();
            return c;
        }
    }
    // Rebuilding replaces the table's contents, so callers should keep column numbers across this
    // call, not references to entries.
    if (table.playerUpperBound() < kShowPlayers) {
        // A table never sized: every player gets its row whatever playerCount is.
        const int columns = table.columnUpperBound();
        PlayerEntryTable grown;
        // A negative column bound is raised to 0, so that column 0 is there before the first cue
        // column is added.
        grown.redim(kShowPlayers, std::max(columns, 0));
        for (int p = 0; p <= table.playerUpperBound(); ++p)
            for (int c = 0; c <= columns; ++c)
                if (table.isAllocated(p, c))
                    grown.set(p, c, table.at(p, c));
        table = std::move(grown);
    }
    return table.addColumn();
}

PlayerEntryColumns &playerEntryColumns()
{
    // Built on the first call and shared from then on, including the two callbacks set on it.
    static PlayerEntryColumns columns(showData(), kShowPlayers);
    return columns;
}

PlayerEntryColumns::PlayerEntryColumns(ShowData &show, int playerCount)
    : m_show(show)
    , m_playerCount(std::clamp(playerCount, 0, kShowPlayers))
{
}

bool PlayerEntryColumns::hasContent(const PlayerEntry &entry)
{
    return !entry.fileName.isEmpty() || entry.action != 0;
}

bool PlayerEntryColumns::validCue(int cue) const
{
    return cue >= 0 && size_t(cue) < m_show.cueArray.size();
}

bool PlayerEntryColumns::validColumn(int column) const
{
    // Column 0 is the waveform editor's working copy, never a cue's.
    return column >= 1 && column <= m_show.playerEntries.columnUpperBound();
}

// The two checks are independent: an invalid cue still frees the column, and an invalid column
// still leaves the cue without audio.
void PlayerEntryColumns::releaseAudioColumn(int column, int cue)
{
    if (validColumn(column)) {
        PlayerEntry &first = m_show.playerEntries.entry(1, column);
        first.fileName = QLatin1String(kBlankEntryMarker);
        first.inUse = 0;
    }
    if (validCue(cue))
        m_show.cueArray[size_t(cue)].playerColumn = 0;
}

void PlayerEntryColumns::clearCueEvents(int player, int column)
{
    if (!m_show.playerEntries.contains(player, column))
        return;
    for (CueEvent &e : m_show.playerEntries.entry(player, column).cueEvents)
        e = CueEvent {};
}

void PlayerEntryColumns::clearCueEventTargets(int cue)
{
    PlayerEntryTable &t = m_show.playerEntries;
    walkRunningOrder(m_show.cueArray, [&](int, const CueRecord &c) {
        for (int p = 1; c.playerColumn != 0 && p <= m_playerCount; ++p) {
            if (!t.contains(p, c.playerColumn) || t.at(p, c.playerColumn).inUse == 0)
                continue;
            // Only the events the engine arms can fire.
            std::array<CueEvent, kCueEventsPerEntry> &events = t.entry(p, c.playerColumn).cueEvents;
            for (int e = 0; e < kCueEventSyncSlots; ++e)
                if (events[size_t(e)].value == cue)
                    events[size_t(e)].value = 0;
        }
        return false;
    });
}

void PlayerEntryColumns::clearPlayerEntry(int player, int column, int cue)
{
    PlayerEntryTable &t = m_show.playerEntries;
    // Player 0 is accepted here, although the in-use test below starts at player 1.
    if (!validColumn(column) || player < 0 || player > t.playerUpperBound())
        return;
    PlayerEntry &e = t.entry(player, column);
    e.fileName.clear();
    e.filePath.clear();
    e.fileDateTime.clear();
    e.lengthSeconds = e.lengthMinutes = 0;
    e.reserved1 = 0;
    e.reserved2 = 0;
    e.sampleRate = 0;
    e.loopAll = e.pan = e.action = e.syncPlayer = e.routingType = 0;
    // Level and output levels go to 0 dB, as an empty entry reads.
    for (int o = 0; o <= kPlayerOutputs; ++o)
        e.levels[size_t(o)] = 0.f;
    e.fadeTime() = 0.f;
    e.controlGroup = e.patch = e.routingGroup = e.autoFollow = 0;
    e.startMarker = 0;
    e.loop1Enabled = 0;
    e.loop1Start = e.loop1End = 0;
    e.loop1Count = 0;
    e.endMarker = 0;
    e.fadeOutTime = e.waitTime = 0.f;
    e.disabled = e.inUse = e.trimmed = 0;
    e.reserved6 = 0;
    clearCueEvents(player, column);
    // One entry still in use keeps the column. With players 2 and 5 in use, clearing 2 stops here
    // at 5; clearing 5 as well lets the release run, which also detaches the cue.
    for (int p = 1; p <= m_playerCount; ++p)
        if (t.at(p, column).inUse == -1)
            return;
    releaseAudioColumn(column, cue);
}

void PlayerEntryColumns::clearAudioColumn(int column, int cue)
{
    // The release can come before the last player. Later calls repeat it, and when player 1 is
    // cleared after a release, its marker is wiped and set again within the same call. The column
    // is passed by value, so it still holds once the cue's own number is 0.
    for (int p = 0; p <= m_playerCount; ++p)
        clearPlayerEntry(p, column, cue);
}

bool PlayerEntryColumns::copyEntryToCue(int player, int sourceColumn, int cue)
{
    PlayerEntryTable &t = m_show.playerEntries;
    if (player < 1 || player > m_playerCount || !validColumn(sourceColumn) || cue <= 0
        || !validCue(cue))
        return false;
    // Tested before a column is claimed, so an empty source entry does not leave the cue with an
    // empty column.
    if (!hasContent(t.at(player, sourceColumn)))
        return false;
    CueRecord &record = m_show.cueArray[size_t(cue)];
    bool hadContent = false;
    if (record.playerColumn == 0) {
        record.playerColumn = int16_t(findFreeEntryColumn(t));
    } else {
        const PlayerEntry &target = t.at(player, record.playerColumn);
        // Noted before the copy, because afterwards the target has content in either case.
        hadContent = !target.fileName.isEmpty() || target.action >= 1;
    }
    const int column = record.playerColumn;
    if (column == sourceColumn)
        return false; // the cue's own entry: nothing to copy
    if (hasContent(t.at(player, column))
        && showMessage(
               PromptIcon::Question, QStringLiteral("Overwrite Player"),
               QStringLiteral("Player %1: Target player contains data. Overwrite?").arg(player),
               PromptButtons::YesNo)
            != PromptAnswer::Yes)
        return false;
    t.set(player, column, t.at(player, sourceColumn));
    if (settings().general.expandedView != 0 && cueAudioChanged)
        cueAudioChanged(cue, hadContent);
    if (refreshPlayerDisplays)
        refreshPlayerDisplays();
    return true;
}

bool PlayerEntryColumns::pastePlayerEntries(int player, int sourceColumn, int cue)
{
    // Only -1 means all players; other values outside the player range are turned down by
    // copyEntryToCue.
    if (player == 0)
        return false;
    if (player != -1)
        return copyEntryToCue(player, sourceColumn, cue);
    bool any = false;
    for (int p = 1; p <= m_playerCount; ++p)
        if (validColumn(sourceColumn) && hasContent(m_show.playerEntries.at(p, sourceColumn)))
            any = copyEntryToCue(p, sourceColumn, cue) || any;
    return any;
}

int PlayerEntryColumns::copyAudioColumn(int sourceCue, int targetCue)
{
    if (!validCue(sourceCue) || !validCue(targetCue))
        return 0;
    const int source = m_show.cueArray[size_t(sourceCue)].playerColumn;
    if (!validColumn(source))
        return 0;
    PlayerEntryTable &t = m_show.playerEntries;
    const int column = findFreeEntryColumn(t);
    for (int p = 1; p <= m_playerCount; ++p) {
        if (t.isAllocated(p, source))
            t.set(p, column, t.at(p, source));
        else
            t.clear(p, column);
    }
    m_show.cueArray[size_t(targetCue)].playerColumn = int16_t(column);
    return column;
}

int PlayerEntryColumns::copyEntryToPlayer(int fromPlayer, int toPlayer, int column, bool ask)
{
    PlayerEntryTable &t = m_show.playerEntries;
    const auto player = [this](int p) {
        return p >= 1 && p <= m_playerCount;
    };
    if (!player(fromPlayer) || !player(toPlayer) || fromPlayer == toPlayer
        || !hasContent(t.at(fromPlayer, column)))
        return -1;
    int result = 0;
    if (hasContent(t.at(toPlayer, column))) {
        // Without ask, existing content is replaced silently; the result of 1 still tells the
        // caller.
        if (ask
            && showMessage(PromptIcon::Question, QStringLiteral("KVX Wave Playback"),
                           QStringLiteral("Player already contains data. Overwrite?"),
                           PromptButtons::YesNo)
                != PromptAnswer::Yes)
            return -1;
        result = 1;
    }
    t.set(toPlayer, column, t.at(fromPlayer, column));
    return result;
}

int PlayerEntryColumns::columnOf(int cue) const
{
    // An invalid cue reads like one without audio, so the queries below need no check of their
    // own.
    return validCue(cue) ? m_show.cueArray[size_t(cue)].playerColumn : 0;
}

bool PlayerEntryColumns::inUse(int cue, int player) const
{
    const int column = columnOf(cue);
    // The test for column 0 keeps the working copy's flags from counting as a cue's.
    return column != 0 && m_show.playerEntries.at(player, column).inUse == -1;
}

int PlayerEntryColumns::firstFreePlayer(int cue, int startPlayer) const
{
    if (columnOf(cue) == 0)
        return startPlayer;
    // With players 1, 2 and 4 in use, a start at 1 gives 3 and a start at 4 gives 5.
    for (int p = std::max(startPlayer, 1); p <= m_playerCount; ++p)
        if (!inUse(cue, p))
            return p;
    return 0;
}

int PlayerEntryColumns::countFreePlayers(int cue, int startPlayer) const
{
    int used = 0;
    for (int p = std::max(startPlayer, 1); p <= m_playerCount; ++p)
        used += inUse(cue, p) ? 1 : 0;
    // The players before startPlayer are taken off as well: of 64 players, a start at 10 with 3 in
    // use from there leaves 64 - 3 - 9 = 52.
    return m_playerCount - used - (startPlayer - 1);
}

QString PlayerEntryColumns::occupiedPlayersInRange(int cue, int startPlayer, int count) const
{
    // Of 64 players, a start at 60 has room for 64 - 60 + 1 = 5, so a count of 6 gives the marker
    // text. Callers have to test for it before reading the result as a list.
    if (count > m_playerCount - startPlayer + 1)
        return QLatin1String(kTooManyPlayers);
    QStringList used;
    for (int p = std::max(startPlayer, 1); p < startPlayer + count; ++p)
        if (inUse(cue, p))
            used << QString::number(p);
    return used.join(QLatin1Char(','));
}

} // namespace kvx
