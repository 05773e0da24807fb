#pragma once
// Keeps the show's player-entry columns in order: hands out and releases a cue's column,
// clears entries and whole columns when cues or events go, and copies entries and columns
// when cues or audio events are pasted (asking before an entry with content is replaced).
// UI thread only.
#include <QString>

#include <functional>

namespace kvx {

class PlayerEntryTable;
struct PlayerEntry;
struct ShowData;

// Takes the lowest released column (player 1 carries the blank marker), else grows the
// table by one column for every player; the column's number.
int findFreeEntryColumn(PlayerEntryTable &table);

class PlayerEntryColumns
{
public:
    PlayerEntryColumns(ShowData &show, int playerCount);

    // A file name or an action other than play.
    static bool hasContent(const PlayerEntry &entry);

    void releaseAudioColumn(int column, int cue);
    // Empties the entry; the column is released once no entry of it is in use.
    void clearPlayerEntry(int player, int column, int cue);
    void clearCueEvents(int player, int column);
    // Every entry of the column, players 0..playerCount: the cue ends without audio.
    void clearAudioColumn(int column, int cue);
    // Cue events of the running order's audio that fire `cue` lose their target (the cue
    // is being deleted; its index may be handed to a new cue later).
    void clearCueEventTargets(int cue);
    // The source entry onto the same player of `cue`; true when copied.
    bool copyEntryToCue(int player, int sourceColumn, int cue);
    // Player -1: every entry with content; 0: nothing. True when anything was copied.
    bool pastePlayerEntries(int player, int sourceColumn, int cue);
    // A new column for `targetCue` holding copies of the source cue's players 1..n; 0 when
    // the source cue has no audio.
    int copyAudioColumn(int sourceCue, int targetCue);
    // The entry onto another player of the same column; nothing refreshed, the source kept.
    // -1 not copied, 0 copied into an entry without content, 1 copied over one with content.
    int copyEntryToPlayer(int fromPlayer, int toPlayer, int column, bool ask);

    // Free players of a cue (entries not in use); a cue without a column has all free.
    // 0 when none from startPlayer.
    int firstFreePlayer(int cue, int startPlayer) const;
    int countFreePlayers(int cue, int startPlayer) const;
    // The players in use among `count` from startPlayer ("3,5,12", "" none), or
    // kTooManyPlayers when the range passes the last player.
    QString occupiedPlayersInRange(int cue, int startPlayer, int count) const;
    static constexpr const char *kTooManyPlayers = "#TOOMANY#";

    // The cue's rows in the expanded view (hadContent: an entry was replaced) and the
    // player views. Optional.
    std::function<void(int cue, bool hadContent)> cueAudioChanged;
    std::function<void()> refreshPlayerDisplays;

private:
    bool validCue(int cue) const;
    bool validColumn(int column) const;
    bool inUse(int cue, int player) const;
    int columnOf(int cue) const;

    ShowData &m_show;
    int m_playerCount;
};

// The program's one, over showData() and 64 players.
PlayerEntryColumns &playerEntryColumns();

} // namespace kvx
