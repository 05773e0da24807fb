// MIDI Time Code from another process (mtc_sender.py, python3-rtmidi) on a JACK MIDI port of
// a private dummy server, into the program's timecode input, its timecode clock and the
// real cue list. Every wait is bounded; the sender and the server are stopped whatever
// happens. The time from each quarter frame's send to the clock having taken it (and the
// trigger lookup with it) is measured against a plain JACK MIDI reader of the same port and
// printed at the end as the speed figure.
#include "../../platform/audio/jack/jack_server.h"
#include "support/jack_midi_client.h"
#include "support/script_peer.h"

#include "cuelist/cue_list.h"
#include "cuelist/cue_list_control.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "platform/midi/midi_input_port.h"
#include "platform/midi/rtmidi_ports.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/timecode_clock.h"

#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace kvx::test {
namespace {

using SteadyClock = std::chrono::steady_clock;

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               SteadyClock::now().time_since_epoch())
        .count();
}

// Runs the event loop (woken at least every 2 ms) until `done` or `timeoutMs` has passed.
bool pumpUntil(const std::function<bool()> &done, int timeoutMs)
{
    QTimer guard;
    guard.start(2);
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The outside MTC source. Ends with "quit", or is killed when it does not end in time.
class MtcSender : public ScriptPeer
{
public:
    explicit MtcSender(const std::string &server)
        : ScriptPeer(QStringLiteral("tests/triggers/mtc/mtc_sender.py"), {}, server)
    {
        awaitReady([this](int ms) { return nextLine(ms); });
    }

    // The next line, read while the event loop keeps running; empty after `timeoutMs`.
    QString nextLine(int timeoutMs)
    {
        pumpUntil([this] { return m_process.canReadLine() || !isRunning(); }, timeoutMs);
        if (!m_process.canReadLine())
            return {};
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }
    // Streams `count` quarter frames from the sequence starting on absolute frame `frame`
    // and returns the send time of each (steady-clock nanoseconds); empty on a timeout.
    std::vector<int64_t> stream(int frame, int count)
    {
        command(QStringLiteral("stream %1 %2").arg(frame).arg(count));
        const QString line = nextLine(count * 10 + 15000);
        std::vector<int64_t> times;
        if (!line.startsWith(QLatin1String("times ")))
            return times;
        const QStringList words = line.mid(6).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &w : words)
            times.push_back(w.toLongLong());
        return times;
    }
};

// A bare JACK MIDI reader of the same port: what the transport alone costs.
class PlainReader
{
public:
    static constexpr int kCapacity = 4096;

    bool open()
    {
        m_in = std::make_unique<JackMidiClient>("kvxref", JackMidiClient::In,
                                                &PlainReader::received, this);
        return m_in->ready() && m_in->connectTo("kvxmtc:out");
    }
    void reset() { m_count = 0; }
    int count() const { return m_count.load(); }
    int64_t at(int i) const { return m_times[size_t(i)]; }

private:
    // JACK's MIDI thread: one store and one counter step, nothing else.
    static void received(const uint8_t *, std::size_t, void *self)
    {
        auto *r = static_cast<PlainReader *>(self);
        const int i = r->m_count.load(std::memory_order_relaxed);
        if (i < kCapacity) {
            r->m_times[size_t(i)] = nowNs();
            r->m_count.store(i + 1, std::memory_order_release);
        }
    }

    std::array<int64_t, kCapacity> m_times {};
    std::atomic<int> m_count { 0 };
    // Last, so that it closes (and its callbacks end) before what they write to goes.
    std::unique_ptr<JackMidiClient> m_in;
};

struct Figures
{
    std::vector<double> program; // send -> the clock has taken the quarter frame
    std::vector<double> plain; // send -> a bare reader has it
    std::vector<double> fired; // send -> the cue's events went out
};

class MtcJackTest : public ::testing::Test
{
public:
    static constexpr int kTriggerCue = 2;

