// The cue-control input: notes and program changes fire mapped cues and system commands,
// the listen channel and the trigger switch filter them, the capture and recording modes
// take the input over, and the monitor and thru see what normal dispatch handled.
#include "midi_in_fixture.h"

namespace kvx::test {
namespace {

using CueControlTest = MidiInFixture;

TEST_F(CueControlTest, NotesAndProgramChangesFireMappedCuesOnTheListenChannel)
{
    show.midiCueTriggers[60].noteCue = 1;
    show.midiCueTriggers[5].programCue = 2;
    struct Case
    {
        int channel; // cueListenChannel
        QByteArray message;
        bool fires;
        bool disabled = false;
    };
    const Case cases[] = {
        { 0, bytes({ 0x90, 60, 100 }), true },
        { 0, bytes({ 0x9F, 60, 1 }), true },
        { 0, bytes({ 0x90, 60, 0 }), false }, // velocity 0 is a note off
        { 0, bytes({ 0xA0, 60, 100 }), false }, // key pressure
        { 0, bytes({ 0xD0, 60 }), false }, // channel pressure
        { 0, bytes({ 0x80, 60, 100 }), false },
        { 5, bytes({ 0x94, 60, 100 }), true },
        { 5, bytes({ 0x90, 60, 100 }), false },
        { 0, bytes({ 0xC3, 5 }), true },
        { 5, bytes({ 0xC4, 5 }), true },
        { 5, bytes({ 0xC0, 5 }), false },
        { 0, bytes({ 0x90, 61, 100 }), false }, // not mapped
        { 0, bytes({ 0x90, 60, 100 }), false, true },
        { 0, bytes({ 0xC0, 5 }), false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toHex(' ').toStdString() + " channel " + std::to_string(c.channel));
        list.resetForNewShow();
        calls.clear();
        show.cueListenChannel = int16_t(c.channel);
        in->setTriggersDisabled(c.disabled);
        send(Desk, c.message);
        EXPECT_EQ(firedEvents().size(), c.fires ? 1 : 0);
    }
    in->setTriggersDisabled(false);
    show.cueListenChannel = 0;
    list.resetForNewShow();
    calls.clear();
    send(Desk, bytes({ 0x90, 60, 100 }));
    EXPECT_EQ(logLines(), QStringList { QStringLiteral("<GO> 1.00  Cue 1") });
    EXPECT_EQ(st().triggeredCue, 0);
}

TEST_F(CueControlTest, DataOnlyCueIsSentWithoutMovingTheCurrentCue)
{
    cues[3].dataOnly = -1;
    show.midiCueTriggers[10].noteCue = 3;
    show.midiCueTriggers[11].noteCue = 120; // no such cue: the table is outside input
    send(Desk, bytes({ 0x90, 10, 64 }));
    send(Desk, bytes({ 0x90, 11, 64 }));
    EXPECT_EQ(firedEvents(), QStringList { QStringLiteral("midi:3") });
    EXPECT_EQ(st().currentCueIndex, 0);
    EXPECT_EQ(st().triggeredCue, 0);
}

TEST_F(CueControlTest, SystemCommandRunsBeforeTheMappedCueAndFirstMatchWins)
{
    ms.noteTrig[3] = 60; // STANDBY -
    ms.noteTrig[10] = 60; // GO NEXT ACT, never reached
    ms.noteTrig[26] = 61; // TRIGLIST 4 NEXT
    ms.pcTrig[26] = 61;
    ms.pcTrig[1] = 60; // a program change with the same number is a different command
    show.midiCueTriggers[60].noteCue = 2;
    send(Desk, bytes({ 0x90, 60, 100 }));
    send(Desk, bytes({ 0x90, 61, 100 }));
    send(Desk, bytes({ 0xC0, 61 }));
    EXPECT_EQ(calls.filter(QRegularExpression(QStringLiteral("^(highlight|nextAct|next|midi)"))),
              (QStringList { QStringLiteral("highlightPrev:1"), QStringLiteral("midi:2"),
                             QStringLiteral("nextPosition:4"), QStringLiteral("nextPosition:4") }));
    calls.clear();
    send(Desk, bytes({ 0xC0, 60 }));
    EXPECT_EQ(logLines(), QStringList { QStringLiteral("<GO> 3.00  Cue 3") });
}

TEST_F(CueControlTest, GoCommandsAreDebouncedPerSlot)
{
    ms.noteTrig[1] = 60; // GO NEXT CUE, slot 0
    ms.noteTrig[10] = 62; // GO NEXT ACT, slot 0 too
    ms.noteTrig[16] = 70; // TRIGLIST 2 GO, slot 2
    ms.noteTrig[17] = 71; // TRIGLIST 3 GO, slot 3
    in->updateMIDIDebounce();
    send(Desk, bytes({ 0x90, 60, 100 }));
    clock.advance(50);
    send(Desk, bytes({ 0x90, 60, 100 }));
    send(Desk, bytes({ 0x90, 62, 100 }));
    EXPECT_EQ(logLines().size(), 1);
    EXPECT_TRUE(hookCalls().filter(QStringLiteral("nextAct")).isEmpty());
    clock.advance(250); // 300 ms after the first
    send(Desk, bytes({ 0x90, 60, 100 }));
    EXPECT_EQ(
        logLines(),
        (QStringList { QStringLiteral("<GO> 1.00  Cue 1"), QStringLiteral("<GO> 2.00  Cue 2") }));

    for (bool debounceLists : { true, false }) {
        ms.useDebounceTrigger = debounceLists ? -1 : 0;
        in->updateMIDIDebounce();
        calls.clear();
        send(Desk, bytes({ 0x90, 70, 100 }));
        send(Desk, bytes({ 0x90, 71, 100 }));
        send(Desk, bytes({ 0x90, 70, 100 }));
        EXPECT_EQ(hookCalls().count(QStringLiteral("fireTrigger:2")), debounceLists ? 1 : 2);
        EXPECT_EQ(hookCalls().count(QStringLiteral("fireTrigger:3")), 1);
    }
}

TEST_F(CueControlTest, CaptureAndRecordingTakeTheInputOver)
{
    show.midiCueTriggers[60].noteCue = 1;
    ms.midiThru = 1;
    // Map capture: one batch, capture ends with its first message, yet both the note on
    // and the program change of the batch are taken; nothing else happens to them.
    in->setMapCaptureActive(true);
    for (const QByteArray &m :
         { bytes({ 0x80, 1, 1 }), bytes({ 0x90, 60, 0 }), bytes({ 0xB0, 7, 1 }),
           bytes({ 0x90, 60, 100 }), bytes({ 0xC5, 9 }) })
        bus.inject(Desk, m);
    pump();
    EXPECT_EQ(hookCalls(),
              (QStringList { QStringLiteral("capture:2,60"), QStringLiteral("capture:3,9") }));
    EXPECT_TRUE(firedEvents().isEmpty());

    // The cue editor's capture takes the same two kinds, through its own entry.
    calls.clear();
    bool editorListens = true;
    in->hooks().midiCaptureActive = [&editorListens] {
        return editorListens;
    };
    in->hooks().editMidiCapture = [this, &editorListens](int kind, int number) {
        calls << QStringLiteral("edit:%1,%2").arg(kind).arg(number);
        editorListens = false;
    };
    for (const QByteArray &m : { bytes({ 0xF1, 1 }), bytes({ 0xC0, 7 }), bytes({ 0x91, 60, 9 }) })
        bus.inject(Desk, m);
    pump();
    EXPECT_EQ(hookCalls(),
              (QStringList { QStringLiteral("edit:3,7"), QStringLiteral("edit:2,60") }));
    EXPECT_TRUE(firedEvents().isEmpty());

    // Recording: everything to the recorder, echoed to port A with thru "During Record".
    calls.clear();
    bool recording = true;
    in->hooks().seqRecording = [&recording] {
        return recording;
    };
    in->hooks().recIncoming = [this](int s, int a, int b, int) {
        calls << QStringLiteral("rec:%1,%2,%3").arg(s).arg(a).arg(b);
    };
    send(Desk, bytes({ 0x90, 60, 100 }));
    EXPECT_EQ(hookCalls(), QStringList { QStringLiteral("rec:144,60,100") });
    EXPECT_TRUE(firedEvents().isEmpty());
    EXPECT_EQ(bus.sent(EchoOut), QList<QByteArray> { bytes({ 0x90, 60, 100 }) });

    // Normal dispatch with thru "During Record" echoes nothing.
    recording = false;
    bus.clearSent();
    send(Desk, bytes({ 0x90, 60, 100 }));
    EXPECT_TRUE(bus.sent(EchoOut).isEmpty());
    EXPECT_EQ(firedEvents().size(), 1);
}

TEST_F(CueControlTest, MonitorAndEchoAllSeeEveryMessageAfterItActed)
{
    show.midiCueTriggers[60].noteCue = 1;
    ms.midiThru = 2;
    ms.mixerUseAllInputs = -1;
    in->openMonitor();
    const QByteArray msc = hex("F07F7F021001F7");
    for (const QByteArray &m :
         { bytes({ 0x90, 60, 0 }), bytes({ 0x90, 60, 100 }), bytes({ 0xB2, 1, 2 }),
           bytes({ 0xB3, 1, 2 }), bytes({ 0xF1, 0x25 }), msc })
        bus.inject(Desk, m);
    pump();
    EXPECT_EQ(hookCalls(),
              (QStringList { QStringLiteral("monitor:144,60,0,"),
                             QStringLiteral("monitor:144,60,100,"), QStringLiteral("mixer:178,1,2"),
                             QStringLiteral("monitor:178,1,2,"), QStringLiteral("monitor:179,1,2,"),
                             QStringLiteral("qframe:37"), QStringLiteral("monitor:241,37,0,"),
                             QStringLiteral("monitor:240,0,0,F0 7F 7F 02 10 01 F7") }));
    EXPECT_EQ(
        logLines(),
        (QStringList { QStringLiteral("<GO> 1.00  Cue 1"), QStringLiteral("<GO> 2.00  Cue 2") }));
    EXPECT_EQ(bus.sent(EchoOut),
              (QList<QByteArray> { bytes({ 0x90, 60, 0 }), bytes({ 0x90, 60, 100 }),
                                   bytes({ 0xB2, 1, 2 }), bytes({ 0xB3, 1, 2 }),
                                   bytes({ 0xF1, 0x25 }), msc }));
    // Nothing is echoed while port A is closed.
    out->closeMIDI();
    bus.clearSent();
    send(Desk, bytes({ 0x90, 1, 1 }));
    EXPECT_TRUE(bus.sent(EchoOut).isEmpty());
}

TEST_F(CueControlTest, TimecodeAndLiveMixerPorts)
{
    for (const QByteArray &m : { bytes({ 0xF1, 0x25 }), hex("F07F7F010161000000F7"),
                                 hex("F07F7F021001F7"), bytes({ 0x90, 60, 100 }) })
        bus.inject(Mtc, m);
    for (const QByteArray &m :
         { bytes({ 0xB0, 1, 2 }), bytes({ 0x90, 3, 4 }), bytes({ 0xB2, 5, 6 }) })
        bus.inject(Surface, m);
    pump();
    EXPECT_EQ(hookCalls().filter(QStringLiteral("frame")),
              (QStringList { QStringLiteral("qframe:37"), QStringLiteral("fframe:61,00,00,00") }));
    EXPECT_EQ(hookCalls().filter(QStringLiteral("mixer")),
              (QStringList { QStringLiteral("mixer:176,1,2"), QStringLiteral("mixer:144,3,4"),
                             QStringLiteral("mixer:178,5,6") }));
    EXPECT_TRUE(logLines().isEmpty()); // no MSC on the timecode port
}

} // namespace
} // namespace kvx::test
