// The stage remote over loopback: how long a set from a WebSocket client takes to reach the
// mixer as a frame, and what serving 16 clients with meters costs the serving process.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWebSocket>
#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_app.h"
#include "console/console.h"
#include "remote/remote_server.h"
#include "sim/virtual_mixer.h"

namespace veldar {
namespace {

using bench::Percentile;
using bench::Spin;

// From a client's set message leaving its socket until the mixer holds the frame; one set every
// 30 ms, as a finger on a fader sends them.
void BM_RemoteSetToWire(benchmark::State& state) {
    bench::BenchApp();
    sim::VirtualMixer mixer;
    if (!mixer.Bind(QHostAddress::LocalHost, 0)) return state.SkipWithError("mixer bind");
    ConsoleOptions options;
    options.localPort = 0;
    options.deviceAddress = QStringLiteral("127.0.0.1:%1").arg(mixer.Port());
    QTemporaryDir data;
    options.dataDir = data.path();
    Console console(options);
    console.Connect();
    if (!Spin([&] { return console.Online() && console.Link().SendingIdle(); }, 5000))
        return state.SkipWithError("offline");
    RemoteOptions remoteOptions;
    remoteOptions.token = QStringLiteral("bench");
    RemoteServer server(console, remoteOptions);
    if (!server.Start()) return state.SkipWithError("listen");
    QWebSocket client;
    bool gotState = false;
    QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString& m) {
        if (m.contains(QLatin1String("\"state\""))) gotState = true;
    });
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws?token=bench").arg(server.Port())));
    if (!Spin([&] { return gotState; }, 5000)) return state.SkipWithError("no state");

    int frames = 0;
    QObject::connect(&mixer, &sim::VirtualMixer::frameReceived, [&] { ++frames; });
    // The same set straight on the console, for comparison: what the remote adds.
    const bool direct = state.range(0) == 1;
    std::vector<double> micros;
    int value = 0;
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            bench::RunEvents(30);
            value = value == 40 ? 41 : 40;
            const int before = frames;
            QElapsedTimer timer;
            timer.start();
            if (direct) {
                (void)console.SetField(QStringLiteral("inputs.2.volume"), value);
            } else {
                client.sendTextMessage(
                    QStringLiteral(R"({"type":"set","path":"inputs.2.volume","value":%1})")
                        .arg(value));
            }
            if (!Spin([&] { return frames > before; }, 2000))
                return state.SkipWithError("no frame");
            micros.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
        }
    }
    state.SetLabel(direct ? "console SetField, no remote" : "WebSocket set");
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = Percentile(micros, 1.0);
}
BENCHMARK(BM_RemoteSetToWire)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// CPU seconds a process has used so far (user and system), from /proc.
double CpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

// veldarctl serve as its own process, veldar-sim sending 50 meter reports a second, 16 clients
// taking the meters for 10 s: the serving process's share of one core.
void BM_RemoteSixteenClientsMeters(benchmark::State& state) {
    bench::BenchApp();
    QProcess sim;
    sim.start(QStringLiteral(VELDAR_SIM_PATH),
              {"--bind", "127.0.0.1", "--port", "0", "--meter-rate", "50"});
    QString simOut;
    if (!Spin(
            [&] {
                simOut += QString::fromUtf8(sim.readAllStandardOutput());
                return simOut.contains(u'\n');
            },
            5000))
        return state.SkipWithError("no sim");
    const QString mixerPort =
        QRegularExpression(QStringLiteral(":(\\d+)")).match(simOut).captured(1);
    QTemporaryDir data;
    QProcess serve;
    serve.start(
        QStringLiteral(VELDARCTL_PATH),
        {"--data-dir", data.path(), "--local-port", "0", "--device", "127.0.0.1:" + mixerPort,
         "serve", "--remote", "127.0.0.1:0", "--remote-token", "bench"});
    QString url;
    if (!Spin(
            [&] {
                url += QString::fromUtf8(serve.readAllStandardOutput());
                return url.contains(u'\n');
            },
            15000))
        return state.SkipWithError("serve did not start");
    url = url.trimmed().replace("http://", "ws://").replace("/?", "/ws?");
    std::vector<std::unique_ptr<QWebSocket>> clients;
    int meters = 0;
    for (int i = 0; i < 16; ++i) {
        auto c = std::make_unique<QWebSocket>();
        QObject::connect(c.get(), &QWebSocket::textMessageReceived, [&](const QString& m) {
            if (m.startsWith(QLatin1String("{\"inputs\"")) ||
                m.contains(QLatin1String("\"meters\"")))
                ++meters;
        });
        c->open(QUrl(url));
        clients.push_back(std::move(c));
    }
    bench::RunEvents(1000);
    const int seconds = 10;
    for (auto _ : state) {
        meters = 0;
        const double cpuBefore = CpuSeconds(serve.processId());
        QElapsedTimer wall;
        wall.start();
        bench::RunEvents(seconds * 1000);
        const double cpu = CpuSeconds(serve.processId()) - cpuBefore;
        state.counters["serve_core_pct"] =
            cpu / (static_cast<double>(wall.elapsed()) / 1000.0) * 100.0;
        state.counters["meter_msgs_per_client_s"] = meters / 16.0 / seconds;
    }
    clients.clear();
    serve.terminate();
    serve.waitForFinished(10000);
    sim.terminate();
    sim.waitForFinished(5000);
}
BENCHMARK(BM_RemoteSixteenClientsMeters)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veldar
