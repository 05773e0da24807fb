// The system-command editor without its widgets: fields per command, add, edit and apply,
// test, and the cue references of the commands that name a cue.
#include "triggers_fixture.h"

#include "triggers/system_command_table.h"

namespace kvx {
namespace {

using CommandEditor = test::TriggersFixture;

// Puts the position of `code` into a copy of `f` and has showCommandParameters() relabel the
// fields. Passing the result of an earlier choose() as `f` shows what one command leaves behind
// for the next. A misspelled code would not fail here: codeToPos() gives 0 for it, which selects
// the first command.
CommandFields choose(const char *code, CommandFields f = {})
{
    f.commandPos = syscommand::codeToPos(QLatin1String(code));
    f.showCommandParameters();
    return f;
}

TEST(CommandParameterFields, EachCommandOpensAndLabelsItsFields)
{
    struct Case
    {
        const char *code;
        // Expected text of the integer fields. "--" also marks a closed field, so the loop derives
        // the expected intOpen from it; GTL's "" is therefore an open field with empty text, not a
        // closed one.
        std::array<const char *, 4> ints;
        const char *data;
        bool dataOpen;
    };
    const Case cases[] = {
        { "GTL", { "", "--", "--", "--" }, "<Enter Data>", false },
        { "FAA", { "10", "--", "--", "--" }, "<Enter Data>", false },
        { "SIP", { "H", "M", "S", "h" }, "<Enter Data>", false },
        { "GHP", { "PG", "--", "--", "--" }, "<Enter Data>", false },
        { "ATM", { "LST", "MRK", "--", "--" }, "<Enter Data>", false },
        { "PBP", { "--", "--", "--", "--" }, "<Enter Cue Num>", true },
        { "SPP", { "MIN", "SEC", "HND", "--" }, "<Enter Cue Num>", true },
        { "EWP", { "PLY", "--", "--", "--" }, "<Enter Cue Num>", true },
        { "DWP", { "PLY", "--", "--", "--" }, "<Enter Cue Num>", true },
        { "AUT", { "--", "--", "--", "--" }, "<Enter Data>", true },
        { "RMC", { "--", "--", "--", "--" }, "<Enter Data>", false },
        { "ESO", { "--", "--", "--", "--" }, "<Enter Data>", false },
    };
    for (const Case &c : cases) {
        // Each from the most open state, so closing is seen too.
        const CommandFields f = choose(c.code, choose("SPP"));
        SCOPED_TRACE(c.code);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(f.ints[i], QLatin1String(c.ints[i]));
            EXPECT_EQ(f.intOpen[i], QLatin1String(c.ints[i]) != QLatin1String("--"));
        }
        // AUT leaves the data text alone, so coming from SPP it still reads "<Enter Cue Num>" and
        // not the table's entry. The two checks after the loop cover it instead.
        if (QLatin1String(c.code) != QLatin1String("AUT"))
            EXPECT_EQ(f.dataString, QLatin1String(c.data));
        EXPECT_EQ(f.dataOpen, c.dataOpen);
    }
    // AUT keeps the text before it: the cue label after PBP, the closed text otherwise.
    EXPECT_EQ(choose("AUT", choose("PBP")).dataString, QStringLiteral("<Enter Cue Num>"));
    EXPECT_EQ(choose("AUT", choose("RMC")).dataString, QStringLiteral("<Enter Data>"));
    // No command chosen changes nothing.
    CommandFields f = choose("SIP");
    // With position -1 the relabelling has to return early: the "H" that SIP put into the first
    // field must survive.
    f.commandPos = -1;
    f.showCommandParameters();
    EXPECT_EQ(f.ints[0], QStringLiteral("H"));

