// Makes the pictures in docs/screenshots: the console on its built-in virtual mixer, in English
// and Chinese, with the device panel, a group set-up panel and every processing editor open.
// Run by scripts/screenshots.sh under Xvfb.
//   veldar-screenshots [OUT_DIR] [--size WxH]
// A size other than 1920x1080 adds it to every file name (editor-peq-en-1366x768.png).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <string_view>

#include "console/library_actions.h"
#include "console/recall_safes.h"
#include "sim/virtual_mixer.h"
#include "ui/app/application.h"
#include "ui/app/remote_control.h"
#include "ui/app/remote_dialog.h"
#include "ui/main/device_panel.h"
#include "ui/main/recall_safes_dialog.h"
#include "console/console.h"
#include "ui/main/change_log_panel.h"
#include "ui/main/difference_notice.h"
#include "ui/main/group_panel.h"
#include "ui/main/main_window.h"
#include "ui/controls/skin_button.h"
#include "ui/main/overlay_kinds.h"
#include "ui/editors/editor_host.h"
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

struct EditorShot {
    const char* name;
    veldar::EditorKind kind;
    int index;
};

// One strip per editor, picked so that every kind of control shows: a channel with its filters,
// MAIN for the output editors.
constexpr EditorShot kEditorShots[] = {
    {"peq", veldar::EditorKind::Peq, 2},         {"dyn", veldar::EditorKind::Dynamics, 0},
    {"fx", veldar::EditorKind::Effects, 12},     {"sends", veldar::EditorKind::Sends, 0},
    {"limiter", veldar::EditorKind::Limiter, 0}, {"geq", veldar::EditorKind::GraphicEq, 0}};

bool SaveEditors(veldar::ui::MainWindow& window, const QString& out, const QString& suffix) {
    bool ok = true;
    for (const EditorShot& shot : kEditorShots) {
        window.OpenEditor(shot.kind, shot.index);
        Settle(400);
        ok &= Save(window, out + QStringLiteral("/editor-%1-%2.png").arg(QLatin1String(shot.name), suffix));
    }
    return ok;
}

