// Idle CPU of the running program: kvxpro3 (offscreen) on a private dummy JACK server (48 kHz,
// 256-frame periods) with a 64-player show loaded and nothing playing, beside a plain JACK
// client on the same server in the same run (this program started again as a client with two
// output ports that writes silence every period). Counters, in percent of one core over
// --seconds (default 20; 1 in CI's smoke run): program_cpu_pct, reference_cpu_pct, and
// program_over_reference (their ratio). Read off /proc/<pid>/task/*/schedstat (every thread's
// time on a CPU, in nanoseconds); the label names the program's three busiest threads.
#include "../tests/audio/engine/engine_test_util.h"
#include "bench_smoke.h"
#include "support/program_settings.h"
#include "support/run_program.h"
#include "support/show_buses.h"

#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kvx;

namespace {

int g_seconds = 20;

// Each thread's time on a CPU so far, in nanoseconds, by thread id.
std::map<QString, int64_t> threadNs(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    std::map<QString, int64_t> ns;
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream in(tasks.filePath(tid + QStringLiteral("/schedstat")).toStdString());
        int64_t t = 0;
        if (in >> t)
            ns[tid] = t;
    }
    return ns;
}

// Every thread's time on a CPU so far, in nanoseconds; -1 when the process is gone.
int64_t cpuNs(qint64 pid)
{
    const std::map<QString, int64_t> ns = threadNs(pid);
    if (ns.empty())
        return -1;
    int64_t sum = 0;
    for (const auto &[tid, t] : ns)
        sum += t;
    return sum;
}

// The program's three busiest threads between two readings, "name pct" each.
std::string busiestThreads(qint64 pid, const std::map<QString, int64_t> &before,
                           const std::map<QString, int64_t> &after, double wallNs)
{
    std::vector<std::pair<int64_t, QString>> used;
    for (const auto &[tid, t] : after) {
        const auto was = before.find(tid);
        QFile comm(QStringLiteral("/proc/%1/task/%2/comm").arg(pid).arg(tid));
        const QString name = comm.open(QIODevice::ReadOnly)
            ? QString::fromLocal8Bit(comm.readAll()).trimmed()
            : tid;
        used.emplace_back(t - (was == before.end() ? 0 : was->second), name);
    }
    std::sort(used.rbegin(), used.rend());
    std::string text;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, used.size()); ++i)
        text += QStringLiteral("%1 %2% ")
                    .arg(used[i].second)
                    .arg(100.0 * double(used[i].first) / wallNs, 0, 'f', 2)
                    .toStdString();
    return text;
}

// The output ports of clients whose names start with `prefix`, seen from a short-lived client.
int portsOf(const std::string &server, const char *prefix)
{
    jack_status_t status;
    jack_client_t *c
        = jack_client_open("kvxidlewatch", jack_options_t(JackNoStartServer | JackServerName),
                           &status, server.c_str());
    if (!c)
        return 0;
    int n = 0;
    const char **ports = jack_get_ports(c, prefix, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
    for (int i = 0; ports && ports[i]; ++i)
        ++n;
    jack_free(ports);
    jack_client_close(c);
    return n;
}

// The 64-player show: one cue whose 64 players all name one 5 s tone.
bool writeShow(const QString &path, const QString &tone)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    test::addOutBuses(show, 1);
    show.cueArray.resize(2);
    show.cueArray[0].nextCue = 1;
    CueRecord &c = show.cueArray[1];
    c.cueNumber = QStringLiteral("1.00");
    c.prevCue = 0;
    c.nextCue = NO_NEXT_CUE;
    c.listRow = 2;
    c.playerColumn = int16_t(show.playerEntries.addColumn());
    for (int p = 1; p <= 64; ++p) {
        PlayerEntry &e = show.playerEntries.entry(p, c.playerColumn);
        e.fileName = QStringLiteral("tone.wav");
        e.filePath = tone;
        e.inUse = -1;
        e.sampleRate = 48000;
        e.lengthSeconds = 5;
        e.endMarker = 48000 * 5;
        e.patch = 1;
    }
    return saveShowFile(show, path) == -1;
}

template<typename F> bool waitFor(F done, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return done();
}

