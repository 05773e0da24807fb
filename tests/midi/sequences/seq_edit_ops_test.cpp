// The editor's batch edits, the controller sweep, the event dialog's rules and the effects
// chain, on the grid model with the worked values.
#include "seq_editor_fixture.h"

#include "midi/events/midi_event.h"
#include "midi/sequences/seq_edit_ops.h"
#include "midi/sequences/seq_effects.h"
#include "midi/sequences/seq_event_form.h"

namespace kvx::test {
namespace {

using G = SeqEventGrid;
using SeqEditOpsTest = SeqEditorFixture;

// Returns one column as whole numbers in row order, so zero-padded cells such as "0000001250"
// compare as plain 1250 and one EXPECT_EQ checks both the values and the order of the rows.
std::vector<int> column(const SeqEventGrid &g, G::Column c)
{
    std::vector<int> v;
    for (const auto &r : g.rows())
        v.push_back(int(G::leadingNumber(r[c])));
    return v;
}

TEST_F(SeqEditOpsTest, TimeShiftAndStretch)
{
    for (int ms : { 1000, 5000, 6000, 7500 })
        add(ms, 1, 1, 60, 100);
    G &g = editor.grid();
    // The value given is the new time of the selected row; the caller gets the shift back.
    int offset = 2000;
    // Row 1 stands at 5000 ms, so a new time of 2000 means a shift of 2000 - 5000 = -3000. It
    // applies from that row on: 5000, 6000 and 7500 become 2000, 3000 and 4500, while row 0 keeps
    // its 1000.
    EXPECT_TRUE(seqedit::shiftGlobalTime(g, offset, true, 1));
    EXPECT_EQ(offset, -3000);
    EXPECT_EQ(column(g, G::TimeFromZero), (std::vector { 1000, 2000, 3000, 4500 }));
    EXPECT_EQ(cell(3, G::TimeText), "00:00:04:500");
    EXPECT_EQ(cell(3, G::Seconds), "4");

    // Below zero stays below zero.
    offset = -1500;
    // With the flag off and no row given, the offset is the shift itself and the whole grid moves:
    // 1000 - 1500 = -500.
    seqedit::shiftGlobalTime(g, offset, false, -1);
    EXPECT_EQ(column(g, G::TimeFromZero), (std::vector { -500, 500, 1500, 3000 }));
    EXPECT_TRUE(cell(0, G::TimeText).contains('-'));

    G s;
    for (int ms : { 1001, 1003, 2000 }) {
        SeqEvent b;
        // The event carries its time split into fields, so 1003 ms goes in as 1 s and 3 ms, and
        // rowOf builds the grid row from those.
        b.milliseconds = int16_t(ms % 1000);
        b.seconds = int16_t(ms / 1000);
        s.appendRow(SeqEditor::rowOf(b));
    }
    EXPECT_TRUE(seqedit::stretchGlobalTime(s, 1.5, false, -1));
    // 1501.5 and 1504.5 round to the even neighbour.
    EXPECT_EQ(column(s, G::TimeFromZero), (std::vector { 1502, 1504, 3000 }));
    // The time text has to follow the stretched milliseconds, not just the sort column.
    EXPECT_EQ(s.rows()[0][G::TimeText], "00:00:01:502");

    G empty;
    offset = 5;
    // The false results here come from the grid having no rows; the same calls on filled grids
    // above return true.
    EXPECT_FALSE(seqedit::shiftGlobalTime(empty, offset, false, -1));
    EXPECT_FALSE(seqedit::stretchGlobalTime(empty, 2, false, -1));
    EXPECT_FALSE(seqedit::removeType(empty, 1, QStringLiteral("Note On")));
}

TEST_F(SeqEditOpsTest, ChannelOperations)
{
    // Times 0 to 6 double as row names: the later checks read the time column to tell which rows
    // have survived a removal.
    add(0, 1, 1, 120, 101); // 0 note on ch 1
    add(1, 1, 1, 5, 103); // 1 note on ch 1
    add(2, 1, 0, 64, 0); // 2 note off ch 1
    add(3, 1, 1, 60, 0); // 3 note on, velocity 0
    add(4, 1, 3, 7, 90); // 4 controller 7
    add(5, 1, 2, 5, 0); // 5 program (shows 6)
    add(6, 2, 1, 60, 100); // 6 other channel
    G &g = editor.grid();
    // A system row read from channel 1 (248 & 15 = 8 would say 9; this one says 1).
    G::Row clock = g.rows()[0];
    // The copy keeps row 0's channel cell "1" and its data 1 of 120, which makes it a system row
    // that a channel match alone would pick up.
    clock[G::Event] = QStringLiteral("Timing Clock");
    clock[G::Msg] = QStringLiteral("240");
    clock[G::TimeFromZero] = QStringLiteral("0000000007");
    g.appendRow(clock);

    // The amount is a percentage, with halves going to the even neighbour: 101 gives 50.5 and ends
    // at 50, 103 gives 51.5 and ends at 52. The controller on the same channel keeps its 90.
    seqedit::compressVelocity(g, 1, 50);
    EXPECT_EQ(cell(0, G::Data2), "50");
    EXPECT_EQ(cell(1, G::Data2), "52");
    EXPECT_EQ(cell(3, G::Data2), "0");
    EXPECT_EQ(cell(4, G::Data2), "90");
    // Ten times 50 would be 500, so the result is held at the MIDI limit of 127.
    seqedit::compressVelocity(g, 1, 1000);
    EXPECT_EQ(cell(0, G::Data2), "127");

    // Takes rows 0 and 1 from 127 down to 0, which sets up the next step: a note on with velocity
    // 0 counts as a note off there.
    seqedit::changeVelocity(g, 1, -127);
    EXPECT_EQ(cell(0, G::Data2), "0");
    seqedit::fixVelocity(g, 1, 80); // velocity 0 rows now act as note-offs: untouched
    EXPECT_EQ(cell(0, G::Data2), "0");
    EXPECT_EQ(cell(6, G::Data2), "100");

    seqedit::transposeEvents(g, 1, 12);
    // Note rows on channel 1 move whatever their velocity, note off included: 120 + 12 is held at
    // 127, 5 becomes 17, 64 becomes 76 and 60 becomes 72. The controller number 7, the program 6,
    // the channel 2 note and the system row's 120 stay.
    EXPECT_EQ(column(g, G::Data1), (std::vector { 127, 17, 76, 72, 7, 6, 60, 120 }));
    seqedit::transposeEvents(g, 1, -30);
    // 17 - 30 would be -13, so the note is held at 0.
    EXPECT_EQ(cell(1, G::Data1), "0");

    seqedit::findReplaceCC(g, 1, 7, 10);
    EXPECT_EQ(cell(4, G::Data1), "10");

    // Channel messages move with their status; the system row keeps its status.
    seqedit::shiftChan(g, 1, QStringLiteral("3"));
    // The low four bits of a channel status hold the channel less one, so going from 1 to 3 adds
    // 2: 144 becomes 146, 128 becomes 130, 176 becomes 178 and 192 becomes 194. Row 6 was on
    // channel 2 and keeps 145.
    EXPECT_EQ(column(g, G::Msg), (std::vector { 146, 146, 130, 146, 178, 194, 145, 240 }));
    EXPECT_EQ(cell(5, G::Chan), "3");
    EXPECT_EQ(cell(7, G::Chan), "1");
    EXPECT_EQ(cell(7, G::Msg), "240");

    // Keep Note On on channel 3 removes its note off, controller and program rows only.
    EXPECT_TRUE(seqedit::keepType(g, 3, QStringLiteral("Note On")));
    // Rows 2, 4 and 5 are gone. Row 3 stays although its velocity is 0, since the type is matched
    // by the event's name, and rows 6 and 7 stay because they are not on channel 3.
    EXPECT_EQ(column(g, G::TimeFromZero), (std::vector { 0, 1, 3, 6, 7 }));
    // No row has this type, yet the call returns true and removes nothing; true does not mean that
    // something was deleted.
    EXPECT_TRUE(seqedit::removeType(g, 3, QStringLiteral("Key Pressure")));
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_TRUE(seqedit::removeEvents(g, 3));
    EXPECT_EQ(column(g, G::TimeFromZero), (std::vector { 6, 7 }));
}

TEST_F(SeqEditOpsTest, ControllerSweeps)
{
    const struct
    {
        // An empty times list marks a case that is checked by its row count and a few cells
        // instead of in full.
        int start, end, step, lengthMs, chan;
        std::vector<int> times, values;
        int status;
    } cases[] = {
        { 0,
          127,
          10,
          2000,
          1,
          { 0, 167, 334, 501, 668, 835, 1002, 1169, 1336, 1503, 1670, 1837, 2004 },
          { 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120 },
          176 },
        { 100, 0, 5, 1000, 16, {}, {}, 191 },
    };
    for (const auto &c : cases) {
        // Clearing first keeps the "clear current sequence" question out of the loop; the check
        // for no messages further down depends on it.
        editor.clearSequence();
        // The first case has 127 / 10 = 12 whole steps and so 13 events. 2000 / 12 is rounded to
        // 167 ms before it is multiplied, which puts the last event at 12 * 167 = 2004, past the
        // length asked for, and its value at 120 rather than 127.
        editor.seqGenerate(seqedit::rampSteps(c.start, c.end, c.step), c.lengthMs, c.chan, 7,
                           c.start, c.end, false, c.step);
        const G &g = editor.grid();
        if (!c.times.empty()) {
            EXPECT_EQ(column(g, G::TimeFromZero), c.times);
            EXPECT_EQ(column(g, G::Data2), c.values);
        } else {
            // 100 down to 0 by 5 is 20 steps and 21 events, 1000 / 20 = 50 ms apart. Channel 16
            // gives the status 176 + 15 = 191.
            ASSERT_EQ(g.rowCount(), 21);
            EXPECT_EQ(timeOf(20), 1000);
            EXPECT_EQ(cell(20, G::Data2), "0");
            EXPECT_EQ(cell(1, G::Data2), "95");
        }
        EXPECT_EQ(cell(0, G::Msg), QString::number(c.status));
        EXPECT_EQ(cell(0, G::Event), "Control Change");
        EXPECT_EQ(cell(0, G::Data1), "7");
    }
    // The window's defaults: 101 events from 100 down to 0, all at 0.
    editor.clearSequence();
    editor.seqGenerate(seqedit::rampSteps(100, 0, 1), 0, 1, 0, 100, 0, false, 1);
    ASSERT_EQ(editor.grid().rowCount(), 101);
    EXPECT_EQ(column(editor.grid(), G::TimeFromZero), std::vector<int>(101, 0));
    EXPECT_EQ(cell(100, G::Data2), "0");
    EXPECT_EQ(cell(50, G::Msg), "176");
    EXPECT_TRUE(prompts.messages.empty());

    // Not merged over rows: No keeps them, Yes replaces them.
    prompts.answers = { PromptAnswer::No };
    editor.seqGenerate(0, 1000, 1, 1, 64, 64, false, 1);
    EXPECT_EQ(editor.grid().rowCount(), 101);
    // One message means the question came alone: after a No, the step count of 0 is not complained
    // about.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "This will clear current sequence. Are you sure?");
    EXPECT_EQ(prompts.messages[0].title, "Clear Sequence?");

    // No steps: reported, a single event at 0, no division.
    prompts.answers = { PromptAnswer::Yes };
    editor.seqGenerate(seqedit::rampSteps(64, 64, 1), 1000, 1, 1, 64, 64, false, 1);
    ASSERT_EQ(editor.grid().rowCount(), 1);
    EXPECT_EQ(cell(0, G::Data2), "64");
    EXPECT_EQ(timeOf(0), 0);
    // The messages add up over the test: the question answered No, the question answered Yes, then
    // the complaint at index 2.
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_TRUE(prompts.messages[2].text.contains(
        "A passed parameter was incorrect. Sequence may be invalid."));

    // Merged: sorted in among the rows, no question.
    add(500, 2, 1, 60, 100);
    // Two steps over 1000 ms give events at 0, 500 and 1000, which join the rows already at 0 and
    // 500.
    editor.seqGenerate(2, 1000, 1, 1, 0, 2, true, 1);
    EXPECT_EQ(column(editor.grid(), G::TimeFromZero), (std::vector { 0, 0, 500, 500, 1000 }));
    EXPECT_EQ(prompts.messages.size(), 3u);
    // A step size of 0 gives 0 steps instead of a division by zero.
    EXPECT_EQ(seqedit::rampSteps(1, 2, 0), 0);
}

TEST_F(SeqEditOpsTest, EventDialogRules)
{
    SeqEventForm f;
    SeqEvent start;
    start.channel = 1;
    start.kind = 1;
    f.addMode(start);
    EXPECT_EQ(f.time, (std::array<QString, 4> { "00", "00", "00", "000" }));
    const struct
    {
        SeqEventForm::Field field;
        const char *typed;
        const char *left;
    } rules[] = {
        { SeqEventForm::Minutes, "7", "07" },   { SeqEventForm::Minutes, "75", "59" },
        { SeqEventForm::Hours, "-3", "00" },    { SeqEventForm::Hours, "30", "23" },
        { SeqEventForm::Millis, "999", "999" }, { SeqEventForm::Millis, "-1", "000" },
        { SeqEventForm::Channel, "0", "1" },    { SeqEventForm::Channel, "", "1" },
        { SeqEventForm::Channel, "ab", "1" },   { SeqEventForm::Channel, "17", "16" },
        { SeqEventForm::Channel, "09", "09" },  { SeqEventForm::Value2, "200", "127" },
        { SeqEventForm::Value1, "128", "127" },
    };
    for (const auto &r : rules) {
        // The time fields must come first in the Field enum, in the order of the time array,
        // because their value is used as the index into it.
        QString *text = r.field <= SeqEventForm::Millis ? &f.time[std::size_t(r.field)]
            : r.field == SeqEventForm::Channel          ? &f.channel
            : r.field == SeqEventForm::Value1           ? &f.value1
                                                        : &f.value2;
        *text = QLatin1String(r.typed);
        // The correction happens on leaving the field. Time fields are padded to their width ("7"
        // becomes "07"), while a channel within 1 to 16 keeps its text, as "09" does.
        f.leave(r.field);
        EXPECT_EQ(*text, QLatin1String(r.left)) << r.typed;
    }
    EXPECT_TRUE(seqedit::acceptValueKey("12", 0, '3'));
    EXPECT_FALSE(seqedit::acceptValueKey("12", 0, 'a'));
    // At four characters a further digit is refused; passing 4, the length of the whole text, as
    // the second argument lets it in, and backspace passes even at full length.
    EXPECT_FALSE(seqedit::acceptValueKey("1234", 0, '5'));
    EXPECT_TRUE(seqedit::acceptValueKey("1234", 4, '5'));
    EXPECT_TRUE(seqedit::acceptValueKey("1234", 0, '\b'));
    EXPECT_TRUE(seqedit::acceptValueKey("", 0, '-', true));

    // Kinds bring value 1 into their range.
    f.value1 = QStringLiteral("0");
    // Programs are shown from 1 to 128 and notes run from 0 to 127, so 0 rises to 1 here and 128
    // drops to 127 on the way back.
    f.chooseKind(2);
    EXPECT_EQ(f.value1, "1");
    EXPECT_EQ(f.value1List().front(), "1");
    f.value1 = QStringLiteral("128");
    f.chooseKind(1);
    EXPECT_EQ(f.value1, "127");

    // A program shown as 5 on channel 3; a value 1 of 0 left as typed is held to 1..128.
    f.chooseKind(2);
    f.channel = QStringLiteral("3");
    f.value1 = QStringLiteral("5");
    f.time = { "00", "01", "02", "030" };
    auto b = f.fillDataHolder();
    ASSERT_TRUE(b);
    // The shown program 5 is stored as 4, and the status is 192 plus channel 3 less one, 194.
    EXPECT_EQ(b->data1, 4);
    EXPECT_EQ(b->status, 194);
    EXPECT_EQ(b->minutes, 1);
    EXPECT_EQ(b->milliseconds, 30);
    f.value1 = QStringLiteral("0");
    EXPECT_EQ(f.fillDataHolder()->data1, 0);

    // A value beyond its field: "Data Error!" and nothing to add.
    f.channel = QStringLiteral("70000");
    EXPECT_FALSE(f.fillDataHolder());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Data Error!");
    EXPECT_EQ(prompts.messages[0].title, "Sequence");
    f.channel = QStringLiteral("1");

    // Test sends.
    f.chooseKind(1);
    f.value1 = QStringLiteral("60");
    f.value2.clear();
    // An empty velocity is sent as 100 and written back into the field; a controller without its
    // value, below, sends nothing.
    EXPECT_EQ(f.testMessage(), (SeqEventForm::Message { 0x90, 60, 100 }));
    EXPECT_EQ(f.value2, "100");
    f.chooseKind(3);
    f.value2.clear();
    EXPECT_EQ(f.testMessage(), std::nullopt);
    f.chooseKind(2);
    f.value1 = QStringLiteral("5");
    f.value2 = QStringLiteral("99");
    // A program change has a single data byte, so the 99 left in value 2 goes out as 0.
    EXPECT_EQ(f.testMessage(), (SeqEventForm::Message { 0xC0, 4, 0 }));

    // Favourites and key-zone picks.
    MidiEvent fav;
    fav.kind = QStringLiteral("Key Pressure");
    fav.value1 = 9;
    const SeqEventForm before = f;
    // A refused kind must leave the form as it was, hence the copy taken beforehand.
    EXPECT_FALSE(f.fromFavourite(fav));
    EXPECT_EQ(f.value1, before.value1);
    fav.kind = QStringLiteral("Program Change");
    fav.device = 9;
    fav.comment = QStringLiteral("fav");
    EXPECT_TRUE(f.fromFavourite(fav));
    // The favourite counts program and device from 0 and the form counts both from 1, so 9 and 9
    // show as "10" and "10".
    EXPECT_EQ(f.value1, "10");
    EXPECT_EQ(f.channel, "10");
    f.fromZone(2, 64, QStringLiteral("E3"));
    EXPECT_EQ(f.kind, 1);
    EXPECT_EQ(f.value1, "64");
    EXPECT_EQ(f.value2, "100");
    EXPECT_EQ(f.channel, "3");
}

TEST_F(SeqEditOpsTest, EffectsChain)
{
    SeqEffects fx;
    fx.filldetails(2500, 65000);
    EXPECT_EQ(fx.left, (std::array<QString, 4> { "00", "00", "02", "500" }));
    EXPECT_EQ(fx.end, (std::array<QString, 4> { "00", "01", "05", "000" }));

    fx.filldetails(0, 10000);
    // The slider is a percentage of the original end: 150 % of 10000 ms is 15000 ms.
    fx.endFromSlider(150);
    EXPECT_EQ(fx.end, (std::array<QString, 4> { "00", "00", "15", "000" }));
    const struct
    {
        int endMs;
        int slider;
    } ends[] = { { 20000, 200 }, { 30000, 200 }, { 1000, 50 }, { 12345, 123 } };
    for (const auto &e : ends) {
        fx.end = seqedit::timeFields(e.endMs);
        // Back from time to slider, the result is held to 50..200 and cut to a whole number: 30000
        // ms would be 300 and gives 200, 1000 ms would be 10 and gives 50, 12345 ms gives 123.
        EXPECT_EQ(fx.sliderFromEnd(100), e.slider) << e.endMs;
    }

    // Defaults: a shift of 0 changes no time but marks the sequence changed.
    add(0, 1, 1, 60, 100);
    add(1000, 1, 1, 62, 100);
    add(2000, 2, 1, 64, 90);
    // Saving clears the changed flag, so that the flag found after process() can only come from
    // process().
    editor.saveToFile(QStringLiteral("a.kms"), dir.filePath(QStringLiteral("a.kms")));
    ASSERT_FALSE(editor.seqChanged());
    SeqEffects defaults;
    defaults.filldetails(0, 2000);
    defaults.process(editor);
    EXPECT_TRUE(editor.seqChanged());
    EXPECT_EQ(column(editor.grid(), G::TimeFromZero), (std::vector { 0, 1000, 2000 }));

    // From the selected row on, the left time is that row's new time.
    SeqEffects move;
    move.filldetails(0, 2000);
    move.left = seqedit::timeFields(5000);
    move.processSelect = true;
    editor.select(1);
    move.process(editor);
    // Row 1 stood at 1000, so its new time of 5000 is a shift of 4000, which also takes 2000 to
    // 6000; row 0 is before the selection and stays.
    EXPECT_EQ(column(editor.grid(), G::TimeFromZero), (std::vector { 0, 5000, 6000 }));
    EXPECT_EQ(move.shiftMs(), 4000);

    // Channels 1 and 2 ticked, shift to 2, fixed velocity 30: channel 1 moves, and channel
    // 2's steps then treat the moved rows with its own.
    SeqEffects ch;
    ch.filldetails(0, 6000);
    ch.timeOp = SeqEffects::StartAtZero; // already at zero: no call
    // The array counts from 0, so indexes 0 and 1 are MIDI channels 1 and 2.
    ch.channels[0] = ch.channels[1] = true;
    ch.shiftChan = true;
    ch.finalChan = QStringLiteral("2");
    ch.useFixedVel = true;
    ch.fixedAmount = QStringLiteral("30");
    ch.process(editor);
    EXPECT_EQ(column(editor.grid(), G::Chan), (std::vector { 2, 2, 2 }));
    EXPECT_EQ(column(editor.grid(), G::Msg), (std::vector { 145, 145, 145 }));
    EXPECT_EQ(column(editor.grid(), G::Data2), (std::vector { 30, 30, 30 }));

    SeqEffects stretch;
    stretch.filldetails(0, 6000);
    stretch.timeOp = SeqEffects::StretchToEnd;
    stretch.end = seqedit::timeFields(3000);
    stretch.process(editor);
    // The last event goes from 6000 to 3000, a factor of 0.5, which takes 5000 to 2500.
    EXPECT_EQ(column(editor.grid(), G::TimeFromZero), (std::vector { 0, 2500, 3000 }));
}

} // namespace
} // namespace kvx::test
