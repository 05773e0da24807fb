// The sequence editor: its grid (filling 32,000 events from memory, goal under 200 ms; 10,000
// single adds each placed by the sort, goal under 2 s in all; removing one kind from 30,000
// rows, goal under 100 ms), a recording of 10,000 messages fed as the input would at 1,000 a
// second into the editor and its window (counters: mean, p99 and max in ms of each message's
// handling and each event-loop pass between them, goal no stall over 20 ms), and the test
// playback's send timing on its sending thread (an event every 10 ms for 10 s; counters mean, p99,
// max in ms of the hand-over against the due time; goal p99 <= 2 ms, max <= 5 ms).
#include "../tests/midi/sequences/timing_summary.h"
#include "bench_smoke.h"
#include "qt_bench_main.h"

#include "midi/sequences/seq_edit_ops.h"
#include "midi/sequences/seq_editor.h"
#include "midi/sequences/seq_file.h"
#include "midi/sequences/sequence_memory.h"
#include "midi/sequences/ui/seq_editor_window.h"
#include "midi/sequences/ui/seq_event_dialog.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <random>

namespace {

using namespace kvx;

SeqEvent eventAt(int ms, int note)
{
    SeqEvent b;
    b.hours = int16_t(ms / 3600000);
    b.minutes = int16_t(ms / 60000 % 60);
    b.seconds = int16_t(ms / 1000 % 60);
    b.milliseconds = int16_t(ms % 1000);
    b.timeFromZero = ms;
    b.channel = int16_t(note % 2 + 1);
    b.kind = int16_t(note % 2);
    b.data1 = int16_t(note % 128);
    b.data2 = 100;
    b.status = uint8_t(note % 2 ? 0x91 : 0x80);
    return b;
}

SequenceSender g_quietSender { [](uint8_t, uint8_t, uint8_t, int, int64_t) {
} };

void BM_GridFillFromArray32000(benchmark::State &state)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    SequenceMemory memory(show);
    QTemporaryDir dir;
    DynamicArray<SeqEvent> a;
    a.redim(seqfile::kHeaderLast + 32000);
    for (int i = 0; i < 32000; ++i)
        a[seqfile::kFirstEvent + i] = eventAt(i * 10, i);
    const QString path = dir.filePath(QStringLiteral("big.kms"));
    seqfile::write(path, a);
    const int entry = memory.openSequence(path, QStringLiteral("big.kms"));
    for (auto _ : state) {
        SeqEventGrid grid;
        grid.fillFromArray(memory, entry);
        benchmark::DoNotOptimize(grid.rowCount());
    }
}
BENCHMARK(BM_GridFillFromArray32000)->Unit(benchmark::kMillisecond);

void BM_GridSingleAdds10000(benchmark::State &state)
{
    std::mt19937 random(7);
    std::vector<int> times(10000);
    for (int &t : times)
        t = int(random() % 600000);
    for (auto _ : state) {
        SeqEditor editor(g_quietSender);
        for (int i = 0; i < 10000; ++i)
            editor.addEvent(eventAt(times[std::size_t(i)], i));
        benchmark::DoNotOptimize(editor.grid().rowCount());
    }
}
BENCHMARK(BM_GridSingleAdds10000)->Unit(benchmark::kMillisecond);

void BM_GridRemoveType30000(benchmark::State &state)
{
    SeqEventGrid full;
    for (int i = 0; i < 30000; ++i)
        full.appendRow(SeqEditor::rowOf(eventAt(i * 10, i)));
    for (auto _ : state) {
        state.PauseTiming();
        SeqEventGrid grid = full;
        state.ResumeTiming();
        seqedit::removeType(grid, 1, QStringLiteral("Note Off"));
        benchmark::DoNotOptimize(grid.rowCount());
    }
}
BENCHMARK(BM_GridRemoveType30000)->Unit(benchmark::kMillisecond);

void BM_RecordIntoTheWindow(benchmark::State &state)
{
    const int count = bench::smoke() ? 1000 : 10000;
    std::vector<double> perMessage;
    for (auto _ : state) {
        SeqEditor editor(g_quietSender);
        SeqEventDialog dialog(editor);
        SeqEditorWindow window(editor, dialog);
        editor.recMIDI();
        editor.startRecInput();
        // One message a millisecond, as the input hands them over; every pass of the event
        // loop in between is timed too, since that is where the window shows the new rows.
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer t;
        for (int i = 0; i < count; ++i) {
            while (clock.elapsed() < i) {
                t.start();
                QCoreApplication::processEvents();
                perMessage.push_back(double(t.nsecsElapsed()) / 1e6);
            }
            t.start();
            editor.recIncoming(0x90, i % 128, 100, i);
            perMessage.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        state.counters["rows"] = editor.grid().rowCount();
        editor.stopTransport();
    }
    const test::TimingSummary s = test::summarize(std::move(perMessage));
    state.counters["mean_ms"] = s.mean;
    state.counters["p99_ms"] = s.p99;
    state.counters["max_ms"] = s.max;
}
BENCHMARK(BM_RecordIntoTheWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TestPlaybackTiming(benchmark::State &state)
{
    const int count = bench::smoke() ? 100 : 1000;
    std::vector<int64_t> handed(static_cast<std::size_t>(count));
    std::atomic<std::size_t> n { 0 };
    SequenceSender sender([&](uint8_t, uint8_t, uint8_t, int, int64_t) {
        const std::size_t i = n.fetch_add(1);
        if (i < handed.size())
            handed[i] = SequenceSender::nowNs();
    });
    SeqEditor editor(sender);
    for (int i = 0; i < count; ++i)
        editor.addEvent(eventAt(i * 10, i));
    int64_t start = 0;
    for (auto _ : state) {
        n = 0;
        editor.select(0);
        editor.startTest();
        // Due times count from the zero the editor handed over with the events.
        start = sender.passStartNs(SeqEditor::kTestPlayer);
        while (!sender.finished(SeqEditor::kTestPlayer))
            QThread::msleep(20);
        editor.tick();
    }
    std::vector<double> errors;
    for (std::size_t i = 0; i < std::min(n.load(), handed.size()); ++i)
        errors.push_back(double(handed[i] - start) / 1e6 - 10.0 * double(i));
    const test::TimingSummary s = test::summarize(std::move(errors));
    state.counters["mean_ms"] = s.mean;
    state.counters["p99_ms"] = s.p99;
    state.counters["max_ms"] = s.max;
    state.counters["priority_raised"] = sender.priorityRaised() ? 1 : 0;
}
BENCHMARK(BM_TestPlaybackTiming)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return kvx::bench::runWithApp<QApplication>(argc, argv);
}
