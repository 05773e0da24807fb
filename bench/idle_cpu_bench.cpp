// Idle CPU of the running program: kvxpro3 (offscreen) on a private dummy JACK server (48 kHz,
// 256-frame periods) with a 64-player show loaded and nothing playing, beside a plain JACK
// client on the same server in the same run (this program started again as a client with as
// many output ports as the server has playback ports, connected to them as the program's are,
// that writes silence every period), and a second, identical reference client. The
// argument is that count: 4, or 64 (the show then has a bus on every pair). Counters, in
// percent of one core over --seconds (default 20; 1 in CI's smoke run): program_cpu_pct,
// reference_cpu_pct (the two references' mean), program_over_reference (the program over that
// mean; goal at most 1.1) and twin_over_twin (one reference over the other: on a virtual
// machine two identical clients of one server differ by tens of percent in the same run, so
// this says how far one run's ratio can be trusted). Read off
// /proc/<pid>/task/*/schedstat (every thread's time on a CPU, in nanoseconds); the label names
// the program's three busiest threads.
//
// BM_LoopingPlayersSoak: the same program and reference, the show's 64 players looping the
// whole 5 s file, started by an OSC /cuelist/go and played for --soak-seconds (default 600; 3
// in CI's smoke run) after a 10 s warm-up, on a server of two playback ports. Counters:
// feeder_over_render (the file feeder's CPU over the render thread's, the busiest thread but the
// UI, feeder and read-ahead ones), render_cpu_pct, feeder_cpu_pct, program_cpu_pct,
// reference_cpu_pct, rss_start_mb, rss_end_mb, rss_max_mb (sampled each second), and the server's
// xruns in the window blamed on each client ("client = NAME was not finished" in its log):
// program_xruns, reference_xruns.
#include "../tests/audio/control/jack_capture.h"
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
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <benchmark/benchmark.h>
#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kvx;

namespace {

int g_seconds = 20;
int g_soakSeconds = 600;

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

QString threadName(qint64 pid, const QString &tid)
{
    QFile comm(QStringLiteral("/proc/%1/task/%2/comm").arg(pid).arg(tid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : tid;
}

// Resident memory in MB; -1 when the process is gone.
double rssMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Late cycles the server's log blames on `client` from byte `from` on.
int xrunsBlamed(const QString &log, qint64 from, const QString &client)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
        return -1;
    return int(
        f.readAll().count(QStringLiteral("client = %1 was not finished").arg(client).toLatin1()));
}

// The program's three busiest threads between two readings, "name pct" each.
std::string busiestThreads(qint64 pid, const std::map<QString, int64_t> &before,
                           const std::map<QString, int64_t> &after, double wallNs)
{
    std::vector<std::pair<int64_t, QString>> used;
    for (const auto &[tid, t] : after) {
        const auto was = before.find(tid);
        used.emplace_back(t - (was == before.end() ? 0 : was->second), threadName(pid, tid));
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

// The 64-player show: one cue whose 64 players all name one 5 s tone, looping it or not, and
// `buses` output buses.
bool writeShow(const QString &path, const QString &tone, bool loop, int buses)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    test::addOutBuses(show, buses);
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
        e.loopAll = loop ? -1 : 0;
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

// The program on a private dummy JACK server with the 64-player show, and the plain reference
// client beside it on the same server; both stopped when this goes.
struct ProgramBesideReference
{
    QTemporaryDir dir;
    std::unique_ptr<test::JackTestServer> server;
    QProcess program;
    QProcess reference;
    QProcess twin; // the second reference, when asked for
    quint16 oscPort = 0;
    std::string error;

    QString logPath() const { return dir.filePath(QStringLiteral("jackd.log")); }

    // `ports`: the server's playback ports, and the references' outputs.
    bool start(bool loop, int ports, bool twins = false)
    {
        if (std::strlen(KVX_PROGRAM) == 0)
            return fail("built without the programs");
        if (!dir.isValid())
            return fail("the temporary folder did not come up");
        server = std::make_unique<test::JackTestServer>(ports, 256, 48000, "kvxidle_",
                                                        logPath().toStdString());
        if (!server->up())
            return fail("jackd did not start");
        {
            QUdpSocket probe;
            probe.bind(QHostAddress::LocalHost, 0);
            oscPort = probe.localPort();
        }
        const QString tone = dir.filePath(QStringLiteral("tone.wav"));
        const QString show = dir.filePath(QStringLiteral("show.kvx3"));
        const quint16 port = oscPort;
        if (!test::runProgram(
                QStringLiteral("sox"),
                { "-n", "-r", "48000", "-c", "2", "-b", "16", tone, "synth", "5", "sine", "440" })
            || !writeShow(show, tone, loop, std::max(1, ports / 2))
            || !test::writeProgramSettings(
                dir.filePath(QStringLiteral("settings.ini")), [port, loop](Settings &s) {
                    test::useJack(s);
                    if (!loop)
                        return;
                    s.network.oscEnable = -1;
                    s.network.oscPort = port;
                    s.network.oscListenAddress = QStringLiteral("127.0.0.1");
                }))
            return fail("the show or its settings were not written");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KVX_SETTINGS_FILE"),
                   dir.filePath(QStringLiteral("settings.ini")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("KVX_OPERATIONS_LOG_FILE"),
                   dir.filePath(QStringLiteral("ops.log")));
        env.insert(QStringLiteral("KVX_HEADLESS_PROMPTER"), QStringLiteral("1"));
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server->qname());
        env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));

        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(KVX_PROGRAM), { show });
        const auto startReference = [&](QProcess &client, const char *name) {
            client.setProcessEnvironment(env);
            client.start(QCoreApplication::applicationFilePath(),
                         { QStringLiteral("--reference-client=") + server->qname(),
                           QStringLiteral("--reference-ports=%1").arg(ports),
                           QStringLiteral("--reference-name=") + QLatin1String(name) });
            return client.waitForStarted(5000)
                && waitFor([&] { return portsOf(server->name(), name) >= ports; }, 10);
        };
        if (!program.waitForStarted(5000)
            || !waitFor([&] { return portsOf(server->name(), "kvxpro3") >= ports; }, 30)
            || !startReference(reference, "kvxidleref")
            || (twins && !startReference(twin, "kvxidletwin")))
            return fail("the program or the reference did not show their JACK ports");
        // Past the start-up's own work (the show opened and checked, the first layout).
        if (!waitFor(
                [&] {
                    QFile log(dir.filePath(QStringLiteral("ops.log")));
                    return log.open(QIODevice::ReadOnly) && log.readAll().contains("<RESTART>");
                },
                30))
            return fail("the program did not open the show");
        std::this_thread::sleep_for(std::chrono::seconds(bench::smoke() ? 1 : 5));
        return true;
    }
    bool fail(const char *why)
    {
        error = why;
        return false;
    }
    // The cue list's GO from outside, as a lighting desk or a show-control peer sends it.
    bool go() const
    {
        QByteArray packet("/cuelist/go");
        packet.append(QByteArray(4 - packet.size() % 4, '\0'));
        packet.append(QByteArray(",\0\0\0", 4));
        QUdpSocket socket;
        return socket.writeDatagram(packet, QHostAddress::LocalHost, oscPort) == packet.size();
    }
    ~ProgramBesideReference()
    {
        program.terminate();
        reference.terminate();
        twin.terminate();
        program.waitForFinished(20000);
        reference.waitForFinished(5000);
        twin.waitForFinished(5000);
    }
};

