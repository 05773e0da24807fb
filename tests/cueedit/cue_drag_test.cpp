#include "cue_edit_fixture.h"
#include "cuelist/cue_list_drag.h"
#include "cuelist/cue_numbers.h"

namespace kvx::test {
namespace {

// The renumber table: previous, moved, next (empty: the moved cue is last), result
// (empty: refused).
TEST(CueDragNumbers, MovedCueNumber)
{
    const std::vector<std::tuple<const char *, const char *, const char *, const char *>> cases = {
        { "1.00", "3.00", "2.00", "1.10" }, { "1.00", "9.00", "3.00", "2.00" },
        { "12.50", "2.00", "", "13.00" },   { "0.00", "5.00", "1.00", "0.10" },
        { "900.00", "1.00", "", "901.00" }, { "1.00", "2.50", "5.00", "2.00" },
        { "1.00", "1.50", "2.00", "1.50" }, { "1.25", "7.00", "1.26", "" },
        { "1.25", "7.00", "1.50", "1.35" }, { "1.00", "7.00", "1.05", "1.01" },
        { "0.70", "7.00", "0.90", "0.80" }, { "2.00", "7.00", "3.00", "2.10" },
    };
    for (const auto &[p, d, n, want] : cases) {
        std::optional<int> next;
        if (*n)
            next = cueHundredths(QLatin1String(n));
        const auto got = movedCueNumber(cueHundredths(QLatin1String(p)),
                                        cueHundredths(QLatin1String(d)), next);
        EXPECT_EQ(got ? cueNumberText(*got) : QString(), QLatin1String(want)) << p << d << n;
    }
}

class CueDrag : public CueEditFixture
{
public:
    int rowOf(int cue) const { return show.cueArray[size_t(cue)].listRow; }
    CueListDrag drag { list, rows, op };
};

TEST_F(CueDrag, SwapsWithEachNeighbourAndRenumbersAtTheDrop)
{
    // 1..5: drag 5.00 up over 4.00 and 3.00; jumping rows moves nothing.
    ASSERT_TRUE(drag.startDrag(rowOf(5)));
    drag.dragOver(rowOf(2)); // not a neighbour
    EXPECT_EQ(order(), QStringList({ "1.00", "2.00", "3.00", "4.00", "5.00" }));
    drag.dragOver(rowOf(4));
    EXPECT_EQ(rows.cell(5, CueListModel::Cue), QStringLiteral("5.00")); // rows follow at once
    EXPECT_EQ(rows.cell(6, CueListModel::Cue), QStringLiteral("4.00"));
    drag.dragOver(rowOf(3));
    EXPECT_EQ(order(), QStringList({ "1.00", "2.00", "5.00", "3.00", "4.00" }));
    drag.drop();
    drag.endDrag();
    EXPECT_EQ(order(), QStringList({ "1.00", "2.00", "2.10", "3.00", "4.00" }));
    EXPECT_EQ(rows.cell(rowOf(5), CueListModel::Cue), QStringLiteral("2.10"));
    EXPECT_EQ(rows.rowOfKey(QStringLiteral("Q2.10")), rowOf(5));
    EXPECT_EQ(list.state().selectedCueIndex, 5);
    EXPECT_EQ(edits, 1);
}

TEST_F(CueDrag, RefusedDropPutsTheCueBackAndHeaderRowsDoNotDrag)
{
    EXPECT_FALSE(drag.startDrag(1)); // the header
    show.cueArray[1].cueNumber = QStringLiteral("1.25");
    show.cueArray[2].cueNumber = QStringLiteral("1.26");
    op.updateCuelist();
    ASSERT_TRUE(drag.startDrag(rowOf(4)));
    drag.dragOver(rowOf(3));
    drag.dragOver(rowOf(2)); // now between 1.25 and 1.26
    EXPECT_EQ(order(), QStringList({ "1.25", "4.00", "1.26", "3.00", "5.00" }));
    drag.drop();
    EXPECT_EQ(prompter.messages.back().title, QStringLiteral("Move Cue"));
    EXPECT_EQ(order(), QStringList({ "1.25", "1.26", "3.00", "4.00", "5.00" }));
    EXPECT_EQ(show.cueArray[4].cueNumber, QStringLiteral("4.00"));

    // Hold-Shift mode without Shift: nothing moves.
    settings().general.optionsHoldShift = -1;
    op.setShiftHeld(false);
    ASSERT_TRUE(drag.startDrag(rowOf(5)));
    drag.dragOver(rowOf(4));
    EXPECT_EQ(order().last(), QStringLiteral("5.00"));
}

// A cue dragged over rows to another window (a hot button, a trigger list) or cancelled:
// the rows it passed swap on the way, and the end of the drag puts them back.
TEST_F(CueDrag, ADragThatEndsOffTheListLeavesTheRunningOrder)
{
    settings().general.optionsHoldShift = -1;
    for (const bool expanded : { false, true }) {
        settings().general.expandedView = expanded ? -1 : 0;
        op.setShiftHeld(true);
        ASSERT_TRUE(drag.startDrag(rowOf(3)));
        drag.dragOver(rowOf(4));
        drag.dragOver(rowOf(5));
        ASSERT_EQ(order(), QStringList({ "1.00", "2.00", "4.00", "5.00", "3.00" }));
        drag.endDrag(); // let go over the hot-cue window
        EXPECT_EQ(order(), QStringList({ "1.00", "2.00", "3.00", "4.00", "5.00" })) << expanded;
        EXPECT_EQ(rows.cell(rowOf(3), CueListModel::Cue), QStringLiteral("3.00"));
        EXPECT_EQ(show.cueArray[3].cueNumber, QStringLiteral("3.00"));
    }
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(edits, 0);
}

} // namespace
} // namespace kvx::test
