// MIDI sequences: reading a 32,000-event ".kms" into memory (goal under 50 ms), and the
// sequence players' send timing through a real JACK MIDI port on a private dummy server
// (48 kHz, 256 frames, 5.33 ms a period): a sequence with an event every 10 ms plays to an
// in-process JACK listener that notes when each event arrived: the time of the frame it
// arrived at, on JACK's clock. An event's error is that arrival against GO plus the event's
// time from zero in the file. latency_ms is the median error (the constant: a JACK port sends
// each message one period after its time); jitter_p99_ms and jitter_max_ms are how far the
// errors stray from it, over_0.1ms how many stray further (goal for the sending thread: max
// <= 0.1 ms, every event at its own frame). send_* counters are the moments each message was
// handed to the port against when it was to be (a period before its due time on the sending
// thread), the program's own lateness. ref_* counters are a plain reference in the same run: a
// plain thread of its own (ordinary scheduling) that sleeps to each due time and hands the
// message to its own bare JACK MIDI port, which sends it at the start of the next period,
// heard by a second listener. Args: sending (0 the 1 ms tick of the user-interface thread, 1
// the sending thread) and load (1: a 900-cue list shown in its window is rebuilt once a
// second). --seconds=N sets the sequence's length (default 60; 1 in CI's smoke run).
#include "../tests/midi/sequences/timing_summary.h"
#include "../tests/platform/audio/jack/jack_server.h"
#include "../tests/support/jack_midi_client.h"
#include "bench_smoke.h"

#include "cuelist/cue_list.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/ui/cue_list_window.h"
#include "midi/ports/midi_out.h"
#include "midi/sequences/seq_file.h"
#include "midi/sequences/sequence_players.h"
#include "platform/midi/midi_output_port.h"
#include "platform/midi/rtmidi_ports.h"
#include "show/settings/midi_settings.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <thread>
namespace {

using namespace kvx;

DynamicArray<SeqEvent> everyTenMs(int count)
{
    DynamicArray<SeqEvent> a;
    a.redim(seqfile::kHeaderLast + count);
    seqfile::stampHeader(a, QStringLiteral("big.kms"), QStringLiteral("01/01/2030"));
    for (int i = 0; i < count; ++i) {
        SeqEvent &e = a[seqfile::kFirstEvent + i];
        e.timeFromZero = i * 10;
        // The data bytes number the event (modulo 16384), so a listener that misses one
        // still knows which ones it got.
        e.status = uint8_t(i % 2 ? 0x80 : 0x90);
        e.statusData1 = uint8_t((i >> 7) & 0x7F);
        e.statusData2 = uint8_t(i & 0x7F);
        e.comment = i % 10 == 0 ? QStringLiteral("marker") : QString();
    }
    return a;
}

void BM_ReadKms32000(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.kms"));
    seqfile::write(path, everyTenMs(32000));
    for (auto _ : state) {
        DynamicArray<SeqEvent> events;
        benchmark::DoNotOptimize(seqfile::read(path, events));
    }
}
BENCHMARK(BM_ReadKms32000)->Unit(benchmark::kMillisecond);

int g_seconds = 60;

// An in-process JACK MIDI input that notes when each message arrived (the time of its frame,
// on the monotonic clock) and its number.
struct Listener
{
    struct Arrival
    {
        int64_t ns = 0;
        int number = 0; // modulo 16384
    };
    Listener(std::size_t capacity, const std::string &client)
        : arrivals(capacity)
        , in(client, test::JackMidiClient::In, &Listener::onMessage, this)
    {
        offsetNs = in.clockOffsetNs();
    }
    // JACK's process thread.
    static void onMessage(const uint8_t *bytes, std::size_t length, void *self)
    {
        auto *l = static_cast<Listener *>(self);
        const std::size_t i = l->count.fetch_add(1);
        if (i < l->arrivals.size() && length == 3)
            l->arrivals[i]
                = { int64_t(l->in.eventTimeUs()) * 1000 - l->offsetNs, bytes[1] << 7 | bytes[2] };
    }
    std::vector<Arrival> arrivals;
    std::atomic<std::size_t> count { 0 };
    int64_t offsetNs = 0; // JACK's clock less the monotonic one
    // Last, so that it closes (and its callbacks end) before what they write to goes.
    test::JackMidiClient in;
};

// The plain reference: one JACK MIDI output on an ordinary thread of its own, sleeping to
// each absolute due time.
struct ReferenceSender
{
    bool connect(const std::string &listenerClient) { return out.connectTo(listenerClient + ":"); }
    void start(int64_t goNs, int count)
    {
        join();
        thread = std::thread([this, goNs, count] {
            for (int i = 0; i < count; ++i) {
                const int64_t due = goNs + int64_t(i) * 10 * 1000000;
                const timespec ts { time_t(due / 1000000000), long(due % 1000000000) };
                while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) { }
                const uint8_t m[3]
                    = { uint8_t(i % 2 ? 0x80 : 0x90), uint8_t((i >> 7) & 0x7F), uint8_t(i & 0x7F) };
                out.send(m, 3);
            }
        });
    }
    void join()
    {
        if (thread.joinable())
            thread.join();
    }
    ~ReferenceSender() { join(); }
    test::JackMidiClient out { "seqbenchrefout", test::JackMidiClient::Out };
    std::thread thread;
};

