// The show follows the bus list and the routing-group list: entries of every cue, default
// routings, keyword rules and routing groups, for a removed bus, a whole new bus order
// applied at once, and a deleted group; and the lookups along the group chain.
#include "audio/setup/bus_list.h"
#include "audio/setup/show_bus_upkeep.h"
#include "show/routing_group_list.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

class BusUpkeep : public ::testing::Test
{
public:
    void SetUp() override
    {
        Startup::initNewProgramShow(show, false);
        show.busMap.resize(5); // buses 1..4
        show.playerEntries.redim(kShowPlayers, 3);
        show.keywordRules.resize(2);
        RoutingGroup g = freeRoutingGroup();
        g.inUse = -1;
        g.groupName = QStringLiteral("Band");
        show.routingGroups.push_back(g);
    }
    PlayerEntry &entry(int player, int column, int type, int patch)
    {
        PlayerEntry &e = show.playerEntries.entry(player, column);
        e.fileName = QStringLiteral("f.wav");
        e.routingType = int16_t(type);
        e.patch = int16_t(patch);
        return e;
    }
    ShowData show;
    ShowBusUpkeep upkeep { show, kShowPlayers };
};

TEST_F(BusUpkeep, RemovingBusThreeWithReplacementOne)
{
    entry(1, 1, 0, 3);
    entry(2, 3, 1, 5);
    entry(3, 3, 1, 6);
    entry(4, 2, 0, 2);
    PlayerEntry &multi = entry(5, 2, 2, 0);
    for (int k = 1; k <= 8; ++k) {
        multi.levels[std::size_t(k)] = -3.0f;
        multi.outputFlags[std::size_t(k)] = -1;
    }
    show.defaultRouting[7] = { {}, 0, 1, 6 };
    show.keywordRules[1].routingType = 0;
    show.keywordRules[1].patch = 3;
    show.routingGroups[1].outputLevels[5] = -2.0f;
    show.routingGroups[1].outputLinks[6] = -1;

    upkeep.removeBusFromShow(3, 1);

    const PlayerEntryTable &t = show.playerEntries;
    EXPECT_EQ(t.at(1, 1).patch, 1); // a cue not selected changes too
    EXPECT_EQ(t.at(2, 3).patch, 1);
    EXPECT_EQ(t.at(3, 3).patch, 1);
    EXPECT_EQ(t.at(4, 2).patch, 2);
    for (int k = 1; k <= 8; ++k) {
        const bool gone = k == 5 || k == 6;
        EXPECT_EQ(t.at(5, 2).levels[std::size_t(k)], gone ? -100.0f : -3.0f) << k;
        EXPECT_EQ(t.at(5, 2).outputFlags[std::size_t(k)], gone ? 0 : -1) << k;
    }
    EXPECT_EQ(show.defaultRouting[7].patch, 1);
    EXPECT_EQ(show.keywordRules[1].patch, 1);
    EXPECT_EQ(show.routingGroups[1].outputLevels[5], -100.0f);
    EXPECT_EQ(show.routingGroups[1].outputLinks[6], 0);
}

TEST_F(BusUpkeep, MovingBusTwoToOneMovesOutputsAndMarksChangedLevels)
{
    // A whole order: bus 1 removed, bus 2 moves to 1 (as removing row 1 of two does).
    show.busMap.resize(3);
    entry(1, 1, 1, 4);
    entry(2, 1, 1, 3);
    show.defaultRouting[1] = { {}, 0, 1, 3 };
    show.keywordRules[1].routingType = 1;
    show.keywordRules[1].patch = 4;
    const struct
    {
        float level;
        int16_t flag;
    } cases[] = { { 0.0f, 0 }, { -6.0f, -1 } };
    int player = 3;
    for (const auto &c : cases) {
        PlayerEntry &e = entry(player++, 1, 2, 0);
        e.levels[4] = c.level;
        e.levels[3] = -100.0f;
        e.outputFlags[4] = 0;
    }
    show.routingGroups[1].outputLevels[4] = -9.0f;
    show.routingGroups[1].outputLinks[4] = 0;

    upkeep.applyBusOrder(BusOrderMap::fromRows({ 2 }, 2, true));

    const PlayerEntryTable &t = show.playerEntries;
    EXPECT_EQ(t.at(1, 1).patch, 2);
    EXPECT_EQ(t.at(2, 1).patch, 1);
    EXPECT_EQ(show.defaultRouting[1].patch, 1);
    EXPECT_EQ(show.keywordRules[1].patch, 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const PlayerEntry &e = t.at(3 + i, 1);
        EXPECT_EQ(e.levels[2], cases[i].level);
        EXPECT_EQ(e.outputFlags[2], cases[i].flag);
        EXPECT_EQ(e.levels[3], -100.0f); // bus 2 no longer exists
        EXPECT_EQ(e.outputFlags[3], 0);
    }
    EXPECT_EQ(show.routingGroups[1].outputLevels[2], -9.0f);
    EXPECT_EQ(show.routingGroups[1].outputLinks[2], 0); // links are copied, not derived
}

