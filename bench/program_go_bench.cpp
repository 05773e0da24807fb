// A Space GO in the running program: kvxpro3 under Xvfb on a private JACK dummy server of 64
// playback ports at period 256, cues of one player and of sixty-four in turns, each player on
// a port of its own (32 buses, the two players of a bus panned hard left and right). The
// cues are fired one after the other, each the selected cue and so read ahead when its key
// goes out;
// the ports are captured beside a plain client asked to sound at the key. Per GO: the frames
// from the plain client's first sound to the first sound of the cue's slowest player.
// one_player_frames and players64_frames (medians), their worst, and periods_behind_one_player:
// the 64-player GO's median less the one-player GO's, in periods (goal: within one).
#include "../tests/audio/control/jack_capture.h"
#include "bench_smoke.h"
#include "support/program_on_jack.h"
#include "support/show_buses.h"

#include "audio/control/player_entry.h"
#include "audio/engine/audio_file_check.h"
#include "platform/audio/decode/wav_writer.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace kvx;
using test::XvfbProgram;

constexpr int kRate = 48000;
constexpr int kPeriod = 256;
constexpr int kPlayers = 64;
constexpr int kRounds = 40;

// Cue `number` of the show, playing `players` files (one port each).
void addCue(ShowData &show, int number, const std::vector<QString> &files, int players)
{
    const int index = int(show.cueArray.size());
    CueRecord c;
    c.cueNumber = QString::number(number);
    c.description = QStringLiteral("%1 players").arg(players);
    c.prevCue = int16_t(index - 1);
    c.nextCue = NO_NEXT_CUE;
    c.listRow = int16_t(index + 1);
    c.playerColumn = int16_t(show.playerEntries.addColumn());
    show.cueArray[size_t(index - 1)].nextCue = int16_t(index);
    show.cueArray.push_back(c);
    for (int p = 1; p <= players; ++p) {
        PlayerEntry &e = show.playerEntries.entry(p, c.playerColumn);
        e.filePath = files[size_t(p - 1)];
        e.fileName = e.filePath.mid(e.filePath.lastIndexOf(QLatin1Char('/')) + 1);
        e.fileDateTime = AudioFileCheck::fileDateText(e.filePath);
        e.inUse = -1;
        e.sampleRate = kRate;
        e.endMarker = kRate * 5;
        e.patch = int16_t((p + 1) / 2);
        e.pan = int16_t(players == 1 ? 0 : (p % 2 ? -100 : 100));
    }
}

// The show: a cue of one player and one of 64 for each round, in turns, over 64 files of 5 s
// (16-bit WAV, as most shows' are) in the run's folder. Empty when a file was not written.
std::optional<ShowData> roundsShow(const test::ProgramOnJack &run)
{
    std::vector<QString> files;
    const std::vector<float> frames(size_t(2 * kRate * 5), 0.25f);
    for (int p = 1; p <= kPlayers; ++p) {
        files.push_back(run.path(QStringLiteral("p%1.wav").arg(p)));
        audio::WavWriter w;
        if (!w.open(files.back(), kRate, 2, audio::WavSampleFormat::Pcm16)
            || !w.write(frames.data(), kRate * 5) || !w.close())
            return std::nullopt;
    }
    ShowData show;
    Startup::initNewProgramShow(show, false);
    test::addOutBuses(show, kPlayers / 2);
    show.cueArray.resize(1);
    show.cueArray[0].nextCue = NO_NEXT_CUE;
    for (int round = 0; round < kRounds; ++round) {
        addCue(show, 2 * round + 1, files, 1);
        addCue(show, 2 * round + 2, files, kPlayers);
    }
    return show;
}

std::string logText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(none)");
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_SpaceGo64AgainstOne(benchmark::State &state)
{
    test::ProgramOnJack run("kvxprggo_", kPlayers);
    const std::optional<ShowData> show = roundsShow(run);
    if (!show) {
        state.SkipWithError("the players' files were not written");
        return;
    }
    const testing::AssertionResult started = run.start(*show);
    if (!started) {
        state.SkipWithError(started.message());
        return;
    }
    XvfbProgram &program = run.program();
    // The show's media check ends the start: its window takes the keys until then.
    if (!XvfbProgram::waitUntil(
            [&] { return program.errors().contains(QStringLiteral("start-up ended")); }, 30)
        || !program.settled()) {
        state.SkipWithError("the start did not end");
        return;
    }
    test::JackCapture capture(run.server().name(), kPlayers);
    if (!capture.client
        || !XvfbProgram::waitUntil([&] { return capture.programPorts("kvxpro3:") >= kPlayers; }, 20)
        || !capture.connectProgram("kvxpro3:", 1)) {
        state.SkipWithError("the capture did not connect to the program's ports");
        return;
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<int> phase(0, kPeriod * 1000000 / kRate);
    std::vector<double> one, many;
    // One GO of the selected cue: the frames its slowest player came behind the plain client.
    const auto go = [&](bool all) -> double {
        if (!capture.reset())
            return -1;
        // Somewhere in a period, as an operator's key lands.
        std::this_thread::sleep_for(std::chrono::microseconds(20000 + phase(random)));
        capture.refGo = true;
        if (!program.session("key --delay 0 space"))
            return -1;
        const auto heard = [&] {
            return (all ? capture.lastFirstSound() : capture.firstSound()) >= 0
                && capture.firstRef.load() >= 0;
        };
        if (!XvfbProgram::waitUntil(heard, 5))
            return -1;
        return double((all ? capture.lastFirstSound() : capture.firstSound())
                      - capture.firstRef.load());
    };
    // Escape stops the cue; the next cue (or, after going back, the first) is then selected
    // and read ahead while the program comes to rest.
    const auto stop = [&](const QByteArray &keys) {
        return program.session("key --delay 0 " + keys) && program.settled();
    };
    for (auto _ : state) {
        const double a = go(false);
        if (a < 0 || !stop("Escape")) {
            state.SkipWithError("the one-player GO did not sound");
            return;
        }
        const double b = go(true);
        if (b < 0 || !stop("Escape")) {
            int heard = 0;
            for (int k = 0; k < kPlayers; ++k)
                heard += capture.first[size_t(k)].load() >= 0;
            const std::string why = "the 64-player GO sounded on " + std::to_string(heard)
                + " of the 64 ports; log: " + logText(program.logPath());
            state.SkipWithError(why.c_str());
            return;
        }
        one.push_back(std::max(0.0, a));
        many.push_back(std::max(0.0, b));
    }
    state.counters["one_player_frames"] = median(one);
    state.counters["one_player_frames_worst"] = *std::max_element(one.begin(), one.end());
    state.counters["players64_frames"] = median(many);
    state.counters["players64_frames_worst"] = *std::max_element(many.begin(), many.end());
    state.counters["periods_behind_one_player"] = (median(many) - median(one)) / kPeriod;
    state.counters["period_frames"] = kPeriod;
    program.quit();
}
BENCHMARK(BM_SpaceGo64AgainstOne)
    ->Iterations(kvx::bench::iterations(kRounds))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