void BM_IdleProgramOnJack(benchmark::State &state)
{
    const int seconds = bench::smoke() ? 1 : g_seconds;
    if (std::strlen(KVX_PROGRAM) == 0) {
        state.SkipWithError("built without the programs");
        return;
    }
    test::JackTestServer server(2, 256, 48000, "kvxidle_");
    QTemporaryDir dir;
    if (!server.up() || !dir.isValid()) {
        state.SkipWithError("jackd or the temporary folder did not come up");
        return;
    }
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    const QString show = dir.filePath(QStringLiteral("show.kvx3"));
    if (!test::runProgram(
            QStringLiteral("sox"),
            { "-n", "-r", "48000", "-c", "2", "-b", "16", tone, "synth", "5", "sine", "440" })
        || !writeShow(show, tone)
        || !test::writeProgramSettings(dir.filePath(QStringLiteral("settings.ini")),
                                       test::useJack)) {
        state.SkipWithError("the show or its settings were not written");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KVX_SETTINGS_FILE"), dir.filePath(QStringLiteral("settings.ini")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("KVX_OPERATIONS_LOG_FILE"), dir.filePath(QStringLiteral("ops.log")));
    env.insert(QStringLiteral("KVX_HEADLESS_PROMPTER"), QStringLiteral("1"));
    env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.qname());
    env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(KVX_PROGRAM), { show });
    QProcess reference;
    reference.setProcessEnvironment(env);
    reference.start(QCoreApplication::applicationFilePath(),
                    { QStringLiteral("--reference-client=") + server.qname() });
    if (!program.waitForStarted(5000) || !reference.waitForStarted(5000)
        || !waitFor([&] { return portsOf(server.name(), "kvxpro3") >= 2; }, 30)
        || !waitFor([&] { return portsOf(server.name(), "kvxidleref") >= 2; }, 10)) {
        state.SkipWithError("the program or the reference did not show their JACK ports");
        return;
    }
    // Past the start-up's own work (the media check, the first layout).
    std::this_thread::sleep_for(std::chrono::seconds(bench::smoke() ? 1 : 5));
    double programPct = 0, referencePct = 0;
    for (auto _ : state) {
        const std::map<QString, int64_t> threads0 = threadNs(program.processId());
        const int64_t p0 = cpuNs(program.processId());
        const int64_t r0 = cpuNs(reference.processId());
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double wallNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         std::chrono::steady_clock::now() - t0)
                                         .count());
        const int64_t p1 = cpuNs(program.processId());
        const int64_t r1 = cpuNs(reference.processId());
        if (p0 < 0 || p1 < 0 || r0 < 0 || r1 < 0) {
            state.SkipWithError("the program or the reference ended");
            return;
        }
        programPct = 100.0 * double(p1 - p0) / wallNs;
        state.SetLabel(
            busiestThreads(program.processId(), threads0, threadNs(program.processId()), wallNs));
        referencePct = 100.0 * double(r1 - r0) / wallNs;
    }
    state.counters["program_cpu_pct"] = programPct;
    state.counters["reference_cpu_pct"] = referencePct;
    state.counters["program_over_reference"] = referencePct > 0 ? programPct / referencePct : 0;
    program.terminate();
    reference.terminate();
    program.waitForFinished(20000);
    reference.waitForFinished(5000);
}
BENCHMARK(BM_IdleProgramOnJack)->Iterations(1)->Unit(benchmark::kMillisecond);

// The plain reference: two output ports, silence written every period, until a signal.
int runReferenceClient(const char *server)
{
    // Blocked before libjack makes its threads, so the signal waits for sigwait below.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    jack_status_t status;
    jack_client_t *c = jack_client_open(
        "kvxidleref", jack_options_t(JackNoStartServer | JackServerName), &status, server);
    if (!c)
        return 1;
    static jack_port_t *ports[2];
    for (int i = 0; i < 2; ++i)
        ports[i] = jack_port_register(c, i ? "out_2" : "out_1", JACK_DEFAULT_AUDIO_TYPE,
                                      JackPortIsOutput, 0);
    jack_set_process_callback(
        c,
        [](jack_nframes_t frames, void *) {
            for (jack_port_t *p : ports)
                std::memset(jack_port_get_buffer(p, frames), 0, frames * sizeof(float));
            return 0;
        },
        nullptr);
    if (jack_activate(c) != 0)
        return 1;
    int sig = 0;
    sigwait(&set, &sig);
    jack_client_close(c);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--reference-client=", 19) == 0)
            return runReferenceClient(argv[i] + 19);
        if (std::strncmp(argv[i], "--seconds=", 10) == 0)
            g_seconds = std::max(1, std::atoi(argv[i] + 10));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
