#pragma once
// The names of players 1..64 and their visibility groups (1..4, or 0 for "Dyn") as the
// set-up window edits them, with the unique-name check and the write-back. UI thread.
#include <QString>
#include <cstdint>
#include <vector>

namespace kvx {

struct ShowData;

class PlayerNames
{
public:
    static constexpr int kPlayers = 64;
    static constexpr int kDynamic = 0;

    // Names from playerNames, groups from the default routings: a group outside 1..4 shows
    // as 1, a dynamic player as 0.
    void load(const ShowData &show);

    const QString &name(int player) const { return m_names[std::size_t(player)]; }
    void setName(int player, const QString &name);
    int group(int player) const { return m_groups[std::size_t(player)]; }
    // 1..4, or kDynamic.
    void setGroup(int player, int group);
    // "WAV1".."WAV64".
    void clearCustomNames();
    // Every player to group 1, not dynamic, in the show at once as well as here.
    void resetGroups(ShowData &show);
    // The first player (1-based) whose name another player also has, exactly; 0 when all
    // names differ.
    int firstDuplicate() const;
    // Names into playerNames and the default routings, groups into the default routings
    // (a dynamic player keeps group 1 as its visibility group).
    void save(ShowData &show) const;

private:
    std::vector<QString> m_names = std::vector<QString>(kPlayers + 1);
    std::vector<int> m_groups = std::vector<int>(kPlayers + 1, 1);
};

} // namespace kvx
