/*
 * Works in place on entries of the show: corrects markers against the audio file, scales them to
 * another sample rate, spreads the working copy over a column and turns an entry's routing into a
 * name. The three apply methods share one template and differ in the fields they hand it; it
 * finishes copying before it re-checks the column. Both routing texts come from one helper,
 * reached with a column directly or with a cue whose column is looked up first.
 */
#include "audio/setup/player_entry_checks.h"

#include "audio/engine/audio_file_check.h"
#include "show/show_data.h"

#include <cmath>

namespace kvx {

namespace {

QString entryRoutingText(const ShowData &show, int player, int column)
{
    const QString out = QStringLiteral("OUT");
    const PlayerEntry &e = show.playerEntries.at(player, column);
    const DefaultRouting *routing = player >= 0 && size_t(player) < show.defaultRouting.size()
        ? &show.defaultRouting[size_t(player)]
        : nullptr;
    // A fixed default routing replaces type, patch and group together; the entry's own values are
    // then not mixed in.
    const bool fixed = routing && routing->fixed != 0;
    const int type = fixed ? routing->routingType : e.routingType;
    const int patch = fixed ? routing->patch : e.patch;
    const auto bus = [&show](int b) -> const BusMapping * {
        // Bus numbers start at 1, so patch 0 finds no bus and reads as OUT.
        return b >= 1 && size_t(b) < show.busMap.size() ? &show.busMap[size_t(b)] : nullptr;
    };
    switch (type) {
    case 0:
        return bus(patch) ? bus(patch)->busName : out;
    case 1:
        // Mono outputs count in pairs from 1: patch 3 gives bus (3 + 1) / 2 = 2 and, being odd,
        // its left name; patch 4 gives 5 / 2 = 2 and the right name.
        if (const BusMapping *b = bus((patch + 1) / 2); b && patch >= 1)
            return patch % 2 != 0 ? b->leftName : b->rightName;
        return out;
    case 2: {
        // A default routing keeps the group number in its patch field, an entry in routingGroup.
        const int group = fixed ? routing->patch : e.routingGroup;
        if (group == 0)
            return QStringLiteral("Multi");
        return group > 0 && size_t(group) < show.routingGroups.size()
            ? show.routingGroups[size_t(group)].groupName
            : out;
    }
    default:
        return out;
    }
}

} // namespace

PlayerEntryChecks::PlayerEntryChecks(ShowData &show, int playerCount)
    : m_show(show)
    , m_playerCount(std::clamp(playerCount, 0, kShowPlayers))
{
}

int PlayerEntryChecks::verifyPlayerEntry(int player, int column)
{
    if (!m_show.playerEntries.contains(player, column))
        return 0;
    return AudioFileCheck::verifyEntryFile(m_show.playerEntries.entry(player, column));
}

void PlayerEntryChecks::rescaleEntryMarkers(PlayerEntry &entry, int newRate)
{
    const int oldRate = entry.sampleRate;
    // A rate of 0 would scale every marker to nothing (or divide by zero).
    if (oldRate <= 0 || newRate <= 0)
        return;
    const auto scale = [&](int32_t &frames) {
        // A marker of 441000 at 44100 becomes 480000 at 48000. Markers of 0 or less stay as they
        // are. A second call before the caller stores the new rate would scale them again.
        if (frames > 0)
            frames = int32_t(std::nearbyint(double(frames) / oldRate * newRate));
    };
    scale(entry.startMarker);
    scale(entry.loop1Start);
    scale(entry.loop1End);
    scale(entry.endMarker);
}

void PlayerEntryChecks::rescaleEntryMarkers(int player, int column, int newRate)
{
    if (m_show.playerEntries.contains(player, column))
        rescaleEntryMarkers(m_show.playerEntries.entry(player, column), newRate);
}

template<typename Copy>
void PlayerEntryChecks::applyToAllPlayers(int sourcePlayer, int column, Copy copy)
{
    PlayerEntryTable &t = m_show.playerEntries;
    if (column < 0 || column > t.columnUpperBound())
        return;
    const PlayerEntry &work = t.at(0, 0);
    for (int p = 1; p <= m_playerCount; ++p) {
        const PlayerEntry &e = t.at(p, column);
        // The source player is left out of the copying only; the loop below re-checks it too.
        if (p != sourcePlayer && !e.fileName.isEmpty() && e.action == 0)
            copy(work, t.entry(p, column));
    }
    // Every player, copied or not: a marker beyond a shorter file is corrected there.
    for (int p = 1; p <= m_playerCount; ++p)
        if (t.isAllocated(p, column))
            verifyPlayerEntry(p, column);
}

void PlayerEntryChecks::applyStartToAllPlayers(int sourcePlayer, int column)
{
    // The trimmed flag travels with the marker, here and for the end, so it matches the working
    // copy.
    applyToAllPlayers(sourcePlayer, column, [](const PlayerEntry &from, PlayerEntry &to) {
        to.startMarker = from.startMarker;
        to.trimmed = from.trimmed;
    });
}

void PlayerEntryChecks::applyEndToAllPlayers(int sourcePlayer, int column)
{
    applyToAllPlayers(sourcePlayer, column, [](const PlayerEntry &from, PlayerEntry &to) {
        to.endMarker = from.endMarker;
        to.trimmed = from.trimmed;
    });
}

void PlayerEntryChecks::applyLoopsToAllPlayers(int sourcePlayer, int column)
{
    applyToAllPlayers(sourcePlayer, column, [](const PlayerEntry &from, PlayerEntry &to) {
        to.loop1Enabled = from.loop1Enabled;
        to.loop1Start = from.loop1Start;
        to.loop1End = from.loop1End;
        to.loop1Count = from.loop1Count;
        to.loop2Enabled = from.loop2Enabled;
        to.loop2Start = from.loop2Start;
        to.loop2End = from.loop2End;
        to.loop2Count = from.loop2Count;
    });
}

QString PlayerEntryChecks::routingText(int player, int column) const
{
    return entryRoutingText(m_show, player, column);
}

QString routingText(const ShowData &show, int cue, int player)
{
    // Column 0 holds the working copy, so a cue without audio must leave before the lookup.
    if (cue < 0 || size_t(cue) >= show.cueArray.size()
        || show.cueArray[size_t(cue)].playerColumn == 0)
        return QString();
    return entryRoutingText(show, player, show.cueArray[size_t(cue)].playerColumn);
}

} // namespace kvx
