// One application object for every benchmark in the program (widgets need a QApplication);
// without a display the offscreen platform is used.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <algorithm>
#include <memory>
#include <vector>

#include "ui/app/application.h"
#include "ui/main/main_window.h"

namespace veldar::bench {

inline QApplication& BenchApp() {
    static int argc = 1;
    static char name[] = "veldar_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        const char* display = std::getenv("DISPLAY");
        if (!std::getenv("QT_QPA_PLATFORM") && !(display && *display)) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Runs events until `pred` holds; false after `timeoutMs`.
template <class Pred>
bool Spin(Pred pred, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents();
    }
    return true;
}

// The value at fraction `p` (0..1) of the sorted values.
inline double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[at];
}

// The event loop as the application runs it: idle until something happens.
inline void RunEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The desktop console connected to veldar-sim in its own process with meters at 50 Hz, its
// window shown at 1920x1080, connected and given 3 s for the first full redraw.
struct MeteredConsole {
    QProcess mixer;
    QTemporaryDir data;
    std::unique_ptr<ui::Application> app;
};

// Null, and the benchmark marked failed, when the simulator did not start.
inline std::unique_ptr<MeteredConsole> StartMeteredConsole(benchmark::State& state) {
    BenchApp();
    auto metered = std::make_unique<MeteredConsole>();
    metered->mixer.start(QStringLiteral(VELDAR_SIM_PATH), {"--port", "0", "--meter-rate", "50"});
    if (!metered->mixer.waitForReadyRead(5000)) {
        state.SkipWithError("veldar-sim did not start");
        return nullptr;
    }
    const QString address = QString::fromUtf8(metered->mixer.readLine()).trimmed().section(u' ', -1);
    ui::StartOptions options;
    options.device = address;
    options.localPort = 0;
    options.dataDir = metered->data.path();
    metered->app = std::make_unique<ui::Application>(options);
    metered->app->window().resize(1920, 1080);
    metered->app->window().show();
    metered->app->console().Connect();
    RunEvents(3000);
    return metered;
}

}  // namespace veldar::bench
