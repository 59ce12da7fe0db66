// Makes the pictures in docs/screenshots: the console on its built-in virtual mixer, in English
// and Chinese, with the device panel and a group set-up panel open. Run by
// scripts/screenshots.sh under Xvfb.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <string_view>

#include "ui/app/application.h"
#include "ui/main/group_panel.h"
#include "ui/main/main_window.h"
#include "ui/controls/skin_button.h"
#include "ui/main/overlay_kinds.h"
#include "veldar/version.h"

namespace {

void Settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool Save(QWidget& window, const QString& path) {
    const bool ok = window.grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << Qt::endl;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--version") {
        std::printf("veldar-screenshots %s\n", veldar::kProgramVersion);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veldar"));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    QTemporaryDir data;

    veldar::ui::StartOptions options;
    options.demo = true;
    options.dataDir = data.path();
    options.language = QStringLiteral("en");
    veldar::ui::Application console(options);
    auto& window = console.window();
    window.setGeometry(QRect(0, 0, 1920, 1080));
    window.show();
    Settle(2500);  // online, and the meters have moved

    bool ok = Save(window, out + "/main-window-en.png");
    window.ShowPage(1, 1, veldar::ui::kDeviceOverlay);
    Settle(300);
    ok &= Save(window, out + "/device-panel-en.png");
    // A control group being set up: the vocal pair, linked on level and EQ.
    window.ShowPage(1, 1, veldar::ui::kControlSetupOverlay);
    veldar::ui::GroupSetupPanel* setup = window.ControlSetup();
    setup->GroupButton(1)->click();
    setup->InputButton(0)->click();
    setup->InputButton(1)->click();
    setup->SwitchButton(0)->click();
    setup->SwitchButton(3)->click();
    Settle(300);
    ok &= Save(window, out + "/group-setup-en.png");

    console.SwitchLanguage(veldar::Language::Chinese);
    window.ShowPage(1, 1, veldar::ui::kNoOverlay);
    Settle(800);
    ok &= Save(window, out + "/main-window-zh.png");
    window.ShowPage(1, 1, veldar::ui::kDeviceOverlay);
    Settle(300);
    ok &= Save(window, out + "/device-panel-zh.png");
    return ok ? 0 : 1;
}