    // Character 8 is backspace, which has to pass or a typed digit could not be deleted. Character
    // 22 below is refused, so control characters are not let through as a group.
    for (QChar c : { QChar(u'0'), QChar(u'9'), QChar(8) })
        EXPECT_TRUE(CommandFields::acceptsIntegerKey(c));
    for (QChar c : { QChar(u'a'), QChar(u'-'), QChar(u'.'), QChar(22) })
        EXPECT_FALSE(CommandFields::acceptsIntegerKey(c));
}

// Covers the refusal for cue 0, the conversion of field texts to stored numbers, and an event
// added with no command chosen.
TEST_F(CommandEditor, AddStoresConvertedFieldsAndRefusesTheHeaderCue)
{
    selected = 0;
    CommandFields f = choose("FAA");
    EXPECT_FALSE(editor.addEvent(f));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Cannot add data to default header cue!"));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("System Command"));

    // Labels and "--" store 0; a number rounds halves to even.
    ASSERT_TRUE(add(3, "ATM", { QStringLiteral("2.5"), QStringLiteral("MRK") }));
    // Events count from 1, so the values of the first one are at index 1 of each array. "2.5" lies
    // halfway between 2 and 3 and goes to the even 2; the label "MRK" and the untouched third
    // field give 0.
    const CommandEventSlot &s = show.commandEventArray[size_t(slotOf(3))];
    EXPECT_EQ(s.int1[1], 2);
    EXPECT_EQ(s.int2[1], 0);
    EXPECT_EQ(s.int3[1], 0);
    // Element 0 belongs to no event and stays empty after an add.
    EXPECT_EQ(s.code[0], QString());
    EXPECT_EQ(s.dataString[1], QStringLiteral("<Enter Data>"));

    // No command chosen: an empty code that lists as an empty row and fires nothing.
    selected = 3;
    CommandFields none;
    ASSERT_TRUE(editor.addEvent(none));
    EXPECT_EQ(editor.eventRows(), QStringList({ "Advance Trigger List 2 Marker 0", "" }));
    CommandFields shown;
    ASSERT_TRUE(editor.showEvent(2, shown));
    // The empty code comes back as position 0, the same answer codeToPos() gives for an unknown
    // code, so the first command appears selected although none was stored.
    EXPECT_EQ(shown.commandPos, 0);
}

TEST_F(CommandEditor, AValueThatDoesNotFitStoresNothing)
{
    ASSERT_TRUE(add(2, "SAP"));
    // A snapshot of the whole array, because a refused add must not leave a partial write: in the
    // SIP case 1 and 2 fit, and the third value, 40000, is above 32767, the largest signed 16-bit
    // number.
    const auto before = show.commandEventArray;
    EXPECT_FALSE(add(2, "SIP",
                     { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("40000"),
                       QStringLiteral("4") }));
    EXPECT_FALSE(add(4, "FAA", { QStringLiteral("99999") }));
    EXPECT_TRUE(show.commandEventArray == before);
    // Cue 4 had no commands before, so the refused add must not have given it a slot either; 0
    // means that a cue has none.
    EXPECT_EQ(slotOf(4), 0);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("Unable to save Data")));
}

TEST_F(CommandEditor, ASlotWithOddBoundsFromAFileStartsAfresh)
{
    // Slot 0 stands for "no commands", so the damaged slot has to be number 1, and cue 4 is
    // pointed at it by hand as a loaded show would do.
    show.commandEventArray.resize(2);
    CommandEventSlot &s = show.commandEventArray[1];
    s.code.redim(2, 1); // bounds 1..2: no element 0, so no events can be read
    s.int1.redim(2, 1);
    show.cueArray[4].commandSlot = 1;
    selected = 4;
    EXPECT_TRUE(editor.eventRows().isEmpty());
    ASSERT_TRUE(add(4, "GHP", { QStringLiteral("3") }));
    EXPECT_EQ(editor.eventRows(), QStringList { "Go to Hot Cues Page 3" });
    // The add rebuilt the slot in place with bounds from 0. Without that, the new event could not
    // be listed as event 1.
    EXPECT_EQ(s.code.lowerBound(), 0);
}

TEST_F(CommandEditor, CueReferencesAreStoredByIndexAndFollowRenumbering)
{
    ASSERT_TRUE(add(1, "PBP", {}, QStringLiteral("3")));
    const CommandEventSlot &s = show.commandEventArray[size_t(slotOf(1))];
    // The typed "3" is stored in the cue's own spelling, "3.00", while int1 keeps the cue's index.
    // The index is what lets the reference survive a renumbering.
    EXPECT_EQ(s.dataString[1], QStringLiteral("3.00"));
    EXPECT_EQ(s.int1[1], 3);

    show.cueArray[3].cueNumber = QStringLiteral("3.50");
    CommandFields f;
    selected = 1;
    ASSERT_TRUE(editor.showEvent(1, f));
    EXPECT_EQ(f.dataString, QStringLiteral("3.50"));
    // Showing the event also refreshes the stored text from the index: `s` refers to the slot
    // itself, and it now reads "3.50" without any apply.
    EXPECT_EQ(s.dataString[1], QStringLiteral("3.50"));

    // A number no cue has cannot be added, applied or tested.
    for (const char *code : { "SPP", "DWP", "EWP" }) {
        prompter.messages.clear();
        EXPECT_FALSE(add(2, code, {}, QStringLiteral("42")));
        ASSERT_EQ(prompter.messages.size(), 1u) << code;
        EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Cue number not found!"));
    }
    // Three refused adds must leave cue 2 without a slot, so the cue lookup has to come before a
    // slot is assigned.
    EXPECT_EQ(slotOf(2), 0);
    CommandFields t = choose("SPP");
    t.dataString = QStringLiteral("42");
    EXPECT_FALSE(editor.testEvent(t));
}

