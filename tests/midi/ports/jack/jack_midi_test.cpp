// MIDI across real JACK MIDI ports on a private dummy server: an outside program sends to
// the cue-control input and listens on output port A.
#include "midi_peers_fixture.h"
#include "raw_jack_midi.h"
#include "support/jack_xruns.h"

#include "midi/ports/midi_port_watch.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace kvx::test {
namespace {

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif

std::atomic<int> g_portUnregisters { 0 };

// While set, an outside patchbay: it connects every MIDI port of a "KVX " client to itself
// the moment that client is activated, before the program connects the port itself.
jack_client_t *g_patchbay = nullptr;
std::string g_patchbayName;
int g_patchbayConnections = 0;

void patchbayConnects(jack_client_t *client)
{
    const std::string name = jack_get_client_name(client);
    if (!g_patchbay || name.rfind("KVX ", 0) != 0)
        return;
    const std::string ours = "^" + name + ":";
    for (const bool output : { true, false }) {
        const char **ports = jack_get_ports(g_patchbay, ours.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                            output ? JackPortIsOutput : JackPortIsInput);
        for (const char **p = ports; p && *p; ++p) {
            const std::string own = g_patchbayName + (output ? ":in" : ":out");
            if (jack_connect(g_patchbay, output ? *p : own.c_str(), output ? own.c_str() : *p) == 0)
                ++g_patchbayConnections;
        }
        jack_free(ports);
    }
}

} // namespace
} // namespace kvx::test

extern "C" int jack_activate(jack_client_t *client)
{
    using Next = int (*)(jack_client_t *);
    static const auto next = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "jack_activate"));
    const int result = next ? next(client) : -1;
    if (result == 0)
        kvx::test::patchbayConnects(client);
    return result;
}

// Every jack_port_unregister in this process comes here before libjack's: the executable's
// symbol is found first. libjack edits the client's port list in it on the calling thread,
// while the client's notification thread may be walking that list, so the program's ports
// must never call it; a crash from that race is too rare for a test to wait for.
extern "C" int jack_port_unregister(jack_client_t *client, jack_port_t *port)
{
    kvx::test::g_portUnregisters.fetch_add(1);
    using Next = int (*)(jack_client_t *, jack_port_t *);
    static const auto next = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "jack_port_unregister"));
    return next ? next(client, port) : -1;
}

namespace kvx::test {
namespace {

// Descriptors this process holds open: every JACK client holds a few.
int openFileCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// Another program that keeps changing the graph until it is destroyed: it connects and
// disconnects two MIDI ports of its own, and opens and closes a second client with a port
// (an audio port, so that the MIDI device lists keep their order). Each change sends every
// active client of the server a latency notice.
class GraphChurn
{
public:
    explicit GraphChurn(const std::string &server)
        : m_peer("churner", server, true)
        , m_server(server)
    {
        if (m_peer.ok())
            m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
    }

    bool ok() const { return m_peer.ok(); }
    int changes() const { return m_changes.load(); }
    // Ends the changes; the peer stays.
    void stop()
    {
        m_thread.request_stop();
        if (m_thread.joinable())
            m_thread.join();
    }
    RawJackMidiClient &peer() { return m_peer; }

private:
    void run(std::stop_token stop)
    {
        while (!stop.stop_requested()) {
            jack_connect(m_peer.client(), m_peer.outName().c_str(), m_peer.inName().c_str());
            jack_disconnect(m_peer.client(), m_peer.outName().c_str(), m_peer.inName().c_str());
            m_changes.fetch_add(1);
            // Not under TSan: there, opening and closing this client beside the program's
            // own once left a lock of libjack's, one for the whole process, held by a thread
            // that had ended, and every client of the process then waited on it for good. An
            // outside program has its own libjack; the connections above still change the
            // graph.
            if (kThreadSanitizer)
                continue;
            jack_status_t status;
            jack_client_t *extra = jack_client_open(
                "churn-extra", jack_options_t(JackNoStartServer | JackServerName), &status,
                m_server.c_str());
            if (extra) {
                jack_port_register(extra, "audio", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
                jack_activate(extra);
                jack_client_close(extra);
            }
        }
    }

    RawJackMidiClient m_peer;
    std::string m_server;
    std::atomic<int> m_changes { 0 };
    std::jthread m_thread; // last: stops before the peer goes
};

class JackMidiTest : public MidiPeersFixture
{
public:
    // One server and one pair of peers for the whole suite.
    static void SetUpTestSuite()
    {
        startPeers("kvxmidi_");
        if (server)
            xruns = std::make_unique<JackXrunCounter>(server->name());
    }
    static void TearDownTestSuite()
    {
        xruns.reset();
        MidiPeersFixture::TearDownTestSuite();
    }

