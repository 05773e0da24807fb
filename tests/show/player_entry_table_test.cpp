/*
 * Exercises a table of player entries addressed by player and column: at() reads without
 * allocating, while entry() gives a writable cell and allocates it when the position is inside the
 * bounds. Equality goes by content, not by which cells are allocated.
 */
#include "show/player_entry_table.h"

#include <gtest/gtest.h>

using namespace kvx;

TEST(PlayerEntryTable, AllocatesOnlyWhatIsWritten)
{
    PlayerEntryTable t;
    t.redim(64, 900);
    EXPECT_EQ(t.at(3, 500), PlayerEntryTable::emptyEntry());
    EXPECT_EQ(t.allocatedCount(), 0);

    t.entry(3, 500).fileName = QStringLiteral("a.wav");
    EXPECT_EQ(t.at(3, 500).fileName, QStringLiteral("a.wav"));
    EXPECT_EQ(t.allocatedCount(), 1);

    // Writes outside the table land nowhere; reads outside give the empty entry.
    t.entry(65, 1).fileName = QStringLiteral("lost.wav");
    t.entry(1, 901).fileName = QStringLiteral("lost.wav");
    t.entry(-1, 0).fileName = QStringLiteral("lost.wav");
    EXPECT_EQ(t.at(65, 1), PlayerEntryTable::emptyEntry());
    EXPECT_EQ(t.allocatedCount(), 1);

    t.clear(3, 500);
    EXPECT_EQ(t.allocatedCount(), 0);
}

TEST(PlayerEntryTable, ColumnsGrowAndCopiesAreDeep)
{
    PlayerEntryTable t;
    t.redim(64, 1);
    // 64 and 1 are upper bounds and still valid indexes, so this is the table's last cell.
    t.entry(64, 1).action = 2;
    // addColumn returns the new upper bound, 1 + 1 = 2.
    EXPECT_EQ(t.addColumn(), 2);
    EXPECT_EQ(t.columnUpperBound(), 2);
    EXPECT_EQ(t.at(64, 1).action, 2);

    PlayerEntryTable copy = t;
    copy.entry(64, 1).action = 3;
    EXPECT_EQ(t.at(64, 1).action, 2);
    EXPECT_FALSE(copy == t);

    // An allocated but empty cell equals an unused one.
    copy.entry(64, 1) = PlayerEntry {};
    t.clear(64, 1);
    EXPECT_TRUE(copy == t);

    t.redimPreserveColumns(0);
    EXPECT_EQ(t.columnUpperBound(), 0);
    t.redim(64, 0);
    EXPECT_EQ(t.allocatedCount(), 0);
}
