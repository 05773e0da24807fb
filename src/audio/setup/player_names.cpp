/*
 * Holds a working copy of the player names and groups: load() fills it from the show, the setters
 * change it, and save() writes it back. Both arrays have 65 elements, so a player number is its
 * own index and element 0 stays unused. Edits reach the show only through save(), except
 * resetGroups(), which writes the routings too.
 */
#include "audio/setup/player_names.h"

#include "show/show_data.h"

#include <QSet>

namespace kvx {

namespace {

bool inRange(int player)
{
    return player >= 1 && player <= PlayerNames::kPlayers;
}

} // namespace

void PlayerNames::load(const ShowData &show)
{
    // Short arrays in the show still load: a missing name becomes empty and a missing routing
    // gives group 1.
    for (int p = 1; p <= kPlayers; ++p) {
        const std::size_t i = std::size_t(p);
        m_names[i] = i < show.playerNames.size() ? show.playerNames[i] : QString();
        int g = 1;
        if (i < show.defaultRouting.size()) {
            const DefaultRouting &d = show.defaultRouting[i];
            g = d.visibilityGroup >= 1 && d.visibilityGroup <= 4 ? d.visibilityGroup : 1;
            // Tested after the group so that it wins: visibilityGroup 3 with dynamic -1 loads as
            // 0.
            if (d.dynamic != 0)
                g = kDynamic;
        }
        m_groups[i] = g;
    }
}

void PlayerNames::setName(int player, const QString &name)
{
    if (inRange(player))
        m_names[std::size_t(player)] = name;
}

void PlayerNames::setGroup(int player, int group)
{
    // An unknown player or group leaves the old value in place.
    if (inRange(player) && group >= kDynamic && group <= 4)
        m_groups[std::size_t(player)] = group;
}

void PlayerNames::clearCustomNames()
{
    for (int p = 1; p <= kPlayers; ++p)
        m_names[std::size_t(p)] = QStringLiteral("WAV%1").arg(p);
}

void PlayerNames::resetGroups(ShowData &show)
{
    if (show.defaultRouting.size() < std::size_t(kPlayers + 1))
        show.defaultRouting.resize(kPlayers + 1);
    for (int p = 1; p <= kPlayers; ++p) {
        m_groups[std::size_t(p)] = 1;
        show.defaultRouting[std::size_t(p)].dynamic = 0;
        show.defaultRouting[std::size_t(p)].visibilityGroup = 1;
    }
}

int PlayerNames::firstDuplicate() const
{
    QSet<QString> seen;
    for (int p = 1; p <= kPlayers; ++p) {
        // The set only tells that the name came earlier; the inner loop finds where. With A, B, A
        // it stops at p = 3 and returns 1. Two empty names count as equal.
        if (seen.contains(m_names[std::size_t(p)])) {
            for (int q = 1; q < p; ++q) {
                if (m_names[std::size_t(q)] == m_names[std::size_t(p)])
                    return q;
            }
        }
        seen.insert(m_names[std::size_t(p)]);
    }
    return 0;
}

void PlayerNames::save(ShowData &show) const
{
    // Short arrays grow to reach index 64; longer ones keep their size.
    if (show.defaultRouting.size() < std::size_t(kPlayers + 1))
        show.defaultRouting.resize(kPlayers + 1);
    if (show.playerNames.size() < std::size_t(kPlayers + 1))
        show.playerNames.resize(kPlayers + 1);
    for (int p = 1; p <= kPlayers; ++p) {
        const std::size_t i = std::size_t(p);
        DefaultRouting &d = show.defaultRouting[i];
        show.playerNames[i] = m_names[i];
        d.playerName = m_names[i];
        d.dynamic = m_groups[i] == kDynamic ? -1 : 0;
        d.visibilityGroup = int16_t(m_groups[i] >= 1 && m_groups[i] <= 4 ? m_groups[i] : 1);
    }
}

} // namespace kvx