    void SetUp() override
    {
        MidiPeersFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(in->MIDIInput1().state(), midi::MidiInputPort::Started);
    }

    // Hands the lines to the peer, which sends them while the test runs the event loop.
    void peerSends(const QStringList &lines)
    {
        for (const QString &l : lines)
            sender->command(l);
    }
    // Hands the lines to the peer until `heard` holds. A client that misses its cycle on an
    // overloaded machine loses that cycle's MIDI: a send that went missing while the server
    // reported an xrun goes again, at most three times in all.
    bool peerSendsUntil(const QStringList &lines, const std::function<bool()> &heard)
    {
        return retriedOnXruns(*xruns, 3, [&] {
            peerSends(lines);
            return waitUntil(heard, 3000);
        });
    }
    // Lets anything still on its way through JACK arrive (a few periods).
    void settle()
    {
        waitUntil([] { return false; }, 100);
    }

    static inline std::unique_ptr<JackXrunCounter> xruns;
};

TEST_F(JackMidiTest, NotesFromAnOutsideSenderFireCuesWithChannelFilterAndDebounce)
{
    show.midiCueTriggers[60].noteCue = 1;
    ms.noteTrig[1] = 61; // GO NEXT CUE
    show.cueListenChannel = 1;
    ASSERT_TRUE(peerSendsUntil(
        { QStringLiteral("90 3C 00"), QStringLiteral("91 3C 64"), QStringLiteral("90 3C 64") },
        [this] { return !logLines().isEmpty(); }));
    settle();
    EXPECT_EQ(logLines(), QStringList { QStringLiteral("<GO> 1.00  Cue 1") });

    // Two GO notes 50 ms apart give one GO; a third 300 ms later gives a second.
    peerSends({ QStringLiteral("90 3D 64"), QStringLiteral("wait 50"), QStringLiteral("90 3D 64"),
                QStringLiteral("wait 300"), QStringLiteral("90 3D 64") });
    ASSERT_TRUE(waitUntil([this] { return logLines().size() >= 3; }, 3000));
    settle();
    EXPECT_EQ(logLines(),
              (QStringList { QStringLiteral("<GO> 1.00  Cue 1"), QStringLiteral("<GO> 2.00  Cue 2"),
                             QStringLiteral("<GO> 3.00  Cue 3") }));
}

TEST_F(JackMidiTest, MscGoToAllDevicesFiresOneGo)
{
    ms.mscID = 0x7F; // the own ID is the all-call ID too
    in->MIDIINOpen();
    ASSERT_TRUE(peerSendsUntil({ QStringLiteral("F0 7F 7F 02 10 01 F7") },
                               [this] { return !logLines().isEmpty(); }));
    settle();
    EXPECT_EQ(logLines(), QStringList { QStringLiteral("<GO> 1.00  Cue 1") });
}

TEST_F(JackMidiTest, AnOutsideListenerHearsAllNotesOffAndNothingWhileOutputIsDisabled)
{
    out->ALLNOTESOFF();
    QStringList heard;
    for (int i = 0; i < 16; ++i)
        heard << listener->nextLine(3000);
    QStringList expected;
    for (int ch = 0; ch < 16; ++ch)
        expected << QStringLiteral("B%1 7B 00").arg(ch, 0, 16).toUpper();
    EXPECT_EQ(heard, expected);

    out->setMidiOutputDisabled(true);
    out->ALLNOTESOFF();
    out->MIDISendNow(0x90, 60, 100, QStringLiteral("A"));
    out->MIDISendMMC(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Output on again: the first thing the listener hears is what is sent now.
    out->setMidiOutputDisabled(false);
    out->MIDISendNow(0x80, 1, 2, QStringLiteral("A"));
    EXPECT_EQ(listener->nextLine(3000), QStringLiteral("80 01 02"));
}

TEST_F(JackMidiTest, APortWhoseDeviceGoesAwayIsReportedOnceAndConnectedAgainWhenItIsBack)
{
    auto gone = std::make_unique<RawJackMidiClient>("vanishing", server->name());
    ASSERT_TRUE(gone->ok());
    const int device
        = indexOf(*jack.createInput(QStringLiteral("probe")), QStringLiteral("vanishing"));
    ASSERT_GE(device, 0);
    ms.mtcInPort = int16_t(device + 1);
    in->MIDIINOpen();
    ASSERT_EQ(in->MIDIInput2().state(), midi::MidiInputPort::Started);

    MidiPortWatch watch(*out, *in, &clock);
    gone.reset(); // the other program ends
    clock.advance(MidiPortWatch::kIntervalMs);
    clock.advance(MidiPortWatch::kIntervalMs);
    EXPECT_EQ(in->MIDIInput2().state(), midi::MidiInputPort::Closed);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith(QStringLiteral("MTC MIDI Port: ")));
    // The rest still works.
    show.midiCueTriggers[60].noteCue = 1;
    ASSERT_TRUE(
        peerSendsUntil({ QStringLiteral("90 3C 64") }, [this] { return !logLines().isEmpty(); }));

    // It comes back under its name, after another program took a place in the list: the
    // port connects to it again by itself, and its setting follows it.
    RawJackMidiClient between("between", server->name());
    RawJackMidiClient back("vanishing", server->name());
    ASSERT_TRUE(between.ok() && back.ok());
    const int now
        = indexOf(*jack.createInput(QStringLiteral("probe")), QStringLiteral("vanishing"));
    ASSERT_NE(now, device);
    EXPECT_TRUE(waitUntil(
        [&] {
            clock.advance(MidiPortWatch::kIntervalMs);
            return in->MIDIInput2().state() == midi::MidiInputPort::Started;
        },
        3000));
    EXPECT_EQ(ms.mtcInPort, now + 1);
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(jack_port_connected_to(jack_port_by_name(back.client(), back.outName().c_str()),
                                       "KVX MTC In:MTC In"));
}

TEST_F(JackMidiTest, PortsThatAPatchbayConnectedFirstOpenAndCarryMidi)
{
    RawJackMidiClient patchbay("patchbay", server->name(), true);
    ASSERT_TRUE(patchbay.ok());
    show.midiPortASetting = int16_t(
        indexOf(*jack.createOutput(QStringLiteral("probe")), QStringLiteral("patchbay:in")) + 2);
    ms.cueControlInPort = int16_t(
        indexOf(*jack.createInput(QStringLiteral("probe")), QStringLiteral("patchbay:out")) + 1);
    ASSERT_GE(show.midiPortASetting, 2);
    ASSERT_GE(ms.cueControlInPort, 1);
    prompter.messages.clear();
    g_patchbay = patchbay.client();
    g_patchbayName = "patchbay";
    g_patchbayConnections = 0;
    out->OpenMIDI();
    in->MIDIINOpen();
    g_patchbay = nullptr;
    EXPECT_EQ(g_patchbayConnections, 2) << "the patchbay did not connect first";
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
    ASSERT_TRUE(out->portAOpen());
    ASSERT_EQ(in->MIDIInput1().state(), midi::MidiInputPort::Started);

    show.midiCueTriggers[60].noteCue = 1;
    EXPECT_TRUE(retriedOnXruns(*xruns, 3, [&] {
        EXPECT_TRUE(patchbay.sendInOnePeriod({ { 0x90, 0x3C, 0x64 } }));
        return waitUntil([this] { return !logLines().isEmpty(); }, 3000);
    }));
    EXPECT_TRUE(retriedOnXruns(*xruns, 3, [&] {
        const int before = patchbay.received();
        out->MIDISendNow(0x80, 0x3C, 0, QStringLiteral("A"));
        return waitUntil([&] { return patchbay.received() > before; }, 3000);
    }));
}

TEST_F(JackMidiTest, ASystemExclusiveSplitOverTwoEventsArrivesAsOneMessage)
{
    RawJackMidiClient splitter("splitter", server->name());
    ASSERT_TRUE(splitter.ok());
    auto port = jack.createInput(QStringLiteral("Split In"));
    const int device = indexOf(*port, QStringLiteral("splitter:out"));
    ASSERT_TRUE(port->open(device));
    ASSERT_TRUE(port->start());
    const std::vector<uint8_t> head { 0xF0, 0x7F, 0x7F, 0x02, 0x10 }, tail { 0x01, 0xF7 },
        note { 0x90, 0x3C, 0x64 };
    // In an xrun the server may go on while the port still reads the other program's
    // buffer, and the port sees part of a period: a run the server reported one in starts
    // again on the port opened anew (its queue and half-joined message gone), and the
    // drops of the run before are not this run's.
    uint64_t dropsBefore = 0;
    ASSERT_TRUE(retriedOnXruns(
        *xruns, 3,
        [&] {
            dropsBefore = port->droppedCount();
            const bool sent = splitter.sendInOnePeriod({ head, tail, note });
            EXPECT_TRUE(sent);
            return sent && waitUntil([&] { return port->queuedCount() >= 2; }, 3000)
                && port->droppedCount() == dropsBefore;
        },
        [&] {
            settle();
            port->close();
            ASSERT_TRUE(port->open(device));
            ASSERT_TRUE(port->start());
        }));
    settle();
    ASSERT_EQ(port->queuedCount(), 2);
    const midi::MidiInMessage *m = port->head();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(m->sysEx.data()), m->sysExLength),
              QByteArray::fromHex("F07F7F021001F7"));
    port->removeHead();
    m = port->head();
    EXPECT_EQ((std::array { m->status, m->data1, m->data2 }),
              (std::array<uint8_t, 3> { 0x90, 0x3C, 0x64 }));
    EXPECT_EQ(port->droppedCount(), dropsBefore);
}

TEST_F(JackMidiTest, EachMessageLeavesAtTheFrameOfItsDueTimeInTheOrderSent)
{
    RawJackMidiClient stamps("stamps", server->name(), true);
    ASSERT_TRUE(stamps.ok());
    auto port = jack.createOutput(QStringLiteral("Timed Out"));
    ASSERT_TRUE(port->open(indexOf(*port, QStringLiteral("stamps:in"))));
    // Due 1 ms and 2.5 ms apart, all handed over at once ahead of time; then one sent now.
    constexpr int64_t kMs = 1000000;
    const int64_t offsetsNs[] = { 40 * kMs, 41 * kMs, 43 * kMs + kMs / 2 };
    std::vector<jack_nframes_t> at;
    // 48 and 120 frames at 48 kHz, give or take the server's clock estimate between periods;
    // sent at each period's start they would be 0 or whole periods apart.
    constexpr int32_t kFirstGap = 48, kSecondGap = 120, kSlack = 10;
    const auto spacedAsDue = [&] {
        return std::abs(int32_t(at[1] - at[0]) - kFirstGap) <= kSlack
            && std::abs(int32_t(at[2] - at[1]) - kSecondGap) <= kSlack;
    };
    // A cycle the server starts late (a busy machine, a sanitizer's slow build) skews that
    // estimate for a period, so the spacing gets three tries; a fault shows in all three.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(retriedOnXruns(*xruns, 3, [&] {
            const int before = stamps.received();
            const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
            for (int i = 0; i < 3; ++i) {
                const uint8_t note[] = { 0x90, uint8_t(60 + i), 0x64 };
                EXPECT_TRUE(port->sendAt(note, sizeof note, now + offsetsNs[i]));
            }
            const uint8_t off[] = { 0x80, 0x3C, 0x00 };
            EXPECT_TRUE(port->send(off, sizeof off));
            if (!waitUntil([&] { return stamps.received() >= before + 4; }, 3000))
                return false;
            const std::vector<jack_nframes_t> all = stamps.arrivalFrames();
            at.assign(all.begin() + before, all.end());
            return true;
        }));
        ASSERT_EQ(at.size(), 4u);
        if (spacedAsDue())
            break;
        std::printf("messages %d and %d frames apart: sent again\n", int32_t(at[1] - at[0]),
                    int32_t(at[2] - at[1]));
    }
    EXPECT_NEAR(int32_t(at[1] - at[0]), kFirstGap, kSlack);
    EXPECT_NEAR(int32_t(at[2] - at[1]), kSecondGap, kSlack);
    // The one sent last, due before them, still goes after them.
    EXPECT_GE(int32_t(at[3] - at[2]), 0);
}

