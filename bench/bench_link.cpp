// The link over loopback: how fast a meter datagram reaches MixerState, and how close a full
// push keeps to its 20 ms pacing.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUdpSocket>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "bench/bench_app.h"
#include <vector>

#include "link/device_link.h"
#include "link/outbound.h"
#include "sim/device_codec.h"
#include "sim/virtual_mixer.h"

namespace veldar {
namespace {

using bench::Percentile;
using bench::Spin;


// From the moment a meter report leaves the mixer's socket until the console's MixerState
// holds its values.
void BM_MeterLatency(benchmark::State& state) {
    bench::BenchApp();
    MixerState console;
    ResetMixerState(console, Language::English);
    SteadyClock clock;
    DeviceLink link(console, clock);
    link.SetLocalPort(0);
    // Port 9 only gives the link a peer; meter reports come from the socket below, sent to the
    // link's bound port.
    if (!link.SetDeviceAddress(QStringLiteral("127.0.0.1:9"))) {
        state.SkipWithError("the device address was refused");
        return;
    }
    link.Connect();  // binds; nothing needs to answer for meters to be taken
    QUdpSocket mixer;
    mixer.bind(QHostAddress::LocalHost, 0);

    // The device copy starts from the console's state, so the meter is the only difference in each
    // report.
    MixerState device = console;
    std::vector<double> micros;
    int level = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) {
            // Levels run 0..70 and change by one each report, so the equality test below cannot
            // match a stale value.
            level = (level + 1) % 71;
            device.inputs[0].meter = level;
            const std::string report = sim::BuildMeterReport(device);
            // Started before the write, so the figure covers sending, delivery, event processing
            // and parsing.
            timer.start();
            mixer.writeDatagram(report.data(), static_cast<qint64>(report.size()), QHostAddress::LocalHost,
                                link.BoundPort());
            if (!Spin([&] { return console.inputs[0].meter == level; }, 1000)) {
                state.SkipWithError("meter report never arrived");
                return;
            }
            micros.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
        }
    }
    // 2000 samples; p99 takes index 0.99 × 1999 = 1979 of the sorted list.
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    link.Disconnect();
}
BENCHMARK(BM_MeterLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

// A full push against its ideal of 237 frames x 20 ms.
void BM_FullPushPacing(benchmark::State& state) {
    bench::BenchApp();
    MixerState console;
    ResetMixerState(console, Language::English);
    SteadyClock clock;
    DeviceLink link(console, clock);
    sim::VirtualMixer mixer;
    mixer.Bind(QHostAddress::LocalHost, 0);
    link.SetLocalPort(0);
    if (!link.SetDeviceAddress(QStringLiteral("127.0.0.1:%1").arg(mixer.Port()))) {
        state.SkipWithError("the device address was refused");
        return;
    }
    link.Connect();
    // Waiting until online with nothing queued keeps the opening exchange out of the push timing.
    if (!Spin([&] { return link.Online() && link.SendingIdle(); }, 3000)) {
        state.SkipWithError("virtual mixer did not answer");
        return;
    }
    // With 20 ms pauses this is 4740 ms.
    const double ideal = 237 * kLoopPauseMs;
    double measured = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        link.PushFullState();
        // The result is not checked; a stalled push shows as about 20000 ms.
        Spin([&] { return link.SendingIdle(); }, 20000);
        measured = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(measured / 1000.0);
    }
    state.counters["push_ms"] = measured;
    state.counters["ideal_ms"] = ideal;
    // For example, 4977 ms measured against 4740 ms ideal gives 5%.
    state.counters["over_ideal_pct"] = (measured - ideal) / ideal * 100.0;
    link.Disconnect();
}
BENCHMARK(BM_FullPushPacing)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veldar
