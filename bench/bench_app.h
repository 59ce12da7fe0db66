// One application object for every benchmark in the program (widgets need a QApplication);
// without a display the offscreen platform is used.
#pragma once

#include <QApplication>
#include <cstdlib>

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

}  // namespace veldar::bench