// A short session on the desk, then the change log: faders, a typed value, a mute, a band, a
// name, and one step taken back.
// `shift` moves the values so that a second session changes them again.
bool SaveChangeLog(veldar::ui::Application& app, const QString& path, int shift) {
    veldar::Console& c = app.console();
    c.BeginStep();
    for (int p : {30, 24, 18}) c.Strips().MoveFader(2, p + shift);
    c.Strips().ReleaseFader(2, 18 + shift);
    c.EndStep();
    c.TypeEntry(0, veldar::kCodeVolume, QString::number(-4 - shift));
    c.Strips().ToggleMute(5);
    c.CommitStep();
    c.Peq().SetGain(1, 3, 190 + shift);
    c.CommitStep();
    c.Strips().SetPan(3, 60 + shift);
    c.CommitStep();
    c.Undo();
    c.Strips().ReleaseFader(veldar::kFirstOutputStrip, 22 + shift);
    c.CommitStep();
    veldar::ui::ChangeLogPanel* panel = app.window().ShowChangeLog();
    panel->resize(820, 360);
    Settle(300);
    return Save(*panel, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--version") {
        std::printf("veldar-screenshots %s\n", veldar::kProgramVersion);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veldar"));
    QSize size(1920, 1080);
    QString out = QStringLiteral("docs/screenshots");
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--size") && i + 1 < argc) {
            const QStringList wh = QString::fromLocal8Bit(argv[++i]).split(u'x');
            bool okW = false;
            bool okH = false;
            if (wh.size() == 2) size = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
            if (!okW || !okH || size.width() < 640 || size.height() < 480) {
                std::fprintf(stderr, "--size takes WIDTHxHEIGHT, at least 640x480\n");
                return 2;
            }
        } else if (arg.startsWith(u'-')) {
            std::fprintf(stderr, "usage: veldar-screenshots [OUT_DIR] [--size WxH]\n");
            return 2;
        } else {
            out = arg;
        }
    }
    const QString tag = size == QSize(1920, 1080) ? QString() : QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
    QDir().mkpath(out);
    QTemporaryDir data;

    veldar::ui::StartOptions options;
    options.demo = true;
    options.dataDir = data.path();
    options.language = QStringLiteral("en");
    veldar::ui::Application console(options);
    auto& window = console.window();
    window.setGeometry(QRect(QPoint(0, 0), size));
    window.show();
    Settle(2500);  // online, and the meters have moved

    bool ok = Save(window, out + "/main-window-en" + tag + ".png");
    // The output strips, each with its two meters.
    window.ShowPage(4, 1, veldar::ui::kNoOverlay);
    Settle(500);
    ok &= Save(window, out + "/outputs-page-en" + tag + ".png");
    // A laptop with Wi-Fi and a cable: a sample list, so the picture shows no real machine.
    console.console().Finder().SetInterfaceLister([] {
        return std::vector<veldar::NetInterface>{
            {QStringLiteral("enp3s0"), QHostAddress(QStringLiteral("192.168.1.20")), 24},
            {QStringLiteral("wlp2s0"), QHostAddress(QStringLiteral("10.0.0.12")), 22},
            {QStringLiteral("lo"), QHostAddress(QStringLiteral("127.0.0.1")), 8}};
    });
    window.ShowPage(1, 1, veldar::ui::kDeviceOverlay);
    window.Devices()->RefreshInterfaces();
    Settle(300);
    ok &= Save(window, out + "/device-panel-en" + tag + ".png");
    ok &= Save(*window.Devices(), out + "/connect-interfaces-en" + tag + ".png");
    // A control group being set up: the vocal pair, linked on level and EQ.
    window.ShowPage(1, 1, veldar::ui::kControlSetupOverlay);
    veldar::ui::GroupSetupPanel* setup = window.ControlSetup();
    setup->GroupButton(1)->click();
    setup->InputButton(0)->click();
    setup->InputButton(1)->click();
    setup->SwitchButton(0)->click();
    setup->SwitchButton(3)->click();
    Settle(300);
    ok &= Save(window, out + "/group-setup-en" + tag + ".png");
    window.ShowPage(1, 1, veldar::ui::kNoOverlay);
    ok &= SaveEditors(window, out, QStringLiteral("en") + tag);
    ok &= SaveChangeLog(console, out + "/change-log-en" + tag + ".png", 0);
    window.ShowChangeLog()->hide();

    // The SHOW page with long scene names, whole on their buttons.
    for (const char* name : {"Sunday service", "Band B", "Festival main stage", "Theatre act 2 scene 3",
                             "Choir + organ", "Panel talk 4 mics", "Soundcheck"}) {
        console.console().Library().SaveScene(QString::fromUtf8(name));
    }
    window.ShowPage(1, 1, veldar::ui::kDeviceOverlay);
    window.Devices()->ShowTab(veldar::ui::DevicePanel::Tab::Show);
    Settle(300);
    ok &= Save(window, out + "/show-page-en" + tag + ".png");
    window.Devices()->ShowTab(veldar::ui::DevicePanel::Tab::Help);
    Settle(300);
    ok &= Save(window, out + "/help-page-en" + tag + ".png");
    window.Devices()->ShowTab(veldar::ui::DevicePanel::Tab::Connect);

    // The stage remote's dialog: its URL and QR code.
    {
        QString error;
        console.remote().Start(QStringLiteral("127.0.0.1:0"), &error, QStringLiteral("8f3a21c07d5e4b96a1c2e3f405162738"), false);
        veldar::ui::RemoteDialog remote(console.remote(), &window);
        remote.show();
        Settle(300);
        ok &= Save(remote, out + "/remote-dialog-en" + tag + ".png");
        console.remote().Stop();
    }

    // The recall safes grid with CH 1-4 and every output's graphic EQ kept.
    {
        veldar::RecallSafes safes;
        QString error;
        safes.AddAll({QStringLiteral("inputs.0-3"), QStringLiteral("outputs.*.geq")}, &error);
        veldar::ui::RecallSafesDialog dialog(safes, &window);
        dialog.show();
        Settle(300);
        ok &= Save(dialog, out + "/recall-safes-en" + tag + ".png");
    }
    // About, with the program's icon: it is modal, so it is taken from inside its loop.
    QTimer::singleShot(400, &window, [&ok, &out, &tag] {
        if (QWidget* about = QApplication::activeModalWidget()) {
            ok &= Save(*about, out + "/about-en" + tag + ".png");
            about->close();
        }
    });
    console.ShowAbout();

    console.SwitchLanguage(veldar::Language::Chinese);
    window.ShowPage(1, 1, veldar::ui::kNoOverlay);
    Settle(800);
    ok &= Save(window, out + "/main-window-zh" + tag + ".png");
    window.ShowPage(1, 1, veldar::ui::kDeviceOverlay);
    Settle(300);
    ok &= Save(window, out + "/device-panel-zh" + tag + ".png");
    window.ShowPage(1, 1, veldar::ui::kNoOverlay);
    ok &= SaveEditors(window, out, QStringLiteral("zh") + tag);
    ok &= SaveChangeLog(console, out + "/change-log-zh" + tag + ".png", 4);
    window.ShowChangeLog()->hide();

    // The mixer goes silent: after 20 s the lamp shows the alarm and the meters lie grey.
    if (veldar::sim::VirtualMixer* mixer = console.demoMixer()) {
        veldar::sim::Faults silent;
        silent.silent = true;
        mixer->SetFaults(silent);
        console.SwitchLanguage(veldar::Language::English);
        window.ShowPage(1, 1, veldar::ui::kNoOverlay);
        Settle(21500);
        ok &= Save(window, out + "/offline-alarm-en" + tag + ".png");
        // Back after a power cycle with other settings: the probe reads them and the notice
        // lists what changed.
        mixer->State().inputs[2].mute = 1;
        mixer->State().inputs[4].volume = 20;
        mixer->State().inputs[12].effectParams[veldar::kFeedback] = 40;
        mixer->SetFaults({});
        Settle(6500);
        if (auto* notice = window.findChild<veldar::ui::DifferenceNotice*>(QStringLiteral("differenceNotice"))) {
            Settle(300);
            ok &= Save(*notice, out + "/difference-notice-en" + tag + ".png");
            if (auto* more = notice->findChild<veldar::ui::SkinButton*>(QStringLiteral("detailsButton"))) more->click();
            Settle(300);
            ok &= Save(*notice, out + "/difference-notice-details-en" + tag + ".png");
            notice->close();
        } else {
            QTextStream(stdout) << "no difference notice came" << Qt::endl;
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