TEST_F(JackMidiTest, PortsOpenAndCloseOftenWhileAnotherProgramKeepsChangingTheGraph)
{
    auto output = jack.createOutput(QStringLiteral("Churn Out"));
    auto input = jack.createInput(QStringLiteral("Churn In"));
    // libjack keeps some descriptors for good once the process has had a client.
    ASSERT_TRUE(output->open(-1));
    output->close();
    const int filesBefore = openFileCount();
    g_portUnregisters.store(0);
    {
        GraphChurn churn(server->name());
        ASSERT_TRUE(churn.ok());
        const int outDevice = indexOf(*output, QStringLiteral("churner:in"));
        const int inDevice = indexOf(*input, QStringLiteral("churner:out"));
        ASSERT_GE(outDevice, 0);
        ASSERT_GE(inDevice, 0);
        // A sequence's sending thread goes on sending while the UI closes and opens the port.
        // Not under TSan: once libjack has run in this process, TSan no longer sees the main
        // thread's locks (a plain std::mutex handed between the main thread and another
        // reads as a race there), so the port's send lock would be reported as missing.
        std::jthread sender;
        if (!kThreadSanitizer)
            sender = std::jthread([&output](std::stop_token stop) {
                const uint8_t noteOn[] = { 0x90, 0x3C, 0x64 };
                while (!stop.stop_requested()) {
                    output->send(noteOn, sizeof noteOn);
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                }
            });
        // Fewer rounds under TSan. There libjack's close is slow enough for the server to
        // send the closing client a latency notice after it has stopped listening (libjack
        // stops its notification thread before it asks to close), now and then while the
        // graph churns. The server then waits 2 s for each answer and can lose its graph.
        // A few rounds still give TSan the interleavings of close and callbacks.
        const int rounds = kThreadSanitizer ? 20 : 100;
        for (int round = 0; round < rounds; ++round) {
            ASSERT_TRUE(output->open(outDevice)) << "round " << round;
            ASSERT_TRUE(input->open(inDevice)) << "round " << round;
            ASSERT_TRUE(input->start());
            // Each time under its own name: JACK renames a client whose name a client left
            // over still holds ("KVX Churn Out-01").
            ASSERT_TRUE(jack_port_by_name(churn.peer().client(), "KVX Churn Out:Churn Out"))
                << "round " << round;
            ASSERT_TRUE(jack_port_by_name(churn.peer().client(), "KVX Churn In:Churn In"))
                << "round " << round;
            if (round % 2)
                input->close(); // both orders
            output->close();
            input->close();
        }
        if (sender.joinable()) {
            sender.request_stop();
            sender.join();
        }
        EXPECT_EQ(g_portUnregisters.load(), 0) << "a port was unregistered instead of closed";
        EXPECT_GE(churn.changes(), 20) << "the graph hardly changed meanwhile";
        const char **left = jack_get_ports(churn.peer().client(), "^KVX Churn", nullptr, 0);
        EXPECT_EQ(left, nullptr) << left[0];
        jack_free(left);

        // The port still works once the churn is over: the other program hears it. The
        // server may still be waiting on the answers of the last closed clients (see above),
        // so the message is given time, and is sent again if it went missing in an xrun.
        churn.stop();
        ASSERT_TRUE(output->open(outDevice));
        const uint8_t noteOff[] = { 0x80, 0x3C, 0x00 };
        EXPECT_TRUE(retriedOnXruns(*xruns, 3, [&] {
            const int heardBefore = churn.peer().received();
            EXPECT_TRUE(output->send(noteOff, sizeof noteOff));
            return waitUntil([&] { return churn.peer().received() > heardBefore; }, 10000);
        }));
        output->close();
    }
    EXPECT_EQ(openFileCount(), filesBefore) << "a JACK client was left open";
}

