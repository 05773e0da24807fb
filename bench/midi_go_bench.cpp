// MIDI note in -> GO fired on the UI thread, through a real JACK MIDI port on a private
// dummy server (256 frames at 48 kHz, 5.33 ms a period), against the same note handed to
// the input in-process on the loopback bus. Counters give the mean and worst latency in
// milliseconds; the goal is a worst case under one JACK period plus 2 ms.
#include "qt_bench_main.h"

#include "../tests/platform/audio/jack/jack_server.h"
#include "../tests/support/jack_midi_client.h"
#include "bench_smoke.h"

#include "cuelist/cue_list.h"
#include "cuelist/cue_list_control.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "platform/midi/loopback_midi.h"
#include "platform/midi/midi_input_port.h"
#include "platform/midi/rtmidi_ports.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

struct Rig
{
    explicit Rig(kvx::midi::MidiPortFactory &factory, int cueControlInPort)
    {
        cues.resize(3);
        for (int i = 0; i < 3; ++i) {
            cues[size_t(i)].cueNumber = QStringLiteral("%1.00").arg(i);
            cues[size_t(i)].nextCue = int16_t(i == 2 ? kvx::NO_NEXT_CUE : i + 1);
            cues[size_t(i)].listRow = int16_t(i + 1);
        }
        list.setCueArray(&cues);
        list.resetForNewShow();
        show.midiCueTriggers.assign(130, kvx::MidiCueTrigger {});
        show.midiCueTriggers[60].noteCue = 1;
        ms.noteTrig.fill(-1);
        ms.pcTrig.fill(-1);
        ms.cueControlInPort = int16_t(cueControlInPort);
        kvx::MidiInWiring w;
        w.factory = &factory;
        w.show = &show;
        w.midiSettings = &ms;
        w.cueList = &list;
        w.out = &out;
        w.control = &control;
        in = std::make_unique<kvx::MidiIn>(w);
        guard.start(100);
        QObject::connect(in.get(), &kvx::MidiIn::cueFired, [this](int) { fired = true; });
        in->MIDIINOpen();
    }

    // Sends with `send`, then runs the UI thread's event loop until the GO has fired;
    // -1 when it has not within a second (a message lost on a loaded machine).
    template<typename Send> double noteToGoMs(const Send &send)
    {
        fired = false;
        const auto t0 = Clock::now();
        send();
        while (!fired) {
            if (Clock::now() - t0 > std::chrono::seconds(1))
                return -1;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }

    // Wakes the event loop now and then, so a lost message cannot stall the wait.
    QTimer guard;

    std::vector<kvx::CueRecord> cues;
    kvx::CueList list;
    kvx::CueListModel rows { list };
    kvx::CueListOperator op { list, rows };
    kvx::CueListControl control { list, op };
    kvx::ShowData show;
    kvx::MidiSettings ms;
    kvx::midi::LoopbackMidiBus spare; // the outputs are not used here
    kvx::MidiOut out { &spare, &show, &ms };
    std::unique_ptr<kvx::MidiIn> in;
    bool fired = false;
};

struct Latency
{
    double total = 0;
    double worst = 0;
    int64_t count = 0;
    int64_t lost = 0;

    void add(benchmark::State &state, double ms)
    {
        if (ms < 0) {
            ++lost;
            state.SetIterationTime(1.0);
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        worst = std::max(worst, ms);
        ++count;
    }
    void report(benchmark::State &state) const
    {
        state.counters["mean_ms"] = count ? total / double(count) : 0;
        state.counters["worst_ms"] = worst;
        state.counters["lost"] = double(lost);
    }
};

void BM_LoopbackNoteToGo(benchmark::State &state)
{
    kvx::midi::LoopbackMidiBus bus;
    bus.addDevice(QStringLiteral("desk"));
    Rig rig(bus, 1);
    const QByteArray note("\x90\x3C\x64", 3);
    Latency latency;
    for (auto _ : state)
        latency.add(state, rig.noteToGoMs([&] { bus.inject(0, note); }));
    latency.report(state);
}
BENCHMARK(BM_LoopbackNoteToGo)
    ->UseManualTime()
    ->Iterations(kvx::bench::iterations(500))
    ->Unit(benchmark::kMillisecond);

void BM_JackNoteToGo(benchmark::State &state)
{
    kvx::audio::test::JackServer server(48000, 256, 2, "kvxmidi_");
    if (!server.up()) {
        state.SkipWithError("jackd did not come up");
        return;
    }
    qputenv("JACK_DEFAULT_SERVER", QByteArray::fromStdString(server.name()));
    // The outside sender: its own JACK client, found by the input like any device.
    kvx::test::JackMidiClient sender("benchsender", kvx::test::JackMidiClient::Out);
    kvx::midi::RtMidiPortFactory jack(kvx::midi::MidiApi::Jack);
    int device = -1;
    {
        const auto probe = jack.createInput(QStringLiteral("probe"));
        for (int i = 0; i < probe->deviceCount() && device < 0; ++i)
            if (probe->deviceName(i).value_or(QString()).contains(QLatin1String("benchsender")))
                device = i;
    }
    Rig rig(jack, device + 1);
    if (device < 0 || rig.in->MIDIInput1().state() != kvx::midi::MidiInputPort::Started) {
        state.SkipWithError("cue-control port did not open on JACK");
        return;
    }
    const uint8_t note[] = { 0x90, 0x3C, 0x64 };
    Latency latency;
    for (auto _ : state)
        latency.add(state, rig.noteToGoMs([&] { sender.send(note, sizeof note); }));
    latency.report(state);
    state.counters["period_ms"] = 256.0 * 1000.0 / 48000.0;
}
BENCHMARK(BM_JackNoteToGo)
    ->UseManualTime()
    ->Iterations(kvx::bench::iterations(500))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runWithApp(argc, argv);
}
