// The event grid without its window: kind names and colours, the number rules of the
// cells, the sort, the Comment width rule and the trip file -> rows -> records -> file.
#include "sequences_fixture.h"

#include "midi/sequences/seq_event_grid.h"

namespace kvx::test {
namespace {

TEST(SeqEventGridTest, KindNamesAndColours)
{
    const struct
    {
        int kind;
        const char *name;
        uint32_t colour;
    } kinds[] = {
        { 0, "Note Off", 0xFF0000 },       { 1, "Note On", 0x008000 },
        { 2, "Program Change", 0xC0C000 }, { 3, "Control Change", 0x00C0C0 },
        { 4, "Pitch Bend", 0xC000C0 },
    };
    for (const auto &k : kinds) {
        EXPECT_EQ(SeqEventGrid::eventname(k.kind), QLatin1String(k.name));
        EXPECT_EQ(SeqEventGrid::findEvent(QLatin1String(k.name)), k.kind);
        EXPECT_EQ(SeqEventGrid::eventColour(QLatin1String(k.name)), k.colour);
    }
    // A null QString compares equal to an empty one, so a number outside 0 to 4 may give either;
    // what counts is that no name comes back.
    EXPECT_EQ(SeqEventGrid::eventname(5), QString());
    EXPECT_EQ(SeqEventGrid::eventname(-1), QString());
    // The lookup is case-sensitive and answers 0 for a name it does not know. That is also the
    // number of Note Off, so a caller cannot tell a miss from a match by the number; eventColour
    // can, because it returns nullopt.
    EXPECT_EQ(SeqEventGrid::findEvent(QStringLiteral("note on")), 0);
    EXPECT_EQ(SeqEventGrid::findEvent(QStringLiteral("Channel Aftertouch")), 0);
    EXPECT_EQ(SeqEventGrid::eventColour(QStringLiteral("Channel Aftertouch")), std::nullopt);
}

TEST(SeqEventGridTest, CellNumbersTakeTheLeadingNumberAndFitTheirField)
{
    const struct
    {
        const char *text;
        double value;
    } numbers[] = { { "12", 12 }, { " 7x", 7 }, { "-3", -3 }, { "2.5", 2.5 },
                    { "abc", 0 }, { "", 0 },    { ".", 0 },   { "+4", 4 } };
    // Leading blanks are skipped and reading stops at the first character that cannot belong to
    // the number, so " 7x" gives 7. Text that starts with no number gives 0 rather than an error.
    for (const auto &n : numbers)
        EXPECT_EQ(SeqEventGrid::leadingNumber(QLatin1String(n.text)), n.value) << n.text;

    SeqEventGrid g;
    SeqEventGrid::Row row;
    row[SeqEventGrid::Event] = QStringLiteral("Channel Aftertouch"); // recorded
    row[SeqEventGrid::Data1] = QStringLiteral("300"); // fits data1, not its byte
    row[SeqEventGrid::Data2] = QStringLiteral("2.5"); // rounds to even
    row[SeqEventGrid::Hours] = QStringLiteral("40000"); // past 16 bits: 0
    row[SeqEventGrid::TimeFromZero] = QStringLiteral("0000065250");
    row[SeqEventGrid::Msg] = QStringLiteral("208");
    g.appendRow(row);
    row = {};
    row[SeqEventGrid::Event] = QStringLiteral("Program Change");
    row[SeqEventGrid::Data1] = QStringLiteral("1");
    g.appendRow(row);
    g.convertList();
    // Grid rows become records from 21 on, after the head records 0 to 20, so two rows end at 22
    // and row 0 is record 21.
    ASSERT_EQ(g.seqEditEvents.upperBound(), 22);
    const SeqEvent &at = g.seqEditEvents[21];
    // The unknown name falls back to kind 0, but the status byte comes from the Msg cell, so 208
    // (0xD0, channel aftertouch) survives although no kind stands for it.
    EXPECT_EQ(at.kind, 0);
    EXPECT_EQ(at.data1, 300);
    EXPECT_EQ(at.statusData1, 0);
    EXPECT_EQ(at.data2, 2);
    EXPECT_EQ(at.statusData2, 2);
    EXPECT_EQ(at.hours, 0);
    EXPECT_EQ(at.timeFromZero, 65250);
    EXPECT_EQ(at.status, 208);
    // The colour follows the name in the cell and not the record's kind; by kind 0 this row would
    // get the Note Off colour.
    EXPECT_EQ(g.rowColour(0), std::nullopt);
    // The cell shows programs counted from 1 and the record counts from 0, so "1" is stored as 0.
    EXPECT_EQ(g.seqEditEvents[22].data1, 0);
    EXPECT_EQ(g.seqEditEvents[22].kind, 2);

    SeqEventGrid empty;
    empty.convertList();
    EXPECT_EQ(empty.seqEditEvents.upperBound(), 20);
    // With no rows the head still exists, but convertList leaves it blank. The header texts come
    // from stampHeader, which therefore has to run after it.
    for (const SeqEvent &e : empty.seqEditEvents.items())
        EXPECT_EQ(e, SeqEvent {});
}

TEST(SeqEventGridTest, SortByTheFixedWidthTime)
{
    SeqEventGrid g;
    for (const char *t : { "10000000000", "0000010000", "0000009999", "0000010000" }) {
        SeqEventGrid::Row row;
        row[SeqEventGrid::TimeFromZero] = QLatin1String(t);
        // Tags the row with its place of entry, 0 to 3, since rowCount is read before the append.
        // The two equal times carry tags 1 and 3, so a sort that swapped them would show.
        row[SeqEventGrid::Comment] = QString::number(g.rowCount());
        g.appendRow(row);
    }
    g.sortEvents();
    QStringList order;
    for (const auto &row : g.rows())
        order << row[SeqEventGrid::Comment];
    // Text order: an 11-digit time sorts by its leading "1"; equal times keep their order.
    EXPECT_EQ(order, (QStringList { "2", "1", "3", "0" }));
}

using SeqEventGridFileTest = SequencesFixture;

// The same count can give two widths. A fill with 32 events gives 2460, but 31 events plus one
// appended row, fitted again, give 2700; 33 rows reached by appending are back at 2460. The two
// paths switch at different counts, so both need their own cases.
TEST_F(SeqEventGridFileTest, CommentWidthFollowsTheRowCount)
{
    const struct
    {
        int events;
        int change; // rows added (+) or deleted (-) after the fill
        int width;
    } cases[] = {
        { 40, 0, 2460 },  { 40, -1, 2460 }, { 32, +1, 2460 },
        { 31, +1, 2700 }, { 31, 0, 2700 },  { 32, 0, 2460 },
    };
    for (const auto &c : cases) {
        std::vector<Ev> events(std::size_t(c.events), Ev { 0, 0x90, 60, 1 });
        // Adding 1 keeps the suffix from going negative and the six names distinct: 40 events give
        // w40_1 unchanged and w40_0 with a row deleted.
        const QString name = QStringLiteral("w%1_%2.kms").arg(c.events).arg(c.change + 1);
        const int e = open(name, events);
        SeqEventGrid g;
        g.fillFromArray(players->memory(), e);
        if (c.change != 0) {
            if (c.change > 0)
                g.appendRow({});
            else
                g.removeRow(0);
            g.fitCommentColumn();
        }
        EXPECT_EQ(g.commentWidth(), c.width) << c.events << " " << c.change;
    }
}

TEST_F(SeqEventGridFileTest, FileToRowsToRecordsToFileKeepsEveryByteButTheDate)
{
    const QString path = writeKms(QStringLiteral("trip.kms"),
                                  { { 0, 0xC0, 5, 0 },
                                    { 1500, 0x90, 60, 100 },
                                    { 65250, 0xB3, 7, 127 },
                                    { 3723004, 0xE0, 0, 64 } });
    DynamicArray<SeqEvent> original;
    ASSERT_TRUE(seqfile::read(path, original));
    original[21].kind = 2; // a Program Change of program 5, shown as 6
    original[21].comment = QStringLiteral("cue light");
    original[24].kind = 4;
    ASSERT_TRUE(seqfile::write(path, original));
    // Opened after the edited records are written, so that memory holds the kinds and the comment
    // set above.
    const int e = players->memory().openSequence(path, QStringLiteral("trip.kms"));

    SeqEventGrid g;
    g.fillFromArray(players->memory(), e);
    ASSERT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.rows()[0][SeqEventGrid::Data1], "6");
    // 65250 ms is 1 min, 5 s and 250 ms. The next time, 3723004 ms, is 3600000 + 120000 + 3000 +
    // 4, one step in each field, so swapped fields would show.
    EXPECT_EQ(g.rows()[2][SeqEventGrid::TimeText], "00:01:05:250");
    EXPECT_EQ(g.rows()[3][SeqEventGrid::TimeText], "01:02:03:004");
    EXPECT_EQ(g.rows()[2][SeqEventGrid::TimeFromZero], "0000065250");
    EXPECT_EQ(g.rowColour(1), 0x008000u);

    g.convertList();
    seqfile::stampHeader(g.seqEditEvents, QStringLiteral("trip.kms"), QStringLiteral("01/01/2030"));
    const QString again = dir.filePath(QStringLiteral("again.kms"));
    ASSERT_TRUE(seqfile::write(again, g.seqEditEvents));

    DynamicArray<SeqEvent> back;
    ASSERT_TRUE(seqfile::read(again, back));
    // The date stands in the comment of record 4. It is put back to the original's before
    // comparing, so a difference anywhere else still fails the test.
    EXPECT_EQ(back[4].comment, "01/01/2030");
    back[4].comment = original[4].comment;
    EXPECT_EQ(seqfile::encode(back), fileBytes(path));
}

} // namespace
} // namespace kvx::test
