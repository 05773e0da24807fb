// Link GO latency on loopback: the time from the master's advance to the slave's GO of
// the same cue, against a plain TCP write and read between two sockets of the same loop.
// Counters give the mean and the worst time in milliseconds.
#include "qt_bench_main.h"

#include "bench_smoke.h"
#include "network/link/machine_link.h"
#include "show/settings/settings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

quint16 freePort()
{
    for (quint16 port = 23900; port < 23999; ++port) {
        QTcpServer tcp;
        QUdpSocket a, b;
        if (tcp.listen(QHostAddress(QStringLiteral("127.0.0.1")), port)
            && a.bind(QHostAddress(QStringLiteral("127.0.0.1")), port)
            && b.bind(QHostAddress(QStringLiteral("127.0.0.2")), port))
            return port;
    }
    return 0;
}

// Runs this thread's event loop until done() holds or five seconds pass, so callers that must know
// check the condition again. It polls without sleeping, which keeps wake-up delays out of the
// measured times.
template<typename Done> void spin(const Done &done)
{
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!done() && Clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void report(benchmark::State &state, double totalMs, double worstMs, int64_t n)
{
    state.counters["mean_ms"] = n ? totalMs / double(n) : 0.0;
    state.counters["worst_ms"] = worstMs;
}

void BM_LinkGoLatency(benchmark::State &state)
{
    kvx::settings().network.netfiltercue = -1;
    const quint16 port = freePort();
    kvx::MachineLink master, slave;
    const QHostAddress one(QStringLiteral("127.0.0.1")), two(QStringLiteral("127.0.0.2"));
    // Both links can share one port number because each has a loopback address of its own; the
    // discovery addresses are the same pair, swapped.
    master.setFixedPort(port);
    slave.setFixedPort(port);
    master.setDiscoveryAddresses(one, two);
    slave.setDiscoveryAddresses(two, one);
    master.setSearchIntervals(10, 200);
    slave.setSearchIntervals(10, 200);
    int fired = 0;
    // Every key maps to cue 1, so the slave needs no cue list to fire a GO.
    slave.hooks().cueForKey = [](const QString &) {
        return 1;
    };
    slave.hooks().goCue = [&fired](int) {
        ++fired;
    };
    master.enableMaster();
    slave.enableSlave();
    // Connecting is finished before the loop, so the times hold only the GO itself.
    spin([&] { return slave.connectedMachineCount() == 1; });
    if (slave.connectedMachineCount() != 1) {
        state.SkipWithError("the slave did not connect");
        return;
    }
    double total = 0, worst = 0;
    for (auto _ : state) {
        // The count before the send tells this GO from earlier ones, so fired never needs
        // resetting.
        const int before = fired;
        const auto start = Clock::now();
        master.advance(QStringLiteral("Q12.50"));
        spin([&] { return fired > before; });
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total += ms;
        worst = std::max(worst, ms);
    }
    report(state, total, worst, state.iterations());
    // Shut down here while fired still exists: the slave's hook refers to it, and it is destroyed
    // before the links, being declared after them.
    slave.disableNetwork();
    master.disableNetwork();
}
// The benchmark's time is shown in microseconds, the counters in milliseconds.
BENCHMARK(BM_LinkGoLatency)
    ->Iterations(kvx::bench::iterations(2000))
    ->Unit(benchmark::kMicrosecond);

// The reference: the same bytes over a plain socket pair, read in the same event loop.
void BM_PlainTcpLatency(benchmark::State &state)
{
    QTcpServer server;
    // Port 0 lets the system choose a free port, which the client then reads from the server.
    server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    QTcpSocket client;
    client.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), server.serverPort());
    // The connection has to be pending before it is fetched, as nextPendingConnection gives null
    // otherwise. The server owns the returned socket.
    spin([&] { return server.hasPendingConnections(); });
    QTcpSocket *peer = server.nextPendingConnection();
    // Turns off Nagle's algorithm on the writing side, so a small message is not held back to be
    // joined with later ones.
    client.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    int got = 0;
    // Counts read signals, not bytes. Each pass waits for its own message before the next is
    // written.
    QObject::connect(peer, &QTcpSocket::readyRead, [&] {
        peer->readAll();
        ++got;
    });
    double total = 0, worst = 0;
    for (auto _ : state) {
        const int before = got;
        const auto start = Clock::now();
        client.write("KVX11Q12.50");
        // Hands the bytes to the system now instead of when the event loop next runs.
        client.flush();
        spin([&] { return got > before; });
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total += ms;
        worst = std::max(worst, ms);
    }
    report(state, total, worst, state.iterations());
}
// Same count and unit as the link benchmark, so the two results can be compared directly.
BENCHMARK(BM_PlainTcpLatency)
    ->Iterations(kvx::bench::iterations(2000))
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runWithApp(argc, argv);
}
