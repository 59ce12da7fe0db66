// Start-up of the desktop console: settings, language, the console object, the optional
// embedded virtual mixer of --demo, and the main window.
#pragma once

#include <QAction>
#include <QObject>
#include <QString>
#include <memory>

#include "console/console.h"
#include "ui/app/settings.h"

namespace veldar::sim {
class VirtualMixer;
}

namespace veldar::ui {

class MainWindow;
class RemoteControl;

struct StartOptions {
    bool demo = false;        // an embedded virtual mixer on loopback, connected at once
    QString device;           // "host" or "host:port"; empty: the saved address
    QString dataDir;          // presets, scenes, groups and the profile; empty: the platform's
    QString language;         // "en" or "zh"; empty: the saved choice
    int localPort = -1;       // -1: the device port (0 with --demo)
    QString remote;           // "[ADDR:]PORT": serve the stage remote from the start
    QString remoteToken;      // its access token; empty: generated
};

class Application : public QObject {
    Q_OBJECT
public:
    explicit Application(const StartOptions& options, QObject* parent = nullptr);
    ~Application() override;

    Console& console() { return *console_; }
    Settings& settings() { return *settings_; }
    MainWindow& window() { return *window_; }
    sim::VirtualMixer* demoMixer() { return demoMixer_.get(); }

    // Installs or removes the Chinese texts process-wide; every window relabels itself.
    void SwitchLanguage(Language language);
    void ShowAbout();
    RemoteControl& remote() { return *remote_; }
    // The URL and QR code of the stage remote, with its start/stop switch.
    void ShowRemote();

private:
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<sim::VirtualMixer> demoMixer_;
    std::unique_ptr<Console> console_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<RemoteControl> remote_;
    QAction* remoteAction_ = nullptr;
};

// Data and profile folders: `dataDir` when given, else the platform's places.
QString DataFolder(const QString& dataDir);
QString ConfigFolder(const QString& dataDir);

}  // namespace veldar::ui
