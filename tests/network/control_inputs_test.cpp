// Every remote input reaches the one face of control operations: OSC, MIDI system commands
// and mapped cues on the loopback MIDI port, MSC and MMC, the machine link between two link
// ends on loopback, the timecode clock and the trigger lists, each against a recording
// double of the operations.
#include "network_fixture.h"

#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "network/osc/osc_message.h"
#include "platform/midi/loopback_midi.h"
#include "platform/midi/midi_input_port.h"
#include "show/settings/settings.h"
#include "support/recording_control.h"
#include "triggers/timecode_clock.h"
#include "triggers/trigger_lists.h"

namespace kvx::test {
namespace {

struct Case
{
    const char *input;
    const char *expected; // the calls, joined by "; "
};

QString joined(const QStringList &calls)
{
    return calls.join(QStringLiteral("; "));
}

using ControlInputsTest = NetworkFixture;

TEST_F(ControlInputsTest, OscCommandsReachTheirOperations)
{
    Machine m(4);
    RecordingControl rec;
    bindNetworkToCueList(m.link, m.osc, m.list, rec, m.triggers);
    const Case cases[] = {
        { "KVX/cuelist/go", "go" },
        { "KVX/cuelist/stop", "stopStage" },
        { "KVX/cuelist/back", "back" },
        { "KVX/cuelist/restart", "restartShow" },
        { "KVX/cuelist/prev", "selectPrevious 1" },
        { "KVX/cuelist/next", "selectNext 1" },
        { "KVX/cuelist/highlightPrev", "selectPrevious 0" },
        { "KVX/cuelist/highlightNext", "selectNext 0" },
        { "KVX/cuelist/sendSelected", "sendSelected" },
        { "KVX/cuelist/goSelected", "goSelected" },
        { "KVX/cuelist/goNextAct", "nextAct" },
        { "KVX/cuelist/goCue 3", "goCueNumber 3" },
        { "KVX/cuelist/sendCue 2.5", "sendCueNumber 2.5" },
        { "KVX/system/stopEverything", "stopAll" },
        { "KVX/system/stopCuelistAutolink", "stopAutoLink" },
        { "KVX/system/stopMidiSequence", "stopMidiSequences" },
        { "KVX/system/stopAllPlayers", "stopAllPlayers" },
        { "KVX/system/pauseAllPlayers", "pauseAllPlayers" },
        { "KVX/system/resumeAllPlayers", "resumeAllPlayers" },
        { "KVX/system/fadeAllPlayers 3", "fadeAllPlayers 3" },
        { "KVX/system/completeActiveFades", "completeFades" },
        { "KVX/cuelist/getCurrentname", "" }, // a question for the cue list, no operation
    };
    for (const Case &c : cases) {
        rec.calls.clear();
        m.osc.receive(c.input, QHostAddress(QStringLiteral("127.0.0.1")));
        EXPECT_EQ(joined(rec.calls), QLatin1String(c.expected)) << c.input;
    }
    // The binary form of the same address acts the same.
    rec.calls.clear();
    m.osc.receive(osc::encodeInteger(QStringLiteral("/cuelist/goCue"), 4),
                  QHostAddress(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(joined(rec.calls), QStringLiteral("goCueNumber 4"));
}

// The MIDI cue-control input on a loopback port: system commands by program change, a
// mapped note, MSC and MMC.
class MidiControlInputs : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        bus.addDevice(QStringLiteral("desk"));
        ms.cueControlInPort = 1;
        ms.midiGoDebounce = 200;
        ms.noteTrig.fill(-1);
        ms.pcTrig.fill(-1);
        // Program change n runs system command n - 1.
        for (int r = 1; r <= MidiSettings::triggerCount; ++r)
            ms.pcTrig[size_t(r)] = int16_t(r);
        m.show.midiCueTriggers.assign(130, MidiCueTrigger {});
        m.show.midiCueTriggers[60].noteCue = 2;
        m.show.midiCueTriggers[61].noteCue = 3;
        m.show.cueArray[3].dataOnly = -1;
        MidiIn::Wiring w;
        w.factory = &bus;
        w.show = &m.show;
        w.midiSettings = &ms;
        w.cueList = &m.list;
        w.out = &out;
        w.timers = &clock;
        w.control = &rec;
        in = std::make_unique<MidiIn>(w);
        in->MIDIINOpen();
        ASSERT_EQ(in->MIDIInput1().state(), midi::MidiInputPort::Started);
    }
    void TearDown() override
    {
        in.reset();
        NetworkFixture::TearDown();
    }

    // Sends on the desk and lets the UI thread take it; the debounce of GO-type commands
    // has run out before the next message.
    QString send(const QByteArray &bytes)
    {
        rec.calls.clear();
        bus.inject(0, bytes);
        waitFor([this] { return in->MIDIInput1().queuedCount() == 0 && !rec.calls.isEmpty(); },
                2000);
        QCoreApplication::processEvents();
        clock.advance(1000);
        return joined(rec.calls);
    }

    Machine m { 4 };
    RecordingControl rec;
    midi::LoopbackMidiBus bus;
    MidiSettings ms;
    MidiOut out { &bus, &m.show, &ms };
    std::unique_ptr<MidiIn> in;
};

TEST_F(MidiControlInputs, SystemCommandsMappedCuesMscAndMmcReachTheirOperations)
{
    const Case cases[] = {
        // System commands, by program change (C0 nn).
        { "C001", "go" },
        { "C002", "stopStage" },
        { "C003", "selectPrevious 1" },
        { "C004", "selectNext 1" },
        { "C005", "restartShow" },
        { "C006", "back" },
        { "C007", "goSelected" },
        { "C008", "selectPrevious 0" },
        { "C009", "selectNext 0" },
        { "C00A", "nextAct" },
        { "C00B", "pauseAllPlayers" },
        { "C00C", "resumeAllPlayers" },
        { "C00D", "stopAllPlayers" },
        { "C00E", "fadeAllPlayers 5" },
        // A note mapped to a cue fires it as a trigger (a data-only cue is sent there).
        { "903C64", "goTriggered 2" },
        { "903D64", "goTriggered 3" },
        // MSC to all devices: GO, stop, all off, reset.
        { "F07F7F021001F7", "go" },
        { "F07F7F021002F7", "stopStage" },
        { "F07F7F021008F7", "stopAllPlayers; stopStage" },
        { "F07F7F02100AF7", "restartShow" },
        // MMC: stop, play, deferred play.
        { "F07F7F0601F7", "stopStage" },
        { "F07F7F0602F7", "go" },
        { "F07F7F0603F7", "goSelected" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(send(QByteArray::fromHex(c.input)), QLatin1String(c.expected)) << c.input;
}

TEST_F(ControlInputsTest, TheMachineLinkReachesTheSlavesOperations)
{
    Machine master(4);
    Machine slave(4);
    RecordingControl rec;
    bindNetworkToCueList(slave.link, slave.osc, slave.list, rec, slave.triggers);
    const quint16 port = freeLinkPort();
    ASSERT_NE(port, 0);
    master.onLoopback(port, true);
    slave.onLoopback(port, false);
    master.link.enableMaster();
    slave.link.enableSlave();
    // The master answers a search after its delay: the clock moves while the loop runs.
    ASSERT_TRUE(waitFor([&] {
        clock.advance(5);
        return slave.link.connectedMachineCount() == 1 && master.link.connectedMachineCount() == 1;
    }));

    const struct
    {
        const char *what;
        std::function<void()> send;
        const char *expected;
    } cases[] = {
        { "GO", [&] { master.list.cueadvance(); }, "goCue 1" },
        { "GO of cue 3", [&] { master.list.goCueByNumber(QStringLiteral("3")); }, "goCue 3" },
        { "send", [&] { master.list.sendOnly(2); }, "sendCue 2" },
        { "back", [&] { master.link.backcue(); }, "back" },
        { "stop", [&] { master.op.stopEverything(); }, "stopStage" },
        { "restart", [&] { master.link.restartcue(); }, "restartShow" },
    };
    for (const auto &c : cases) {
        rec.calls.clear();
        c.send();
        EXPECT_TRUE(waitFor([&] { return !rec.calls.isEmpty(); })) << c.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(joined(rec.calls), QLatin1String(c.expected)) << c.what;
    }
    // The slave's own cue list was never touched: only the face was.
    EXPECT_EQ(slave.list.state().currentCueIndex, 0);
    EXPECT_TRUE(slave.fired.empty());
}

// A cue the timecode clock reaches or a trigger list entry names fires through the face; the
// cue list itself is never touched, not even its triggered cue.
TEST_F(ControlInputsTest, TimecodeAndTriggerListsReachTheirOperations)
{
    Machine m(4);
    RecordingControl rec;
    m.show.cueArray[3].dataOnly = -1;
    for (int cue : { 2, 3 }) {
        m.show.cueArray[size_t(cue)].triggerType = 3;
        m.show.cueArray[size_t(cue)].triggerSeconds = int16_t(cue);
    }
    TimecodeClock tc { &m.show, &rec };
    tc.buildTable();
    tc.fullFrame(0, 0, 2, 0);
    tc.fullFrame(0, 0, 3, 0);
    EXPECT_EQ(joined(rec.calls), QStringLiteral("goTriggered 2; goTriggered 3"));

    rec.calls.clear();
    TriggerLists lists { &m.show, &m.list };
    lists.setControl(&rec);
    const auto entry = [](int code, bool dataOnly = false) {
        TriggerListEntry e;
        e.cueIndex = int16_t(code);
        e.dataOnly = int16_t(dataOnly ? -1 : 0);
        return e;
    };
    *lists.list(1)
        = { {}, entry(2), entry(3, true), entry(TriggerLists::kGo), entry(TriggerLists::kStop) };
    lists.setMarker(1, 1);
    for (int i = 0; i < 4; ++i)
        lists.fireTrigger(1);
    EXPECT_EQ(joined(rec.calls), QStringLiteral("goCue 2; sendCue 3; go; stopStage"));

    EXPECT_EQ(m.list.state().currentCueIndex, 0);
    EXPECT_EQ(m.list.state().triggeredCue, 0);
    EXPECT_TRUE(m.fired.empty());
}

} // namespace
} // namespace kvx::test
