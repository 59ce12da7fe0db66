// The processing editors in the running console: opening one to its first paint, a graphic EQ
// DRAW sweep (time per drag step with its repaint), and the CPU share with the PEQ editor open
// while meters stream at 50 reports per second.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "bench/bench_app.h"
#include "console/console.h"
#include "ui/app/application.h"
#include "ui/controls/skin_button.h"
#include "ui/editors/editor_host.h"
#include "ui/editors/editor_page.h"
#include "ui/editors/geq_editor.h"
#include "ui/main/main_window.h"
#include "ui/meters/response_graph_view.h"

namespace veldar {
namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Run(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Set when a widget paints itself or anything inside it.
class PaintProbe : public QObject {
public:
    explicit PaintProbe(QWidget* widget) : widget_(widget) { qApp->installEventFilter(this); }
    ~PaintProbe() override { qApp->removeEventFilter(this); }
    bool painted = false;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && object->isWidgetType() &&
            (object == widget_ || widget_->isAncestorOf(static_cast<QWidget*>(object)))) {
            painted = true;
        }
        return false;
    }

private:
    QWidget* widget_;
};

// The console as --demo starts it: online to an embedded virtual mixer, window shown.
struct DemoConsole {
    DemoConsole() : app(Options()) {
        app.window().resize(1920, 1080);
        app.window().show();
        Run(500);
        // Meters stopped: the figures are the editors' own.
        app.console().Link().SendMeterSwitch(false);
        Run(200);
    }
    ui::StartOptions Options() {
        ui::StartOptions o;
        o.demo = true;
        o.dataDir = data.path();
        return o;
    }
    QTemporaryDir data;
    ui::Application app;
};

void SendMouse(QWidget* to, QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, to->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

const EditorKind kKinds[] = {EditorKind::Dynamics, EditorKind::Peq,     EditorKind::Effects,
                             EditorKind::Sends,    EditorKind::Limiter, EditorKind::GraphicEq};

// From the editor button's action to the page's first paint; each time from the mixer view.
void BM_EditorOpenToFirstPaint(benchmark::State& state) {
    bench::BenchApp();
    const EditorKind kind = kKinds[state.range(0)];
    DemoConsole demo;
    ui::MainWindow& window = demo.app.window();
    const int index = kind == EditorKind::Effects ? kDelayStrip : 1;
    double worst = 0;
    for (auto _ : state) {
        window.Editors()->HideAll();
        QApplication::processEvents();
        ui::EditorPage* page = window.Editors()->Page(kind);
        PaintProbe probe(page);
        QElapsedTimer timer;
        timer.start();
        window.OpenEditor(kind, index);
        QElapsedTimer limit;
        limit.start();
        while (!probe.painted && limit.elapsed() < 5000) QApplication::processEvents();
        if (!probe.painted) {
            state.SkipWithError("the editor never painted");
            return;
        }
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_EditorOpenToFirstPaint)
    ->DenseRange(0, 5)
    ->ArgName("kind")
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// DRAW across the graph from the first band to the last and back; each step is one mouse
// move handled and the editor repainted.
void BM_GeqDrawSweep(benchmark::State& state) {
    bench::BenchApp();
    DemoConsole demo;
    ui::MainWindow& window = demo.app.window();
    window.OpenEditor(EditorKind::GraphicEq, 2);
    auto* geq = qobject_cast<ui::GeqEditor*>(window.Editors()->Page(EditorKind::GraphicEq));
    geq->Draw()->click();
    Run(100);
    ui::ResponseGraphView* graph = geq->Graph();
    std::vector<double> xs;
    for (const ui::GraphMarker& m : graph->Markers()) xs.push_back(graph->MarkerCentre(m).x());
    const double top = graph->height() * 0.25;
    const double bottom = graph->height() * 0.75;
    int64_t steps = 0;
    double total = 0, worst = 0;
    bool down = false;
    for (auto _ : state) {
        down = !down;
        const double y = down ? bottom : top;
        SendMouse(graph, QEvent::MouseButtonPress, {xs.front(), y}, Qt::LeftButton);
        QApplication::processEvents();
        for (size_t i = 1; i < xs.size(); ++i) {
            QElapsedTimer step;
            step.start();
            SendMouse(graph, QEvent::MouseMove, {xs[i], y + static_cast<double>(i % 3)},
                      Qt::LeftButton);
            QApplication::processEvents();  // the repaint
            const double ms = static_cast<double>(step.nsecsElapsed()) / 1e6;
            total += ms;
            worst = std::max(worst, ms);
            ++steps;
        }
        SendMouse(graph, QEvent::MouseButtonRelease, {xs.back(), y}, Qt::NoButton);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(steps);
    state.counters["ms_per_step"] = steps ? total / static_cast<double>(steps) : 0;
    state.counters["bands_set"] = static_cast<double>(xs.size());
    state.counters["worst_step_ms"] = worst;
}
BENCHMARK(BM_GeqDrawSweep)->Iterations(40)->Unit(benchmark::kMillisecond);

// The PEQ editor open on CH 1, meters streaming from a virtual mixer in its own process.
void BM_PeqEditorOpenWithMeters(benchmark::State& state) {
    const auto metered = bench::StartMeteredConsole(state);
    if (!metered) return;
    ui::Application& console = *metered->app;
    console.window().OpenEditor(EditorKind::Peq, 0);
    Run(1000);
    double share = 0;
    for (auto _ : state) {
        const double cpu = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        Run(15000);
        share = (CpuSeconds() - cpu) / (static_cast<double>(wall.elapsed()) / 1000.0) * 100.0;
    }
    state.counters["cpu_percent_of_core"] = share;
    state.counters["online"] = console.console().Online() ? 1 : 0;
    state.counters["editor_shown"] = console.window().Editors()->Current() ? 1 : 0;
    metered->mixer.kill();
    metered->mixer.waitForFinished(2000);
}
BENCHMARK(BM_PeqEditorOpenWithMeters)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veldar
