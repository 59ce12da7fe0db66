#include "cli/commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "console/console.h"
#include "console/library_actions.h"
#include "console/maintenance_actions.h"
#include "maintenance/firmware_protocol.h"
#include "maintenance/version_check.h"
#include "library/preset_text.h"
#include "console/state_paths.h"
#include "link/discovery.h"

namespace veldar::cli {

namespace {

struct Usage {
    const char* synopsis;
    const char* summary;
};

const std::map<QString, Usage>& Commands() {
    static const std::map<QString, Usage> kCommands = {
        {"discover", {"discover [--subnet A.B.C.D/NN] [--seconds S]", "List the mixers that answer a search, one address per line."}},
        {"dump", {"dump", "Connect, print the whole mixer state as JSON, disconnect."}},
        {"get", {"get PATH", "Print one value, e.g. inputs.2.volume (raw device steps)."}},
        {"set", {"set PATH VALUE", "Store one value (raw steps) and send it as the console would."}},
        {"type", {"type STRIP CODE TEXT", "Typed entry on a strip (0-17 inputs, 18-27 outputs) and control code."}},
        {"clear-mute", {"clear-mute", "Unmute every strip."}},
        {"mute-group", {"mute-group N on|off", "Engage or release mute group N (1-4) as set up in the console."}},
        {"clear-solo", {"clear-solo", "Clear every solo."}},
        {"push", {"push", "Send the whole state to the mixer."}},
        {"meters", {"meters [--seconds S]", "Print one JSON line per meter report."}},
        {"reset", {"reset", "Put the mixer's settings back to their defaults (and push them when connected)."}},
        {"firmware", {"firmware [DSP_IMAGE CONTROLLER_IMAGE]",
                      "Load firmware into the mixer: the shipped images, or the two files given."}},
        {"update-check", {"update-check --update-url URL",
                          "Read the announcement page and say whether newer firmware is out."}},
        {"preset", {"preset list FAMILY | save FAMILY STRIP | recall FAMILY STRIP ID | rename FAMILY ID NAME | delete FAMILY ID",
                    "Processing presets; FAMILY is REV, DELAY, NOISE, Compressor, PEQ, LIMIT or GEQ, STRIP as the readout numbers it."}},
        {"scene", {"scene list | save | recall ID | rename ID NAME | delete ID",
                   "Whole-mixer scenes. With --device, save and recall work on the live mixer."}},
    };
    return kCommands;
}

// Runs the event loop until `done` holds or the time is up; false on time-out.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired()) loop.quit();
    });
    if (done()) return true;
    poll.start();
    loop.exec();
    return done();
}

class Session {
public:
    Session(const ConsoleOptions& options, QTextStream& out, QTextStream& err)
        : console_(options), out_(out), err_(err) {
        QObject::connect(&console_, &Console::message, &console_,
                         [this](const QString& text, const QString& caption) {
                             err_ << (caption.isEmpty() ? text : caption + ": " + text) << Qt::endl;
                         });
    }

    Console& console() { return console_; }

    // The connect lifecycle: state requests until the dump arrives or the attempts run out.
    bool ConnectDevice() {
        bool failed = false;
        QObject::connect(&console_.Link(), &DeviceLink::connectFailed, &console_, [&] { failed = true; });
        console_.Connect();
        const LinkTiming& t = console_.Link().Timing();
        const int limit = t.retryMs * t.attempts + 2000;
        WaitFor([&] { return failed || console_.Online(); }, limit);
        if (!console_.Online() && !failed) err_ << CannotConnectText(console_.CurrentLanguage()) << Qt::endl;
        return console_.Online();
    }

    // Lets queued frames leave, then stops the meters and closes the socket.
    void Finish() {
        WaitFor([&] { return console_.Link().SendingIdle(); }, 30000);
        bool closed = false;
        QObject::connect(&console_.Link(), &DeviceLink::closed, &console_, [&] { closed = true; });
        console_.Close();
        WaitFor([&] { return closed; }, 2000);
    }

private:
    Console console_;
    QTextStream& out_;
    QTextStream& err_;
};

