// The running desktop console: CPU share and memory with meters streaming at 50 reports per
// second and page 1 shown, and the time from start to the first painted window. The virtual
// mixer runs as its own process, so only the console is measured.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/bench_app.h"
#include "sim/virtual_mixer.h"
#include "ui/app/application.h"
#include "ui/main/main_window.h"

namespace veldar {
namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ResidentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The first paint of the window or anything inside it.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : window_(window) {}
    bool painted = false;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && object->isWidgetType() &&
            (object == window_ || window_->isAncestorOf(static_cast<QWidget*>(object)))) {
            painted = true;
        }
        return false;
    }

private:
    QWidget* window_;
};

// The event loop as the application runs it: idle until something happens.
void Run(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_StartToFirstPaint(benchmark::State& state) {
    bench::BenchApp();
    double ms = 0;
    for (auto _ : state) {
        QTemporaryDir data;
        QElapsedTimer timer;
        timer.start();
        ui::StartOptions options;
        options.demo = true;
        options.dataDir = data.path();
        ui::Application console(options);
        FirstPaint probe(&console.window());
        qApp->installEventFilter(&probe);
        console.window().resize(1920, 1080);
        console.window().show();
        QElapsedTimer limit;
        limit.start();
        while (!probe.painted && limit.elapsed() < 10000) QApplication::processEvents();
        qApp->removeEventFilter(&probe);
        if (!probe.painted) {
            state.SkipWithError("the window never painted");
            return;
        }
        ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["first_paint_ms"] = ms;
}
BENCHMARK(BM_StartToFirstPaint)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RunningConsoleWithMeters(benchmark::State& state) {
    const auto metered = bench::StartMeteredConsole(state);
    if (!metered) return;
    ui::Application& console = *metered->app;
    double share = 0, resident = 0;
    for (auto _ : state) {
        const double cpu = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        Run(20000);
        share = (CpuSeconds() - cpu) / (static_cast<double>(wall.elapsed()) / 1000.0) * 100.0;
        resident = ResidentMegabytes();
    }
    state.counters["cpu_percent_of_core"] = share;
    state.counters["rss_mb"] = resident;
    state.counters["online"] = console.console().Online() ? 1 : 0;
    metered->mixer.kill();
    metered->mixer.waitForFinished(2000);
}
BENCHMARK(BM_RunningConsoleWithMeters)->Iterations(1)->Unit(benchmark::kMillisecond);

// From the close request to the end of the process: `veldar --demo` (online, so the close sends
// its Q 00 and waits its 200 ms) is asked to close once it has run a while, and says when.
// Goal: under 500 ms.
void BM_CloseRequestToExit(benchmark::State& state) {
    QTemporaryDir dir;
    double ms = 0;
    for (auto _ : state) {
        QProcess veldar;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        veldar.setProcessEnvironment(env);
        veldar.start(QStringLiteral(VELDAR_PATH),
                     {QStringLiteral("--demo"), QStringLiteral("--data-dir"), dir.path(),
                      QStringLiteral("--quit-after"), QStringLiteral("2000")});
        if (!veldar.waitForStarted(5000)) {
            state.SkipWithError("veldar did not start");
            return;
        }
        QElapsedTimer timer;
        bool requested = false;
        while (!requested && veldar.state() == QProcess::Running) {
            veldar.waitForReadyRead(100);
            if (veldar.readAllStandardOutput().contains("close requested")) {
                timer.start();
                requested = true;
            }
        }
        if (!requested || !veldar.waitForFinished(5000)) {
            state.SkipWithError("veldar did not close");
            veldar.kill();
            return;
        }
        ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["close_ms"] = ms;
}
BENCHMARK(BM_CloseRequestToExit)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veldar