// Each arrival against its own event (10 ms apart from `go`); the number's lost high bits
// come from the time.
std::vector<double> arrivalErrors(const Listener &listener, int64_t go)
{
    const std::size_t got = std::min(listener.count.load(), listener.arrivals.size());
    std::vector<double> errors;
    for (std::size_t i = 0; i < got; ++i) {
        const Listener::Arrival &a = listener.arrivals[i];
        const double ms = double(a.ns - go) / 1e6;
        const int64_t wraps = std::llround((ms / 10.0 - a.number) / 16384.0);
        errors.push_back(ms - 10.0 * double(a.number + wraps * 16384));
    }
    return errors;
}

// A 900-cue list shown in its window; rebuilt once a second while loaded.
struct BusyCueList
{
    BusyCueList()
    {
        cues.resize(901);
        for (int i = 0; i <= 900; ++i) {
            CueRecord &c = cues[size_t(i)];
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.description = QStringLiteral("Cue number %1").arg(i);
            c.prevCue = int16_t(i - 1);
            c.nextCue = i == 900 ? NO_NEXT_CUE : int16_t(i + 1);
        }
        list.setCueArray(&cues);
        list.resetForNewShow();
        window.resize(700, 900);
        window.show();
        rebuilds.setInterval(1000);
        QObject::connect(&rebuilds, &QTimer::timeout, [this] {
            rows.rebuild();
            window.repaint();
        });
    }
    std::vector<CueRecord> cues;
    CueList list { settings() };
    CueListModel rows { list };
    CueListOperator op { list, rows };
    CueListWindow window { list, rows, op };
    QTimer rebuilds;
};

