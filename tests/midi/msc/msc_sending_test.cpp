// Sending: a fired cue's events in chain order on their ports, Test, the output switch.
#include "msc_fixture.h"

#include "midi/msc/msc_tables.h"

namespace kvx::test {
namespace {

using MscSending = MscFixture;

TEST_F(MscSending, AFiredCueSendsItsEventsInChainOrderOnTheirPorts)
{
    select(1);
    addGo("1");
    addSysex("F0 01 F7", 1);
    show.mscEventArray[1].port = 7; // any non-zero value is port A
    select(2);
    EXPECT_TRUE(control->cueMsc()); // no events: nothing
    EXPECT_TRUE(output.sent.empty());

    cues.hooks().cueMsc = [this] {
        return control->cueMsc();
    };
    cues.sendOnly(1);
    ASSERT_EQ(output.sent.size(), 2u);
    EXPECT_EQ(output.sent[0].port, MidiOutPort::A);
    EXPECT_EQ(output.sent[0].bytes,
              QByteArray::fromHex("f07f00020001"
                                  "31"
                                  "f7"));
    EXPECT_EQ(output.sent[1].port, MidiOutPort::B);
    EXPECT_EQ(output.sent[1].bytes, QByteArray::fromHex("f001f7"));
}

TEST_F(MscSending, DisabledOutputAndEmptySysexSendNothing)
{
    select(1);
    addGo("1");
    addSysex("");
    EXPECT_EQ(control->rows().back().text, "SYSEX (0 bytes)");
    control->cueMsc();
    EXPECT_EQ(output.sent.size(), 1u); // the empty SysEx stays silent

    outputDisabled = true;
    output.sent.clear();
    control->cueMsc();
    control->setTab(MscForm::MscTab);
    control->test();
    EXPECT_TRUE(output.sent.empty());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(MscSending, TestSendsTheOpenPageWithoutStoring)
{
    select(0); // the header cue may be selected
    control->setTab(MscForm::MmcTab);
    control->setMmcCommandRow(msc::kMmcLocateRow);
    control->setTimeText(0, "2");
    control->setPortRow(MscForm::MmcTab, 1);
    control->test();
    ASSERT_EQ(output.sent.size(), 1u);
    EXPECT_EQ(output.sent[0].port, MidiOutPort::B);
    EXPECT_EQ(output.sent[0].bytes, QByteArray::fromHex("f07f00064406010200000000f7"));
    EXPECT_EQ(show.mscEventArray.size(), 1u);

    // Without any MIDI output the test is reported.
    control->sender().setOutput(nullptr);
    control->test();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "MSC Test Event");
}

} // namespace
} // namespace kvx::test
