// Player default routings and keyword rules as the routing window edits them: what the
// rows show for the show's values (patches out of range included), the load-time
// corrections, a new type or patch, and what OK writes back, the rules' ranges completed;
// and which rule a file name matches.
#include "audio/setup/add_audio_file.h"
#include "audio/setup/default_routing_editor.h"
#include "show/routing_group_list.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// Runs the routing editor on a show with two buses and two named groups, and checks both the cells
// it shows and the values it leaves in the show. load() builds the rows and corrects low patches
// in the show at once; edits are checked after save(). Entry 0 of the bus and rule lists is
// filler. A group is stored by number but chosen by list position, and the fixture links the
// groups out of number order so that mixing up the two fails.
class RoutingEditor : public ::testing::Test
{
public:
    void SetUp() override
    {
        Startup::initNewProgramShow(show, false);
        for (int b = 1; b <= 2; ++b) {
            BusMapping m;
            m.busName = QStringLiteral("Bus%1").arg(b);
            m.leftName = m.busName + QStringLiteral("L");
            m.rightName = m.busName + QStringLiteral("R");
            show.busMap.push_back(m);
        }
        // Groups in list order 0, 2 ("Band"), 1 ("Choir").
        for (const char *name : { "Choir", "Band" }) {
            RoutingGroup g = freeRoutingGroup();
            g.inUse = -1;
            g.groupName = QLatin1String(name);
            show.routingGroups.push_back(g);
        }
        show.routingGroups[0].nextGroup = 2;
        show.routingGroups[2].nextGroup = 1;
        show.routingGroups[1].nextGroup = GROUP_LIST_END;
    }
    ShowData show;
};

TEST_F(RoutingEditor, RowsShowTheStoredRoutingAndOkWritesItBack)
{
    // Low and high patches differ: a bus or mono patch below 1 is raised to 1, while one past the
    // end stays stored and shows as empty text just after the last entry. The mono list is Bus1L,
    // Bus1R, Bus2L, Bus2R, so patch 3 is index 2 and patch 9 gives index 4. Group 150 does not
    // exist and becomes group 0.
    const struct
    {
        int type;
        int patch;
        const char *shown;
        int index;
        int stored; // after load and OK without changes
    } cases[] = {
        { 0, 2, "Bus2", 1, 2 },         { 0, 0, "Bus1", 0, 1 },   { 0, 3, "", 2, 3 },
        { 1, 3, "Bus2L", 2, 3 },        { 1, -4, "Bus1L", 0, 1 }, { 1, 9, "", 4, 9 },
        { 2, 0, "<No Group>", 0, 0 },   { 2, 1, "Choir", 2, 1 },  { 2, 2, "Band", 1, 2 },
        { 2, 150, "<No Group>", 0, 0 },
    };
    int p = 1;
    for (const auto &c : cases) {
        show.defaultRouting[std::size_t(p)].routingType = int16_t(c.type);
        show.defaultRouting[std::size_t(p++)].patch = int16_t(c.patch);
    }
    // Player 1 starts fixed and player 2 does not, so the two toggles below cover both directions
    // between 0 and -1.
    show.defaultRouting[1].fixed = -1;
    DefaultRoutingEditor editor(show, 2, 64, false);
    editor.load();
    EXPECT_EQ(show.defaultRouting[2].patch, 1); // raised at load, in the show itself
    EXPECT_EQ(editor.player(7).name, QStringLiteral("Player 7"));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        const DefaultRoutingEditor::Row &row = editor.player(i + 1);
        EXPECT_EQ(editor.patchText(row), QLatin1String(cases[i].shown));
        EXPECT_EQ(editor.patchIndex(row), cases[i].index);
    }
    editor.toggleFixed(1);
    editor.toggleFixed(2);
    editor.save();
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(show.defaultRouting[std::size_t(i + 1)].patch, cases[i].stored) << i;
    EXPECT_EQ(show.defaultRouting[1].fixed, 0);
    EXPECT_EQ(show.defaultRouting[2].fixed, -1);

    // A new type starts at its list's first entry; a group is chosen by list position.
    editor.setType(false, 3, DefaultRoutingEditor::Mono);
    EXPECT_EQ(editor.patchText(editor.player(3)), QStringLiteral("Bus1L"));
    editor.setType(false, 4, DefaultRoutingEditor::Multi);
    // Position 1 in the list is Band, which is group 2, so 2 is what save() has to store.
    editor.setPatchIndex(false, 4, 1);
    editor.save();
    EXPECT_EQ(show.defaultRouting[3].patch, 1);
    EXPECT_EQ(show.defaultRouting[4].routingType, 2);
    EXPECT_EQ(show.defaultRouting[4].patch, 2);

    show.busMap.resize(1);
    DefaultRoutingEditor none(show, 0, 64, false);
    EXPECT_EQ(none.patchChoices(DefaultRoutingEditor::Bus), QStringList { "<Not Available>" });
}