void BM_JackSendTiming(benchmark::State &state)
{
    const bool onThread = state.range(0) != 0;
    const bool loaded = state.range(1) != 0;
    const int seconds = bench::smoke() ? 1 : g_seconds;
    const int count = seconds * 100;
    constexpr int kPeriod = 256;
    audio::test::JackServer server(48000, kPeriod, 2, "kvxseqb_");
    if (!server.up()) {
        state.SkipWithError("jackd did not come up");
        return;
    }
    qputenv("JACK_DEFAULT_SERVER", QByteArray::fromStdString(server.name()));
    qputenv("JACK_NO_START_SERVER", "1");
    settings() = Settings {};
    ShowData show;
    Startup::initNewProgramShow(show, false);
    show.cueArray.push_back(CueRecord {});
    CueList cues(settings());
    cues.setCueArray(&show.cueArray);

    Listener listener(std::size_t(count) + 16, "seqbenchlisten");
    Listener refListener(std::size_t(count) + 16, "seqbenchreflisten");
    ReferenceSender reference;
    if (!reference.connect("seqbenchreflisten")) {
        state.SkipWithError("the reference did not reach its listener");
        return;
    }
    midi::RtMidiPortFactory factory(midi::MidiApi::Jack);
    MidiSettings midiSettings;
    MidiOut out(&factory, &show, &midiSettings);
    for (int i = 0; i < out.MIDIPortA().deviceCount(); ++i)
        if (out.MIDIPortA().deviceName(i).value_or(QString()).contains(u"seqbenchlisten"))
            show.midiPortASetting = int16_t(i + 2);
    out.OpenMIDI();
    if (!out.portAOpen()) {
        state.SkipWithError("port A did not open on the listener");
        return;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("timing.kms"));
    seqfile::write(path, everyTenMs(count));
    SequencePlayers players(show, cues);
    // When each message was handed to the port, to tell the program's lateness from the
    // server's (a period, and the listener's own scheduling).
    std::vector<int64_t> handed(std::size_t(count) + 16);
    std::atomic<std::size_t> handedCount { 0 };
    const auto noteHanded = [&handed, &handedCount] {
        const std::size_t i = handedCount.fetch_add(1);
        if (i < handed.size())
            handed[i] = SequenceSender::nowNs();
    };
    if (onThread)
        players.sendOnThread(
            [&](uint8_t s, uint8_t d1, uint8_t d2, int port, int64_t due) {
                noteHanded();
                out.sendShortAt(port, s, d1, d2, due);
            },
            [&out](int port) { return out.sendAheadNs(port); });
    else
        players.setSend([&](int s, int d1, int d2, const QString &port) {
            noteHanded();
            out.MIDISendNow(s, d1, d2, port);
        });
    const int seq = players.memory().openSequence(path, QStringLiteral("timing.kms"));
    show.seqAssignments.redimPreserve(1);
    show.seqAssignments(1, 1) = { int16_t(seq), 0, 0 };
    show.cueArray[1].sequenceRow = 1;
    cues.state().selectedCueIndex = 1;

    std::unique_ptr<BusyCueList> busy;
    if (loaded) {
        busy = std::make_unique<BusyCueList>();
        busy->rebuilds.start();
    }
    int64_t go = 0;
    for (auto _ : state) {
        go = SequenceSender::nowNs();
        players.cuePlay();
        reference.start(go, count);
        // The event loop sleeps between timer events, as the program's does; the last
        // messages cross the server's next period during the 100 ms after the end.
        QEventLoop loop;
        QTimer poll;
        int64_t ended = 0;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!ended && !players.isPlaying(1))
                ended = SequenceSender::nowNs();
            if (ended && SequenceSender::nowNs() - ended > 100 * 1000000LL)
                loop.quit();
        });
        poll.start(20);
        loop.exec();
        reference.join();
    }
    // The constant (the median error) and how far each error strays from it.
    const auto report = [&state](const std::string &prefix, std::vector<double> errors) {
        if (errors.empty())
            return;
        std::vector<double> sorted = errors;
        std::sort(sorted.begin(), sorted.end());
        const double latency = sorted[sorted.size() / 2];
        int over = 0;
        for (double &e : errors) {
            e = std::abs(e - latency);
            over += e > 0.1 ? 1 : 0;
        }
        state.counters[prefix + "over_0.1ms"] = over;
        const test::TimingSummary t = test::summarize(std::move(errors));
        state.counters[prefix + "latency_ms"] = latency;
        state.counters[prefix + "jitter_p99_ms"] = t.p99;
        state.counters[prefix + "jitter_max_ms"] = t.max;
    };
    report("", arrivalErrors(listener, go));
    report("ref_", arrivalErrors(refListener, go));
    state.counters["ref_arrived"]
        = double(std::min(refListener.count.load(), refListener.arrivals.size()));
    // Against the moment each was to be handed over: its due time, less the port's lead on
    // the sending thread.
    const double aheadMs = onThread ? double(out.sendAheadNs(0)) / 1e6 : 0.0;
    std::vector<double> sendErrors;
    for (std::size_t i = 0; i < std::min(handedCount.load(), handed.size()); ++i)
        sendErrors.push_back(double(handed[i] - go) / 1e6 - 10.0 * double(i) + aheadMs);
    if (!sendErrors.empty()) {
        const test::TimingSummary t = test::summarize(std::move(sendErrors));
        state.counters["send_mean_ms"] = t.mean;
        state.counters["send_p99_ms"] = t.p99;
        state.counters["send_max_ms"] = t.max;
    }
    state.counters["events"] = double(count);
    state.counters["arrived"] = double(std::min(listener.count.load(), listener.arrivals.size()));
    state.counters["period_ms"] = kPeriod * 1000.0 / 48000.0;
}
BENCHMARK(BM_JackSendTiming)
    ->ArgNames({ "thread", "load" })
    ->ArgsProduct({ { 1, 0 }, { 0, 1 } })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // --seconds=N: the timed sequence's length; taken out before the benchmark's own flags.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0)
            g_seconds = std::max(1, std::atoi(argv[i] + 10));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
