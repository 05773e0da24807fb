// The key-zone explorer: descriptions per port and channel, auditions, the velocity box
// and the pick that hands a note on.
#include "midi_events_fixture.h"

#include "midi/events/key_zone_explorer.h"

namespace kvx::test {
namespace {

// Runs the key-zone explorer without a real window. The constructor gives it links that only write
// a line into a shared call log, so a test can check that a step happened and in which order.
// Auditions leave through the fixture's MIDI output and are read back as hex bytes. Rows lie one
// above the note they show: row 61 is note 60 and row 1 is note 0.
class KeyZoneExplorerTest : public MidiEventsFixture
{
protected:
    KeyZoneExplorerTest()
    {
        KeyZoneExplorer::Links links;
        links.pickForMidiCommand = [this](int ch, int note, const QString &d, const QString &p) {
            calls << QStringLiteral("pick:%1:%2:%3:%4").arg(ch).arg(note).arg(d, p);
        };
        links.lockMain = [this] {
            calls << QStringLiteral("lock");
        };
        links.unlockMain = [this] {
            calls << QStringLiteral("unlock");
        };
        links.showWindow = [this] {
            calls << QStringLiteral("show");
        };
        links.closeWindow = [this] {
            calls << QStringLiteral("close");
        };
        zones.setLinks(links);
        zones.load();
    }
    KeyZoneExplorer zones { show, &out };
    QStringList calls;
};

TEST_F(KeyZoneExplorerTest, DescriptionsBelongToOnePortAndChannel)
{
    EXPECT_EQ(KeyZoneExplorer::noteCell(0), QStringLiteral("000   C-2"));
    EXPECT_EQ(KeyZoneExplorer::noteCell(127), QStringLiteral("127   G8"));
    zones.clickRow(61); // note 60
    zones.setDescription(QStringLiteral("Piano mid"));
    // The stored names count channels from 1 and notes from 0, so channel position 0 with row 61
    // is entry (1, 60).
    EXPECT_EQ(show.keyZoneNamesA(1, 60), QStringLiteral("Piano mid"));
    zones.chooseChannel(1);
    EXPECT_EQ(zones.descriptionCell(61), QString());
    zones.chooseChannel(0);
    zones.choosePort(QStringLiteral("B"));
    EXPECT_EQ(zones.channelPosition(), 0); // channel and row stay
    EXPECT_EQ(zones.selectedRow(), 61);
    EXPECT_EQ(zones.descriptionCell(61), QString());
    zones.choosePort(QStringLiteral("A"));
    EXPECT_EQ(zones.description(), QStringLiteral("Piano mid"));
}

TEST_F(KeyZoneExplorerTest, AuditionFromTheIconColumnOnly)
{
    zones.cancelLast(); // nothing auditioned yet: nothing to stop
    zones.clickRow(61);
    zones.chooseChannel(2);
    zones.mouseUp(25);
    EXPECT_TRUE(heard(0).isEmpty());
    zones.setVelocityText(QStringLiteral("1005")); // a fourth digit
    EXPECT_EQ(zones.velocityText(), QStringLiteral("127"));
    zones.mouseUp(5);
    EXPECT_EQ(zones.lastAudition(), QStringLiteral("CH3 60 [A]"));
    zones.cancelLast();
    // Position 2 is channel 3, hence 92 and 82; 3C is note 60 and 7F the clamped velocity 127.
    EXPECT_EQ(heard(0), (QStringList { "92 3C 7F", "82 3C 00" }));

    out.setMidiOutputDisabled(true);
    zones.mouseUp(5);
    zones.cancelLast();
    zones.notesOff();
    // The two earlier messages are still in the list, so a count of two means that the audition,
    // its cancel and notesOff sent nothing.
    EXPECT_EQ(heard(0).size(), 2);

    EXPECT_FALSE(KeyZoneExplorer::velocityKeyAccepted(QStringLiteral("12"), 0, u'a'));
    // One digit beyond three may be typed but not two; setVelocityText then brings a text like
    // 1005 down to 127.
    EXPECT_TRUE(KeyZoneExplorer::velocityKeyAccepted(QStringLiteral("100"), 0, u'5'));
    EXPECT_FALSE(KeyZoneExplorer::velocityKeyAccepted(QStringLiteral("1005"), 0, u'5'));
}

TEST_F(KeyZoneExplorerTest, PicksHandTheNoteOverAndCloseOnlyWhatTheyOpened)
{
    zones.browse();
    zones.clickRow(11);
    zones.doubleClick(); // browsing: nothing handed over
    EXPECT_EQ(zones.caption(), QStringLiteral("MIDI Keyzone Explorer"));
    EXPECT_EQ(calls, QStringList { "show" });

    // Already open: no lock, stays open after the pick.
    calls.clear();
    zones.showFromMC();
    EXPECT_EQ(zones.caption(), QStringLiteral("MIDI Keyzone Explorer - Add to MIDI Command"));
    EXPECT_TRUE(zones.pickWaiting());
    zones.choosePort(QStringLiteral("B"));
    zones.setDescription(QStringLiteral("Snare"));
    zones.doubleClick();
    // Row 11 is still selected from browsing, so note 10 is handed over; the channel goes as its
    // position, counted from 0.
    EXPECT_EQ(calls, QStringList { "pick:0:10:Snare:B" });
    EXPECT_FALSE(zones.pickWaiting());
    EXPECT_TRUE(zones.isOpen());

    // Closed: opened and locked for the pick, closed and unlocked after it.
    zones.unload();
    calls.clear();
    zones.showFromMC();
    zones.clickRow(1);
    zones.doubleClick();
    // The note is handed over before the window closes and the lock goes. The port is A again
    // after the unload, and the empty description leaves nothing between its colons.
    EXPECT_EQ(calls, (QStringList { "show", "lock", "pick:0:0::A", "close", "unlock" }));
    EXPECT_FALSE(zones.isOpen());
}

} // namespace
} // namespace kvx::test