TEST_F(RoutingEditor, RulesCompleteTheirRangesAndKeepTheirReservedBytes)
{
    show.keywordRules.resize(2);
    show.keywordRules[1].patch = 0;
    show.keywordRules[1].reserved = { 1, 2, 3, 4, 5, 6 };
    DefaultRoutingEditor editor(show, 2, 64, false);
    editor.load();
    EXPECT_EQ(show.keywordRules[1].keyword, QStringLiteral("<Enter Keyword>"));
    EXPECT_EQ(show.keywordRules[1].patch, 1);
    const struct
    {
        // A missing end takes the other end's value, and a reversed range shrinks to its first
        // player: 12 to 3 becomes 12 to 12. Two zeros stay as they are.
        int16_t from, to, wantFrom, wantTo;
    } ranges[] = { { 5, 0, 5, 5 }, { 0, 9, 9, 9 }, { 12, 3, 12, 12 }, { 0, 0, 0, 0 } };
    for (const auto &r : ranges) {
        editor.addRule();
        // A new rule goes to the end, so the count is its number; these four become rules 2 to 5.
        editor.setRange(editor.ruleCount(), r.from, r.to);
    }
    editor.setKeyword(2, QStringLiteral("drum"));
    editor.setType(true, 2, DefaultRoutingEditor::Multi);
    // Must follow setType, which puts the patch back to the first entry of the new type's list.
    editor.setPatchIndex(true, 2, 2);
    editor.removeRule(0); // no selection: nothing
    editor.save();
    ASSERT_EQ(show.keywordRules.size(), 6u);
    EXPECT_EQ(show.keywordRules[1].reserved, (std::array<uint8_t, 6> { 1, 2, 3, 4, 5, 6 }));
    for (int i = 0; i < 4; ++i) {
        const KeywordRule &k = show.keywordRules[std::size_t(i + 2)];
        EXPECT_EQ(k.playerFrom, ranges[i].wantFrom) << i;
        EXPECT_EQ(k.playerTo, ranges[i].wantTo) << i;
        EXPECT_EQ(k.reserved, (std::array<uint8_t, 6> {}));
    }
    EXPECT_EQ(show.keywordRules[2].routingType, 2);
    EXPECT_EQ(show.keywordRules[2].patch, 1); // position 2 is group 1
    EXPECT_EQ(show.keywordRules[3].keyword, QStringLiteral("<Enter Keyword>"));
    EXPECT_EQ(show.keywordRules[3].patch, 1);
}

TEST(KeywordMatch, FirstRuleWhoseKeywordTheNameHolds)
{
    std::vector<KeywordRule> rules(4);
    // An empty keyword is contained in any name, so this rule would win each time if it were not
    // passed over.
    rules[1].keyword = QString();
    rules[2].keyword = QStringLiteral("drum");
    rules[3].keyword = QStringLiteral("kick drum");
    // The order of the rules decides, not the length of the keyword: Kick Drum.wav holds the
    // keywords of rules 2 and 3 and gets 2. Case is ignored, and 0 means no match.
    const struct
    {
        const char *name;
        int rule;
    } cases[] = {
        { "Kick DRUMS.wav", 2 },
        { "Overdrum.wav", 2 },
        { "Kick Drum.wav", 2 },
        { "Take1.wav", 0 },
        { "/show/Drums/Take1.wav", 2 }, // a dropped file's path
        { "", 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(matchKeywordRule(rules, QLatin1String(c.name)), c.rule) << c.name;
    EXPECT_EQ(matchKeywordRule(std::vector<KeywordRule>(1), QStringLiteral("drum.wav")), 0);
}

} // namespace
} // namespace kvx::test