bool ParseInt(const QString& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

std::optional<PresetFamily> ParseFamily(const QString& text) {
    for (PresetFamily family : kPresetFamilies) {
        if (text.compare(QString::fromLatin1(InfoOf(family).table), Qt::CaseInsensitive) == 0) return family;
    }
    return std::nullopt;
}

// A strip as the readout numbers it, to the index the family's block lives in.
std::optional<int> PresetStrip(PresetFamily family, const QString& text) {
    int strip = 0;
    if (!ParseInt(text, strip)) return std::nullopt;
    switch (InfoOf(family).target) {
        case PresetTarget::Input:
            if (!IsInputStrip(strip)) return std::nullopt;
            return strip;
        case PresetTarget::Output:
            if (!IsOutputStrip(strip)) return std::nullopt;
            return strip - kFirstOutputStrip;
        default: return strip;
    }
}

// Options first, then "--" and the command words, so that a typed "-6" is a value and not
// an option wherever it stands.
QStringList OptionsFirst(const QStringList& arguments) {
    static const QStringList kTakesValue = {"--device", "--local-port", "--data-dir", "--lang",
                                            "--subnet", "--seconds", "--update-url"};
    static const QRegularExpression kNumber(QStringLiteral("^-[0-9.]"));
    QStringList options{arguments.value(0)};
    QStringList words;
    bool onlyWords = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (onlyWords || !a.startsWith(u'-') || kNumber.match(a).hasMatch()) {
            words << a;
        } else if (a == QStringLiteral("--")) {
            onlyWords = true;
        } else {
            options << a;
            if (kTakesValue.contains(a) && i + 1 < arguments.size()) options << arguments[++i];
        }
    }
    return options << QStringLiteral("--") << words;
}

int RunLibrary(Session& session, const QStringList& args, bool hasDevice, QTextStream& out,
               QTextStream& err, const std::function<int()>& usageError) {
    Console& console = session.console();
    if (!console.DatabaseError().isEmpty()) {
        err << console.DatabaseError() << Qt::endl;
        return kFailed;
    }
    LibraryActions& library = console.Library();
    const QString verb = args.value(1);
    const bool scene = args.value(0) == "scene";
    // Saving and recalling act on the live mixer when there is one.
    const bool live = hasDevice && (verb == "save" || verb == "recall");
    if (live && !session.ConnectDevice()) return kFailed;
    const auto done = [&](const Status& status) {
        if (live) session.Finish();
        return status ? kOk : kFailed;  // the failure text went to stderr through message()
    };
    // Rows are "ID:NAME"; an ID that names no row is an error here, not a silent no-op.
    const auto hasRow = [&](const Result<QStringList>& rows, const QString& id) {
        const bool found = rows && std::any_of(rows.value().begin(), rows.value().end(),
                                               [&](const QString& row) { return row.section(u':', 0, 0) == id; });
        if (!found) err << "veldarctl: no entry " << id << Qt::endl;
        return found;
    };
    const auto printRows = [&](const Result<QStringList>& rows) {
        if (!rows) return kFailed;
        for (const QString& row : rows.value()) out << row << Qt::endl;
        return kOk;
    };

    if (scene) {
        if (verb == "list" && args.size() == 2) return printRows(library.SceneButtons());
        if (verb == "save" && args.size() == 2) {
            const auto before = library.SceneButtons();
            const Status saved = library.SaveScene();
            const auto after = library.SceneButtons();
            if (saved && before && after && after.value().size() > before.value().size()) {
                out << after.value().last() << Qt::endl;
            } else if (saved) {
                err << "veldarctl: 32 scenes exist; delete the last one first" << Qt::endl;
                if (live) session.Finish();
                return kFailed;
            }
            return done(saved);
        }
        const bool known = (verb == "recall" || verb == "rename" || verb == "delete") && args.size() >= 3 &&
                           hasRow(library.SceneButtons(), args[2]);
        if ((verb == "recall" || verb == "rename" || verb == "delete") && args.size() >= 3 && !known) {
            if (live) session.Finish();
            return kFailed;
        }
        if (verb == "recall" && args.size() == 3) return done(library.RecallScene(args[2] + ':'));
        if (verb == "rename" && args.size() == 4) return done(library.RenameScene(args[2] + ':', args[3]));
        if (verb == "delete" && args.size() == 3) return done(library.DeleteScene(args[2] + ':'));
        if (live) session.Finish();
        return usageError();
    }

    const auto family = ParseFamily(args.value(2));
    if (!family) {
        if (live) session.Finish();
        return usageError();
    }
    if (verb == "list" && args.size() == 3) {
        const auto rows = library.PresetList(*family);
        if (!rows) return kFailed;
        for (const QString& row : rows.value().mid(1)) out << row << Qt::endl;  // row 0 is "SAVE PRESET"
        return kOk;
    }
    if (verb == "save" && args.size() == 4) {
        const auto strip = PresetStrip(*family, args[3]);
        if (!strip) return usageError();
        QString row;
        QObject::connect(&library, &LibraryActions::presetSaved, &library,
                         [&row](PresetFamily, const QString& text) { row = text; });
        const Status saved = library.SavePreset(*family, *strip);
        if (saved) out << row << Qt::endl;
        return done(saved);
    }
    const QString id = verb == "recall" ? args.value(4) : args.value(3);
    if ((verb == "recall" || verb == "rename" || verb == "delete") && !hasRow(library.PresetList(*family), id)) {
        if (live) session.Finish();
        return kFailed;
    }
    if (verb == "recall" && args.size() == 5) {
        const auto strip = PresetStrip(*family, args[3]);
        if (!strip) return usageError();
        return done(library.RecallPreset(*family, *strip, args[4] + ':'));
    }
    if (verb == "rename" && args.size() == 5) return done(library.RenamePreset(*family, args[3] + ':', args[4]));
    if (verb == "delete" && args.size() == 4) return done(library.DeletePreset(*family, args[3] + ':'));
    if (live) session.Finish();
    return usageError();
}

}  // namespace

