// How much faster than real time each back end decodes a file to float frames.
#include "platform/audio/decode/decoder.h"

#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Length handed to sox's synth; the speed figure doesn't use it, as it counts the frames that come
// out of the decoder.
constexpr int kSeconds = 30;

// Test files made once per run by sox (and ffmpeg for M4A).
struct Files
{
    // Declared first, so the directory exists before the initialisers below write into it, and it
    // is destroyed after the paths.
    QTemporaryDir dir;
    // sox puts options before the file they describe: -n is the empty input, and the rate,
    // channels and format apply to the output. Any exit code but 0, also when sox can't be
    // started, gives an empty path.
    QString make(const QString &name, const QStringList &format)
    {
        const QString path = dir.filePath(name);
        QStringList args{QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                         QStringLiteral("-c"), QStringLiteral("2")};
        args << format << path << QStringLiteral("synth") << QString::number(kSeconds)
             << QStringLiteral("sine") << QStringLiteral("1000") << QStringLiteral("vol")
             << QStringLiteral("0.5");
        return QProcess::execute(QStringLiteral("sox"), args) == 0 ? path : QString();
    }
    QString makeM4a()
    {
        const QString path = dir.filePath(QStringLiteral("t.m4a"));
        // Encodes the finished WAV, so wav must stay declared above m4a. With an empty wav, ffmpeg
        // fails and m4a is empty too.
        const QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                               QStringLiteral("error"), QStringLiteral("-y"),
                               QStringLiteral("-i"), wav, QStringLiteral("-c:a"),
                               QStringLiteral("aac"), path};
        return QProcess::execute(QStringLiteral("ffmpeg"), args) == 0 ? path : QString();
    }
    QString wav = make(QStringLiteral("t.wav"), {QStringLiteral("-b"), QStringLiteral("16")});
    QString flac = make(QStringLiteral("t.flac"), {QStringLiteral("-b"), QStringLiteral("16")});
    QString mp3 = make(QStringLiteral("t.mp3"), {});
    QString m4a = makeM4a();
};

// The first call makes all four files, even when a filter picks one benchmark. It happens while
// decodeFile's argument is evaluated, so outside the timed loop.
Files &files()
{
    static Files f;
    return f;
}

void decodeFile(benchmark::State &state, const QString &path)
{
    if (path.isEmpty()) {
        state.SkipWithError("could not make the test file");
        return;
    }
    // Room for 4096 stereo frames; read takes and returns frames, not samples.
    std::vector<float> block(4096 * 2);
    double audioSeconds = 0;
    for (auto _ : state) {
        // Opening is timed with the decoding, and each pass needs a fresh decoder to start at
        // frame 0.
        auto d = kvx::audio::openDecoder(path);
        if (!d) {
            state.SkipWithError("decoder did not open");
            return;
        }
        int64_t frames = 0;
        for (int64_t n; (n = d->read(block.data(), 4096)) > 0;)
            frames += n;
        benchmark::DoNotOptimize(block.data());
        audioSeconds += double(frames) / d->info().sampleRate;
    }
    // kIsRate divides the sum by the elapsed time, wall time here through UseRealTime: 10 passes
    // of 30 s in 0.5 s give 600.
    state.counters["decode_realtime_factor"] =
        benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}

void BM_DecodeWav(benchmark::State &state) { decodeFile(state, files().wav); }
void BM_DecodeFlac(benchmark::State &state) { decodeFile(state, files().flac); }
void BM_DecodeMp3(benchmark::State &state) { decodeFile(state, files().mp3); }
void BM_DecodeM4a(benchmark::State &state) { decodeFile(state, files().m4a); }

} // namespace

BENCHMARK(BM_DecodeWav)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeFlac)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeMp3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeM4a)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