// The ALSA sequencer's ports go through RtMidi's C interface. This machine has no
// sequencer, so the same calls go through RtMidi's JACK back end here: list, open, send,
// hear and close, against another program's ports.
TEST_F(JackMidiTest, RtMidiPortsListOpenSendAndHearThroughItsInterface)
{
    RawJackMidiClient peer("rtpeer", server->name(), true);
    ASSERT_TRUE(peer.ok());
    const uint8_t note[] = { 0x90, 0x3C, 0x64 };

    midi::RtMidiOutputPort out(QStringLiteral("Rt Out"), midi::MidiApi::Jack);
    const int listener = indexOf(out, QStringLiteral("rtpeer:in"));
    ASSERT_GE(listener, 0);
    EXPECT_FALSE(out.open(out.deviceCount() + 5));
    ASSERT_TRUE(out.open(listener));
    EXPECT_TRUE(out.devicePresent());
    EXPECT_TRUE(retriedOnXruns(*xruns, 3, [&] {
        const int before = peer.received();
        EXPECT_TRUE(out.send(note, sizeof note));
        return waitUntil([&] { return peer.received() > before; }, 3000);
    }));
    out.close();
    EXPECT_FALSE(out.isOpen());
    EXPECT_FALSE(out.send(note, sizeof note));

    midi::RtMidiInputPort in(QStringLiteral("Rt In"), midi::MidiApi::Jack);
    const int sender = indexOf(in, QStringLiteral("rtpeer:out"));
    ASSERT_GE(sender, 0);
    ASSERT_TRUE(in.open(sender));
    ASSERT_TRUE(in.start());
    EXPECT_TRUE(retriedOnXruns(*xruns, 3, [&] {
        EXPECT_TRUE(peer.sendInOnePeriod({ { 0x90, 0x3C, 0x64 } }));
        return waitUntil([&] { return in.queuedCount() >= 1; }, 3000);
    }));
    ASSERT_GE(in.queuedCount(), 1);
    const midi::MidiInMessage *m = in.head();
    EXPECT_EQ((std::array { m->status, m->data1, m->data2 }),
              (std::array<uint8_t, 3> { 0x90, 0x3C, 0x64 }));
    in.close();
    EXPECT_EQ(in.state(), midi::MidiInputPort::Closed);
}

} // namespace
} // namespace kvx::test
