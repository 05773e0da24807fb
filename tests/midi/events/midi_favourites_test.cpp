// MIDI favourites: made from the editor's fields, shown and edited in the grid, deleted,
// and handed to the selected cue.
#include "midi_events_fixture.h"

#include "midi/events/midi_favourites.h"

namespace kvx::test {
namespace {

class MidiFavouritesTest : public MidiEventsFixture
{
protected:
    MidiFavouritesTest()
    {
        control.load();
        select(1);
        MidiFavourites::Links links;
        links.addToCue = [this](int i) {
            control.addFromMidiFavourites(i);
        };
        links.addToSequence = [this](int i) {
            calls << QStringLiteral("seq:%1").arg(i);
        };
        links.enableSequenceDialog = [this] {
            calls << QStringLiteral("enableSeq");
        };
        links.lockMain = [this] {
            calls << QStringLiteral("lock");
        };
        links.unlockMain = [this] {
            calls << QStringLiteral("unlock");
        };
        favourites.setLinks(links);
    }
    void fields(int device, const char *kind, const QString &v1, const QString &v2)
    {
        control.chooseDevice(device);
        control.chooseKind(QLatin1String(kind));
        control.setVal1Text(v1);
        control.setVal2Text(v2);
    }
    MidiFavourites favourites { show };
    QStringList calls;
};

TEST_F(MidiFavouritesTest, EditorFieldsBecomeFavouritesWithTheEditorsDefaults)
{
    show.midiChannelOptions[0].notesA = 0;
    fields(0, "Note On", QStringLiteral("60"), QString());
    control.addFavourites();
    EXPECT_EQ(control.form().val2Text, QStringLiteral("100"));
    fields(0, "Control Change", QStringLiteral("7"), QString());
    control.addFavourites(); // no value 2: not added
    fields(0, "Program Change", QStringLiteral("1"), QString());
    control.addFavourites();
    ASSERT_EQ(show.midiFavourites.size(), 3u);
    EXPECT_EQ(show.midiFavourites[1].value2, 100);
    EXPECT_EQ(show.midiFavourites[2].value1, 0);
    EXPECT_EQ(show.midiFavourites[2].next, MIDI_CHAIN_END);

    favourites.open(1);
    EXPECT_EQ(favourites.rowCount(), 2);
    EXPECT_EQ(favourites.cell(1, MidiFavourites::Device), QStringLiteral("Channel 1"));
    EXPECT_EQ(favourites.cell(1, MidiFavourites::Data1), QStringLiteral("60"));
    EXPECT_EQ(favourites.cell(2, MidiFavourites::Data1), QStringLiteral("1"));
    show.midiChannelOptions[0].pcBaseA = -1;
    EXPECT_EQ(favourites.cell(2, MidiFavourites::Data1), QStringLiteral("0"));
}

TEST_F(MidiFavouritesTest, CellEditsClampAndKeepTheChannelAcrossPorts)
{
    show.midiFavourites = { MidiEvent {}, MidiEvent {} };
    MidiEvent &f = show.midiFavourites[1];
    f.kind = QStringLiteral("Program Change");
    f.device = 3;
    f.port = MIDI_PORT_A;
    favourites.open(1);

    favourites.startEdit(1, MidiFavourites::Data1);
    EXPECT_EQ(favourites.acceptEdit(1, MidiFavourites::Data1, QStringLiteral("800"), -1),
              QStringLiteral("763"));
    EXPECT_EQ(f.value1, 762);
    show.midiChannelOptions[3].pcBaseA = -1;
    favourites.startEdit(1, MidiFavourites::Data1);
    EXPECT_EQ(favourites.acceptEdit(1, MidiFavourites::Data1, QStringLiteral("800"), -1),
              QStringLiteral("762"));
    EXPECT_EQ(favourites.acceptEdit(1, MidiFavourites::Data2, QStringLiteral("200"), -1),
              QStringLiteral("127"));

    favourites.acceptEdit(1, MidiFavourites::Port, QStringLiteral("B"), 1);
    EXPECT_EQ(f.device, 3);
    EXPECT_EQ(favourites.cell(1, MidiFavourites::Device), show.midiChannelNamesB[4]);
    const MidiFavourites::Editor device = favourites.startEdit(1, MidiFavourites::Device);
    EXPECT_EQ(device.items.at(3), show.midiDeviceNames.name(19));
    EXPECT_EQ(device.position, 3);

    // A note kind shown by name takes the chosen position.
    favourites.acceptEdit(1, MidiFavourites::Action, QStringLiteral("Note On"), 1);
    show.midiChannelOptions[3].notesB = -1;
    const MidiFavourites::Editor notes = favourites.startEdit(1, MidiFavourites::Data1);
    EXPECT_EQ(notes.items.at(60), QStringLiteral("C3"));
    EXPECT_EQ(favourites.acceptEdit(1, MidiFavourites::Data1, QStringLiteral("C3"), 60),
              QStringLiteral("C3"));
    EXPECT_EQ(f.value1, 60);
}

TEST_F(MidiFavouritesTest, AddHandsOneFavouriteToTheSelectedCueAndCloses)
{
    show.midiFavourites = { MidiEvent {}, MidiEvent {} };
    MidiEvent &f = show.midiFavourites[1];
    f.kind = QStringLiteral("Note On");
    f.value1 = 64;
    f.value2 = 80;
    f.port = MIDI_PORT_B;
    f.comment = QStringLiteral("fav");
    // A freed index is reused: the event sits early in the array, last in the chain.
    put(1, "Note On", 0, 1, 1);
    put(2, "Note On", 0, 2, 1);
    control.store().unlinkMidiEvent(2, 2);
    control.store().freeMidiEvent(2);
    select(1);

    favourites.open(1);
    favourites.addSelected(1);
    EXPECT_EQ(chain(1), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(show.midiEvents[2].comment, QStringLiteral("fav"));
    EXPECT_EQ(show.midiEvents[2].port, MIDI_PORT_B);
    EXPECT_EQ(calls, (QStringList { "lock", "unlock" }));

    // Editing the favourite later leaves the cue's copy alone.
    f.value1 = 1;
    EXPECT_EQ(show.midiEvents[2].value1, 64);

    // The header cue takes it too; a full cue takes nothing.
    select(0);
    favourites.open(1);
    favourites.addSelected(1);
    EXPECT_EQ(chain(0).size(), 1u);
    for (int n = 0; n < 14; ++n)
        put(1, "Note On", 0, n, 1);
    select(1);
    favourites.open(1);
    favourites.addSelected(1);
    EXPECT_EQ(chain(1).size(), 16u);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(MidiFavouritesTest, DeleteAndTheSequenceDialogsOpening)
{
    show.midiFavourites = { MidiEvent {}, MidiEvent {} };
    show.midiFavourites[1].kind = QStringLiteral("Key Pressure");
    favourites.open(2);
    EXPECT_EQ(favourites.addCaption(), QStringLiteral("Add to Seq"));
    favourites.deleteRow(0); // nothing selected
    EXPECT_EQ(favourites.rowCount(), 1);
    favourites.deleteRow(1);
    EXPECT_EQ(show.midiFavourites.size(), 1u);
    favourites.addSelected(0); // an empty list: only closes
    EXPECT_EQ(calls, (QStringList { "lock", "enableSeq" }));
}

} // namespace
} // namespace kvx::test
