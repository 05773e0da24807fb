// GO plays sequences through the program's real MIDI outputs (RtMidi on JACK MIDI, a private
// dummy server) to outside listeners (python3-rtmidi) that note each message's arrival. The
// bytes and their order are checked; the timing errors are printed for the report (timing
// goals are benchmarks, not tests). Long periods (1024 frames, 21 ms) let a client of a
// loaded machine make its cycle: arrival times are known to a period only.
#include "../../../platform/audio/jack/jack_server.h"
#include "../timing_summary.h"
#include "support/jack_xruns.h"
#include "support/script_peer.h"

#include "cuelist/cue_list.h"
#include "midi/ports/midi_out.h"
#include "midi/sequences/seq_file.h"
#include "midi/sequences/sequence_players.h"
#include "platform/midi/midi_output_port.h"
#include "platform/midi/rtmidi_ports.h"
#include "show/settings/midi_settings.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

namespace kvx::test {
namespace {

// A listener that prints "<arrival ms> <hex bytes>" for every message.
class TimedListener : public ScriptPeer
{
public:
    TimedListener(const QString &client, const std::string &server)
        : ScriptPeer(QStringLiteral("tests/midi/ports/jack/midi_peer.py"),
                     { QStringLiteral("listen"), client, QStringLiteral("timed") }, server)
    {
        awaitReady([this](int ms) {
            while (!m_process.canReadLine())
                if (!m_process.waitForReadyRead(ms))
                    return QString();
            return QString::fromLatin1(m_process.readLine()).trimmed();
        });
    }
    struct Arrival
    {
        double ms;
        QByteArray bytes;
    };
    std::vector<Arrival> drain()
    {
        while (m_process.waitForReadyRead(0) || m_process.canReadLine()) {
            if (!m_process.canReadLine())
                continue;
            const QStringList words
                = QString::fromLatin1(m_process.readLine()).trimmed().split(u' ');
            Arrival a { words.value(0).toDouble(), {} };
            for (const QString &w : words.mid(1))
                a.bytes.append(char(w.toInt(nullptr, 16)));
            m_arrivals.push_back(a);
        }
        return m_arrivals;
    }

private:
    std::vector<Arrival> m_arrivals;
};

void runEventLoop(int ms)
{
    const QDeadlineTimer until(ms);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class SequenceJackTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        server = audio::test::JackServer::startPatiently(48000, 1024, 2, "kvxseq_");
        if (!server)
            return;
        qputenv("JACK_DEFAULT_SERVER", QByteArray::fromStdString(server->name()));
        qputenv("JACK_NO_START_SERVER", "1");
        listenA = std::make_unique<TimedListener>(QStringLiteral("seqlistenA"), server->name());
        listenB = std::make_unique<TimedListener>(QStringLiteral("seqlistenB"), server->name());
    }
    static void TearDownTestSuite()
    {
        listenA.reset();
        listenB.reset();
        server.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(server) << "jackd did not come up";
        ASSERT_TRUE(listenA->ready() && listenB->ready()) << "python3-rtmidi peer did not start";
        settings() = Settings {};
        Startup::initNewProgramShow(show, false);
        CueRecord cue;
        cue.cueNumber = QStringLiteral("1.00");
        show.cueArray.push_back(cue);
        cues.setCueArray(&show.cueArray);
        out = std::make_unique<MidiOut>(&factory, &show, &midiSettings);
        const auto index = [this](const QString &client) {
            midi::MidiOutputPort &port = out->MIDIPortA();
            for (int i = 0; i < port.deviceCount(); ++i)
                if (port.deviceName(i).value_or(QString()).contains(client))
                    return i;
            return -1;
        };
        show.midiPortASetting = int16_t(index(QStringLiteral("seqlistenA")) + 2);
        show.midiPortBSetting = int16_t(index(QStringLiteral("seqlistenB")) + 2);
        ASSERT_GE(show.midiPortASetting, 2);
        ASSERT_GE(show.midiPortBSetting, 2);
        out->OpenMIDI();
        ASSERT_TRUE(out->portAOpen() && out->portBOpen());
        players = std::make_unique<SequencePlayers>(show, cues);
        players->setSend([this](int s, int d1, int d2, const QString &port) {
            sentB += port == QLatin1String("B") ? 1 : 0;
            out->MIDISendNow(s, d1, d2, port);
        });
    }