    static void SetUpTestSuite()
    {
        server = audio::test::JackServer::startPatiently(48000, 256, 2, "kvxtc3_", 12);
        if (!server)
            return;
        qputenv("JACK_DEFAULT_SERVER", QByteArray::fromStdString(server->name()));
        sender = std::make_unique<MtcSender>(server->name());
        plain = std::make_unique<PlainReader>();
        plainOpen = sender->ready() && plain->open();
    }
    static void TearDownTestSuite()
    {
        printFigures();
        plain.reset();
        sender.reset();
        server.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(server) << "jackd did not come up";
        ASSERT_TRUE(sender->ready()) << "the python3-rtmidi sender did not start";
        ASSERT_TRUE(plainOpen) << "kvxmtc:out is not listed";
        settings() = Settings {};

        // Header and cues 1..3 in order; cue 2 is triggered at 00:00:10:15.
        show.cueArray.assign(4, CueRecord {});
        for (int i = 0; i < 4; ++i) {
            CueRecord &c = show.cueArray[size_t(i)];
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.nextCue = int16_t(i == 3 ? NO_NEXT_CUE : i + 1);
            c.prevCue = int16_t(i == 0 ? 0 : i - 1);
            c.listRow = int16_t(i + 1);
            c.midiEvent = 1; // the cue list's MIDI step shows the moment a cue fires
        }
        CueRecord &t = show.cueArray[kTriggerCue];
        t.triggerType = 3;
        t.triggerSeconds = 10;
        t.triggerFrames = 15;
        list.setCueArray(&show.cueArray);
        list.hooks().cueMidi = [this] {
            fires.push_back({ list.state().currentCueIndex, received, lastData, tc.shownTime(),
                              tc.runningTime(), nowNs() });
            return true;
        };
        list.resetForNewShow();
        tc.buildTable();

        // The program's timecode input on the sender's port.
        const auto probe = jack.createInput(QStringLiteral("probe"));
        for (int i = 0; i < probe->deviceCount(); ++i)
            if (probe->deviceName(i).value_or(QString()).contains(QLatin1String("kvxmtc:out")))
                ms.mtcInPort = int16_t(i + 1);
        ASSERT_GE(ms.mtcInPort, 1) << "kvxmtc:out not listed";
        out = std::make_unique<MidiOut>(&jack, &show, &ms);
        MidiIn::Wiring w;
        w.factory = &jack;
        w.show = &show;
        w.midiSettings = &ms;
        w.cueList = &list;
        w.out = out.get();
        in = std::make_unique<MidiIn>(w);
        receivedAt.assign(PlainReader::kCapacity, 0);
        in->hooks().qframe = [this](int data) {
            if (size_t(received) < receivedAt.size())
                receivedAt[size_t(received)] = nowNs();
            ++received;
            lastData = data;
            tc.qframe(data);
        };
        in->hooks().fframe
            = [this](const QString &h, const QString &m, const QString &s, const QString &f) {
                  tc.fframe(h, m, s, f);
              };
        in->MIDIINOpen();
        ASSERT_EQ(in->MIDIInput2().state(), midi::MidiInputPort::Started);
        plain->reset();
    }
    void TearDown() override
    {
        in.reset();
        out.reset();
        settings() = Settings {};
    }

    // Streams and waits (bounded) until the program has taken every quarter frame; then
    // adds the stream's latencies to the figures. A JACK client that misses a cycle of an
    // overloaded machine loses that cycle's messages: such a stream adds no figures, and
    // the checks below pin the firing frame by its content, not by counting.
    // `complete` tells whether the program took the whole stream.
    void streamAndTake(int frame, int count)
    {
        const int before = received;
        const int plainBefore = plain->count();
        complete = false;
        plainLost = false;
        const std::vector<int64_t> sent = sender->stream(frame, count);
        ASSERT_EQ(int(sent.size()), count) << "the sender did not report its stream";
        complete = pumpUntil([&] { return received - before >= count; }, 1000);
        pumpUntil([&] { return plain->count() - plainBefore >= count; }, complete ? 200 : 0);
        plainLost = plain->count() - plainBefore != count;
        if (!complete || plainLost) {
            std::printf("quarter frames lost under load: program %d (%llu dropped by its "
                        "queue), plain reader %d of %d\n",
                        received - before,
                        static_cast<unsigned long long>(in->MIDIInput2().droppedCount()),
                        plain->count() - plainBefore, count);
            return;
        }
        for (int i = 0; i < count; ++i) {
            figures.program.push_back(double(receivedAt[size_t(before + i)] - sent[size_t(i)])
                                      / 1e6);
            figures.plain.push_back(double(plain->at(plainBefore + i) - sent[size_t(i)]) / 1e6);
        }
        for (const Fire &f : fires)
            if (f.receivedCount > before && f.receivedCount <= before + count)
                figures.fired.push_back(double(f.atNs - sent[size_t(f.receivedCount - before - 1)])
                                        / 1e6);
    }