void BM_IdleProgramOnJack(benchmark::State &state)
{
    const int seconds = bench::smoke() ? 1 : g_seconds;
    ProgramBesideReference run;
    if (!run.start(false, int(state.range(0)), true)) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    QProcess &program = run.program;
    double programPct = 0, referencePct = 0, twinPct = 0;
    for (auto _ : state) {
        const std::map<QString, int64_t> threads0 = threadNs(program.processId());
        const int64_t p0 = cpuNs(program.processId());
        const int64_t r0 = cpuNs(run.reference.processId());
        const int64_t w0 = cpuNs(run.twin.processId());
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double wallNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         std::chrono::steady_clock::now() - t0)
                                         .count());
        const int64_t p1 = cpuNs(program.processId());
        const int64_t r1 = cpuNs(run.reference.processId());
        const int64_t w1 = cpuNs(run.twin.processId());
        if (p0 < 0 || p1 < 0 || r0 < 0 || r1 < 0 || w0 < 0 || w1 < 0) {
            state.SkipWithError("the program or a reference ended");
            return;
        }
        programPct = 100.0 * double(p1 - p0) / wallNs;
        state.SetLabel(
            busiestThreads(program.processId(), threads0, threadNs(program.processId()), wallNs));
        referencePct = 100.0 * double(r1 - r0) / wallNs;
        twinPct = 100.0 * double(w1 - w0) / wallNs;
    }
    const double mean = (referencePct + twinPct) / 2;
    state.counters["program_cpu_pct"] = programPct;
    state.counters["reference_cpu_pct"] = mean;
    state.counters["program_over_reference"] = mean > 0 ? programPct / mean : 0;
    state.counters["twin_over_twin"] = twinPct > 0 ? referencePct / twinPct : 0;
}
BENCHMARK(BM_IdleProgramOnJack)->Arg(4)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoopingPlayersSoak(benchmark::State &state)
{
    const int seconds = bench::smoke() ? 3 : g_soakSeconds;
    ProgramBesideReference run;
    if (!run.start(true, 2)) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    test::JackCapture capture(run.server->name());
    if (!capture.client || !capture.connectProgram("kvxpro3:") || !run.go()
        || !waitFor([&] { return capture.firstSound() >= 0; }, 10)) {
        state.SkipWithError("the OSC GO did not sound on the program's ports");
        return;
    }
    // Past the first pass, which decodes every loop into memory.
    std::this_thread::sleep_for(std::chrono::seconds(bench::smoke() ? 1 : 10));
    const qint64 pid = run.program.processId();
    const qint64 ref = run.reference.processId();
    for (auto _ : state) {
        std::map<QString, int64_t> threads0 = threadNs(pid);
        const int64_t p0 = cpuNs(pid);
        const int64_t r0 = cpuNs(ref);
        const qint64 log0 = QFileInfo(run.logPath()).size();
        const double rss0 = rssMb(pid);
        double rssMax = rss0;
        const auto t0 = std::chrono::steady_clock::now();
        for (int s = 0; s < seconds; ++s) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            rssMax = std::max(rssMax, rssMb(pid));
        }
        const double wallNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         std::chrono::steady_clock::now() - t0)
                                         .count());
        const std::map<QString, int64_t> threads1 = threadNs(pid);
        const int64_t p1 = cpuNs(pid);
        const int64_t r1 = cpuNs(ref);
        const double rss1 = rssMb(pid);
        if (p0 < 0 || p1 < 0 || r0 < 0 || r1 < 0 || rss1 < 0) {
            state.SkipWithError("the program or the reference ended");
            return;
        }
        int64_t feeder = 0, render = 0;
        for (const auto &[tid, t] : threads1) {
            const int64_t used = t - threads0[tid];
            const QString name = threadName(pid, tid);
            if (name == QLatin1String("kvx-feeder"))
                feeder += used;
            else if (tid != QString::number(pid) && name != QLatin1String("kvx-readahead"))
                render = std::max(render, used);
        }
        const auto pct = [wallNs](int64_t ns) {
            return 100.0 * double(ns) / wallNs;
        };
        state.SetLabel(busiestThreads(pid, threads0, threads1, wallNs));
        state.counters["render_cpu_pct"] = pct(render);
        state.counters["feeder_cpu_pct"] = pct(feeder);
        state.counters["feeder_over_render"] = render > 0 ? double(feeder) / double(render) : 0;
        state.counters["program_cpu_pct"] = pct(p1 - p0);
        state.counters["reference_cpu_pct"] = pct(r1 - r0);
        state.counters["rss_start_mb"] = rss0;
        state.counters["rss_end_mb"] = rss1;
        state.counters["rss_max_mb"] = rssMax;
        state.counters["program_xruns"]
            = xrunsBlamed(run.logPath(), log0, QStringLiteral("kvxpro3"));
        state.counters["reference_xruns"]
            = xrunsBlamed(run.logPath(), log0, QStringLiteral("kvxidleref"));
    }
}
BENCHMARK(BM_LoopingPlayersSoak)->Iterations(1)->Unit(benchmark::kMillisecond);