    void goPlaysLoopsAndStops(const char *what);

    // Loads a sequence straight into memory through a file, as the manager does.
    int load(const QString &name, const DynamicArray<SeqEvent> &events)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(seqfile::write(path, events));
        return players->memory().openSequence(path, name);
    }

    // The listener's arrivals so far, once nothing more came for 300 ms.
    static std::size_t quiet(TimedListener &listener)
    {
        std::size_t n = listener.drain().size();
        for (;;) {
            runEventLoop(300);
            const std::size_t now = listener.drain().size();
            if (now == n)
                return n;
            n = now;
        }
    }

    static inline std::unique_ptr<audio::test::JackServer> server;
    static inline std::unique_ptr<TimedListener> listenA;
    static inline std::unique_ptr<TimedListener> listenB;
    midi::RtMidiPortFactory factory { midi::MidiApi::Jack };
    MidiSettings midiSettings;
    ShowData show;
    CueList cues { settings() };
    std::unique_ptr<MidiOut> out;
    std::unique_ptr<SequencePlayers> players;
    std::atomic<int> sentB { 0 }; // messages the players sent to port B
    QTemporaryDir dir;
};

DynamicArray<SeqEvent> sequence(const std::vector<std::array<int, 4>> &events)
{
    DynamicArray<SeqEvent> a;
    a.redim(seqfile::kHeaderLast + int32_t(events.size()));
    int r = seqfile::kFirstEvent;
    for (const auto &e : events) {
        a[r].timeFromZero = e[0];
        a[r].status = uint8_t(e[1]);
        a[r].statusData1 = uint8_t(e[2]);
        a[r].statusData2 = uint8_t(e[3]);
        ++r;
    }
    return a;
}

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

void report(const char *what, std::vector<double> errors)
{
    if (errors.empty())
        return;
    const TimingSummary t = summarize(std::move(errors));
    std::printf("%s: %zu events, error mean %.3f ms, p99 %.3f ms, max %.3f ms\n", what, t.count,
                t.mean, t.p99, t.max);
}

