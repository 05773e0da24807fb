// The routing-group list rules: names, the chain in list order, index reuse and the limit,
// and the chain as the show reader finds it in a saved show.
#include "audio/routing_mixer/routing_group_editor.h"
#include "show/routing_group_list.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"
#include "support/run_program.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// `groups` must be declared before `editor`, which works directly on that vector. Each test can
// therefore edit through one and check the links in the other. The list starts with only its head,
// the "<No Group>" element at index 0.
struct GroupList : testing::Test
{
    std::vector<RoutingGroup> groups { noGroupElement() };
    RoutingGroupEditor editor { groups };
};

// Index order and list order part ways here. After B is removed the chain is 0, 1, 3. D then takes
// the free slot 2 but is linked behind C, giving 0, 1, 3, 2.
TEST_F(GroupList, DeletedIndexIsReusedAtTheEndOfTheList)
{
    EXPECT_EQ(editor.create("A"), 1);
    EXPECT_EQ(editor.create("B"), 2);
    EXPECT_EQ(editor.create("C"), 3);
    EXPECT_TRUE(editor.remove(2));
    EXPECT_EQ(groups[2], freeRoutingGroup());
    EXPECT_EQ(groups[1].nextGroup, 3);
    EXPECT_EQ(groups[3].prevGroup, 1);
    EXPECT_EQ(editor.create("D"), 2);
    // The names follow the links, not the indexes, and leave out the head.
    EXPECT_EQ(editor.menuNames(), (QStringList { "A", "C", "D" }));
    EXPECT_EQ(groups[3].nextGroup, 2);
    EXPECT_EQ(groups[2].prevGroup, 3);
    EXPECT_EQ(groups[2].nextGroup, GROUP_LIST_END);
    // The last output of a new group starts off, at -100 dB.
    EXPECT_FLOAT_EQ(groups[2].outputLevels[64], -100.f);
}

TEST_F(GroupList, DeletingTheLastOrOnlyGroupEndsTheChain)
{
    editor.create("A");
    editor.create("B");
    editor.remove(2);
    EXPECT_EQ(groups[1].nextGroup, GROUP_LIST_END);
    editor.remove(1);
    EXPECT_EQ(groups[0].nextGroup, GROUP_LIST_END);
    // The head can't be removed, because the chain starts from it.
    EXPECT_FALSE(editor.remove(0));
    EXPECT_FALSE(editor.remove(1)); // already free
    EXPECT_FALSE(editor.remove(40)); // beyond the list
    EXPECT_EQ(groups[0].groupName, "<No Group>");
}

TEST_F(GroupList, NamesAreUniqueAndCaseCounts)
{
    RoutingGroupEditor::Refusal why {};
    // The empty name and the two labels the mixer itself displays are refused with the same reason
    // as a name already in use.
    for (const char *taken : { "", "New Group", "<No Group>" }) {
        EXPECT_EQ(editor.create(taken, &why), -1) << taken;
        EXPECT_EQ(why, RoutingGroupEditor::Refusal::NameTaken);
    }
    // The refused attempts above took no slot, so the first accepted name still gets index 1.
    EXPECT_EQ(editor.create("a"), 1);
    EXPECT_EQ(editor.create("A"), 2);
    EXPECT_EQ(editor.create("a"), -1);
    EXPECT_EQ(groups.size(), 3u);
}

TEST_F(GroupList, RenameKeepsTheOldNameWhenRefused)
{
    editor.create("A");
    editor.create("B");
    EXPECT_TRUE(editor.rename(1, "A")); // its own name
    for (const char *refused : { "B", "", "New Group", "<No Group>" }) {
        EXPECT_FALSE(editor.rename(1, refused)) << refused;
        EXPECT_EQ(groups[1].groupName, "A");
    }
    EXPECT_TRUE(editor.rename(1, "b"));
    EXPECT_EQ(editor.name(1), "b");
    // The head keeps its name, so index 0 is refused whatever the new name is.
    EXPECT_FALSE(editor.rename(0, "X"));
}

TEST_F(GroupList, TheNinetyNinthGroupIsRefused)
{
    // With the head at index 0, 98 groups fill 99 elements. The chain length checked below counts
    // the head too.
    for (int i = 1; i <= 98; ++i)
        ASSERT_EQ(editor.create(QString::number(i)), i);
    RoutingGroupEditor::Refusal why {};
    EXPECT_EQ(editor.create("99", &why), -1);
    EXPECT_EQ(why, RoutingGroupEditor::Refusal::ListFull);
    EXPECT_EQ(groups.size(), 99u);
    EXPECT_EQ(routingGroupChain(groups).size(), 99u);
    // A freed slot can be taken again.
    editor.remove(50);
    // The group gets the freed index 50, yet comes last in the menu.
    EXPECT_EQ(editor.create("again"), 50);
    EXPECT_EQ(editor.menuNames().last(), "again");
}

TEST_F(GroupList, AnEmptyListGetsItsHeadFirst)
{
    // The editor sees the emptied vector, so create has to put the head back at index 0 before it
    // can link A behind it.
    groups.clear();
    EXPECT_EQ(editor.create("A"), 1);
    EXPECT_EQ(groups[0].groupName, "<No Group>");
    EXPECT_EQ(groups[0].nextGroup, 1);
}

// Builds the same out-of-order chain as the reuse test, saves it and lets a separate Python reader
// walk it, so the links are checked as written to disk.
TEST(GroupChain, TheShowReaderFollowsTheSavedChain)
{
    QTemporaryDir dir;
    ShowData show;
    Startup::initNewProgramShow(show, false);
    RoutingGroupEditor editor(show.routingGroups);
    editor.create("A");
    editor.create("B");
    editor.create("C");
    editor.remove(2);
    editor.create("D");
    const QString path = dir.filePath("groups.kvx3");
    // The save reports success as -1, not as 1 or 0.
    ASSERT_EQ(saveShowFile(show, path), -1);
    QByteArray out;
    ASSERT_TRUE(
        runProgram("python3",
                   { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../audio/routing_mixer/"
                                                                      "routing_group_chain.py")),
                     path },
                   &out));
    const QJsonObject r = QJsonDocument::fromJson(out).object();
    const QJsonArray groups = r.value("groups").toArray();
    ASSERT_EQ(groups.size(), 4);
    // The groups array keeps index order: head, A, D, C. C at index 3 points back to 2, and D ends
    // the chain with 99, which is why the menu reads A, C, D.
    EXPECT_EQ(groups[2].toObject().value("name").toString(), "D");
    EXPECT_EQ(groups[3].toObject().value("nextGroup").toInt(), 2);
    EXPECT_EQ(groups[2].toObject().value("nextGroup").toInt(), 99);
    EXPECT_EQ(r.value("menu").toArray(), (QJsonArray { "A", "C", "D" }));
}

} // namespace
} // namespace kvx::test
