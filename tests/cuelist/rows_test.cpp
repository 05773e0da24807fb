// The cue list's rows: what each cell of a cue row shows, keys, colours, the rebuild walk
// and how a GO refreshes rows in place.
#include "cue_list_fixture.h"
#include "cuelist/cue_list_model.h"
#include "shell/shell_state.h"
#include "show/show_data.h"

#include <QSignalSpy>

namespace kvx::test {
namespace {

using M = CueListModel;

// Works on the row model alone, without an operator, in a show with four players. SetUp does not
// build the rows, so each test prepares its cues first and then rebuilds.
class RowsTest : public CueListFixture
{
public:
    void SetUp() override
    {
        CueListFixture::SetUp();
        show.showFileHeader.playerCount = 4;
        show.playerEntries.redim(4, 3);
        rows.setShowData(&show);
        // A value found nowhere else in the defaults set here, so the colour test can recognise
        // text that took the dark theme's colour.
        shellState().darkThemeForeColour = 0xE0E0E0;
    }

    // Goes through the row number stored in the cue, so it only makes sense after a rebuild has
    // assigned one.
    QString cell(int cue, M::Column column) const
    {
        return rows.cell(cues[size_t(cue)].listRow, column);
    }

    ShowData show;
    CueListModel rows { list };
};

// One cell to check: the change to make before the rebuild, the column to read and the text
// expected there.
struct CellCase
{
    const char *name;
    std::function<void(RowsTest &)> setup; // on cue 2 of cues 1..5
    M::Column column;
    const char *expected;
};

// GoogleTest finds this by argument lookup and prints the case name in its output instead of the
// raw bytes of the struct.
void PrintTo(const CellCase &c, std::ostream *os)
{
    *os << c.name;
}

class CellTest : public RowsTest, public ::testing::WithParamInterface<CellCase>
{
};

TEST_P(CellTest, WritesTheCell)
{
    // The change has to come before the rebuild, because that is when the cell texts are written.
    GetParam().setup(*this);
    ASSERT_EQ(rows.rebuild(), M::RebuildResult::Ok);
    EXPECT_EQ(cell(2, GetParam().column), QLatin1String(GetParam().expected));
}

void autoFollow(RowsTest &t, int player, int action, const char *file)
{
    // The cue's column and the entry's column must agree, or the cue would not find this player's
    // entry.
    t.cues[2].playerColumn = 2;
    PlayerEntry &e = t.show.playerEntries.entry(player, 2);
    e.autoFollow = -1;
    e.action = int16_t(action);
    e.fileName = QLatin1String(file);
}

const CellCase kCells[] = {
    { "NoLinkNoTime", [](RowsTest &) {}, M::Link, "" },
    { "NoTimeCell", [](RowsTest &) {}, M::Time, "" },
    { "TimeWithoutLinkCueIsNext", [](RowsTest &t) { t.cues[2].linkTime = 2.5f; }, M::Link, "NEXT" },
    { "TimeText", [](RowsTest &t) { t.cues[2].linkTime = 2.5f; }, M::Time, "2.5s" },
    { "WholeSeconds", [](RowsTest &t) { t.cues[2].linkTime = 10; }, M::Time, "10s" },
    { "LinkCueWhateverTheTime",
      [](RowsTest &t) {
          // The link cell names the target cue. The time goes to a column of its own and doesn't
          // alter this text.
          t.cues[2].linkCue = 4;
          t.cues[2].linkTime = 3;
      },
      M::Link, "4.00" },
    { "AutoFollowPlayingAFile", [](RowsTest &t) { autoFollow(t, 3, 0, "a.wav"); }, M::Link,
      "AUTO" },
    { "AutoFollowWithLinkCue",
      [](RowsTest &t) {
          // The auto-follow and the link cue compete here: the cell shows the target's number, and
          // the "!" marks that an auto-follow is set too.
          autoFollow(t, 1, 0, "a.wav");
          t.cues[2].linkCue = 5;
      },
      M::Link, "5.00!" },
    { "AutoFollowStopWithoutFileCounts", [](RowsTest &t) { autoFollow(t, 2, 1, ""); }, M::Link,
      "AUTO" },
    { "AutoFollowPlayWithoutFileDoesNot", [](RowsTest &t) { autoFollow(t, 2, 0, ""); }, M::Link,
      "" },
    { "ExpandedViewShowsThePlainLink",
      [](RowsTest &t) {
          // Same data as the case above, but in the expanded view the "!" is left out.
          autoFollow(t, 1, 0, "a.wav");
          t.cues[2].linkCue = 5;
          settings().general.expandedView = -1;
      },
      M::Link, "5.00" },
    { "PageZeroIsEmpty", [](RowsTest &t) { t.cues[2].page = QStringLiteral("0"); }, M::Page, "" },
    { "PageAsStored", [](RowsTest &t) { t.cues[2].page = QStringLiteral("B"); }, M::Page, "B" },
    { "MemHiddenStaysEmpty",
      [](RowsTest &t) {
          // The hook does offer a text, so the empty cell comes from the column being switched
          // off.
          t.list.hooks().mixerMemoryText = [](int) {
              return QStringLiteral("M12");
          };
      },
      M::Mem, "" },
    { "MemShown",
      [](RowsTest &t) {
          settings().appearance.colMem = 1;
          t.list.hooks().mixerMemoryText = [](int cue) {
              return QStringLiteral("M%1").arg(cue);
          };
      },
      M::Mem, "M2" },
    { "ArrayPos", [](RowsTest &) {}, M::ArrayPos, "2" },
};

// The names become part of the test names, so they must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Cells, CellTest, ::testing::ValuesIn(kCells),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RowsTest, ColoursFollowJumpOverViewAndTheme)
{
    struct Case
    {
        int32_t colour; // stored 0x00BBGGRR
        bool jumpOver, expanded, dark;
        int64_t expected; // 0xRRGGBB
    };
    // Stored colours have red in the low byte, so 0x0000FF comes out as 0xFF0000. Jump-over grey
    // comes first, then the expanded view drops the cue's colour, and only a text left black is
    // changed by the dark theme.
    const Case cases[] = {
        { 0x0000FF, false, false, false, 0xFF0000 }, // the cue's own red
        { 0x0000FF, false, false, true, 0xFF0000 }, // kept in the dark theme
        { 0, false, false, false, 0 },
        { 0, false, false, true, 0xE0E0E0 }, // black reads light in the dark theme
        { 0x0000FF, false, true, false, 0 }, // expanded rows never show the cue's colour
        { 0x0000FF, false, true, true, 0xE0E0E0 },
        { 0x0000FF, true, false, true, 0xC8C8C8 }, // jump-over grey everywhere
        { 0, true, true, false, 0xC8C8C8 },
    };
    for (const Case &c : cases) {
        cues[2].colour = c.colour;
        cues[2].jumpOverGo = c.jumpOver ? -1 : 0;
        settings().general.expandedView = c.expanded ? -1 : 0;
        settings().general.showBoldExpanded = -1;
        settings().appearance.darkTheme = c.dark ? -1 : 0;
        rows.rebuild();
        // List rows count from 1 and Qt's model rows from 0, hence the r - 1 in each index.
        const int r = cues[2].listRow;
        EXPECT_EQ(rows.data(rows.index(r - 1, M::Description), M::TextColourRole).toLongLong(),
                  c.expected)
            << c.colour << c.jumpOver << c.expanded << c.dark;
        EXPECT_EQ(rows.data(rows.index(r - 1, M::Cue), M::BoldRole).toBool(), c.expanded);
        // The marker and "arraypos" cells keep the list's own colour.
        EXPECT_FALSE(rows.data(rows.index(r - 1, M::Marker), M::TextColourRole).isValid());
    }
}

TEST_F(RowsTest, RebuildFollowsTheRunningOrderAndKeysTheRows)
{
    // Running order 0 -> 3 -> 1 -> 2, slot 4 deleted, 5 unlinked.
    makeShow(5);
    // The rows must follow the nextCue chain, not the array. Slot 5 is still filled, but nothing
    // points to it, so it gets no row.
    cues[0].nextCue = 3;
    cues[3].nextCue = 1;
    cues[1].nextCue = 2;
    cues[2].nextCue = NO_NEXT_CUE;
    cues[4].nextCue = DELETED_CUE;
    cues[2].cueNumber = cues[3].cueNumber; // two cues share "3.00"

    ASSERT_EQ(rows.rebuild(), M::RebuildResult::Ok);
    ASSERT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(rows.cell(1, M::Cue), QStringLiteral("0.00"));
    EXPECT_EQ(rows.cell(1, M::Description), QStringLiteral("..."));
    EXPECT_EQ(rows.row(1)->key, QStringLiteral("Q0.00"));
    EXPECT_EQ(rows.cell(2, M::Cue), QStringLiteral("3.00"));
    EXPECT_EQ(rows.cell(3, M::Cue), QStringLiteral("1.00"));
    // Cue 3 comes second in the chain and so gets row 2, ahead of cues 1 and 2.
    EXPECT_EQ(
        (std::vector<int> { cues[0].listRow, cues[3].listRow, cues[1].listRow, cues[2].listRow }),
        (std::vector<int> { 1, 2, 3, 4 }));
    // The second row with a used number gets no key; both rows still show.
    EXPECT_EQ(rows.rowOfKey(QStringLiteral("Q3.00")), 2);
    EXPECT_TRUE(rows.row(4)->key.isEmpty());
    EXPECT_EQ(rows.cell(4, M::Cue), QStringLiteral("3.00"));
    // The row without a key can still be traced to its cue, since the row keeps the array index.
    EXPECT_EQ(rows.cueIndexOfRow(4), 2);
}

TEST_F(RowsTest, BrokenRunningOrderStopsTheWalkAtOnce)
{
    cues[4].nextCue = 2; // 0 1 2 3 4 -> 2 again
    EXPECT_EQ(rows.rebuild(), M::RebuildResult::BrokenOrder);
    // The walk writes cues 0 to 4 and stops when 4 leads back to 2. Without that check it would
    // never end.
    EXPECT_EQ(rows.rowCount(), 5); // the rows written so far stay, each cue once

    // An index past the array has to be caught before it is used to read a cue. The count is 5
    // again, not 10, because a rebuild starts from an empty list.
    cues[4].nextCue = 300; // outside the show
    EXPECT_EQ(rows.rebuild(), M::RebuildResult::BrokenOrder);
    EXPECT_EQ(rows.rowCount(), 5);
}

TEST_F(RowsTest, ExpandedViewAddsTriggerRowsButNeverForTheHeader)
{
    settings().general.expandedView = -1;
    settings().midi.cuePC0 = 1;
    cues[0].triggerType = 1; // the header never gets rows of its own
    cues[1].triggerType = 3;
    cues[1].triggerHours = 1;
    cues[1].triggerMinutes = 2;
    cues[1].triggerSeconds = 3;
    cues[1].triggerFrames = 4;
    cues[3].triggerType = 2;
    cues[3].triggerProgram = 5;

    ASSERT_EQ(rows.rebuild(), M::RebuildResult::Ok);
    // Six rows for the header and cues, plus one trigger row each for cues 1 and 3. This pushes
    // cue 4 down to row 7.
    ASSERT_EQ(rows.rowCount(), 8);
    EXPECT_EQ(rows.cell(2, M::Cue), QStringLiteral("1.00"));
    const M::Row *trig = rows.row(3);
    EXPECT_EQ(trig->cells[M::Description], QStringLiteral("Trig: MTC [01:02:03:04]"));
    EXPECT_EQ(trig->key, QStringLiteral("TRIG1"));
    EXPECT_EQ(trig->textColour, 0xFF0000);
    EXPECT_EQ(rows.cueIndexOfRow(3), 1); // a click on it selects its cue
    // Stored program 5 reads 6 because cuePC0 is on, as in the status line.
    EXPECT_EQ(rows.cell(6, M::Description), QStringLiteral("Trig: MIDI PC [6]"));
    EXPECT_EQ(cues[4].listRow, 7);

    // A cue added at the end gets its row and its trigger row.
    CueRecord added = cues[1];
    added.cueNumber = QStringLiteral("6.00");
    cues.push_back(added);
    // The copy keeps cue 1's timecode trigger, so the call appends two rows: the cue in row 9 and
    // its trigger in row 10.
    EXPECT_TRUE(rows.addNewListItem(6));
    EXPECT_EQ(rows.rowCount(), 10);
    EXPECT_EQ(cues[6].listRow, 9);
    EXPECT_EQ(rows.row(10)->key, QStringLiteral("TRIG6"));
}

TEST_F(RowsTest, GoRefreshesMarkerCellsAndNeverRebuilds)
{
    rows.rebuild();
    list.setMarker(1, QStringLiteral(">"));
    // The spies are created after the rebuild, so its reset isn't counted against the GO.
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);

    list.cueadvance();

    EXPECT_EQ(resets.count(), 0);
    // At least two changes are needed: one clears the header's marker and one sets it on cue 1's
    // row.
    EXPECT_GE(changes.count(), 2);
    EXPECT_EQ(rows.cell(1, M::Marker), QString());
    EXPECT_EQ(rows.cell(2, M::Marker), QStringLiteral(">"));

    // Rewriting the current cue's row takes its marker away until it is set again.
    rows.fillListView(1, 2);
    EXPECT_EQ(rows.cell(2, M::Marker), QString());
    // The view's own marker table must lose the entry too, or it would disagree with the empty
    // cell.
    EXPECT_FALSE(list.view().markers.contains(2));
}

} // namespace
} // namespace kvx::test
