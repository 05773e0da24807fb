// The routing menu of a timeline track: item numbers with buses and groups, the marks of
// the entry's routing, picks through the submenu last closed, and "Loop All".
#include "audio/control/player_entry.h"
#include "audio/mixing/default_routing.h"
#include "audio/mixing/routing_group.h"
#include "audio/setup/bus_mapping.h"
#include "audio/timeline/timeline_track.h"
#include "audio/timeline/track_routing_menu.h"

#include <gtest/gtest.h>

using namespace kvx;

namespace {

struct TrackRoutingMenuTest : ::testing::Test
{
    std::vector<BusMapping> buses;
    std::vector<RoutingGroup> groups;
    TrackRoutingMenu menu { buses, groups };
    PlayerEntry entry;
    TimelineTrack track;

    TrackRoutingMenuTest()
    {
        buses.resize(4);
        for (int b = 1; b <= 3; ++b) {
            buses[size_t(b)].busName = QStringLiteral("Bus %1").arg(b);
            buses[size_t(b)].leftName = QStringLiteral("Out %1").arg(2 * b - 1);
            buses[size_t(b)].rightName = QStringLiteral("Out %1").arg(2 * b);
        }
        // Groups 0 and 2 in the chain; 1 is a free slot.
        groups.resize(3);
        groups[0] = { QStringLiteral("Stage"), -1, {}, {}, 2, 99 };
        groups[2] = { QStringLiteral("Foyer"), -1, {}, {}, 99, 0 };
    }
};

} // namespace

TEST_F(TrackRoutingMenuTest, ItemsAndPicks)
{
    const auto items = menu.build(5, 3, entry, nullptr);
    ASSERT_EQ(items.size(), 17u);
    EXPECT_EQ(items[0].caption, QStringLiteral("-Player 5 Routing"));
    EXPECT_EQ(items[6].caption, QStringLiteral("Bus 1"));
    EXPECT_EQ(items[10].caption, QStringLiteral("Out 2"));
    EXPECT_EQ(items[16].caption, QStringLiteral("Foyer"));

    struct Case
    {
        int closed, item;
        int16_t type, patch, group;
    };
    const Case cases[] = {
        { 3, 11, 1, 2, 0 }, // Mono: the right output of bus 1
        { 2, 8, 0, 2, 0 },
        { 4, 17, 2, 0, 2 },
        { 4, 3, 0, 0, 0 }, // a top item writes nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        PlayerEntry e;
        menu.submenuClosed(c.closed);
        menu.click(c.item, e, track);
        EXPECT_EQ(e.routingType, c.type);
        EXPECT_EQ(e.patch, c.patch);
        EXPECT_EQ(e.routingGroup, c.group);
    }

    // The marks: group 2 is the second listed group.
    entry.routingType = 2;
    entry.routingGroup = 2;
    auto marked = menu.build(5, 3, entry, nullptr);
    EXPECT_TRUE(marked[3].chosen);
    EXPECT_TRUE(marked[16].chosen);
    EXPECT_FALSE(marked[15].chosen);
    // A fixed default routing disables the three types and marks its own type.
    DefaultRouting fixed;
    fixed.fixed = -1;
    fixed.routingType = 1;
    entry.patch = 4;
    marked = menu.build(5, 3, entry, &fixed);
    EXPECT_FALSE(marked[1].enabled);
    EXPECT_TRUE(marked[2].chosen);
    EXPECT_TRUE(marked[12].chosen); // Out 4
    EXPECT_TRUE(marked[5].enabled);
}

TEST_F(TrackRoutingMenuTest, NoBusAndLoopAll)
{
    const auto items = menu.build(1, 0, entry, nullptr);
    EXPECT_EQ(items[6].caption, QStringLiteral("<Not Available>"));
    EXPECT_EQ(items[7].caption, QStringLiteral("<Not Available>"));
    EXPECT_EQ(items[8].caption, QStringLiteral("Stage"));

    entry.fadeOutTime = 2.0f;
    entry.fadeTime() = 3.333f;
    track.drawWidth = 250;
    track.fadeInEnd = 300;
    EXPECT_EQ(menu.click(6, entry, track), TrackRoutingMenu::Change::LoopAll);
    EXPECT_EQ(entry.loopAll, -1);
    EXPECT_FLOAT_EQ(entry.fadeOutTime, 0);
    menu.click(6, entry, track);
    EXPECT_EQ(entry.loopAll, 0);
    // A fade-in wider than the clip is cut to 20 px short of it, in whole 10 ms steps.
    EXPECT_EQ(track.fadeInEnd, 230);
    EXPECT_FLOAT_EQ(entry.fadeTime(), 2.3f);
}
