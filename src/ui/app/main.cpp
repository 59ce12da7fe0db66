// veldar: the desktop console.
#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTimer>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "remote/remote_server.h"
#include "ui/app/application.h"
#include "ui/editors/editor_host.h"
#include "ui/main/main_window.h"
#include "veldar/version.h"

namespace {

// Qt aborts with a long explanation when it finds no display; one line says it better.
bool DisplayAvailable(int argc, char** argv) {
    // A -platform argument names a Qt platform plugin explicitly, so no display check is made.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "-platform") return true;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // On Unix other than macOS, a non-empty QT_QPA_PLATFORM counts as a display; variables set to
    // an empty string count as unset.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Either an X11 or a Wayland display is enough.
    return (x && *x) || (wayland && *wayland);
#else
    // Elsewhere a display is taken to be present and Qt itself decides.
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before the display check: the version needs no window.
    for (int i = 1; i < argc; ++i) {
        // Checked by hand before QApplication exists, so the version prints even where no display
        // is available; the parser's own version option only works once QApplication is built.
        if (std::string_view(argv[i]) == "--version" || std::string_view(argv[i]) == "-v") {
            std::printf("veldar %s\n", veldar::kProgramVersion);
            return 0;
        }
    }
    // Exit code 1 means no display; bad arguments below exit with 2.
    if (!DisplayAvailable(argc, argv)) {
        std::fprintf(stderr, "veldar: no display to open the console on (set DISPLAY, or run veldarctl).\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veldar"));
    QApplication::setOrganizationName(QStringLiteral("veldar"));
    QApplication::setApplicationVersion(QLatin1String(veldar::kProgramVersion));
    // Ties the windows to the installed desktop entry (its icon and name in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.veldar.Console"));
    QApplication::setApplicationDisplayName(
        QStringLiteral("VELDAR12  %1").arg(QLatin1String(veldar::kProgramVersion)));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The VELDAR12 remote-control console."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption demo("demo", "Start a virtual mixer on loopback and connect to it.");
    const QCommandLineOption device("device", "Mixer address, HOST or HOST:PORT.", "HOST[:PORT]");
    const QCommandLineOption dataDir("data-dir", "Where presets, scenes and settings live.", "DIR");
    const QCommandLineOption lang("lang", "Language: en or zh.", "en|zh");
    const QCommandLineOption localPort("local-port", "Local UDP port (0 = any).", "N");
    const QCommandLineOption open("open",
                                  "Open an editor at start: peq, dyn, fx or sends with a channel 1-14, "
                                  "limiter or geq with an output 1-10 (1 is MAIN); e.g. peq:3.",
                                  "EDITOR:N");
    const QCommandLineOption remote("remote", "Serve the stage remote for phones and tablets on ADDR:PORT "
                                    "(address 127.0.0.1 when left out).", "[ADDR:]PORT");
    const QCommandLineOption remoteToken("remote-token", "The stage remote's access token (else generated).", "T");
    // For the close benchmark: asks the window to close this long after it is shown, and says
    // so on stdout at that moment.
    QCommandLineOption quitAfter("quit-after", "Close the window after MS milliseconds.", "MS");
    // Hidden from --help but parsed like any other option.
    quitAfter.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({demo, device, dataDir, lang, localPort, open, remote, remoteToken, quitAfter});
    // QCommandLineParser::process handles --help, --version and unknown options itself and ends
    // the program there.
    parser.process(app);
    std::optional<veldar::ui::EditorTarget> editor;
    if (parser.isSet(open)) {
        QString why;
        // Parsed before the Application is built, so a bad target fails with exit code 2 before
        // any window opens or any socket is bound.
        editor = veldar::ui::ParseEditorTarget(parser.value(open), &why);
        if (!editor) {
            std::fprintf(stderr, "veldar: --open: %s\n", qPrintable(why));
            return 2;
        }
    }

    veldar::ui::StartOptions options;
    options.demo = parser.isSet(demo);
    options.device = parser.value(device);
    options.dataDir = parser.value(dataDir);
    options.language = parser.value(lang);
    // toInt gives 0 for text that is no number, e.g. "abc" becomes 0, which means any free port.
    if (parser.isSet(localPort)) options.localPort = parser.value(localPort).toInt();
    options.remote = parser.value(remote);
    options.remoteToken = parser.value(remoteToken);
    // Validated here as well so a malformed value exits with code 2 before the console is built;
    // RemoteControl parses the text again when it starts.
    if (!options.remote.isEmpty() && !veldar::ParseRemoteListen(options.remote)) {
        std::fprintf(stderr, "veldar: --remote takes [ADDR:]PORT: %s\n", qPrintable(options.remote));
        return 2;
    }

    veldar::ui::Application console(options);
    // Without a window manager "maximised" means nothing; take the screen's work area then.
    if (QScreen* screen = QGuiApplication::primaryScreen()) console.window().setGeometry(screen->availableGeometry());
    console.window().showMaximized();
    // Opened after the window is shown, so the editor has its parent on screen.
    if (editor) console.window().OpenEditor(editor->kind, editor->index);
    if (parser.isSet(quitAfter)) {
        // Negative or non-numeric delays become 0, closing on the first pass of the event loop;
        // the window as context object drops the timer if the window goes first, and `console`
        // outlives the lambda because it lives until main returns.
        QTimer::singleShot(std::max(0, parser.value(quitAfter).toInt()), &console.window(), [&console] {
            std::fputs("close requested\n", stdout);
            std::fflush(stdout);
            console.window().close();
        });
    }
    return app.exec();
}