// beginEdit() remembers which event is being edited, and applyEdit() writes to that event after
// checking that the cue still owns the slot. The current selection plays no part in the apply.
TEST_F(CommandEditor, ApplyWritesTheRememberedEventOnlyWhileItsCueStillOwnsIt)
{
    CommandFields f = choose("GHP");
    EXPECT_FALSE(editor.applyEdit(f)); // nothing double-clicked yet
    EXPECT_EQ(prompter.messages.back().text, QStringLiteral("Cue number not found!"));

    ASSERT_TRUE(add(2, "GHP", { QStringLiteral("1") }));
    ASSERT_TRUE(add(2, "GHP", { QStringLiteral("2") }));
    selected = 2;
    ASSERT_TRUE(editor.showEvent(2, f));
    ASSERT_TRUE(editor.beginEdit(2));
    // Selecting another cue meanwhile does not change which event is written.
    selected = 5;
    f.ints[0] = QStringLiteral("4");
    ASSERT_TRUE(editor.applyEdit(f));
    // Event 1 keeps its page 1; event 2 alone goes from page 2 to 4, even though cue 5 is
    // selected.
    EXPECT_EQ(commands.eventTexts(2),
              QStringList({ "Go to Hot Cues Page 1", "Go to Hot Cues Page 4" }));

    // The cue loses its commands and the slot goes to another cue: apply refuses.
    selected = 2;
    ASSERT_TRUE(editor.beginEdit(1));
    // Event 2 goes first so that event 1 is still number 1 for the second delete, which empties
    // the slot and releases it.
    ASSERT_TRUE(editor.deleteEvent(2));
    ASSERT_TRUE(editor.deleteEvent(1));
    ASSERT_TRUE(add(6, "SAP"));
    // Premise of the check that follows: cue 6 must really have received slot 1, the one
    // remembered for cue 2. With a different slot, the refusal would not show that ownership is
    // compared.
    ASSERT_EQ(slotOf(6), 1);
    prompter.messages.clear();
    EXPECT_FALSE(editor.applyEdit(f));
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(commands.eventTexts(6), QStringList { "Stop All Audio Players" });

    // A double-click on a cue without commands does nothing.
    selected = 7;
    EXPECT_FALSE(editor.beginEdit(1));
}

TEST_F(CommandEditor, TestRunsTheFieldsAsTheyStand)
{
    std::vector<std::array<int, 4>> seen;
    // Stands in for the internal clock and records the four numbers of each call, so the test sees
    // exactly what the command would have set.
    commands.hooks().setInternalTime = [&seen](int a, int b, int c, int d) {
        seen.push_back({ a, b, c, d });
        return true;
    };
    CommandFields f = choose("SIP");
    f.ints = { QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--"),
               QStringLiteral("--") };
    ASSERT_TRUE(editor.testEvent(f));
    // Testing converts the fields in place: "--" runs as 0 and the field then reads "0", which is
    // why testEvent() changes the `f` passed to it.
    EXPECT_EQ(f.ints[0], QStringLiteral("0"));
    EXPECT_EQ(f.ints[3], QStringLiteral("0"));
    f.ints
        = { QStringLiteral("1x"), QStringLiteral("02"), QStringLiteral("3"), QStringLiteral("4") };
    ASSERT_TRUE(editor.testEvent(f));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::array { 0, 0, 0, 0 }));
    // Conversion takes the leading digits, so "1x" gives 1 and "02" gives 2.
    EXPECT_EQ(seen[1], (std::array { 1, 2, 3, 4 }));
    // The one element is slot 0, which holds no cue's events; a test run must not add another.
    EXPECT_EQ(show.commandEventArray.size(), 1u); // nothing stored
}

} // namespace
} // namespace kvx
