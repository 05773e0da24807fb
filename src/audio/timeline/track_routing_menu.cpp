/*
 * Builds the menu as one flat numbered list in which submenu items name their parent's number,
 * then turns a picked number back into a change of the entry. The first six items have fixed
 * places, and the bus, mono and group lists follow in that order. Clicking needs the list from the
 * last build, and a routing pick also needs submenuClosed to have been called first, because the
 * three lists use overlapping keys.
 */
#include "audio/timeline/track_routing_menu.h"

#include "audio/control/player_entry.h"
#include "audio/editor/routing_popup_model.h"
#include "audio/mixing/default_routing.h"
#include "audio/mixing/routing_group.h"
#include "audio/setup/bus_mapping.h"
#include "audio/timeline/timeline_track.h"
#include "show/routing_group_list.h"

namespace kvx {

namespace {

const QString kNotAvailable = QStringLiteral("<Not Available>");

} // namespace

// Both vectors are held by reference: they must outlive the menu, and each build reads their
// current contents.
TrackRoutingMenu::TrackRoutingMenu(const std::vector<BusMapping> &busMap,
                                   const std::vector<RoutingGroup> &groups)
    : m_busMap(busMap)
    , m_groups(groups)
{
}

std::vector<TrackMenuItem> TrackRoutingMenu::build(int player, int busCount,
                                                   const PlayerEntry &entry,
                                                   const DefaultRouting *defaults)
{
    m_player = player;
    m_items.clear();
    // An item's number is its index plus one, so item n is m_items[n - 1].
    const auto add = [this](const QString &caption, int parent, const QString &key) {
        TrackMenuItem item;
        item.number = int(m_items.size()) + 1;
        item.caption = caption;
        item.parent = parent;
        item.key = key;
        m_items.push_back(item);
        return item.number;
    };
    // The order of these six is relied on elsewhere: 2, 3 and 4 are the parents of the submenus,
    // and 6 is Loop All.
    add(QStringLiteral("-Player %1 Routing").arg(player), 0, QString());
    add(QStringLiteral("Bus"), 0, QStringLiteral("0"));
    add(QStringLiteral("Mono"), 0, QStringLiteral("1"));
    add(QStringLiteral("Multi"), 0, QStringLiteral("2"));
    add(QStringLiteral("-Player Options"), 0, QString());
    add(QStringLiteral("Loop All"), 0, QStringLiteral("loopall"));
    const bool fixed = defaults && defaults->fixed != 0;
    // Indices 1 to 3 are Bus, Mono and Multi. Their lists are still built, so the current routing
    // can be marked.
    if (fixed)
        for (int i = 1; i < 4; ++i)
            m_items[size_t(i)].enabled = false;

    // A bus count past the bus map lists only the buses there are.
    const int buses = std::min(busCount, int(m_busMap.size()) - 1);
    const int firstBus = int(m_items.size()) + 1;
    if (buses < 1)
        add(kNotAvailable, 2, QStringLiteral("0"));
    for (int b = 1; b <= buses; ++b)
        add(m_busMap[size_t(b)].busName, 2, QString::number(b));
    const int firstMono = int(m_items.size()) + 1;
    if (buses < 1)
        add(kNotAvailable, 3, QStringLiteral("0"));
    for (int b = 1; b <= buses; ++b) {
        // Mono channels are numbered in pairs: bus 1 has 1 and 2, bus 2 has 3 and 4.
        add(m_busMap[size_t(b)].leftName, 3, QString::number(2 * b - 1));
        add(m_busMap[size_t(b)].rightName, 3, QString::number(2 * b));
    }
    const int firstGroup = int(m_items.size()) + 1;
    for (const int16_t index : routingGroupChain(m_groups)) {
        const RoutingGroup &g = m_groups[size_t(index)];
        // The key is the group's index in m_groups, not its place in the menu, since unused groups
        // are left out and the chain sets the order.
        if (g.inUse != 0)
            add(g.groupName, 4, QString::number(index));
    }

    // A number outside its own list marks nothing, so a stored patch for a bus that is no longer
    // listed cannot mark an item of the next list.
    const auto mark = [this](int number, int first, int last) {
        if (number >= first && number <= last && number <= int(m_items.size())) {
            m_items[size_t(number - 1)].chosen = true;
            m_items[size_t(number - 1)].checked = true;
        }
    };
    const int end = int(m_items.size());
    const int type = fixed ? defaults->routingType : entry.routingType;
    if (type == 0) {
        mark(2, 2, 2);
        if (entry.patch != 0)
            mark(6 + entry.patch, firstBus, firstMono - 1);
    } else if (type == 1) {
        mark(3, 3, 3);
        // With two buses the mono items are 9 to 12, so patch 3 marks item 11, the left channel of
        // bus 2.
        mark(firstMono + entry.patch - 1, firstMono, firstGroup - 1);
    } else if (type == 2) {
        mark(4, 4, 4);
        const RoutingPopupModel positions(m_busMap, m_groups, busCount);
        mark(firstGroup + positions.routingGroupPosition(entry.routingGroup), firstGroup, end);
    }
    m_items[5].checked = entry.loopAll != 0;
    return m_items;
}

void TrackRoutingMenu::submenuClosed(int parent)
{
    if (parent == 2)
        m_mode = BusMode;
    else if (parent == 3)
        m_mode = MonoMode;
    else if (parent == 4)
        m_mode = MultiMode;
}

// Changes the entry and track passed in but not the built items, so their marks stay as they were
// until the next build.
TrackRoutingMenu::Change TrackRoutingMenu::click(int item, PlayerEntry &entry,
                                                 TimelineTrack &track) const
{
    if (item < 1 || item > int(m_items.size()))
        return Change::None;
    const QString &key = m_items[size_t(item - 1)].key;
    if (key == QLatin1String("loopall")) {
        // On is stored as -1, and any value other than 0 reads as on.
        entry.loopAll = entry.loopAll != 0 ? 0 : -1;
        if (entry.loopAll != 0) {
            entry.fadeOutTime = 0;
        } else {
            // With looping off, a fade-in that ends past the drawn clip is pulled back to the gap
            // before its end. The fade time is then worked out again from that pixel, and held at
            // 0 if the gap is wider than the clip.
            if (track.drawWidth < track.fadeInEnd)
                track.fadeInEnd = track.drawWidth - TimelineGeometry::kFadeGapPx;
            entry.fadeTime() = std::max(
                0.0f, float(int64_t(track.fadeInEnd) * TimelineGeometry::kMsPerPixel) / 1000.0f);
        }
        return Change::LoopAll;
    }
    // Headings and the three submenu parents are not picks.
    if (item <= 6)
        return Change::None;
    const int16_t value = int16_t(key.toInt());
    switch (m_mode) {
    case BusMode:
        entry.routingType = 0;
        entry.patch = value;
        break;
    case MonoMode:
        entry.routingType = 1;
        entry.patch = value;
        break;
    case MultiMode:
        entry.routingType = 2;
        entry.routingGroup = value;
        break;
    default:
        return Change::None;
    }
    return Change::Routing;
}

} // namespace kvx