    // A stream with a gap (a JACK client of an overloaded machine missed a cycle) says
    // nothing about the rule unless its outcome is the one a whole stream gives: then the
    // clock and the cue list start again from their load state, and the streams are sent
    // again, up to five times. A stream that the plain reader lost too was dropped by the
    // loaded machine, not the program: such streams do not count against the five, up to
    // twenty sends in all.
    template<typename Streams, typename Outcome>
    void untilComplete(const Streams &streams, const Outcome &asWhole)
    {
        int programAlone = 0;
        for (int attempt = 0; attempt < 20 && programAlone < 5; ++attempt) {
            tc.reset();
            list.resetForNewShow();
            tc.buildTable();
            fires.clear();
            received = 0;
            streams();
            if (complete || asWhole() || HasFatalFailure())
                return;
            if (!plainLost)
                ++programAlone;
        }
        FAIL() << "every stream lost quarter frames";
    }
    bool firedAtTheKey() const
    {
        return fires.size() == 1 && fires[0].data == 0x40 && fires[0].running == time(0, 0, 10, 13);
    }

    static TimecodeTime time(int h, int m, int s, int f) { return { f, s, m, h }; }

    static void printFigures()
    {
        const auto line = [](const char *what, std::vector<double> v) {
            if (v.empty())
                return;
            double sum = 0;
            for (double d : v)
                sum += d;
            std::printf("  %-48s mean %6.2f ms  worst %6.2f ms  (n=%zu)\n", what,
                        sum / double(v.size()), *std::max_element(v.begin(), v.end()), v.size());
        };
        std::printf(
            "MTC at 25 fps through JACK MIDI (dummy server, 256 frames at 48 kHz); the\n"
            "rule fires on the quarter frame sent during the frame before the key,\n"
            "so a cue fired within 40 ms of that send is out before the key's frame begins:\n");
        line("quarter frame sent -> taken by the clock", figures.program);
        line("quarter frame sent -> plain JACK reader", figures.plain);
        line("quarter frame sent -> trigger cue fired", figures.fired);
        if (!figures.program.empty() && !figures.plain.empty()) {
            double p = 0, r = 0;
            for (double d : figures.program)
                p += d;
            for (double d : figures.plain)
                r += d;
            std::printf("  mean ratio program / plain reader: %.2f\n", r > 0 ? p / r : 0.0);
        }
    }

    struct Fire
    {
        int cue;
        int receivedCount; // quarter frames the clock had taken, the firing one included
        int data; // the data byte of the quarter frame that fired
        TimecodeTime shown;
        TimecodeTime running;
        int64_t atNs;
    };

    static inline std::unique_ptr<audio::test::JackServer> server;
    static inline std::unique_ptr<MtcSender> sender;
    static inline std::unique_ptr<PlainReader> plain;
    static inline bool plainOpen = false;
    static inline Figures figures;

    midi::RtMidiPortFactory jack { midi::MidiApi::Jack };
    ShowData show;
    MidiSettings ms;
    CueList list;
    CueListModel rows { list };
    CueListOperator op { list, rows };
    CueListControl control { list, op };
    TimecodeClock tc { &show, &control };
    std::unique_ptr<MidiOut> out;
    std::unique_ptr<MidiIn> in;
    int received = 0;
    int lastData = -1;
    bool complete = false;
    bool plainLost = false; // the plain reader missed part of the last stream too
    std::vector<int64_t> receivedAt;
    std::vector<Fire> fires;
};