TEST_F(BusUpkeep, RemovingAMiddleBusSendsItsEntriesToBusOneAndTheRestUp)
{
    // Bus 2 of four removed: rows hold former buses 1, 3, 4.
    const int type[] = { 0, 0, 0, 0, 1, 1, 1, 1, 1, 1 };
    const int before[] = { 1, 2, 3, 4, 3, 4, 5, 6, 7, 8 };
    const int after[] = { 1, 1, 2, 3, 1, 1, 3, 4, 5, 6 };
    for (int i = 0; i < 10; ++i)
        entry(i + 1, 2, type[i], before[i]);
    PlayerEntry &multi = entry(20, 2, 2, 0);
    for (int k = 1; k <= 8; ++k)
        multi.levels[std::size_t(k)] = -float(k);

    ShowData untouched = show;
    BusList buses;
    buses.load(show.busMap, {}, 1);
    buses.removeBus(2);
    ASSERT_TRUE(buses.busesMoved());
    upkeep.applyBusOrder(buses.orderMap(true));

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(show.playerEntries.at(i + 1, 2).patch, after[i]) << "entry " << i;
    const float levels[] = { -1, -2, -5, -6, -7, -8, -100, -100 };
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(show.playerEntries.at(20, 2).levels[std::size_t(k)], levels[k - 1]) << k;

    // Without following the moves (No to the question), buses keep their numbers and only
    // the one beyond the new count goes to bus 1.
    ShowBusUpkeep(untouched, kShowPlayers).applyBusOrder(buses.orderMap(false));
    const int kept[] = { 1, 2, 3, 1 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(untouched.playerEntries.at(i + 1, 2).patch, kept[i]) << "entry " << i;
}

TEST_F(BusUpkeep, RemovingGroupTwoLeavesBusAndMonoPatchesOfTwo)
{
    entry(1, 1, 2, 0).routingGroup = 2;
    entry(2, 1, 0, 2).routingGroup = 2; // not multi: the group number means nothing
    entry(3, 1, 1, 2);
    show.defaultRouting[4] = { {}, 0, 2, 2 };
    show.defaultRouting[5] = { {}, 0, 0, 2 };
    show.keywordRules[1].routingType = 2;
    show.keywordRules[1].patch = 2;

    upkeep.removeRoutingGroup(2);

    EXPECT_EQ(show.playerEntries.at(1, 1).routingGroup, 0);
    EXPECT_EQ(show.playerEntries.at(2, 1).routingGroup, 2);
    EXPECT_EQ(show.playerEntries.at(3, 1).patch, 2);
    EXPECT_EQ(show.defaultRouting[4].patch, 0);
    EXPECT_EQ(show.defaultRouting[5].patch, 2);
    EXPECT_EQ(show.keywordRules[1].patch, 0);
}

TEST(RoutingGroupChain, PositionsAndGroupsAlongTheChain)
{
    // The chain 0, 3, 1, 99; group 2 is a free slot.
    std::vector<RoutingGroup> groups(4, freeRoutingGroup());
    groups[0] = noGroupElement();
    groups[0].nextGroup = 3;
    groups[3].nextGroup = 1;
    groups[1].nextGroup = GROUP_LIST_END;
    const struct
    {
        int position;
        int group;
    } at[] = { { -1, 0 }, { 0, 0 }, { 1, 3 }, { 2, 1 }, { 3, 99 }, { 5, 99 } };
    for (const auto &c : at)
        EXPECT_EQ(routingGroupAt(groups, c.position), c.group) << c.position;
    const struct
    {
        int group;
        int position;
    } pos[] = { { 0, 0 }, { 1, 2 }, { 3, 1 }, { 2, 0 }, { 150, 0 } };
    for (const auto &c : pos)
        EXPECT_EQ(routingGroupPosition(groups, c.group), c.position) << c.group;

    // A cycle ends the walk instead of hanging it.
    groups[1].nextGroup = 3;
    EXPECT_EQ(routingGroupChain(groups), (std::vector<int16_t> { 0, 3, 1 }));
    EXPECT_EQ(routingGroupAt(groups, 50), 99);
}

} // namespace
} // namespace kvx::test
