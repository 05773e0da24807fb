// Bringing audio into a show: converting a long 44.1 kHz stereo MP3 and FLAC to a 48 kHz
// 24-bit WAV through our pipeline on a worker thread (real-time factor, and the longest gap
// of a UI-like loop polling its progress meanwhile) beside sox doing the same conversion
// (very high quality resampling) in the same run; and the analysis of a drop of 64 files
// against 20 keyword rules.
#include "audio/setup/add_audio_file.h"
#include "audio/setup/audio_converter_pipeline.h"
#include "audio/setup/dropped_import.h"
#include "bench_smoke.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "support/run_program.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

using namespace kvx;

namespace {

using Clock = std::chrono::steady_clock;

double sourceSeconds()
{
    return bench::smoke() ? 5.0 : 600.0;
}

// The two sources, made once: sox synthesises a FLAC, ffmpeg encodes it to MP3.
struct Sources
{
    QTemporaryDir dir;
    QString flac = dir.filePath(QStringLiteral("long.flac"));
    QString mp3 = dir.filePath(QStringLiteral("long.mp3"));
    bool ok = false;
    Sources()
    {
        const QString seconds = QString::number(sourceSeconds());
        ok = test::runProgram("sox",
                              { "-n", "-r", "44100", "-c", "2", "-b", "16", flac, "synth", seconds,
                                "sine", "220-880", "sine", "330", "vol", "0.5" })
            && test::runProgram("ffmpeg", { "-v", "error", "-y", "-i", flac, "-b:a", "192k", mp3 });
    }
};

Sources &sources()
{
    static Sources s;
    return s;
}

const QString &sourceOf(const benchmark::State &state)
{
    return state.range(0) == 0 ? sources().mp3 : sources().flac;
}

void BM_ConvertTo48k24(benchmark::State &state)
{
    if (!sources().ok) {
        state.SkipWithError("sox or ffmpeg could not make the sources");
        return;
    }
    const QString out = sources().dir.filePath(QStringLiteral("ours.wav"));
    double worstGapMs = 0;
    for (auto _ : state) {
        QFile::remove(out);
        AudioConverterPipeline pipeline;
        if (!pipeline.openSource(sourceOf(state))
            || !pipeline.prepare(out, 48000, audio::WavSampleFormat::Pcm24)) {
            state.SkipWithError("the pipeline refused the source");
            return;
        }
        AudioConverterPipeline::Outcome outcome = AudioConverterPipeline::Outcome::Failed;
        std::atomic<bool> done { false };
        std::thread worker([&] {
            outcome = pipeline.run();
            done = true;
        });
        // What the converter window's UI thread does meanwhile: read the position often.
        auto last = Clock::now();
        while (!done) {
            benchmark::DoNotOptimize(pipeline.positionBytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const auto now = Clock::now();
            worstGapMs = std::max(worstGapMs,
                                  std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
        worker.join();
        if (pipeline.finish(outcome, true).isEmpty())
            state.SkipWithError("no file was made");
    }
    state.counters["realtime_x"] = benchmark::Counter(sourceSeconds() * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    state.counters["worst_ui_gap_ms"] = worstGapMs;
}
BENCHMARK(BM_ConvertTo48k24)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("flac")
    ->Iterations(bench::iterations(2))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SoxSameConversion(benchmark::State &state)
{
    if (!sources().ok) {
        state.SkipWithError("sox or ffmpeg could not make the sources");
        return;
    }
    const QString out = sources().dir.filePath(QStringLiteral("sox.wav"));
    for (auto _ : state) {
        if (!test::runProgram("sox", { sourceOf(state), "-b", "24", out, "rate", "-v", "48000" }))
            state.SkipWithError("sox failed");
    }
    state.counters["realtime_x"] = benchmark::Counter(sourceSeconds() * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoxSameConversion)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("flac")
    ->Iterations(bench::iterations(2))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DropAnalysis64Files20Rules(benchmark::State &state)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    show.cueArray.resize(3);
    show.playerEntries.redim(kShowPlayers, 1);
    show.cueArray[1].playerColumn = 1;
    for (int p = 1; p <= 64; p += 7)
        show.playerEntries.entry(p, 1).fileName = QStringLiteral("held.wav");
    show.keywordRules.resize(1);
    for (int r = 1; r <= 20; ++r) {
        KeywordRule rule;
        rule.keyword = QStringLiteral("kw%1_").arg(r);
        // Half the rules name ranges of one to six players.
        if (r % 2 == 0) {
            rule.playerFrom = int16_t(1 + (r * 3) % 58);
            rule.playerTo = int16_t(rule.playerFrom + r % 6);
        }
        show.keywordRules.push_back(rule);
    }
    QStringList files;
    for (int f = 1; f <= 64; ++f)
        files << QStringLiteral("/show/media/act%1/kw%2_take%3.wav").arg(f % 3).arg(f % 25).arg(f);
    AudioFileAdder adder(show);
    DroppedImport dropImport(show, adder, kShowPlayers);
    int reviews = 0;
    dropImport.showImportLayout = [&reviews] {
        ++reviews;
    };
    for (auto _ : state)
        dropImport.importDroppedFiles(files, 1, 1, 2); // Ctrl: the review, nothing imported
    state.counters["unplaced"] = dropImport.importUnplacedCount;
    benchmark::DoNotOptimize(reviews);
} // namespace
BENCHMARK(BM_DropAnalysis64Files20Rules)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(bench::minTime(0.5));

} // namespace

BENCHMARK_MAIN();