// The plain reference: `count` output ports, silence written every period, until a signal.
int runReferenceClient(const char *server, const char *name, int count)
{
    // Blocked before libjack makes its threads, so the signal waits for sigwait below.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    jack_status_t status;
    jack_client_t *c = jack_client_open(name, jack_options_t(JackNoStartServer | JackServerName),
                                        &status, server);
    if (!c)
        return 1;
    static std::vector<jack_port_t *> ports;
    for (int i = 0; i < count; ++i)
        ports.push_back(jack_port_register(c, ("out_" + std::to_string(i + 1)).c_str(),
                                           JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));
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
    // Connected to the server's playback ports as the program's are.
    const char **playback
        = jack_get_ports(c, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput | JackPortIsPhysical);
    for (int i = 0; playback && playback[i] && i < count; ++i)
        jack_connect(c, jack_port_name(ports[size_t(i)]), playback[i]);
    jack_free(playback);
    int sig = 0;
    sigwait(&set, &sig);
    jack_client_close(c);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    int kept = 1;
    const char *referenceOf = nullptr;
    int referencePorts = 2;
    const char *referenceName = "kvxidleref";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--reference-client=", 19) == 0)
            referenceOf = argv[i] + 19;
        else if (std::strncmp(argv[i], "--reference-ports=", 18) == 0)
            referencePorts = std::max(1, std::atoi(argv[i] + 18));
        else if (std::strncmp(argv[i], "--reference-name=", 17) == 0)
            referenceName = argv[i] + 17;
        if (std::strncmp(argv[i], "--seconds=", 10) == 0)
            g_seconds = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--soak-seconds=", 15) == 0)
            g_soakSeconds = std::max(1, std::atoi(argv[i] + 15));
        else
            argv[kept++] = argv[i];
    }
    if (referenceOf)
        return runReferenceClient(referenceOf, referenceName, referencePorts);
    argc = kept;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
