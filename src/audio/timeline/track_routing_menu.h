#pragma once
// The routing menu of a timeline track's strip: the Bus, Mono and Multi choices of the
// player's entry with the current one marked, and "Loop All"; a pick writes the shown cue's
// entry at once. The submenu last closed tells which list a picked item came from.
// UI thread only.
#include <QString>

#include <functional>
#include <vector>

namespace kvx {

struct BusMapping;
struct DefaultRouting;
struct PlayerEntry;
struct RoutingGroup;
struct TimelineTrack;

struct TrackMenuItem
{
    int number = 0; // 1.. in the order added
    QString caption; // a leading "-" marks a heading
    int parent = 0; // 0 top, 2 Bus, 3 Mono, 4 Multi
    QString key;
    bool enabled = true;
    bool chosen = false; // the current routing (also shown checked)
    bool checked = false;
};

class TrackRoutingMenu
{
public:
    enum Mode { NoMode = 0, BusMode = 1, MonoMode = 2, MultiMode = 3 };

    TrackRoutingMenu(const std::vector<BusMapping> &busMap,
                     const std::vector<RoutingGroup> &groups);

    // The menu of `player` (its default routing may be null).
    std::vector<TrackMenuItem> build(int player, int busCount, const PlayerEntry &entry,
                                     const DefaultRouting *defaults);
    const std::vector<TrackMenuItem> &items() const { return m_items; }
    int player() const { return m_player; }

    // The submenu under `parent` closed before a click arrives.
    void submenuClosed(int parent);
    Mode mode() const { return m_mode; }

    enum class Change { None, Routing, LoopAll };
    // Writes the pick into `entry`; LoopAll also re-fits the fades of `track`.
    Change click(int item, PlayerEntry &entry, TimelineTrack &track) const;

private:
    const std::vector<BusMapping> &m_busMap;
    const std::vector<RoutingGroup> &m_groups;
    std::vector<TrackMenuItem> m_items;
    int m_player = 0;
    Mode m_mode = NoMode;
};

} // namespace kvx
