// The MIDI event editor's logic: field rules and clamps, reading the fields into events,
// the list texts, edit mode, and the add, change and delete commands.
#include "midi_events_fixture.h"

#include "midi/events/midi_definitions.h"

namespace kvx::test {
namespace {

// Drives the editor as an operator would, by choosing a channel and a kind, typing values and
// calling add, apply or delete. The results are then read from the form, the cue's event chain in
// the show, the recorded messages and the bytes sent. The constructor loads the editor and selects
// cue 1, so an add goes to that cue until a test selects another. Events put straight into the
// show need a select() afterwards where a test works on the editor's rows. Show options are -1 for
// on and 0 for off.
class MidiEditorTest : public MidiEventsFixture
{
protected:
    MidiEditorTest()
    {
        control.load();
        select(1);
    }
    // Device position, kind, value 1 typed, value 2 typed.
    void fields(int device, const char *kind, const QString &v1, const QString &v2)
    {
        // Channel and kind come first because they decide how value 1 is listed, and a change of
        // kind can rewrite its text; values typed earlier could be lost.
        control.chooseDevice(device);
        control.chooseKind(QLatin1String(kind));
        control.setVal1Text(v1);
        control.setVal2Text(v2);
    }
    // Looks at cue 1 only, and its chain must not be empty, since back() of an empty vector is
    // undefined.
    const MidiEvent &last() { return show.midiEvents[std::size_t(chain(1).back())]; }
    const MidiEditorForm &f() { return control.form(); }
};

TEST_F(MidiEditorTest, ValueFieldClampsOnLeavingAField)
{
    struct Case
    {
        const char *kind;
        bool fromZero;
        const char *typed;
        const char *val1After;
    };
    // The highest program is 762 counted from 0, which reads 763 counted from 1. An empty text
    // becomes 1 only where counting starts at 1, and a text that is no number, such as 12x, stays
    // as typed.
    const Case cases[] = {
        { "Program Change", true, "800", "762" },  { "Program Change", false, "800", "763" },
        { "Program Change", false, "0", "1" },     { "Program Change", false, "", "1" },
        { "Program Change", true, "", "" },        { "Program Change", true, "300", "300" },
        { "Control Change", false, "200", "127" }, { "Control Change", false, "-4", "0" },
        { "Pitch Bend", false, "12x", "12x" },     { "Note On", false, "128", "127" },
    };
    for (const Case &c : cases) {
        show.midiChannelOptions[2].pcBaseA = c.fromZero ? -1 : 0;
        // Note names are switched off so that Note On is clamped as a plain number; the names are
        // tried after the loop.
        show.midiChannelOptions[2].notesA = 0;
        fields(2, c.kind, QLatin1String(c.typed), QStringLiteral("200"));
        control.val1FocusLost();
        control.val2FocusLost();
        EXPECT_EQ(f().val1Text, QLatin1String(c.val1After)) << c.kind << " " << c.typed;
        // Value 2 is typed as 200 in each case and clamps to 127 whatever the kind, even for a
        // program change.
        EXPECT_EQ(f().val2Text, QStringLiteral("127"));
    }
    // Note names: a typed number selects its note when the field is left.
    show.midiChannelOptions[2].notesA = -1;
    fields(2, "Note On", QStringLiteral("300"), QStringLiteral("1"));
    control.val1FocusLost();
    // 300 is held to 127, which is both the note's number and its place in the list.
    EXPECT_EQ(f().val1Index, 127);
    EXPECT_EQ(f().val1Text, QStringLiteral("G8"));
}

// The second argument is the number of selected characters. With three digits present a further
// one is taken only if all three are selected; two of three is not enough. Backspace passes at
// full length. The other tests set texts directly, so they can try -4 or 12x, which this filter
// would not let through.
TEST(MidiValueKeys, DigitsOnlyAndAtMostThreeUnlessReplacing)
{
    struct Case
    {
        const char *text;
        int selected;
        char key;
        bool accepted;
    };
    const Case cases[] = {
        { "", 0, '5', true },    { "12", 0, '3', true },   { "123", 0, '4', false },
        { "123", 3, '4', true }, { "123", 2, '4', false }, { "123", 0, '\b', true },
        { "1", 0, 'a', false },  { "", 0, '-', false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(midiValueKeyAccepted(QLatin1String(c.text), c.selected, QChar(c.key)), c.accepted)
            << c.text << " + " << c.key;
}

TEST_F(MidiEditorTest, KindAndChannelDecideHowValueOneIsListed)
{
    // Straight after loading no device is selected: programs count from 1.
    control.chooseKind(QStringLiteral("Program Change"));
    EXPECT_EQ(f().val1Items.front(), QStringLiteral("1"));
    // The list offers the 128 programs of one bank, while typed numbers may go higher.
    EXPECT_EQ(f().val1Items.back(), QStringLiteral("128"));

    // Channel 1 shows notes by name: the note carries over to a program as its number.
    control.chooseDevice(0);
    control.chooseKind(QStringLiteral("Note On"));
    EXPECT_TRUE(f().noteNamesMode);
    EXPECT_EQ(f().val1Items.at(60), QStringLiteral("C3"));
    control.selectVal1(60);
    control.chooseKind(QStringLiteral("Program Change"));
    EXPECT_FALSE(f().noteNamesMode);
    // The number is carried over as text, without a shift for counting from 1: it shows 60, which
    // an add would store as program 59.
    EXPECT_EQ(f().val1Text, QStringLiteral("60"));

    // A channel counting from 0 on port B but not on A: the port decides.
    show.midiChannelOptions[4].pcBaseB = -1;
    control.chooseDevice(4);
    EXPECT_FALSE(f().programsFromZero);
    control.choosePort(QStringLiteral("B"));
    EXPECT_EQ(f().deviceIndex, 4); // the channel position stays
    EXPECT_TRUE(f().programsFromZero);
    EXPECT_EQ(f().val1Items.front(), QStringLiteral("0"));
    // The device names hold sixteen channels for port A and then those for port B, so position 4
    // on B is name 4 + 16 = 20.
    EXPECT_EQ(f().deviceItems.at(4), show.midiDeviceNames.name(20));
}

TEST_F(MidiEditorTest, AddStoresTheFieldsWithTheirDefaultsAndRefusals)
{
    show.midiChannelOptions[0].notesA = 0;
    fields(0, "Note On", QStringLiteral("60"), QString());
    control.add();
    ASSERT_EQ(chain(1).size(), 1u);
    EXPECT_EQ(last().value2, 100);
    // The default velocity is written back to the form as well, so the box shows what was stored.
    EXPECT_EQ(f().val2Text, QStringLiteral("100"));
    EXPECT_EQ(last().port, MIDI_PORT_A);
    EXPECT_EQ(last().next, MIDI_CHAIN_END);

    fields(0, "Control Change", QStringLiteral("7"), QString());
    control.add(); // no value 2: refused, with the reason
    EXPECT_EQ(chain(1).size(), 1u);
    ASSERT_EQ(prompter.messages.size(), 1u);
    // Emptied so that the check after the two program changes sees only messages of their own.
    prompter.messages.clear();

    fields(0, "Program Change", QStringLiteral("1"), QString());
    control.add();
    // Channel 1 counts programs from 1, so the stored value is one lower than the typed one.
    EXPECT_EQ(last().value1, 0);
    fields(0, "Program Change", QStringLiteral("129"), QString());
    control.add();
    EXPECT_EQ(last().value1, 128); // bank 1, program 0
    EXPECT_TRUE(prompter.messages.empty());

    select(0);
    fields(0, "Note On", QStringLiteral("60"), QStringLiteral("1"));
    control.add();
    // A first event of 0 means the cue has none, so the refused add left the header cue untouched.
    EXPECT_EQ(show.cueArray[0].midiEvent, 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("MIDI Command"));
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Cannot add data to default header cue!"));

    // Sixteen rows: add does nothing.
    select(2);
    for (int n = 0; n < 16; ++n)
        put(2, "Note On", 0, n, 1);
    // Selected again after the puts so that the editor works with the sixteen rows now in the
    // show.
    select(2);
    fields(0, "Note On", QStringLiteral("1"), QStringLiteral("1"));
    control.add();
    EXPECT_EQ(chain(2).size(), 16u);
}

// Every box that takes typing: what is typed is stored (and shown as stored), or the box
// is refused with a message and nothing is stored.
TEST_F(MidiEditorTest, TypedValuesAreStoredAsTypedOrRefusedWithTheReason)
{
    struct Case
    {
        const char *kind;
        int box; // 1 or 2
        const char *typed;
        int stored; // -1: refused
        const char *shown;
    };
    // Channel 1 shows notes by name and counts programs from 1 (the defaults).
    const Case cases[] = {
        { "Note On", 1, "64", 64, "E3" },
        { "Note On", 1, "E3", 64, "E3" },
        { "Note On", 1, "e3", 64, "E3" },
        { "Note On", 1, "x", -1, "" },
        { "Note On", 1, "", -1, "" },
        { "Note On", 1, "128", -1, "" },
        { "Control Change", 1, "64", 64, "64" },
        { "Control Change", 1, "E3", -1, "" },
        { "Control Change", 1, "x", -1, "" },
        { "Control Change", 1, "", -1, "" },
        { "Control Change", 1, "128", -1, "" },
        { "Program Change", 1, "64", 63, "64" },
        { "Program Change", 1, "128", 127, "128" },
        { "Program Change", 1, "E3", -1, "" },
        { "Program Change", 1, "", -1, "" },
        { "Program Change", 1, "764", -1, "" },
        { "Note On", 2, "64", 64, "64" },
        { "Note On", 2, "E3", -1, "" },
        { "Note On", 2, "x", -1, "" },
        { "Note On", 2, "", 100, "100" },
        { "Note On", 2, "128", -1, "" },
        { "Control Change", 2, "", -1, "" },
        { "Pitch Bend", 2, "128", -1, "" },
    };
    for (const Case &c : cases) {
        const QString typed = QLatin1String(c.typed);
        // The box not under test gets a valid value, 100 or 60, so a refusal can only come from
        // the other one.
        fields(0, c.kind, c.box == 1 ? typed : QStringLiteral("100"),
               c.box == 2 ? typed : QStringLiteral("60"));
        // Accepted events pile up on cue 1, so each case compares with the count before it. Eight
        // cases store something, which stays below the sixteen rows where add stops.
        const std::size_t before = chain(1).size();
        prompter.messages.clear();
        // No focus-lost call comes before this, so 128 arrives unclamped and add itself has to
        // refuse it.
        control.add();
        const QString what = QStringLiteral("%1, Val %2 \"%3\"").arg(c.kind).arg(c.box).arg(typed);
        if (c.stored < 0) {
            EXPECT_EQ(chain(1).size(), before) << qPrintable(what);
            ASSERT_EQ(prompter.messages.size(), 1u) << qPrintable(what);
            // The message opens with the label of the refused box, which shows that the right box
            // was blamed.
            EXPECT_TRUE(prompter.messages[0].text.startsWith(QStringLiteral("Val %1 ").arg(c.box)))
                << qPrintable(prompter.messages[0].text);
            continue;
        }
        ASSERT_EQ(chain(1).size(), before + 1) << qPrintable(what);
        EXPECT_TRUE(prompter.messages.empty()) << qPrintable(what);
        EXPECT_EQ(c.box == 1 ? last().value1 : last().value2, c.stored) << qPrintable(what);
        // The box shows the stored value in the channel's own terms: a typed e3 turns into E3, and
        // program 63 reads 64.
        EXPECT_EQ(c.box == 1 ? f().val1Text : f().val2Text, QLatin1String(c.shown))
            << qPrintable(what);
    }
    // What was stored is what goes out: the typed note 64 with velocity 100.
    select(2);
    fields(0, "Note On", QStringLiteral("64"), QStringLiteral("100"));
    control.add();
    // Forgets anything sent so far, so that only the bytes from CueMIDI are compared.
    bus.clearSent();
    control.CueMIDI();
    // In hex, 40 is note 64 and 64 is velocity 100; 90 is Note On for channel 1.
    EXPECT_EQ(heard(0), QStringList { QStringLiteral("90 40 64") });
}

// A row an older build stored as -1 reads "-1"; picking a note and Apply mends it, and
// Delete takes it away.
TEST_F(MidiEditorTest, AnEventWithAValueNoNoteHasCanBeMendedAndDeleted)
{
    const int e = put(1, "Note On", 0, -1, 100);
    select(1);
    control.itemClick(0);
    EXPECT_EQ(f().val1Text, QStringLiteral("-1"));
    control.doubleClick();
    control.selectVal1(64);
    control.apply();
    // Apply writes into the event's own slot, so the index from put() is still good.
    EXPECT_EQ(show.midiEvents[std::size_t(e)].value1, 64);
    EXPECT_EQ(control.rows().front().text, QStringLiteral("Channel 1 Note On E3 100 [Port A]"));

    show.midiEvents[std::size_t(e)].value1 = -1;
    // Selecting and clicking again reloads the fields with -1; delete works only while they match
    // the event.
    select(1);
    control.itemClick(0);
    control.del();
    EXPECT_EQ(show.cueArray[1].midiEvent, 0);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(MidiEditorTest, ListTextsFollowTheEventsPortAndChannelOptions)
{
    // Channel names count from 1 and channel options from 0, so names entry 1 and options entry 0
    // are the same channel.
    show.midiChannelNamesA[1] = QStringLiteral("Keys");
    show.midiChannelNamesB[1] = QStringLiteral("Desk");
    show.midiChannelOptions[0].pcBaseB = -1;
    show.midiChannelOptions[0].notesB = 0;
    put(1, "Note On", 0, 60, 100);
    put(1, "Note On", 0, 60, 100, false);
    put(1, "Note Off", 0, 61, 64);
    put(1, "Program Change", 0, 5, 0);
    put(1, "Program Change", 0, 5, 0, false);
    put(1, "Control Change", 0, 7, 90, false);
    put(1, "Pitch Bend", 0, 0, 64, true, QStringLiteral("bend it"));
    select(1);
    QStringList texts;
    for (const MidiListRow &r : control.rows())
        texts << r.text;
    // The same stored value reads differently per port: note 60 is C3 on A and 60 on B, program 5
    // is 6 on A and 5 on B. A Note Off leaves out its velocity, and a comment replaces the whole
    // text.
    EXPECT_EQ(texts,
              (QStringList { "Keys Note On C3 100 [Port A]", "Desk Note On 60 100 [Port B]",
                             "Keys Note Off C#3 [Port A]", "Keys Program Change 6 [Port A]",
                             "Desk Program Change 5 [Port B]", "Desk Control Change 7 90 [Port B]",
                             "bend it" }));

    // A click loads the event; the program shows as the channel counts it.
    control.itemClick(3);
    EXPECT_EQ(f().kindText, QStringLiteral("Program Change"));
    EXPECT_EQ(f().val1Text, QStringLiteral("6"));
    control.itemClick(4);
    EXPECT_EQ(f().portText, QStringLiteral("B"));
    EXPECT_EQ(f().val1Text, QStringLiteral("5"));
    control.itemClick(6);
    EXPECT_EQ(f().comment, QStringLiteral("bend it"));
    // The comment hides the values only in the list; a click still loads them into the fields.
    EXPECT_EQ(f().val2Text, QStringLiteral("64"));
}

TEST_F(MidiEditorTest, EditModeAppliesTheFieldsOrLeavesWithoutWriting)
{
    const int e = put(1, "Control Change", 1, 7, 90);
    select(1);
    control.doubleClick(); // no row selected
    EXPECT_FALSE(control.editMode());
    control.itemClick(0);
    control.doubleClick();
    ASSERT_TRUE(control.editMode());
    EXPECT_EQ(control.editEventIndex(), e);
    control.setVal2Text(QStringLiteral("20"));
    control.endEditMode();
    EXPECT_FALSE(control.editMode());
    // Leaving edit mode drops the typed 20, so the event keeps its 90.
    EXPECT_EQ(show.midiEvents[std::size_t(e)].value2, 90);

    // The row is clicked again, since a double click without a selected row does not enter edit
    // mode.
    control.itemClick(0);
    control.doubleClick();
    control.setVal2Text(QStringLiteral("20"));
    control.choosePort(QStringLiteral("B"));
    control.setComment(QStringLiteral("fade"));
    control.apply();
    EXPECT_FALSE(control.editMode());
    const MidiEvent &after = show.midiEvents[std::size_t(e)];
    EXPECT_EQ(after.value2, 20);
    EXPECT_EQ(after.port, MIDI_PORT_B);
    EXPECT_EQ(after.comment, QStringLiteral("fade"));
    // Apply changes the fields but must keep the link to the next event, or the rest of a longer
    // chain would be lost.
    EXPECT_EQ(after.next, MIDI_CHAIN_END);
    EXPECT_EQ(control.rows().front().text, QStringLiteral("fade"));
}

TEST_F(MidiEditorTest, DeleteOnlyWhileTheFieldsStillShowTheEvent)
{
    const int a = put(1, "Note On", 0, 60, 100);
    const int b = put(1, "Program Change", 0, 5, 0);
    select(1);
    control.itemClick(1);
    control.setVal2Text(QStringLiteral("77")); // not compared for a program change
    control.del();
    EXPECT_EQ(chain(1), std::vector<int> { a });
    // The deleted event's slot goes to the end of the free list.
    EXPECT_EQ(show.midiEventFreeList.back(), b);

    control.itemClick(0);
    control.setVal2Text(QStringLiteral("99")); // the fields no longer show the event
    control.del();
    // Value 2 does count for a Note On: 99 against the stored 100 blocks the delete until 100 is
    // typed again.
    EXPECT_EQ(chain(1), std::vector<int> { a });
    control.setVal2Text(QStringLiteral("100"));
    control.del();
    EXPECT_EQ(show.cueArray[1].midiEvent, 0);
    EXPECT_TRUE(control.rows().empty());
}

TEST_F(MidiEditorTest, DeleteFromTheExpandedListCountsTheCuesMidiRows)
{
    config.general.expandedView = -1;
    int refreshed = 0;
    // Stands in for redrawing the expanded list and counts how often the delete asks for it.
    control.setCueListViews({ .delExpanded = [&] {
        ++refreshed;
    } });
    put(2, "Note On", 0, 1, 1);
    put(2, "Note On", 0, 2, 1);
    const int third = put(2, "Note On", 0, 3, 1);
    put(2, "Note On", 0, 4, 1);
    // The cue's own description starts like a MIDI row; its "Cue" column tells it apart.
    const std::vector<ExpandedRow> rows {
        { "1.00", "Cue 1" },  { "2.00", "-MIDI cue" }, { "", "-MID one" },       { "", "-MID two" },
        { "", "-MID three" }, { "", "-MID four" },     { "", "-MSC something" },
    };
    // The row is counted from 1, so 5 is "-MID three". Rows with an empty cue column that start
    // with -MID are counted up to it, which gives three and so the third event. If the "2.00" row
    // counted too, the fourth event would go instead.
    control.DeleteMIDIEvent(rows, 5, 2);
    EXPECT_EQ(chain(2).size(), 3u);
    EXPECT_EQ(show.midiEventFreeList.back(), third);
    EXPECT_EQ(refreshed, 1);
}

TEST_F(MidiEditorTest, KeyZonePickAddsANoteOnWithTheZonesDescription)
{
    // Takes channel, note, description and port in the order in which the explorer's pick hands
    // them over, with the channel counted from 0.
    control.zoneExplorerInput(2, 64, QStringLiteral("Strings low"), QStringLiteral("B"));
    ASSERT_EQ(chain(1).size(), 1u);
    const MidiEvent &e = last();
    EXPECT_EQ(e.kind, QStringLiteral("Note On"));
    EXPECT_EQ(e.device, 2);
    EXPECT_EQ(e.value1, 64);
    // A pick carries no velocity, so the event gets the same 100 as a Note On added with an empty
    // second box.
    EXPECT_EQ(e.value2, 100);
    EXPECT_EQ(e.port, MIDI_PORT_B);
    EXPECT_EQ(e.comment, QStringLiteral("Strings low"));
}

} // namespace
} // namespace kvx::test
