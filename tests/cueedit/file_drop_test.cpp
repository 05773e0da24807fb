/*
 * Follows files dragged onto the cue list: whether they are accepted, where the drop would land,
 * and what the drop does. dragOver() settles a mode and a row, and drop() then acts on them, so
 * the calls must come in that order. The import into a new cue is real, while adding files to a
 * cue is only recorded in `placed`.
 */
#include "cue_edit_fixture.h"
#include "cueedit/dropped_file_import.h"
#include "cuelist/cue_list_file_drop.h"

namespace kvx::test {
namespace {

class FileDrop : public CueEditFixture
{
public:
    void SetUp() override
    {
        // The base set-up builds the show and wires the cue list, so it has to run before the
        // hooks below are added.
        CueEditFixture::SetUp();
        list.hooks().importDroppedFiles = [this](const QStringList &files, int cue, int mode) {
            return importDroppedFiles(editor, list, files, cue, mode) > 0;
        };
        list.hooks().addDroppedFilesToCue = [this](int cue, const QStringList &files) {
            placed.emplace_back(cue, files);
            return true;
        };
    }
    CueListFileDrop drop { list, rows };
    std::vector<std::pair<int, QStringList>> placed;
};

TEST_F(FileDrop, OnlyTheFirstFileDecides)
{
    // The extension is compared without regard to case, and an empty list has no first file and is
    // refused.
    EXPECT_TRUE(drop.accepts({ "/a/rain.wav", "/a/notes.txt" }));
    EXPECT_FALSE(drop.accepts({ "/a/notes.TXT", "/a/rain.wav" }));
    EXPECT_TRUE(drop.accepts({ "/a/RAIN.Flac" }));
    EXPECT_FALSE(drop.accepts({}));
}

TEST_F(FileDrop, PlacementByRowAndBottomBand)
{
    // Compact view; row 3 spans 600..900 twips.
    struct Case
    {
        int row, y;
        bool below;
        CueListFileDrop::DropMode mode;
        int dropRow;
    };
    // The third argument of dragOver() is the row's bottom edge. At y 700 the pointer is 200 twips
    // above 900 and marks the row; at 850 it is 50 above and gives the bar. Below the list, the
    // bar goes to row 6, the row of the last cue.
    const std::vector<Case> cases = {
        { 3, 700, false, CueListFileDrop::RowHighlighted, 3 },
        { 3, 850, false, CueListFileDrop::InsertBar, 3 },
        { 0, 2000, true, CueListFileDrop::InsertBar, 6 },
        { 0, 10, false, CueListFileDrop::Nothing, 0 }, // over the headers: unchanged
    };
    for (const Case &c : cases) {
        // The last case keeps whatever mode was set, so without this reset it would still show the
        // bar of the case before it.
        drop.winEndDrag();
        drop.dragOver(c.row, c.y, 900, c.below);
        EXPECT_EQ(drop.dropMode(), c.mode) << c.row << " " << c.y;
        EXPECT_EQ(drop.dropRow(), c.dropRow) << c.row << " " << c.y;
        EXPECT_TRUE(drop.dragOverList());
    }
}

TEST_F(FileDrop, InsertBarMakesNewCueHighlightedRowTakesFiles)
{
    drop.dragOver(3, 850, 900, false); // under cue 2.00
    ASSERT_TRUE(drop.drop({ "/m/Thunder Roll.wav", "/m/b.wav" }, 1));
    EXPECT_EQ(order(), QStringList({ "1.00", "2.00", "2.10", "3.00", "4.00", "5.00" }));
    // Slots 0 to 5 are in use, so the new cue lands in slot 6. Its description is the first file's
    // name without folder or extension, yet both files go to the cue.
    EXPECT_EQ(show.cueArray[6].description, QStringLiteral("Thunder Roll"));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].first, 6);
    EXPECT_EQ(placed[0].second, QStringList({ "/m/Thunder Roll.wav", "/m/b.wav" }));
    EXPECT_EQ(drop.droppedFiles.value(0), QString());
    EXPECT_EQ(drop.dropShiftState, 1);
    EXPECT_EQ(drop.dropMode(), CueListFileDrop::Nothing);
    EXPECT_EQ(edits, 2); // the new cue, then its audio

    // The row is looked up again because the new cue pushed 4.00 down by one.
    drop.dragOver(show.cueArray[4].listRow, 700, 900, false); // onto the row of 4.00
    ASSERT_TRUE(drop.drop({ "/m/c.wav" }, 0));
    EXPECT_EQ(placed.back().first, 4);

    drop.dragOver(1, 100, 300, false); // the header row highlighted
    EXPECT_FALSE(drop.drop({ "/m/d.wav" }, 0));
    EXPECT_EQ(prompter.messages.back().text,
              QStringLiteral("Cannot add data to default header cue!"));
    EXPECT_EQ(placed.size(), 2u);
}

} // namespace
} // namespace kvx::test
