// What the drop review shows of a player row and its routing: bus and mono names, the
// placeholders of a show without buses, the group list, player names; and the rows that
// refuse a file, a move, a removal or a new routing.
#include "audio/setup/add_audio_file.h"
#include "audio/setup/drop_import_review.h"
#include "audio/setup/dropped_import.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// Checks the texts and permissions the drop review derives from the import's player table. drop()
// runs an import with Ctrl, which hands over to the review callback instead of placing files; that
// callback is an empty lambda, so the table stays filled for the test. A DropImportReview is then
// built over the same import object, so what a test writes through slot() shows in the review's
// rows, and a correction the review makes can be read back the same way.
class Review : public ::testing::Test
{
public:
    void SetUp() override
    {
        Startup::initNewProgramShow(show, false);
        show.cueArray.resize(2);
        show.playerEntries.redim(kShowPlayers, 1);
        show.cueArray[1].playerColumn = 1;
        dropImport.showImportLayout = [] {
        };
    }
    // Places nothing: rows are set by hand below.
    void drop(const QStringList &files) { dropImport.importDroppedFiles(files, 1, 1, 2); }
    ImportPlayerSlot &slot(int player) { return dropImport.importPlayerTable[size_t(player)]; }

    RecordingPrompter prompter;
    ShowData show;
    AudioFileAdder adder { show };
    DroppedImport dropImport { show, adder, kShowPlayers };
};

TEST_F(Review, RoutingCellsWithAndWithoutBuses)
{
    // Fills the player table, so that slot(1) exists to be overwritten below.
    drop({ "/m/a.wav" });
    struct Case
    {
        int buses;
        int16_t type, patch;
        const char *typeText, *patchText;
        // The patch left in the slot once row() has run: reading a row raises 0 to 1 in the table
        // itself, while a patch that is too high, such as 9 with four mono outputs, stays.
        int16_t stored;
    };
    for (const Case &c : {
             Case { 0, 0, 0, "Bus", "<Not Available", 1 }, // patch 0 shows as bus 1
             Case { 0, 1, 1, "Mono", "<Not Available>", 1 },
             Case { 0, 1, 2, "Mono", "", 2 }, // the list's empty end
             Case { 2, 0, 2, "Bus", "B2", 2 },
             Case { 2, 1, 3, "Mono", "B2 L", 3 },
             Case { 2, 1, 4, "Mono", "B2 R", 4 },
             Case { 2, 1, 9, "Mono", "", 9 },
             Case { 2, 2, 0, "Multi", "<No Group>", 0 },
             Case { 2, 7, 1, "", "", 1 },
         }) {
        // Keeps filler entry 0 and drops the buses of the previous case.
        show.busMap.resize(1);
        for (int b = 1; b <= c.buses; ++b) {
            BusMapping m;
            m.busName = QStringLiteral("B%1").arg(b);
            m.leftName = m.busName + QStringLiteral(" L");
            m.rightName = m.busName + QStringLiteral(" R");
            show.busMap.push_back(m);
        }
        DropImportReview review(dropImport, show, c.buses, false);
        slot(1).routingType = c.type;
        slot(1).patch = c.patch;
        const DropImportReview::Row row = review.row(1);
        EXPECT_EQ(row.type, QLatin1String(c.typeText))
            << c.buses << "/" << c.type << "." << c.patch;
        EXPECT_EQ(row.patch, QLatin1String(c.patchText))
            << c.buses << "/" << c.type << "." << c.patch;
        EXPECT_EQ(slot(1).patch, c.stored);
    }
}

TEST_F(Review, RowsThatHoldSomethingRefuseFilesAndPlayerNamesShow)
{
    show.keywordRules.resize(2);
    show.keywordRules[1].keyword = QStringLiteral("vox");
    show.keywordRules[1].playerFrom = 4;
    show.keywordRules[1].playerTo = 5;
    show.playerEntries.entry(2, 1).action = 1;
    show.playerEntries.entry(2, 1).inUse = -1;
    show.playerNames[3] = QStringLiteral("Drums");
    drop({ "/m/a.wav", "/m/vox.wav" });
    // Set after the drop, since a drop resets the options; the reanalysis then assigns the files
    // again with players 4 and 5 kept for vox.
    dropImport.importReservePlayers = -1;
    dropImport.reanalyseImport();
    DropImportReview review(dropImport, show, 0, true);
    EXPECT_EQ(review.row(3).player, QLatin1String("Drums"));
    EXPECT_EQ(review.row(2).media, QLatin1String("{STOP}"));
    EXPECT_TRUE(review.row(2).inactive);
    EXPECT_EQ(review.row(5).media, QLatin1String("Reserved"));
    EXPECT_TRUE(review.row(5).italic);
    EXPECT_EQ(review.row(4).media, QLatin1String("vox.wav"));

    // Player 1 holds an unmatched file, 2 the cue's own stop entry, 3 is free, 4 holds a file in
    // its reserved range, and 5 is reserved but empty; 0 and 65 lie outside the players. The file
    // on 4 may be moved, but not removed or rerouted.
    struct Case
    {
        int player;
        bool takesFile, drags, removes;
    };
    for (const Case &c : { Case { 1, false, true, true }, Case { 2, false, false, false },
                           Case { 3, true, false, false }, Case { 4, false, true, false },
                           Case { 5, false, false, false }, Case { 0, false, false, false },
                           Case { 65, false, false, false } }) {
        EXPECT_EQ(review.acceptsFile(c.player), c.takesFile) << c.player;
        EXPECT_EQ(review.canDragRow(c.player), c.drags) << c.player;
        EXPECT_EQ(review.canRemove(c.player), c.removes) << c.player;
        EXPECT_EQ(review.canReroute(c.player), c.removes) << c.player;
    }
    // Refused first because source and target are the same row, then because the cue's stop entry
    // holds the target.
    EXPECT_FALSE(review.moveAssignment(1, 1));
    EXPECT_FALSE(review.moveAssignment(1, 2));
    EXPECT_TRUE(review.moveAssignment(4, 3)); // a reserved file moves to a free row
    EXPECT_EQ(review.row(3).media, QLatin1String("vox.wav"));
    EXPECT_EQ(review.row(4).media, QString());

    review.fill();
    EXPECT_EQ(review.problems(), QStringList { QStringLiteral("All OK for import!") });
    EXPECT_TRUE(review.removePlayerRow(1));
    EXPECT_FALSE(review.removePlayerRow(1)); // a second press on the emptied row
    // The removed file is not lost: it goes back to the unallocated list, and just once although
    // removal was tried twice.
    ASSERT_EQ(review.unallocated().size(), 1u);
    EXPECT_EQ(review.unallocated()[0].name, QLatin1String("a.wav"));
}

} // namespace
} // namespace kvx::test
