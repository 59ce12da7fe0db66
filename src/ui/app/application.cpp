/*
 * Builds the desktop console at start-up in a fixed order: settings from the config folder, the
 * language (saved choice, then the command line), the console's options with an optional loopback
 * virtual mixer for demo runs, the console, the main window, and finally the stage remote with its
 * entry in the system menu. Language switching, the About box and the remote dialog are slots
 * wired to main-window signals or the menu. Errors found while building are posted to the
 * console's message signal by queued call, so they are emitted only once the event loop runs and
 * the window exists to show them.
 */
#include "ui/app/application.h"
#include "ui/skin.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "link/text_language.h"
#include "sim/device_codec.h"
#include "sim/virtual_mixer.h"
#include "ui/app/remote_control.h"
#include "ui/app/remote_dialog.h"
#include "ui/main/main_window.h"
#include "ui/main/side_panel.h"
#include <QMenu>
#include <cstdio>
#include "veldar/version.h"

namespace veldar::ui {

// An empty `dataDir` means the platform's application-data folder; a given folder is used as is,
// and ConfigFolder returns the same folder, so one directory then holds data and profile alike.
QString DataFolder(const QString& dataDir) {
    return dataDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : dataDir;
}

QString ConfigFolder(const QString& dataDir) {
    return dataDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) : dataDir;
}

Application::Application(const StartOptions& options, QObject* parent) : QObject(parent) {
    // Message boxes, menus and dialogs follow the console's dark skin: no white flash in a
    // dark room.
    ApplyDarkTheme();
    // Windows, dialogs and the About box all take the program's icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/veldar.png")));
    // Settings come first because the saved language, name encoding and device address are the
    // defaults every later step falls back on.
    settings_ = std::make_unique<Settings>(ConfigFolder(options.dataDir));
    Language language = settings_->Lang();
    // Any other value, empty included, keeps the saved language.
    if (options.language == QStringLiteral("zh")) language = Language::Chinese;
    if (options.language == QStringLiteral("en")) language = Language::English;

    ConsoleOptions consoleOptions;
    consoleOptions.dataDir = DataFolder(options.dataDir);
    consoleOptions.language = language;
    // A saved encoding that is not available on this build falls back to UTF-8.
    consoleOptions.nameEncoding =
        NameEncodingAvailable(settings_->Names()) ? settings_->Names() : NameEncoding::Utf8;
    // -1 means not given: e.g. a demo run without a local port gets 0 (any free port), a plain run
    // gets kDefaultDevicePort, and an explicit 5000 stays 5000.
    consoleOptions.localPort = options.localPort >= 0 ? static_cast<quint16>(options.localPort)
                                                      : (options.demo ? 0 : kDefaultDevicePort);
    consoleOptions.deviceAddress = options.device.isEmpty() ? settings_->HostIp() : options.device;
    if (options.demo) {
        // A mixer of our own on loopback: an ephemeral port, so a real console can run beside it.
        demoMixer_ = std::make_unique<sim::VirtualMixer>();
        demoMixer_->State() = sim::DemoDeviceState();
        demoMixer_->SetMeterRateHz(20);
        if (demoMixer_->Bind(QHostAddress::LocalHost, 0)) {
            consoleOptions.deviceAddress = QStringLiteral("127.0.0.1:%1").arg(demoMixer_->Port());
        }
    }
    console_ = std::make_unique<Console>(consoleOptions);
    if (!console_->DatabaseError().isEmpty()) {
        QMetaObject::invokeMethod(console_.get(), [this] {
            emit console_->message(console_->DatabaseError(), QString());
        }, Qt::QueuedConnection);
    }

    // Only Chinese needs texts installed, and doing it before the window is built lets the window
    // take those labels from the start.
    if (language == Language::Chinese) SwitchLanguage(language);
    window_ = std::make_unique<MainWindow>(*console_, *settings_);
    connect(window_.get(), &MainWindow::languageRequested, this, &Application::SwitchLanguage);
    connect(window_.get(), &MainWindow::aboutRequested, this, &Application::ShowAbout);
    // Only demo runs connect here; otherwise connecting is left to the window.
    if (options.demo) console_->Connect();

    remote_ = std::make_unique<RemoteControl>(*console_, settings_->FilePath());
    if (QMenu* menu = window_->Side()->SystemMenu()) {
        // The new action goes before the menu's last entry; with an empty menu `about` is null and
        // insertAction appends it.
        QAction* about = menu->actions().isEmpty() ? nullptr : menu->actions().constLast();
        auto* action = new QAction(menu);
        action->setObjectName(QStringLiteral("remoteAction"));
        action->setText(RemoteDialog::tr("STAGE REMOTE..."));
        connect(action, &QAction::triggered, this, &Application::ShowRemote);
        menu->insertAction(about, action);
        remoteAction_ = action;
    }
    // --remote is for this run only; without it the remote comes back as the switch was left.
    QString error;
    const bool started = options.remote.isEmpty()
                             ? remote_->StartIfKeptOn(&error)
                             : remote_->Start(options.remote, &error, options.remoteToken, false);
    if (started) {
        // On success the remote's URL, token included, is written to stdout and flushed at once so
        // a reader of the output sees it without waiting.
        std::printf("%s\n", qPrintable(remote_->Url()));
        std::fflush(stdout);
    } else if (!error.isEmpty()) {
        QMetaObject::invokeMethod(console_.get(), [this, error] { emit console_->message(error, QString()); },
                                  Qt::QueuedConnection);
    }
}

void Application::ShowRemote() {
    RemoteDialog dialog(*remote_, window_.get());
    // Modal: the dialog works on the one shared RemoteControl until closed.
    dialog.exec();
}

Application::~Application() = default;

void Application::SwitchLanguage(Language language) {
    InstallTextLanguage(language);
    console_->SetLanguage(language);
    settings_->SetLang(language);
    // The action was made here rather than by a window that relabels itself, so its text is set
    // again after the switch.
    if (remoteAction_) remoteAction_->setText(RemoteDialog::tr("STAGE REMOTE..."));
}

void Application::ShowAbout() {
    QDialog dialog(window_.get());
    dialog.setWindowTitle(QStringLiteral("VELDAR12"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* icon = new QLabel(&dialog);
    icon->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(
        new QLabel(QStringLiteral("VELDAR12  %1").arg(QLatin1String(kProgramVersion)), &dialog), 0,
        Qt::AlignHCenter);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.exec();
}

}  // namespace veldar::ui
