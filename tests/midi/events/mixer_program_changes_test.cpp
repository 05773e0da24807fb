// Mixer snapshot program changes: the "Mem" column text, replication down the running
// order and the offset over a range of cues.
#include "midi_events_fixture.h"

namespace kvx::test {
namespace {

// Checks the mixer program changes against a setup where the mixer listens on port A and its
// events sit on device 0. Tests place events with put, call the mixer object owned by control, and
// read the result back through the cue's event chain. The refresh hook only counts its calls,
// which shows whether a command touched the cue list. Prompts are answered from a list set
// beforehand and recorded for checking.
class MixerProgramChangesTest : public MidiEventsFixture
{
protected:
    MixerProgramChangesTest()
    {
        config.midi.mixerPC = 1;
        config.midi.mixerPort = MIDI_PORT_A;
        control.setCueListViews({ .updateCuelist = [this] {
            ++refreshes;
        } });
    }
    // Collects values in chain order whatever their channel or port, so events that are not the
    // mixer's appear in the result too.
    std::vector<int> programValues(int cue)
    {
        std::vector<int> out;
        for (int i : chain(cue))
            if (show.midiEvents[std::size_t(i)].kind == QLatin1String("Program Change"))
                out.push_back(show.midiEvents[std::size_t(i)].value1);
        return out;
    }
    MixerProgramChanges &mixer() { return control.mixer(); }
    int refreshes = 0;
};

TEST_F(MixerProgramChangesTest, MemColumnShowsTheFirstMixerProgramChange)
{
    put(1, "Note On", 0, 60, 100);
    put(1, "Program Change", 0, 4, 0);
    put(1, "Program Change", 0, 9, 0);
    EXPECT_EQ(mixer().getMixerPC(1), QStringLiteral("5"));
    // The base changes only the text: a stored 4 reads as 5 by default and as 4 with a base of -1,
    // while getMixerVal returns 4 and uses -1 for no program change.
    show.midiChannelOptions[0].pcBaseA = -1;
    EXPECT_EQ(mixer().getMixerPC(1), QStringLiteral("4"));
    EXPECT_EQ(mixer().getMixerVal(1), 4);
    EXPECT_EQ(mixer().getMixerVal(2), -1);
    EXPECT_EQ(mixer().getMixerPC(2), QString());

    for (int i : chain(1))
        show.midiEvents[std::size_t(i)].port = MIDI_PORT_B;
    EXPECT_EQ(mixer().getMixerPC(1), QString());
    EXPECT_EQ(mixer().getMixerVal(1), -1);

    // Mode 2 shows the desk's controller while the conversion is on.
    config.midi.useMixerConversion = 2;
    put(2, "Control Change", 0, 16, 5);
    EXPECT_EQ(mixer().getMixerPC(2), QString());
    // Flags use -1 for on. Before this line the same Control Change gave an empty text.
    config.midi.sendCC = -1;
    EXPECT_EQ(mixer().getMixerPC(2), QStringLiteral("16,5"));
    put(2, "Note On", 0, 60, 100); // a later event does not hide it
    EXPECT_EQ(mixer().getMixerPC(2), QStringLiteral("16,5"));
}

TEST_F(MixerProgramChangesTest, ReplicationFillsCuesAfterTheFirstSnapshot)
{
    makeCues(6);
    put(2, "Program Change", 0, 3, 0);
    put(5, "Program Change", 0, 7, 0);
    put(5, "Note On", 0, 60, 100);
    prompter.answers = { PromptAnswer::No };
    EXPECT_FALSE(mixer().replicateMixerPC());
    EXPECT_TRUE(programValues(3).empty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Replicate MIDI Mixer PC"));
    EXPECT_TRUE(prompter.messages[0].text.endsWith(
        QStringLiteral("non-reversable.\r\n\nAre you sure you wish to continue?")));

    prompter.answers = { PromptAnswer::Yes };
    EXPECT_TRUE(mixer().replicateMixerPC());
    // Cue 1 comes before the first snapshot and stays empty. Cues 3 and 4 take the 3 from cue 2,
    // and cue 6 takes the 7 that cue 5 already had.
    EXPECT_TRUE(programValues(1).empty());
    EXPECT_EQ(programValues(2), std::vector<int> { 3 });
    EXPECT_EQ(programValues(3), std::vector<int> { 3 });
    EXPECT_EQ(programValues(4), std::vector<int> { 3 });
    EXPECT_EQ(programValues(5), std::vector<int> { 7 });
    EXPECT_EQ(programValues(6), std::vector<int> { 7 });
    const MidiEvent &added = show.midiEvents[std::size_t(chain(3).back())];
    EXPECT_EQ(added.device, 0);
    EXPECT_EQ(added.port, MIDI_PORT_A);
    // The count covers both calls, so the refused one did not refresh the list.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(MixerProgramChangesTest, OffsetShiftsOnlyMixerProgramChangesInTheRange)
{
    makeCues(5);
    put(2, "Program Change", 0, 3, 0);
    put(3, "Program Change", 0, 12, 0);
    put(3, "Program Change", 1, 12, 0); // another channel
    put(3, "Program Change", 0, 12, 0, false); // the other port
    put(4, "Program Change", 0, 20, 0);
    mixer().offsetPC(-5, 2, 3);
    // 3 - 5 would be -2 and is held at 0. In cue 3 only the first 12 becomes 7, and cue 4 lies
    // outside the range.
    EXPECT_EQ(programValues(2), std::vector<int> { 0 });
    EXPECT_EQ(programValues(3), (std::vector<int> { 7, 12, 12 }));
    EXPECT_EQ(programValues(4), std::vector<int> { 20 });

    // A range whose end comes first runs to the end of the show.
    mixer().offsetPC(10, 4, 2);
    EXPECT_EQ(programValues(4), std::vector<int> { 30 });
    EXPECT_EQ(programValues(2), std::vector<int> { 0 });

    // Past the 16-bit range: reported, the command ends there.
    show.midiEvents[std::size_t(chain(4).front())].value1 = 32760;
    mixer().offsetPC(100, 4, 4);
    // 32760 + 100 is 32860, above 32767, so the value stays as it was. The single message also
    // shows that the earlier offsets reported nothing.
    EXPECT_EQ(programValues(4), std::vector<int> { 32760 });
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Offset MIDI Mixer PC"));
}

} // namespace
} // namespace kvx::test