// Absolute frame numbers at 25 fps: 00:00:09:00 is 225, the trigger 00:00:10:15 is 265.
constexpr int kNineSeconds = 225;

TEST_F(MtcJackTest, AStreamAcrossTheTriggerFiresItOnceAtTheFrameBeforeIt)
{
    // Two seconds, 00:00:09:00 to 00:00:11:00.
    untilComplete([this] { streamAndTake(kNineSeconds, 200); }, [this] { return firedAtTheKey(); });
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_EQ(fires[0].cue, kTriggerCue);
    // The shown time runs two frames ahead of the running one, which pieces 0 and 4 step
    // on from the last assembled time. The key is reached at piece 4 (minutes low, 0x40)
    // of the sequence that starts on 00:00:10:13, sent during frame 10:14: the 157th
    // quarter frame of the stream.
    EXPECT_EQ(fires[0].data, 0x40);
    EXPECT_EQ(fires[0].running, time(0, 0, 10, 13));
    EXPECT_EQ(fires[0].shown, time(0, 0, 10, 15));
    if (complete)
        EXPECT_EQ(fires[0].receivedCount, 157);
    EXPECT_EQ(tc.frameRate(), 25);
}

TEST_F(MtcJackTest, AStreamThatJumpsOverTheTriggerFiresNothing)
{
    // 00:00:09:00 to 00:00:10:07, then a locate to 00:00:11:00 and on.
    // A gap cannot make a key fire that the time jumps over, so every stream counts here.
    streamAndTake(kNineSeconds, 128);
    streamAndTake(kNineSeconds + 50, 80);
    EXPECT_TRUE(fires.empty());
    // The stream after the locate was taken (it ends on 00:00:11:18).
    EXPECT_GE(TimecodeClock::keyOf(tc.runningTime()), QStringLiteral("00001100"));
}

TEST_F(MtcJackTest, RunsThatStopJustPastTheTriggerFireItEveryTime)
{
    // From the sequence of 00:00:10:09: assembled once, the key is reached at piece 4 of
    // the sequence of 00:00:10:13, the 21st quarter frame. Twenty runs give the figure of
    // quarter frame sent -> cue fired.
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        untilComplete([this] { streamAndTake(kNineSeconds + 34, 21); },
                      [this] { return firedAtTheKey(); });
        EXPECT_TRUE(firedAtTheKey());
        if (complete)
            EXPECT_EQ(fires[0].receivedCount, 21);
    }
}

TEST_F(MtcJackTest, AFullFrameSetsTheTimeAndLandingOnTheTriggerFiresItOnce)
{
    // The non-real-time dummy server drops the MIDI of a cycle it reports as an xrun: a
    // full frame is sent again until it is seen (sending one twice changes nothing).
    const auto sendUntil = [this](const QString &command, const std::function<bool()> &seen) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            sender->command(command);
            if (pumpUntil(seen, 1000))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(sendUntil(QStringLiteral("full 1 2 3 4"),
                          [this] { return tc.timecodeText() == QLatin1String("01:02:03:04"); }));
    EXPECT_EQ(tc.runningTime(), time(1, 2, 3, 4));
    EXPECT_TRUE(fires.empty());

    ASSERT_TRUE(sendUntil(QStringLiteral("full 0 0 10 15"), [this] { return !fires.empty(); }));
    EXPECT_EQ(fires[0].cue, kTriggerCue);
    // The same time again is no change of key; the next frame proves it was taken.
    sender->command(QStringLiteral("full 0 0 10 15"));
    ASSERT_TRUE(sendUntil(QStringLiteral("full 0 0 10 16"),
                          [this] { return tc.timecodeText() == QLatin1String("00:00:10:16"); }));
    EXPECT_EQ(fires.size(), 1u);
}

} // namespace
} // namespace kvx::test
