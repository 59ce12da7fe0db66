// A 256 KiB firmware upload to the virtual mixer over loopback, against the sum of the waits
// the protocol itself asks for (pauses after datagrams, settle and gather times, the silence
// that ends an answer). Argument: the factor every wait is divided by (1 = the real waits).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "bench/bench_app.h"
#include <random>

#include "maintenance/firmware_protocol.h"
#include "maintenance/firmware_session.h"
#include "sim/virtual_mixer.h"

namespace veldar {
namespace {


FirmwareTiming Scaled(int divisor) {
    FirmwareTiming t;
    for (int* wait : {&t.versionSettleMs, &t.versionAnswerMs, &t.versionGatherMs, &t.drainPauseMs,
                      &t.startSettleMs, &t.startAnswerMs, &t.startGatherMs, &t.startQuietMs,
                      &t.datagramPauseMs, &t.blockSettleMs, &t.blockAnswerMs, &t.blockGatherMs,
                      &t.endSettleMs, &t.endAnswerMs, &t.endGatherMs, &t.endQuietMs, &t.linkSettleMs,
                      &t.betweenImagesMs, &t.beforeDownloadedMs}) {
        *wait /= divisor;
    }
    return t;
}

// What a device answering at once still costs: the start's settle, gather and closing
// silence; per block the pause after each datagram, the settle and one gather pause; the
// end report's settle, gather and closing silence.
double RequiredWaitsMs(const FirmwareTiming& t, const std::vector<uint8_t>& image) {
    const std::vector<FirmwareBlock> blocks = PlanBlocks(image);
    double total = t.startSettleMs + t.startGatherMs + t.startQuietMs;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto datagrams = SliceDatagrams(BlockFrame(1, static_cast<int>(i), blocks[i])).size();
        total += static_cast<double>(datagrams) * t.datagramPauseMs + t.blockSettleMs + t.blockGatherMs;
    }
    return total + t.endSettleMs + t.endGatherMs + t.endQuietMs;
}

void BM_FirmwareUpload256K(benchmark::State& state) {
    bench::BenchApp();
    const FirmwareTiming timing = Scaled(static_cast<int>(state.range(0)));
    std::vector<uint8_t> image(256 * 1024);
    std::mt19937 rng(42);
    for (uint8_t& b : image) b = static_cast<uint8_t>(rng());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.bin"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
    }
    sim::VirtualMixer mixer;
    mixer.Bind(QHostAddress::LocalHost, 0);
    sim::Faults faults;
    faults.firmware.reportDelayMs = 0;  // the device's own time is not the protocol's
    mixer.SetFaults(faults);

    const double ideal = RequiredWaitsMs(timing, image);
    double measured = 0;
    for (auto _ : state) {
        mixer.ClearFirmware();
        FirmwareSession session(0, QHostAddress::LocalHost, mixer.Port(), timing);
        QEventLoop loop;
        bool ok = false;
        QElapsedTimer timer;
        QObject::connect(&session, &FirmwareSession::opened, &loop, [&](bool opened) {
            if (!opened) {
                loop.quit();
                return;
            }
            timer.start();
            session.Transfer({{path, 1}}, 0);
        });
        QObject::connect(&session, &FirmwareSession::transferFinished, &loop, [&](bool done) {
            measured = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            ok = done;
            loop.quit();
        });
        session.Start();
        loop.exec();
        const auto& images = mixer.Firmware().Images();
        if (!ok || images.size() != 1 || !images[0].checksumValid || images[0].bytes != image) {
            state.SkipWithError("the image did not arrive whole");
            return;
        }
        state.SetIterationTime(measured / 1000.0);
    }
    state.counters["upload_ms"] = measured;
    state.counters["required_waits_ms"] = ideal;
    state.counters["over_required_pct"] = (measured - ideal) / ideal * 100.0;
}
BENCHMARK(BM_FirmwareUpload256K)->Arg(1)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veldar
