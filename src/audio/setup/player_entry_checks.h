#pragma once
// Small services around one player entry: re-checking it against its file, rescaling its
// markers to a new sample rate, spreading the waveform editor's working copy (entry 0,0)
// to the cue's other players, and the short routing text the cue views show. UI thread.
#include <QString>

namespace kvx {

struct PlayerEntry;
struct ShowData;

class PlayerEntryChecks
{
public:
    PlayerEntryChecks(ShowData &show, int playerCount);

    // The engine's file check on the entry itself: 0 nothing corrected (or no such entry),
    // else the last correction (1 start, 2 end, 3 loop-1 start, 4 loop-1 end).
    int verifyPlayerEntry(int player, int column);
    // Markers from the entry's own rate to `newRate`; the rate field itself is the
    // caller's to store. Nothing changes when either rate is 0 or less.
    static void rescaleEntryMarkers(PlayerEntry &entry, int newRate);
    void rescaleEntryMarkers(int player, int column, int newRate);

    // The working copy's start (end, loops) onto every other playing entry with a file of
    // the column, then every player of the column re-checked against its file.
    void applyStartToAllPlayers(int sourcePlayer, int column);
    void applyEndToAllPlayers(int sourcePlayer, int column);
    void applyLoopsToAllPlayers(int sourcePlayer, int column);

    // The output name the entry plays on: bus name, mono output name, routing group name or
    // "Multi"; "OUT" when the number is outside the show's tables. A fixed default routing
    // wins over the entry's own.
    QString routingText(int player, int column) const;

private:
    template<typename Copy> void applyToAllPlayers(int sourcePlayer, int column, Copy copy);

    ShowData &m_show;
    int m_playerCount;
};

// The routing text of a cue's player ("" when the cue has no audio); for the cue views.
QString routingText(const ShowData &show, int cue, int player);

} // namespace kvx