// GO on a row with A on player 1 (port A), a Stop on player 2 and a loop of B on player 3
// (port B); `what` names the sending path in the printed figures.
void SequenceJackTest::goPlaysLoopsAndStops(const char *what)
{
    // A: 150 events, one every 10 ms, notes on and off in turn, some at one time.
    std::vector<std::array<int, 4>> a;
    for (int i = 0; i < 150; ++i)
        a.push_back({ i * 10, i % 2 ? 0x80 : 0x90, 40 + i % 40, i % 2 ? 0 : 100 });
    a.push_back({ 1490, 0xB0, 7, 99 }); // a second event at the last time
    // B: a short loop for port B.
    const std::vector<std::array<int, 4>> b { { 0, 0xC1, 5, 0 }, { 40, 0xB1, 10, 64 } };
    const int seqA = load(QStringLiteral("a.kms"), sequence(a));
    const int seqB = load(QStringLiteral("b.kms"), sequence(b));
    show.seqAssignments.redimPreserve(1);
    show.seqAssignments(1, 1) = { int16_t(seqA), 0, 0 };
    show.seqAssignments(2, 1) = { 0, 0, 1 };
    show.seqAssignments(3, 1) = { int16_t(seqB), 1, 2 };
    show.cueArray[1].sequenceRow = 1;
    cues.state().selectedCueIndex = 1;

    // The non-real-time dummy server drops the MIDI of a cycle it reports as an xrun: a GO
    // whose listeners missed a message while it reported one is played again (five times in
    // all), once they are quiet (a late arrival of one attempt must not count in the next).
    const auto wantA = [&a](std::size_t i) {
        return bytesOf({ a[i][1], a[i][2], a[i][3] });
    };
    const auto wantB = [&b](std::size_t i) {
        const auto &e = b[i % 2];
        return e[1] >> 4 == 0xC ? bytesOf({ e[1], e[2] }) : bytesOf({ e[1], e[2], e[3] });
    };
    // The first arrival that is not the one wanted there (`count` when none is missing).
    const auto firstMiss
        = [](const std::vector<TimedListener::Arrival> &got, std::size_t count, const auto &want) {
              for (std::size_t i = 0; i < count; ++i)
                  if (i >= got.size() || got[i].bytes != want(i))
                      return i;
              return got.size() == count ? count : count + 1;
          };
    std::vector<TimedListener::Arrival> gotA, gotB;
    int sentBAtStop = 0;
    JackXrunCounter xruns(server->name());
    retriedOnXruns(xruns, 5, [&] {
        const std::size_t beforeA = quiet(*listenA);
        const std::size_t beforeB = quiet(*listenB);
        sentB = 0;
        players->cuePlay();
        runEventLoop(1800);
        // A starved machine ticks late, and the sequence ends with its last send.
        const QDeadlineTimer ends(5000);
        while (players->isPlaying(1) && !ends.hasExpired())
            runEventLoop(10);
        EXPECT_FALSE(players->isPlaying(1));
        const bool looping = players->isPlaying(3);
        EXPECT_TRUE(looping);
        players->stopAllSeq();
        runEventLoop(50); // a send the thread had begun before the stop
        sentBAtStop = sentB;
        quiet(*listenA);
        quiet(*listenB);
        const auto allA = listenA->drain();
        const auto allB = listenB->drain();
        gotA.assign(allA.begin() + long(beforeA), allA.end());
        gotB.assign(allB.begin() + long(beforeB), allB.end());
        const std::size_t missA = firstMiss(gotA, a.size(), wantA);
        const std::size_t missB = firstMiss(gotB, std::size_t(sentBAtStop), wantB);
        if (looping && missA == a.size() && missB == std::size_t(sentBAtStop))
            return true;
        std::printf("port A heard %zu of %zu (first miss %zu), port B %zu of %d (first miss "
                    "%zu)\n",
                    gotA.size(), a.size(), missA, gotB.size(), sentBAtStop, missB);
        return false;
    });
    ASSERT_EQ(gotA.size(), a.size());
    std::vector<double> errors;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(gotA[i].bytes.toHex(), wantA(i).toHex()) << i;
        // Against the first arrival: the listener's clock is not the program's.
        errors.push_back((gotA[i].ms - gotA[0].ms) - (a[i][0] - a[0][0]));
    }
    report((std::string(what) + ", port A, event times").c_str(), errors);

    // The loop on port B: the pattern repeats, each start one period (40 ms) after the last.
    ASSERT_GE(gotB.size(), 10u);
    EXPECT_EQ(gotB.size(), std::size_t(sentBAtStop));
    std::vector<double> loopErrors;
    for (std::size_t i = 0; i < gotB.size(); ++i) {
        EXPECT_EQ(gotB[i].bytes.toHex(), wantB(i).toHex()) << i;
        if (i % 2 == 0 && i >= 2)
            loopErrors.push_back(gotB[i].ms - gotB[i - 2].ms - 40.0);
    }
    report((std::string(what) + ", port B, loop periods").c_str(), loopErrors);
    // stopAllSeq sends nothing after it, no note-offs either.
    EXPECT_EQ(sentB, sentBAtStop);
}

TEST_F(SequenceJackTest, GoPlaysEachEventAtItsTimeLoopsWithoutAGapAndStopsSilently)
{
    goPlaysLoopsAndStops("1 ms tick");
}

TEST_F(SequenceJackTest, TheSendingThreadPlaysLoopsAndStopsTheSame)
{
    players->sendOnThread(
        [this](uint8_t s, uint8_t d1, uint8_t d2, int port, int64_t due) {
            sentB += port == 1 ? 1 : 0;
            out->sendShortAt(port, s, d1, d2, due);
        },
        [this](int port) { return out->sendAheadNs(port); });
    goPlaysLoopsAndStops("sending thread");
}

} // namespace
} // namespace kvx::test