int Run(const QStringList& arguments, QTextStream* outStream, QTextStream* errStream) {
    QTextStream stdoutStream(stdout);
    QTextStream stderrStream(stderr);
    QTextStream& out = outStream ? *outStream : stdoutStream;
    QTextStream& err = errStream ? *errStream : stderrStream;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Scriptable VELDAR12 console."));
    const QCommandLineOption help({"h", "help"}, "Show help, for the command when one is given.");
    const QCommandLineOption device("device", "Mixer address, HOST or HOST:PORT.", "HOST[:PORT]");
    const QCommandLineOption localPort("local-port", "Local UDP port (0 = any).", "N", "39030");
    const QCommandLineOption dataDir("data-dir", "Where presets and scenes live.", "DIR");
    const QCommandLineOption lang("lang", "Language of the console's texts: en or zh.", "en|zh", "en");
    const QCommandLineOption subnet("subnet", "Subnet to search (discover).", "A.B.C.D/NN");
    const QCommandLineOption seconds("seconds", "How long to listen (discover, meters).", "S");
    const QCommandLineOption updateUrl("update-url", "Announcement page (update-check).", "URL");
    const QCommandLineOption yes("yes", "Go on loading firmware when the mixer's version cannot be read.");
    parser.addOptions({help, device, localPort, dataDir, lang, subnet, seconds, updateUrl, yes});
    parser.addPositionalArgument("command", "discover, dump, get, set, type, clear-mute, clear-solo, push, meters");

    if (!parser.parse(OptionsFirst(arguments))) {
        err << parser.errorText() << Qt::endl;
        return kUsage;
    }
    const QStringList args = parser.positionalArguments();
    const QString command = args.value(0);
    const auto usage = Commands().find(command);
    if (parser.isSet(help) || command.isEmpty()) {
        if (usage != Commands().end()) {
            out << "Usage: veldarctl [options] " << usage->second.synopsis << Qt::endl
                << usage->second.summary << Qt::endl;
        } else {
            out << parser.helpText() << Qt::endl << "Commands:" << Qt::endl;
            for (const auto& [name, u] : Commands()) out << "  " << u.synopsis << Qt::endl;
        }
        return command.isEmpty() && !parser.isSet(help) ? kUsage : kOk;
    }
    if (usage == Commands().end()) {
        err << "veldarctl: unknown command: " << command << Qt::endl;
        return kUsage;
    }
    const auto usageError = [&] {
        err << "Usage: veldarctl [options] " << usage->second.synopsis << Qt::endl;
        return kUsage;
    };

    ConsoleOptions options;
    options.language = parser.value(lang) == QStringLiteral("zh") ? Language::Chinese : Language::English;
    if (parser.value(lang) != QStringLiteral("zh") && parser.value(lang) != QStringLiteral("en")) {
        err << "veldarctl: --lang takes en or zh" << Qt::endl;
        return kUsage;
    }
    int port = 0;
    if (!ParseInt(parser.value(localPort), port) || port < 0 || port > 65535) {
        err << "veldarctl: not a port: " << parser.value(localPort) << Qt::endl;
        return kUsage;
    }
    options.localPort = static_cast<quint16>(port);
    options.dataDir = parser.isSet(dataDir)
                          ? parser.value(dataDir)
                          : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const bool hasDevice = parser.isSet(device);
    if (hasDevice && !ParseDeviceAddress(parser.value(device), kDefaultDevicePort)) {
        err << "veldarctl: not a device address: " << parser.value(device) << Qt::endl;
        return kUsage;
    }
    options.deviceAddress = parser.value(device);

    Session session(options, out, err);
    Console& console = session.console();
    const auto needDevice = [&]() -> bool {
        if (!hasDevice) {
            err << "veldarctl: " << command << " needs --device" << Qt::endl;
            return false;
        }
        return session.ConnectDevice();
    };

    if (command == "discover") {
        std::optional<Subnet> net = parser.isSet(subnet) ? ParseSubnet(parser.value(subnet)) : DefaultSubnet();
        if (!net) {
            err << (parser.isSet(subnet) ? "veldarctl: not a subnet: " + parser.value(subnet)
                                         : QStringLiteral("veldarctl: no network interface to search"))
                << Qt::endl;
            return parser.isSet(subnet) ? kUsage : kFailed;
        }
        if (hasDevice) console.Finder().SetDevicePort(ParseDeviceAddress(parser.value(device), kDefaultDevicePort)->port);
        QObject::connect(&console.Finder(), &Discovery::deviceFound, &console,
                         [&out](const QString& address) { out << address << Qt::endl; });
        if (!console.StartSearch(*net)) return kFailed;
        const double wait = parser.isSet(seconds) ? parser.value(seconds).toDouble() : 4.0;
        WaitFor([] { return false; }, static_cast<int>(wait * 1000));
        console.Finder().StopSearch();
        return kOk;
    }

    if (command == "preset" || command == "scene") return RunLibrary(session, args, hasDevice, out, err, usageError);

    if (command == "update-check") {
        if (args.size() != 1 || !parser.isSet(updateUrl)) return usageError();
        std::optional<QByteArray> page;
        bool fetched = false;
        WebFetcher web;
        web.FetchText(QUrl(parser.value(updateUrl)), [&](std::optional<QByteArray> text) {
            page = std::move(text);
            fetched = true;
        });
        WaitFor([&] { return fetched; }, 60000);
        const auto announcement = page ? ParseAnnouncement(*page) : std::nullopt;
        if (!announcement || announcement->version.isEmpty()) {
            err << "veldarctl: the announcement page could not be read" << Qt::endl;
            return kFailed;
        }
        out << "announced " << announcement->version << Qt::endl;
        if (hasDevice) {
            if (!session.ConnectDevice()) return kFailed;
            const QByteArray current = QByteArray::fromStdString(console.State().deviceVersionText);
            out << "device " << current << Qt::endl
                << (IsNewerVersion(current, announcement->version) ? "newer firmware is out" : "up to date")
                << Qt::endl;
            session.Finish();
        }
        return kOk;
    }

    if (command == "reset" || command == "firmware") {
        if ((command == "reset" && args.size() != 1) || (command == "firmware" && args.size() != 1 && args.size() != 3)) {
            return usageError();
        }
        MaintenanceActions& maintenance = console.Maintenance();
        if (command == "reset") {
            if (hasDevice && !session.ConnectDevice()) return kFailed;
            bool finished = false;
            QObject::connect(&maintenance, &MaintenanceActions::resetFinished, &console, [&] { finished = true; });
            maintenance.ResetDevice();
            WaitFor([&] { return finished; }, 30000);
            if (hasDevice) session.Finish();
            return finished ? kOk : kFailed;
        }
        if (!hasDevice) {
            err << "veldarctl: firmware needs --device" << Qt::endl;
            return kUsage;
        }
        // Given files are loaded under the names the loader looks for.
        QTemporaryDir images;
        if (args.size() == 3) {
            if (!QFile::copy(args[1], images.filePath(QString::fromLatin1(kSecondImageName))) ||
                !QFile::copy(args[2], images.filePath(QString::fromLatin1(kFirstImageName)))) {
                err << "veldarctl: cannot read the image files" << Qt::endl;
                return kFailed;
            }
            maintenance.SetImageFolders({images.path()});
        }
        bool finished = false, loaded = false;
        QObject::connect(&maintenance, &MaintenanceActions::progress, &console, [&err](int sent, int blocks) {
            err << "\r" << sent << "/" << blocks << Qt::flush;
        });
        QObject::connect(&maintenance, &MaintenanceActions::confirmationNeeded, &console,
                         [&](const QString& question) {
                             err << question << (parser.isSet(yes) ? " yes" : " no (use --yes to go on)") << Qt::endl;
                             maintenance.AnswerConfirmation(parser.isSet(yes));
                         });
        QObject::connect(&maintenance, &MaintenanceActions::updateFinished, &console, [&](bool ok) {
            finished = true;
            loaded = ok;
        });
        maintenance.StartLocalUpdate();
        WaitFor([&] { return finished; }, 30 * 60 * 1000);
        err << Qt::endl;
        return loaded ? kOk : kFailed;
    }

    if (command == "type") {
        int strip = 0, code = 0;
        if (args.size() != 4 || !ParseInt(args[1], strip) || !ParseInt(args[2], code)) return usageError();
        if (hasDevice && !session.ConnectDevice()) return kFailed;
        if (!console.TypeEntry(strip, code, args[3])) {
            err << "veldarctl: strip " << strip << " has no control code " << code << Qt::endl;
            if (hasDevice) session.Finish();
            return kFailed;
        }
        const Readout& r = console.CurrentReadout();
        out << r.name << '\t' << r.label << '\t' << r.value;
        if (!r.frequency.isEmpty()) out << '\t' << r.frequency;
        out << Qt::endl;
        if (hasDevice) session.Finish();
        return kOk;
    }

    // Everything below talks to the device.
    if (command == "mute-group") {
        int group = 0;
        if (args.size() != 3 || !ParseInt(args[1], group) || group < 1 || group > 4 ||
            (args[2] != "on" && args[2] != "off")) {
            return usageError();
        }
    }
    if ((command == "get" && args.size() != 2) || (command == "set" && args.size() != 3) ||
        ((command == "dump" || command == "push" || command == "clear-mute" || command == "clear-solo" ||
          command == "meters") &&
         args.size() != 1)) {
        return usageError();
    }
    if (!needDevice()) return hasDevice ? kFailed : kUsage;

    int result = kOk;
    if (command == "dump") {
        out << QJsonDocument(StateToJson(console.State())).toJson(QJsonDocument::Indented);
    } else if (command == "get") {
        const auto field = FindField(console.State(), args[1].toStdString());
        if (!field) {
            err << "veldarctl: no such field: " << args[1] << Qt::endl;
            result = kUsage;
        } else {
            out << *field->value << Qt::endl;
        }
    } else if (command == "set") {
        int value = 0;
        if (!ParseInt(args[2], value)) {
            err << "veldarctl: not a number: " << args[2] << Qt::endl;
            result = kUsage;
        } else if (const Status set = console.SetField(args[1], value); !set) {
            err << "veldarctl: " << set.error() << Qt::endl;
            result = kUsage;
        }
    } else if (command == "mute-group") {
        console.EngageMuteGroup(args[1].toInt(), args[2] == "on");
    } else if (command == "clear-mute") {
        console.Strips().ClearMute();
    } else if (command == "clear-solo") {
        console.Strips().ClearSolo();
    } else if (command == "push") {
        console.PushFullState();
    } else if (command == "meters") {
        QObject::connect(&console, &Console::metersUpdated, &console, [&] {
            out << QJsonDocument(MetersToJson(console.State())).toJson(QJsonDocument::Compact) << Qt::endl;
        });
        const double wait = parser.isSet(seconds) ? parser.value(seconds).toDouble() : 5.0;
        WaitFor([] { return false; }, static_cast<int>(wait * 1000));
    }
    session.Finish();
    return result;
}

}  // namespace veldar::cli
