// MSC, MMC and MTC full frames received on the cue-control port: what each message asks
// of the show, and what the show then does.
#include "midi/ports/incoming_sysex.h"
#include "midi_in_fixture.h"

namespace kvx::test {
namespace {

// One table row: the message as hex text, the port's own device ID and the expected result.
// fireList is compared only where the action is MscFire, so a value given in another row would go
// unchecked.
struct SysExCase
{
    const char *hex;
    const char *ownId; // "" = the port was never started
    SysExAction action;
    int fireList = 0;
};

// Runs the parser alone, without a port or show. In F07F05021001F7, F0 opens the message, 7F marks
// real time, 05 is the addressed device, 02 selects MSC, 10 is the command format, 01 is GO and F7
// closes it. Own ID 05 gives MscGo, 06 gives None.
TEST(IncomingSysEx, WhatEachMessageAsks)
{
    using A = SysExAction;
    const SysExCase cases[] = {
        { "F07F7F021001F7", "00", A::MscGo },
        { "F07F05021001F7", "05", A::MscGo },
        { "F07F05021001F7", "06", A::None },
        { "F07F05021001F7", "", A::None },
        { "F07F7F021001F7", "7F", A::MscGo }, // own ID 7F: still one command
        { "F07F7F0210010000F7", "00", A::MscGo },
        { "F07F7F02100131 00F7", "00", A::None }, // GO with cue number 1
        { "F07F7F020101F7", "00", A::None }, // command format lighting
        { "F07F7F021002F7", "00", A::MscStop },
        { "F07F7F02100AF7", "00", A::MscReset },
        { "F07F7F021008F7", "00", A::MscAllOff },
        { "F07F7F02100703F7", "00", A::MscFire, 3 },
        { "F07F7F02100705F7", "00", A::None },
        { "F07F7F021007F7", "00", A::None }, // FIRE without its macro
        { "F07F7F0601F7", "00", A::MmcStop },
        { "F07F7F0602F7", "00", A::MmcPlay },
        { "F07F7F0603F7", "00", A::MmcDeferredPlay },
        { "F07F7F0604F7", "00", A::MmcFastForward },
        { "F07F7F0605F7", "00", A::MmcRewind },
        { "F07F7F0644F7", "00", A::None },
        { "F07F0A0602F7", "0A", A::MmcPlay },
        { "F07E7F0601F7", "00", A::None }, // non-real-time
        { "F07F7F01012102030 4F7", "00", A::FullFrame },
        // Malformed or cut short: never acted on, never read past the end.
        { "F07F7F0210", "00", A::None }, // no F7
        { "F07F7F021001", "00", A::None },
        { "F07F7F0210F7", "00", A::None }, // no command
        { "F07F7F06F7", "00", A::None },
        { "F07F7F0101F7", "00", A::None }, // full frame without its time
        { "F07F7F010121020304", "00", A::None },
        { "F07F7F0101210203F7", "00", A::None },
        { "F07F7F02109001F7", "00", A::None }, // status byte inside
        { "F0F7", "00", A::None },
        { "F7", "00", A::None },
        { "", "00", A::None },
    };
    for (const SysExCase &c : cases) {
        // Kept in a named local because the parser gets a raw pointer into it. The empty row
        // passes a size of 0, so no byte may be read.
        const QByteArray b = QByteArray::fromHex(QByteArray(c.hex).replace(' ', ""));
        SCOPED_TRACE(c.hex);
        const IncomingSysEx in
            = parseIncomingSysEx(reinterpret_cast<const uint8_t *>(b.constData()),
                                 std::size_t(b.size()), QLatin1String(c.ownId));
        EXPECT_EQ(in.action, c.action);
        if (c.action == A::MscFire) {
            EXPECT_EQ(in.fireList, c.fireList);
        }
    }
    // fromHex skips the space, which leaves the ten-byte full frame. The own ID passed with it is
    // empty, yet the time must still be filled in.
    const QByteArray frame = QByteArray::fromHex("F07F7F0101210203 04F7");
    const IncomingSysEx ff = parseIncomingSysEx(
        reinterpret_cast<const uint8_t *>(frame.constData()), std::size_t(frame.size()), {});
    // Each field is a raw byte as two-digit hex text. The hour byte keeps its frame rate bits:
    // 0x21 is rate code 1 with hour 1, and stays "21".
    EXPECT_EQ(ff.frame,
              (std::array<QString, 4> { QStringLiteral("21"), QStringLiteral("02"),
                                        QStringLiteral("03"), QStringLiteral("04") }));
    EXPECT_EQ(sysExText(reinterpret_cast<const uint8_t *>(frame.constData()), 3),
              QStringLiteral("F0 7F 7F"));
}

using IncomingSysExDispatch = MidiInFixture;

// The same bytes can lead to different calls: F07F7F0601F7 expects stopKey with the timeline
// hidden and tlStop with it visible.
TEST_F(IncomingSysExDispatch, CommandsReachTheCueListTimelineAndTriggerLists)
{
    struct Case
    {
        const char *hex;
        bool timeline;
        QStringList calls; // hook calls and log lines ("GO n")
    };
    // L({}) states that a message must cause neither a hook call nor a log line.
    const auto L = [](std::initializer_list<const char *> l) {
        QStringList out;
        for (const char *s : l)
            out << QLatin1String(s);
        return out;
    };
    st().selectedCueIndex = 5; // the last cue: fast forward has nowhere to go
    const Case cases[] = {
        { "F07F7F021001F7", false, L({ "GO 1.00" }) },
        { "F07F7F021002F7", false, L({ "stopKey" }) },
        { "F07F7F021008F7", false, L({ "stopAll", "stopKey" }) },
        { "F07F7F02100AF7", false, L({ "restart" }) },
        { "F07F7F02100703F7", false, L({ "fireTrigger:3" }) },
        { "F07F7F0601F7", false, L({ "stopKey" }) },
        { "F07F7F0601F7", true, L({ "tlStop" }) },
        { "F07F7F0602F7", false, L({ "GO 1.00" }) },
        { "F07F7F0602F7", true, L({ "tlStart" }) },
        { "F07F7F0603F7", true, L({ "tlRestart" }) },
        { "F07F7F0603F7", false, L({ "GO 5.00" }) },
        { "F07F7F0604F7", false, L({}) },
        { "F07F7F0605F7", true, L({ "highlightPrev:1" }) },
        { "F07F7F01016100000 0F7", false, L({ "fframe:61,00,00,00" }) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.hex) + (c.timeline ? " timeline" : ""));
        // Several rows expect GO 1.00, so each needs the list back at its start, whatever an
        // earlier GO did to it.
        list.resetForNewShow();
        st().selectedCueIndex = 5;
        // Cleared after the reset, so that nothing recorded while setting up counts as an effect
        // of the message.
        calls.clear();
        show.workspaceLayout.timeline.visible = c.timeline ? -1 : 0;
        send(Desk, QByteArray::fromHex(QByteArray(c.hex).replace(' ', "")));
        QStringList seen;
        for (const QString &call : calls) {
            // Every log line counts as a GO, so an unexpected one fails the row. section counts
            // from zero: index 3 is the fourth space-separated field, the cue number.
            if (call.startsWith(QStringLiteral("log:")))
                seen << QStringLiteral("GO ") + call.section(QLatin1Char(' '), 3, 3);
        }
        // Hook calls are added after the log lines, so the order between the two kinds is not
        // checked.
        seen << hookCalls();
        EXPECT_EQ(seen, c.calls);
    }
    // From index 2 there is a next cue to move to. The timeline is still hidden from the last row.
    st().selectedCueIndex = 2;
    calls.clear();
    send(Desk, QByteArray::fromHex("F07F7F0604F7"));
    EXPECT_EQ(hookCalls(), QStringList { QStringLiteral("highlightNext:1") });
}

TEST_F(IncomingSysExDispatch, TriggerSwitchDoesNotStopMsc)
{
    in->setTriggersDisabled(true);
    send(Desk, QByteArray::fromHex("F07F7F021001F7"));
    EXPECT_EQ(logLines().size(), 1);
}

} // namespace
} // namespace kvx::test
