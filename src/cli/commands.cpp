/*
 * Runs the veldarctl commands. Run moves options in front of the command words and parses them. It
 * rejects bad options before any Console exists and finds the Command in kCommands. It then builds
 * a Session, which owns the Console, and an Invocation that passes the parsed arguments to the
 * handler. Handlers check their words before connecting. Device work goes through OnDevice or
 * ConnectDevice, then the body, then Finish, which drains queued frames and closes. WaitFor spins
 * a nested event loop that checks a condition every 5 ms, and every wait for a signal uses it.
 * With --verify, Verify reads the mixer back and sends the fields it missed once more.
 */
#include "cli/commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <csignal>

#include "console/console.h"
#include "console/library_actions.h"
#include "console/maintenance_actions.h"
#include "console/show_file.h"
#include "console/state_differences.h"
#include "console/state_paths.h"
#include "remote/remote_server.h"
#include "library/preset_text.h"
#include "library/name_encoding.h"
#include "library/scenes.h"
#include "link/discovery.h"
#include "link/text_language.h"
#include "maintenance/firmware_protocol.h"
#include "maintenance/version_check.h"
#include "model/scene_image.h"
#include "veldar/version.h"

namespace veldar::cli {

namespace {

// Longest listen of discover and meters: a day, so that the milliseconds fit an int.
constexpr int kMaxSeconds = 24 * 60 * 60;
// CODE for type must be from 1 to this value. Whether the strip has that code is checked
// afterwards by DescribeControl.
constexpr int kHighestControlCode = 70;
// Any positive int is accepted as an ID. HasRow then checks that the row exists.
constexpr int kHighestPresetId = std::numeric_limits<int>::max();

// Runs the event loop until `done` holds or the time is up; false on time-out.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    // Runs for at most timeoutMs. Discover and meters pass a condition that never holds and use
    // this purely as a timed event loop.
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer poll;
    // The loop has no signal to wake on, so the condition is checked every 5 ms, which means a
    // finish is noticed up to 5 ms late.
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired()) loop.quit();
    });
    // A condition that already holds returns without running a loop.
    if (done()) return true;
    poll.start();
    loop.exec();
    // Checked once more, so a condition met in the same tick as the deadline still counts as
    // success.
    return done();
}

class Session {
public:
    Session(const ConsoleOptions& options, QTextStream& out, QTextStream& err)
        : console_(options), out_(out), err_(err) {
        // Console messages go to stderr as "caption: text", or as the text alone when there is no
        // caption.
        QObject::connect(&console_, &Console::message, &console_,
                         [this](const QString& text, const QString& caption) {
                             err_ << (caption.isEmpty() ? text : caption + ": " + text) << Qt::endl;
                         });
        // Printed once, when the session starts. MuteGroup relies on them having been shown here.
        for (const QString& problem : console_.StartupProblems()) err_ << problem << Qt::endl;
        QObject::connect(&console_, &Console::mixerDiffers, &console_,
                         [this](DifferenceCase why) { ReportDifferences(why); });
    }

    Console& console() { return console_; }

    // The connect lifecycle: state requests until the dump arrives or the attempts run out.
    bool ConnectDevice() {
        bool failed = false;
        // Ends the wait early when the link gives up, rather than after the full time limit.
        QObject::connect(&console_.Link(), &DeviceLink::connectFailed, &console_,
                         [&] { failed = true; });
        console_.Connect();
        const LinkTiming& t = console_.Link().Timing();
        // Waits for every retry plus 2 s of margin. With retryMs 500 and 5 attempts that is 4500
        // ms.
        const int limit = t.retryMs * t.attempts + 2000;
        WaitFor([&] { return failed || console_.Online(); }, limit);
        // Only a time-out without a connectFailed signal is reported here.
        if (!console_.Online() && !failed) err_ << CannotConnectText() << Qt::endl;
        return console_.Online();
    }

    // Lets queued frames leave, then stops the meters and closes the socket.
    void Finish() {
        // Frames still queued would be lost at Close, so it waits up to 30 s for the queue to
        // empty first.
        WaitFor([&] { return console_.Link().SendingIdle(); }, 30000);
        bool closed = false;
        QObject::connect(&console_.Link(), &DeviceLink::closed, &console_, [&] { closed = true; });
        console_.Close();
        // Waits up to 2 s for the closed signal, so the socket is shut before the command returns.
        WaitFor([&] { return closed; }, 2000);
    }

private:
    // The same list the desktop notice shows, on stderr; "ask" reads the answer from stdin.
    void ReportDifferences(DifferenceCase why) {
        switch (why) {
            case DifferenceCase::Returned:
                err_ << "veldarctl: the mixer came back with other settings; the console took them:";
                break;
            case DifferenceCase::ConnectTook:
                err_ << "veldarctl: the mixer's settings differ from those changed offline; the mixer's were taken:";
                break;
            case DifferenceCase::ConnectSent:
                err_ << "veldarctl: the mixer's settings differ from those changed offline; the console's are sent:";
                break;
            case DifferenceCase::ConnectAsking:
                err_ << "veldarctl: the mixer's settings differ from those changed offline:";
                break;
        }
        err_ << Qt::endl;
        for (const QString& line : DifferenceLines(console_.MixerDifferences())) err_ << "  " << line << Qt::endl;
        if (why != DifferenceCase::ConnectAsking) return;
        err_ << "Take the mixer's settings or send the console's? [take/send] (take): " << Qt::flush;
        QTextStream in(stdin);
        const QString answer = in.readLine().trimmed();
        if (answer == QLatin1String("send")) {
            console_.SendOwnSettings();
        } else {
            console_.KeepMixerSettings();
        }
    }

    Console console_;
    QTextStream& out_;
    QTextStream& err_;
};

bool ParseInt(const QString& text, int& value) {
    bool ok = false;
    // toInt sets value to 0 when it fails. Callers look only at the returned flag.
    value = text.toInt(&ok);
    return ok;
}

// A whole number in [low, high], or nothing.
std::optional<int> WholeNumber(const QString& text, int low, int high) {
    bool ok = false;
    // Parsed as 64-bit, so "4294967296" fails the range check instead of wrapping into one.
    // "70000" with 0..65535 gives nothing.
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<PresetFamily> ParseFamily(const QString& text) {
    for (PresetFamily family : kPresetFamilies) {
        // The match ignores case: "rev" or "Rev" selects the family whose table name is REV.
        if (text.compare(QString::fromLatin1(InfoOf(family).table), Qt::CaseInsensitive) == 0)
            return family;
    }
    return std::nullopt;
}

// Options first, then "--" and the command words, so that a typed "-6" is a value and not
// an option wherever it stands.
QStringList OptionsFirst(const QStringList& arguments) {
    // For these options the following word is the value, even when it starts with '-'. A form such
    // as "--device=h" is a single word and takes nothing extra.
    static const QStringList kTakesValue = {"--device", "--local-port", "--data-dir",  "--lang",
                                            "--subnet", "--seconds",    "--update-url", "--safe",
                                            "--name-encoding", "--interface", "--on-connect",
                                            "--remote", "--remote-token"};
    // A dash followed by a digit or a point, such as "-6" or "-.5", is a number, not an option.
    static const QRegularExpression kNumber(QStringLiteral("^-[0-9.]"));
    // Element 0 is the program name and stays first.
    QStringList options{arguments.value(0)};
    QStringList words;
    bool onlyWords = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // "set inputs.0.pan -6 --device h" becomes "prog --device h -- set inputs.0.pan -6".
        if (onlyWords || !a.startsWith(u'-') || kNumber.match(a).hasMatch()) {
            words << a;
        } else if (a == QStringLiteral("--")) {
            onlyWords = true;
        } else {
            options << a;
            // A value option given as the last word takes nothing, so the parser reports that its
            // value is missing.
            if (kTakesValue.contains(a) && i + 1 < arguments.size()) options << arguments[++i];
        }
    }
    // The "--" stops QCommandLineParser from reading any command word as an option.
    return options << QStringLiteral("--") << words;
}

struct Options {
    QCommandLineOption help{{"h", "help"}, "Show help, for the command when one is given."};
    QCommandLineOption version{{"v", "version"}, "Show the program's version."};
    QCommandLineOption device{"device", "Mixer address, HOST or HOST:PORT.", "HOST[:PORT]"};
    QCommandLineOption localPort{"local-port", "Local UDP port (0 = any).", "N", "39030"};
    QCommandLineOption dataDir{"data-dir", "Where presets and scenes live.", "DIR"};
    QCommandLineOption lang{"lang", "Language of the console's texts: en or zh.", "en|zh", "en"};
    QCommandLineOption subnet{"subnet", "Subnet to search (discover).", "A.B.C.D/NN"};
    QCommandLineOption seconds{"seconds", "How long to listen (discover, meters).", "S"};
    QCommandLineOption interface{"interface",
                                 "Network interface to search (discover), or all of them in turn.",
                                 "NAME|all"};
    QCommandLineOption onConnect{"on-connect",
                                 "When settings were changed before connecting and the mixer's "
                                 "differ: take the mixer's, send the console's, or ask.",
                                 "take|send|ask", "take"};
    QCommandLineOption updateUrl{"update-url", "Announcement page (update-check).", "URL"};
    QCommandLineOption nameEncoding{"name-encoding",
                                    "Encoding of strip names in scene files (default: the desktop's "
                                    "setting, else gbk).",
                                    "gbk|utf-8|cp1252"};
    QCommandLineOption yes{"yes",
                           "Go on loading firmware when the mixer's version cannot be read."};
    QCommandLineOption dryRun{"dry-run", "show import: list what would change and send nothing."};
    QCommandLineOption json{"json", "diff: print the differences as JSON."};
    QCommandLineOption verify{"verify",
                              "After set, push, scene recall or preset recall: read the mixer back, "
                              "send what it missed once more, and fail naming the fields it still lacks."};
    QCommandLineOption safe{"safe",
                            "Scene recall: leave these strips or blocks as they are (repeatable). "
                            "SEL is inputs.N or outputs.N with 0-based N, a range A-B or *, and "
                            "optionally a block kind: fader, eq, dynamics, sends, effects, limiter, "
                            "geq, name. E.g. inputs.0-3 (CH 1-4), outputs.*.geq.",
                            "SEL"};
    QCommandLineOption remote{"remote", "serve: address and port of the stage remote (default 127.0.0.1).",
                              "[ADDR:]PORT"};
    QCommandLineOption remoteToken{"remote-token", "serve: the remote's access token (else one is generated).",
                                   "T"};
};

struct Command;

// One command line being run: what a handler reads and where it writes.
struct Invocation {
    const Command& command;
    const QStringList& args;  // the command word first
    const QCommandLineParser& parser;
    const Options& options;
    const bool hasDevice;
    Session& session;
    QTextStream& out;
    QTextStream& err;

    Console& console() const { return session.console(); }
    int UsageError() const;

    // A whole-number argument in [low, high]; otherwise says so and gives nothing.
    std::optional<int> Whole(const char* what, const QString& text, int low, int high) const {
        // Prints the allowed range with the rejected text, so callers only need to return a usage
        // error.
        const auto value = WholeNumber(text, low, high);
        if (!value) {
            err << "veldarctl: " << what << " must be a whole number from " << low << " to " << high
                << ": " << text << Qt::endl;
        }
        return value;
    }

    // --seconds, `fallback` when not given; a finite number of seconds up to a day.
    std::optional<int> SecondsInMs(double fallback) const {
        // The fallback is used only when --seconds is absent: 4.0 gives 4000 ms.
        if (!parser.isSet(options.seconds)) return static_cast<int>(std::lround(fallback * 1000));
        const QString text = parser.value(options.seconds);
        bool ok = false;
        const double seconds = text.toDouble(&ok);
        // "inf" and "nan" are refused. The 86400 s maximum is 86,400,000 ms, which fits in an int.
        if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > kMaxSeconds) {
            err << "veldarctl: --seconds must be a number from 0 to " << kMaxSeconds << ": " << text
                << Qt::endl;
            return std::nullopt;
        }
        return static_cast<int>(std::lround(seconds * 1000));
    }

    // With --verify: reads the mixer back after `body`'s frames left (see Verify).
    bool Verifying() const { return parser.isSet(options.verify); }
    int Verify(const std::vector<std::string>& paths = {}) const;

    // Connects, runs `body`, lets its frames leave and closes. Without --device it is a usage
    // error; a mixer that does not answer is a failure.
    int OnDevice(const std::function<int()>& body) const;
};

using Handler = int (*)(const Invocation&);

struct Command {
    const char* name;
    const char* synopsis;
    const char* summary;
    Handler run;
};

int Invocation::OnDevice(const std::function<int()>& body) const {
    // The check comes before connecting, so a missing --device never starts the link.
    if (!hasDevice) {
        err << "veldarctl: " << command.name << " needs --device" << Qt::endl;
        return kUsage;
    }
    // A failed connection returns without Finish and without running the body.
    if (!session.ConnectDevice()) return kFailed;
    const int result = body();
    session.Finish();
    return result;
}

// Fields a state dump brings back, compared as the device keeps them: parametric and graphic
// gains travel halved, and the switches a dump always sets are not the console's to check.
std::vector<std::string> Differences(MixerState& wanted, MixerState& device,
                                     const std::vector<std::string>& paths) {
    std::vector<std::string> differ;
    for (const FieldInfo& f : ListFields(wanted)) {
        if (f.frames.empty()) continue;
        if (!paths.empty() && std::find(paths.begin(), paths.end(), f.path) == paths.end()) continue;
        if (f.path.ends_with(".peqOn") || f.path.ends_with(".geqOn") || f.path.ends_with("pfType")) continue;
        const auto other = FindField(device, f.path);
        if (!other) continue;
        const bool halved = f.block == Block::PeqBand || f.block == Block::GraphicEq;
        int32_t a = *f.value;
        int32_t b = *other->value;
        if (halved && f.path.ends_with(".gain")) {
            // Halving truncates toward zero: gains 7 and 6 both become 3 and match, and -7 and -6
            // both become -3.
            a /= 2;
            b /= 2;
        }
        if (a != b) {
            // The message shows the raw, unhalved values, so the two numbers printed may differ
            // even though they matched.
            differ.push_back(f.path + " (console " + std::to_string(*f.value) + ", mixer " +
                             std::to_string(*other->value) + ")");
        }
    }
    return differ;
}

// UDP has no acknowledgement: after the frames left, ask the mixer for its state and compare
// the fields the command sent (all when `paths` is empty). What it missed goes once more; what
// it still lacks after that is named and the command fails.
int Invocation::Verify(const std::vector<std::string>& paths) const {
    Console& c = console();
    DeviceLink& link = c.Link();
    // The target is taken only after the command's own frames have left, so it holds everything
    // they set.
    WaitFor([&] { return link.SendingIdle(); }, 60000);
    MixerState wanted = c.State();
    std::vector<std::string> differ;
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool answered = false;
        // Connected for this round only and disconnected below, so the lambda never outlives
        // `answered`.
        const auto got = QObject::connect(&link, &DeviceLink::stateDumpAccepted, &c, [&] { answered = true; });
        for (int ask = 0; ask < 3 && !answered; ++ask) {
            link.SendStateRequest();
            WaitFor([&] { return answered; }, 2000);
        }
        QObject::disconnect(got);
        if (!answered) {
            err << "veldarctl: the mixer did not answer the check" << Qt::endl;
            return kFailed;
        }
        // The console now holds what the mixer reported.
        MixerState device = c.State();
        differ = Differences(wanted, device, paths);
        if (differ.empty()) return kOk;
        if (attempt == 1) break;
        // Once more: the console's values, and the frames of every field the mixer missed.
        const LinkState live = c.State().link;
        // Puts the wanted values back so the resent frames carry them, while keeping the live link
        // state from the dump.
        c.State() = wanted;
        c.State().link = live;
        std::vector<OutboundCommand> frames;
        for (const FieldInfo& f : ListFields(wanted)) {
            // The match includes the trailing space, so an entry for "inputs.3.pan (console …)"
            // selects exactly that path and no longer one that starts the same way.
            if (std::none_of(differ.begin(), differ.end(), [&](const std::string& d) { return d.starts_with(f.path + " "); })) continue;
            for (const OutboundCommand& frame : f.frames) {
                // Several fields can share one frame, so each frame is queued only once.
                if (std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
            }
        }
        link.SendPaced(frames);
        WaitFor([&] { return link.SendingIdle(); }, 60000);
    }
    err << "veldarctl: the mixer did not take " << differ.size() << " value(s):" << Qt::endl;
    for (const std::string& d : differ) err << "  " << QString::fromStdString(d) << Qt::endl;
    return kFailed;
}

int Invocation::UsageError() const {
    // The usage line shows this command's own synopsis, not the general help.
    err << "Usage: veldarctl [options] " << command.synopsis << Qt::endl;
    return kUsage;
}

// ---- Commands ----

int Discover(const Invocation& inv) {
    const QCommandLineParser& parser = inv.parser;
    const Options& o = inv.options;
    // Listens for 4 s when --seconds is not given.
    const auto waitMs = inv.SecondsInMs(4.0);
    if (!waitMs) return inv.UsageError();
    Console& console = inv.console();
    if (parser.isSet(o.subnet) && parser.isSet(o.interface)) {
        inv.err << "veldarctl: give --subnet or --interface, not both" << Qt::endl;
        return kUsage;
    }
    std::vector<Subnet> nets;
    if (parser.isSet(o.interface)) {
        const std::vector<NetInterface> list = console.Finder().Interfaces();
        // The name may be one interface or "all". An unknown name lists the interfaces that exist.
        nets = SubnetsFor(list, parser.value(o.interface));
        if (nets.empty()) {
            inv.err << "veldarctl: no such interface: " << parser.value(o.interface) << " (there are:";
            for (const NetInterface& iface : list) inv.err << " " << iface.name;
            inv.err << "; or all)" << Qt::endl;
            return kUsage;
        }
    }
    std::optional<Subnet> net =
        parser.isSet(o.subnet) ? ParseSubnet(parser.value(o.subnet)) : DefaultSubnet();
    // An interface list takes priority over the default subnet. Its first entry also keeps `net`
    // non-empty for the check below.
    if (!nets.empty()) net = nets.front();
    if (!net) {
        inv.err << (parser.isSet(o.subnet)
                        ? "veldarctl: not a subnet: " + parser.value(o.subnet)
                        : QStringLiteral("veldarctl: no network interface to search"))
                << Qt::endl;
        // An unreadable --subnet is the user's mistake (usage). Having no interface to search is a
        // failure.
        return parser.isSet(o.subnet) ? kUsage : kFailed;
    }
    if (nets.empty()) nets.push_back(*net);
    if (inv.hasDevice) {
        // --device here gives only the port to search on. Run has already checked that the address
        // parses, so the dereference holds.
        console.Finder().SetDevicePort(
            ParseDeviceAddress(parser.value(o.device), kDefaultDevicePort)->port);
    }
    QTextStream& out = inv.out;
    QObject::connect(&console.Finder(), &Discovery::deviceFound, &console,
                     [&out](const QString& address) { out << address << Qt::endl; });
    if (!console.Finder().StartSearch(nets)) return kFailed;
    // Listens for the whole time in any case. Each address is printed as deviceFound reports it.
    WaitFor([] { return false; }, *waitMs);
    console.Finder().StopSearch();
    return kOk;
}

int Dump(const Invocation& inv) {
    if (inv.args.size() != 1) return inv.UsageError();
    return inv.OnDevice([&] {
        // Runs after the state dump has arrived, so the JSON is the mixer's state.
        inv.out
            << QJsonDocument(StateToJson(inv.console().State())).toJson(QJsonDocument::Indented);
        return kOk;
    });
}

// The field a path names, checked before anything connects; null after a usage message.
std::optional<FieldInfo> KnownField(const Invocation& inv, const QString& path) {
    // A default state, used only to check a path's form and range before anything connects. Get
    // and Set read or write the connected console.
    static MixerState probe;
    auto field = FindField(probe, path.toStdString());
    if (!field) inv.err << "veldarctl: no such field: " << path << Qt::endl;
    return field;
}

int Get(const Invocation& inv) {
    if (inv.args.size() != 2) return inv.UsageError();
    if (!KnownField(inv, inv.args[1])) return kUsage;
    return inv.OnDevice([&] {
        // The path was checked against the probe, so the connected state has it as well.
        inv.out << *FindField(inv.console().State(), inv.args[1].toStdString())->value << Qt::endl;
        return kOk;
    });
}

int Set(const Invocation& inv) {
    if (inv.args.size() != 3) return inv.UsageError();
    const auto field = KnownField(inv, inv.args[1]);
    if (!field) return kUsage;
    int value = 0;
    // Letters, fractions and values outside the field's range, such as 71 for a range of 0..70,
    // are refused before connecting.
    if (!ParseInt(inv.args[2], value) || value < field->range.min || value > field->range.max) {
        inv.err << "veldarctl: " << inv.args[1] << " takes a whole number from " << field->range.min
                << " to " << field->range.max << ": " << inv.args[2] << Qt::endl;
        return kUsage;
    }
    return inv.OnDevice([&]() -> int {
        // SetField can still refuse at this point. Its reason is printed and the result is a usage
        // error.
        const Status set = inv.console().SetField(inv.args[1], value);
        if (!set) {
            inv.err << "veldarctl: " << set.error() << Qt::endl;
            return kUsage;
        }
        // --verify checks only the field that was set.
        return inv.Verifying() ? inv.Verify({inv.args[1].toStdString()}) : int{kOk};
    });
}

int Type(const Invocation& inv) {
    if (inv.args.size() != 4) return inv.UsageError();
    const auto strip = inv.Whole("STRIP", inv.args[1], 0, kReadoutStripCount - 1);
    // CODE is parsed only when STRIP was valid, so at most one range message is printed.
    const auto code = strip ? inv.Whole("CODE", inv.args[2], 1, kHighestControlCode) : std::nullopt;
    if (!strip || !code) return inv.UsageError();
    Console& console = inv.console();
    const auto control = DescribeControl(console.State(), *strip, *code);
    // A strip without that code is a failure, not a usage error, because it depends on the strip.
    if (!control) {
        inv.err << "veldarctl: strip " << *strip << " has no control code " << *code << Qt::endl;
        return kFailed;
    }
    // The text is checked against the control's scale before anything connects.
    if (!CheckTyped(control->scale, inv.args[3].toStdString())) {
        inv.err << "veldarctl: not a value for " << ControlLabel(*control) << ": " << inv.args[3] << Qt::endl;
        return kUsage;
    }
    // Without --device the typed entry works on the console's offline state, and the readout is
    // still printed.
    if (inv.hasDevice && !inv.session.ConnectDevice()) return kFailed;
    if (!console.TypeEntry(*strip, *code, inv.args[3])) {
        if (inv.hasDevice) inv.session.Finish();
        return kFailed;
    }
    const Readout& r = console.CurrentReadout();
    // Tab-separated: strip name, control label and value, plus the frequency when the readout has
    // one.
    inv.out << r.name << '\t' << r.label << '\t' << r.value;
    if (!r.frequency.isEmpty()) inv.out << '\t' << r.frequency;
    inv.out << Qt::endl;
    if (inv.hasDevice) inv.session.Finish();
    return kOk;
}

int ClearMute(const Invocation& inv) {
    if (inv.args.size() != 1) return inv.UsageError();
    return inv.OnDevice([&] {
        inv.console().Strips().ClearMute();
        return kOk;
    });
}

int MuteGroup(const Invocation& inv) {
    if (inv.args.size() != 3) return inv.UsageError();
    const auto group = inv.Whole("N", inv.args[1], 1, 4);
    if (!group || (inv.args[2] != "on" && inv.args[2] != "off")) return inv.UsageError();
    // Without the operator's group set-up the group holds no one: say so rather than succeed.
    if (!inv.console().StartupProblems().isEmpty()) return kFailed;
    return inv.OnDevice([&] {
        inv.console().EngageMuteGroup(*group, inv.args[2] == "on");
        return kOk;
    });
}

int ClearSolo(const Invocation& inv) {
    if (inv.args.size() != 1) return inv.UsageError();
    return inv.OnDevice([&] {
        inv.console().Strips().ClearSolo();
        return kOk;
    });
}

int Push(const Invocation& inv) {
    if (inv.args.size() != 1) return inv.UsageError();
    return inv.OnDevice([&] {
        inv.console().PushFullState();
        return inv.Verifying() ? inv.Verify() : int{kOk};
    });
}

// sig_atomic_t is the type a signal handler may write, and volatile makes the polling loop read it
// each time.
volatile std::sig_atomic_t stopServing = 0;

// Keeps the link open and serves the stage remote until SIGINT or SIGTERM, then closes the
// link as every command does.
int Serve(const Invocation& inv) {
    if (inv.args.size() != 1) return inv.UsageError();
    if (!inv.parser.isSet(inv.options.remote)) {
        inv.err << "veldarctl: serve needs --remote [ADDR:]PORT" << Qt::endl;
        return kUsage;
    }
    // The listen address is checked before connecting, so a bad --remote never opens the link.
    auto remote = ParseRemoteListen(inv.parser.value(inv.options.remote));
    if (!remote) {
        inv.err << "veldarctl: not an address and port: " << inv.parser.value(inv.options.remote) << Qt::endl;
        return kUsage;
    }
    remote->token = inv.parser.value(inv.options.remoteToken);
    return inv.OnDevice([&]() -> int {
        RemoteServer server(inv.console(), *remote);
        QString error;
        if (!server.Start(&error)) {
            inv.err << "veldarctl: the remote cannot listen: " << error << Qt::endl;
            return kFailed;
        }
        inv.out << server.Url() << Qt::endl;
        stopServing = 0;
        // Lambdas that capture nothing convert to the plain function pointers std::signal takes.
        // They only set the flag.
        std::signal(SIGINT, [](int) { stopServing = 1; });
        std::signal(SIGTERM, [](int) { stopServing = 1; });
        QEventLoop loop;
        QTimer poll;
        // A signal handler must not touch Qt, so the loop checks the flag every 100 ms and quits
        // from inside the event loop.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (stopServing != 0) loop.quit();
        });
        poll.start(100);
        loop.exec();
        // Default handling is restored before the server stops, so a later SIGINT ends the process
        // in the usual way.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        server.Stop();
        return kOk;
    });
}

int Meters(const Invocation& inv) {
    if (inv.args.size() != 1) return inv.UsageError();
    // Listens for 5 s when --seconds is not given.
    const auto waitMs = inv.SecondsInMs(5.0);
    if (!waitMs) return inv.UsageError();
    return inv.OnDevice([&] {
        Console& console = inv.console();
        QObject::connect(&console, &Console::metersUpdated, &console, [&] {
            // Prints one compact JSON line per metersUpdated, so each report can be read line by
            // line.
            inv.out << QJsonDocument(MetersToJson(console.State())).toJson(QJsonDocument::Compact)
                    << Qt::endl;
        });
        WaitFor([] { return false; }, *waitMs);
        return kOk;
    });
}

int Reset(const Invocation& inv) {
    if (inv.args.size() != 1) return inv.UsageError();
    Console& console = inv.console();
    MaintenanceActions& maintenance = console.Maintenance();
    // Without --device the reset is applied to the console's offline state only.
    if (inv.hasDevice && !inv.session.ConnectDevice()) return kFailed;
    bool finished = false;
    QObject::connect(&maintenance, &MaintenanceActions::resetFinished, &console,
                     [&] { finished = true; });
    maintenance.ResetDevice();
    // Waits up to 30 s. A reset that never reports finished is a failure.
    WaitFor([&] { return finished; }, 30000);
    if (inv.hasDevice) inv.session.Finish();
    // The reset cleared the group set-up; a set-up that could not be kept is a failure.
    return finished && console.GroupsKept() ? kOk : kFailed;
}

int Firmware(const Invocation& inv) {
    const QStringList& args = inv.args;
    if (args.size() != 1 && args.size() != 3) return inv.UsageError();
    if (!inv.hasDevice) {
        inv.err << "veldarctl: firmware needs --device" << Qt::endl;
        return kUsage;
    }
    Console& console = inv.console();
    MaintenanceActions& maintenance = console.Maintenance();
    // Given files are loaded under the names the loader looks for.
    QTemporaryDir images;
    if (args.size() == 3) {
        // The DSP image, given first, takes kSecondImageName and the controller image takes
        // kFirstImageName, the names the loader searches for.
        if (!QFile::copy(args[1], images.filePath(QString::fromLatin1(kSecondImageName))) ||
            !QFile::copy(args[2], images.filePath(QString::fromLatin1(kFirstImageName)))) {
            inv.err << "veldarctl: cannot read the image files" << Qt::endl;
            return kFailed;
        }
        maintenance.SetImageFolders({images.path()});
    }
    QTextStream& err = inv.err;
    const bool yes = inv.parser.isSet(inv.options.yes);
    bool finished = false, loaded = false;
    QObject::connect(
        &maintenance, &MaintenanceActions::progress, &console,
        [&err](int sent, int blocks) { err << "\r" << sent << "/" << blocks << Qt::flush; });
    QObject::connect(&maintenance, &MaintenanceActions::confirmationNeeded, &console,
                     [&](const QString& question) {
                         err << question << (yes ? " yes" : " no (use --yes to go on)") << Qt::endl;
                         // The answer comes from --yes alone, so a script never stops to wait for
                         // a person.
                         maintenance.AnswerConfirmation(yes);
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

int UpdateCheck(const Invocation& inv) {
    if (inv.args.size() != 1 || !inv.parser.isSet(inv.options.updateUrl)) return inv.UsageError();
    std::optional<QByteArray> page;
    bool fetched = false;
    WebFetcher web;
    // The callback receives nothing when the page could not be fetched. That case and a page
    // without a version both end as "could not be read".
    web.FetchText(QUrl(inv.parser.value(inv.options.updateUrl)),
                  [&](std::optional<QByteArray> text) {
                      page = std::move(text);
                      fetched = true;
                  });
    // Waits up to 60 s for the page.
    WaitFor([&] { return fetched; }, 60000);
    const auto announcement = page ? ParseAnnouncement(*page) : std::nullopt;
    if (!announcement || announcement->version.isEmpty()) {
        inv.err << "veldarctl: the announcement page could not be read" << Qt::endl;
        return kFailed;
    }
    inv.out << "announced " << announcement->version << Qt::endl;
    if (inv.hasDevice) {
        if (!inv.session.ConnectDevice()) return kFailed;
        // The version text comes from the state dump that the connection brought in.
        const QByteArray current =
            QByteArray::fromStdString(inv.console().State().deviceVersionText);
        inv.out << "device " << current << Qt::endl
                << (IsNewerVersion(current, announcement->version) ? "newer firmware is out"
                                                                   : "up to date")
                << Qt::endl;
        inv.session.Finish();
    }
    return kOk;
}

// ---- The library: presets and scenes ----

// The rows are "ID:NAME"; an ID that names no row is an error here, not a silent no-op.
bool HasRow(const Invocation& inv, const Result<QStringList>& rows, int id) {
    const QString key = QString::number(id);
    const bool found =
        rows && std::any_of(rows.value().begin(), rows.value().end(),
                            [&](const QString& row) { return row.section(u':', 0, 0) == key; });
    if (!found) inv.err << "veldarctl: no entry " << key << Qt::endl;
    return found;
}

// A name with a line break or another control character must not split or garble a row.
QString Printable(const QString& text) {
    QString out;
    for (const QChar c : text) {
        // The backslash is doubled so that a literal "\x0a" in a name cannot be mistaken for an
        // escaped character.
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            // Control characters print as two-digit hex: a line break becomes "\x0a", so every row
            // stays on one output line.
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

int PrintRows(const Invocation& inv, const Result<QStringList>& rows, qsizetype from = 0) {
    if (!rows) return kFailed;  // the failure text went to stderr through message()
    // `from` skips leading rows. The preset list passes 1 to leave out its "SAVE PRESET" row.
    for (const QString& row : rows.value().mid(from)) inv.out << Printable(row) << Qt::endl;
    return kOk;
}

// Words each verb takes, the command word included.
qsizetype Arity(const std::map<QString, qsizetype>& verbs, const QString& verb) {
    const auto found = verbs.find(verb);
    // An unknown verb gives -1, which never equals a word count, so it becomes a usage error.
    return found == verbs.end() ? -1 : found->second;
}

// Runs a library action, on the live mixer for saving and recalling when there is one.
int RunLibraryAction(const Invocation& inv, bool live, const std::function<int()>& action) {
    // Connects only when `live` is set. list, rename and delete work on the database alone.
    if (live && !inv.session.ConnectDevice()) return kFailed;
    const int result = action();
    if (live) inv.session.Finish();
    return result;
}

int Scene(const Invocation& inv) {
    Console& console = inv.console();
    if (!console.DatabaseError().isEmpty()) {
        inv.err << console.DatabaseError() << Qt::endl;
        return kFailed;
    }
    static const std::map<QString, qsizetype> kVerbs = {
        {"list", 2}, {"save", 2}, {"recall", 3}, {"rename", 4}, {"delete", 3}, {"show", 3}};
    const QStringList& args = inv.args;
    const QString verb = args.value(1);
    if (args.size() != Arity(kVerbs, verb)) return inv.UsageError();
    std::optional<int> id;
    // The third word is the ID for recall, rename, delete and show, within 1..kMaxScenes.
    if (args.size() >= 3 && !(id = inv.Whole("ID", args[2], 1, kMaxScenes)))
        return inv.UsageError();
    if (inv.parser.isSet(inv.options.safe)) {
        // --safe makes sense only for a recall, so it is a usage error with any other verb.
        if (verb != "recall") return inv.UsageError();
        QString error;
        if (!console.Safes().AddAll(inv.parser.values(inv.options.safe), &error)) {
            inv.err << "veldarctl: " << error << Qt::endl;
            return kUsage;
        }
    }

    LibraryActions& library = console.Library();
    if (verb == "list") return PrintRows(inv, library.SceneButtons());
    if (verb == "show") {
        // The file over a fresh state, as a dump prints it; nothing is recalled or sent.
        if (!HasRow(inv, library.SceneButtons(), *id)) return kFailed;
        // The file is read over a fresh default state in the current language, so the JSON shows
        // nothing from the console's own settings.
        MixerState shown;
        ResetMixerState(shown, console.CurrentLanguage());
        SceneFileReport file;
        const Result<bool> read = RecallScene(console.Database(), QString::number(*id) + u':',
                                              shown, &file, console.CurrentNameEncoding());
        if (!read) {
            inv.err << read.error() << Qt::endl;
            return kFailed;
        }
        // A short file leaves the fields it does not reach at their defaults. This warning says
        // so, but the JSON is still printed.
        if (file.bytes < static_cast<qint64>(kSceneImageSize)) {
            inv.err << "veldarctl: the scene file holds " << file.bytes << " of " << kSceneImageSize
                    << " bytes; the rest shows the defaults" << Qt::endl;
        }
        inv.out << QJsonDocument(StateToJson(shown)).toJson(QJsonDocument::Indented);
        return kOk;
    }
    // Only save and recall touch the mixer, and only when --device is given.
    const bool live = inv.hasDevice && (verb == "save" || verb == "recall");
    return RunLibraryAction(inv, live, [&] {
        if (verb == "save") {
            const auto before = library.SceneButtons();
            const Status saved = library.SaveScene();
            const auto after = library.SceneButtons();
            if (!saved) return kFailed;
            // A save counts only when the list grew, and the new scene is its last row. A list
            // that did not grow means all 32 scenes exist.
            if (before && after && after.value().size() > before.value().size()) {
                inv.out << after.value().last() << Qt::endl;
                return kOk;
            }
            inv.err << "veldarctl: 32 scenes exist; delete the last one first" << Qt::endl;
            return kFailed;
        }
        if (!HasRow(inv, library.SceneButtons(), *id)) return kFailed;
        const QString row = QString::number(*id) + u':';
        Status done;
        if (verb == "recall") done = library.RecallScene(row);
        if (verb == "rename") done = library.RenameScene(row, args[3]);
        if (verb == "delete") done = library.DeleteScene(row);
        // The recall is read back only when it went to a live mixer and --verify is set.
        if (done && verb == "recall" && live && inv.Verifying()) return static_cast<ExitCode>(inv.Verify());
        return done ? kOk : kFailed;
    });
}

// The Windows console's Access file into this console's database, in one go.
int ImportLegacy(const Invocation& inv) {
    if (inv.args.size() != 2) return inv.UsageError();
    Console& console = inv.console();
    if (!console.DatabaseError().isEmpty()) {
        inv.err << console.DatabaseError() << Qt::endl;
        return kFailed;
    }
    // A refusal reaches stderr through the console's message.
    const Result<LegacyImportReport> report = console.Library().ImportLegacy(inv.args[1]);
    if (!report) return kFailed;
    // Names from the file may hold control characters: each line printed as a line.
    for (const QString& line : LegacyReportText(report.value()).split(u'\n'))
        inv.out << Printable(line) << Qt::endl;
    return kOk;
}

int Preset(const Invocation& inv) {
    Console& console = inv.console();
    if (!console.DatabaseError().isEmpty()) {
        inv.err << console.DatabaseError() << Qt::endl;
        return kFailed;
    }
    static const std::map<QString, qsizetype> kVerbs = {
        {"list", 3}, {"save", 4}, {"recall", 5}, {"rename", 5}, {"delete", 4}};
    const QStringList& args = inv.args;
    const QString verb = args.value(1);
    // A missing family word gives an empty text and so no family, which makes it a usage error
    // whatever the word count.
    const auto family = ParseFamily(args.value(2));
    if (!family || args.size() != Arity(kVerbs, verb)) return inv.UsageError();

    // STRIP as the readout numbers it, to the index the family's block lives in; IDs follow it.
    std::optional<int> strip, id;
    if (verb == "save" || verb == "recall") {
        switch (InfoOf(*family).target) {
            case PresetTarget::Input:
                strip = inv.Whole("STRIP", args[3], 0, kFirstOutputStrip - 1);
                break;
            case PresetTarget::Output:
                strip = inv.Whole("STRIP", args[3], kFirstOutputStrip, kReadoutStripCount - 1);
                // Output strips are typed as the readout numbers them (18-27) and stored 0-based:
                // readout 20 becomes output 2.
                if (strip) *strip -= kFirstOutputStrip;
                break;
            default:
                strip = inv.Whole("STRIP", args[3], 0, kReadoutStripCount - 1);
        }
        if (!strip) return inv.UsageError();
    }
    if (verb != "list" && verb != "save") {
        // The ID is word 4 for recall and word 3 for rename and delete.
        id = inv.Whole("ID", args[verb == "recall" ? 4 : 3], 1, kHighestPresetId);
        if (!id) return inv.UsageError();
    }

    LibraryActions& library = console.Library();
    if (verb == "list")
        return PrintRows(inv, library.PresetList(*family), 1);  // row 0 is "SAVE PRESET"
    const bool live = inv.hasDevice && (verb == "save" || verb == "recall");
    return RunLibraryAction(inv, live, [&] {
        if (verb == "save") {
            QString row;
            QObject::connect(&library, &LibraryActions::presetSaved, &library,
                             [&row](PresetFamily, const QString& text) { row = text; });
            const Status saved = library.SavePreset(*family, *strip);
            if (!saved) return kFailed;
            inv.out << row << Qt::endl;
            return kOk;
        }
        if (!HasRow(inv, library.PresetList(*family), *id)) return kFailed;
        const QString row = QString::number(*id) + u':';
        Status done;
        if (verb == "recall") done = library.RecallPreset(*family, *strip, row);
        if (verb == "rename") done = library.RenamePreset(*family, row, args[4]);
        if (verb == "delete") done = library.DeletePreset(*family, row);
        if (done && verb == "recall" && live && inv.Verifying()) return static_cast<ExitCode>(inv.Verify());
        return done ? kOk : kFailed;
    });
}

// ---- Show files and differences ----

// Largest file read as a show or scene file: far above any real one, so a wrong path to a
// huge file is refused instead of read.
constexpr qint64 kMaxShowFileBytes = 16 * 1024 * 1024;

std::optional<QByteArray> ReadBytes(const Invocation& inv, const QString& path) {
    QFile file(path);
    // A directory or an unreadable path is refused before anything is read.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        inv.err << "veldarctl: cannot read " << path << Qt::endl;
        return std::nullopt;
    }
    // Checked before readAll, so a huge file is never loaded into memory.
    if (file.size() > kMaxShowFileBytes) {
        inv.err << "veldarctl: " << path << " is too large for a show or scene file" << Qt::endl;
        return std::nullopt;
    }
    return file.readAll();
}

void ListProblems(const Invocation& inv, const QString& path, const QStringList& problems) {
    inv.err << "veldarctl: " << path << ": " << problems.size() << " problem(s), nothing was sent:"
            << Qt::endl;
    for (const QString& p : problems) inv.err << "  " << p << Qt::endl;
}

// A show file, checked field by field; nullopt after saying what is wrong.
// Scene files' names in the chosen encoding (--name-encoding or the profile).
NameCodec SceneCodec(const Invocation& inv) { return SceneNameCodec(inv.console().CurrentNameEncoding()); }

std::optional<QJsonObject> ReadShowFile(const Invocation& inv, const QString& path) {
    const auto bytes = ReadBytes(inv, path);
    if (!bytes) return std::nullopt;
    QString error;
    auto show = ParseShowDocument(*bytes, &error);
    if (!show) {
        inv.err << "veldarctl: " << path << ": " << error << Qt::endl;
        return std::nullopt;
    }
    const NameCodec codec = SceneCodec(inv);
    // Checked over a default state with Check ranges, so whether a file is accepted does not
    // depend on the console's current settings.
    const ShowLoad check = ReadShow(*show, MixerState{}, ShowRanges::Check, &codec);
    if (!check.ok()) {
        ListProblems(inv, path, check.problems);
        return std::nullopt;
    }
    return show;
}

// A show file or a scene file (SAVE<ID>.dat) laid over `base`.
std::optional<MixerState> StateFromFile(const Invocation& inv, const QString& path, const MixerState& base) {
    const NameCodec codec = SceneCodec(inv);
    const auto bytes = ReadBytes(inv, path);
    if (!bytes) return std::nullopt;
    if (LooksLikeShowFile(*bytes)) {
        const auto show = ReadShowFile(inv, path);
        if (!show) return std::nullopt;
        // The checking pass above threw its state away. This pass lays the file over `base`.
        return ReadShow(*show, base, ShowRanges::Check, &codec).state;
    }
    // A scene file is at most kSceneImageSize bytes and not empty. A shorter one only overwrites
    // the part of `base` it covers.
    if (bytes->isEmpty() || bytes->size() > static_cast<qsizetype>(kSceneImageSize)) {
        inv.err << "veldarctl: " << path << " is neither a show file nor a scene file" << Qt::endl;
        return std::nullopt;
    }
    MixerState state = base;
    ReadSceneImage(std::span(reinterpret_cast<const uint8_t*>(bytes->constData()), static_cast<std::size_t>(bytes->size())),
                   state, &codec);
    return state;
}

// Without a device: the last scene when there is one, else the console's default state.
MixerState OfflineState(const Invocation& inv) {
    Console& console = inv.console();
    MixerState state = console.State();
    // With a database error the console's own state is used.
    if (!console.DatabaseError().isEmpty()) return state;
    const auto rows = console.Library().SceneButtons();
    if (rows && !rows.value().isEmpty()) {
        MixerState loaded = state;
        const auto found =
            RecallScene(console.Database(), rows.value().last(), loaded, nullptr, console.CurrentNameEncoding());
        // A recall that fails or finds nothing keeps the console's state.
        if (found && found.value()) state = loaded;
    }
    return state;
}

void PrintDifferences(const Invocation& inv, const std::vector<StripDifferences>& differences) {
    for (std::size_t g = 0; g < differences.size(); ++g) {
        // A blank line separates the strips.
        if (g > 0) inv.out << Qt::endl;
        for (const FieldDifference& f : differences[g].fields)
            inv.out << DifferenceLine(differences[g], f) << Qt::endl;
    }
}

// Through a temporary file: a failure leaves an older file whole.
int WriteFile(const Invocation& inv, const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        inv.err << "veldarctl: cannot write " << path << Qt::endl;
        return kFailed;
    }
    return kOk;
}

QByteArray ShowText(const QJsonObject& show) { return QJsonDocument(show).toJson(QJsonDocument::Indented); }

// A scene file to a show file and back, byte for byte. Values out of range are kept, so a
// damaged or foreign scene converts unchanged; a recall puts them into range.
int ConvertScene(const Invocation& inv, bool toScene, const QString& from, const QString& to) {
    const NameCodec codec = SceneCodec(inv);
    const auto bytes = ReadBytes(inv, from);
    if (!bytes) return kFailed;
    if (!toScene) {
        if (bytes->isEmpty() || bytes->size() > static_cast<qsizetype>(kSceneImageSize)) {
            inv.err << "veldarctl: " << from << " is no scene file" << Qt::endl;
            return kFailed;
        }
        const auto image = std::span(reinterpret_cast<const uint8_t*>(bytes->constData()),
                                     static_cast<std::size_t>(bytes->size()));
        // The show file records this program's version and the current UTC time.
        return WriteFile(inv, to, ShowText(ShowFromSceneImage(image, QLatin1String(kProgramVersion),
                                                              QDateTime::currentDateTimeUtc(), &codec)));
    }
    QString error;
    const auto show = ParseShowDocument(*bytes, &error);
    if (!show) {
        inv.err << "veldarctl: " << from << ": " << error << Qt::endl;
        return kFailed;
    }
    // With Keep ranges, values out of range pass through into the image unchanged. Fields the show
    // leaves out come from the console's state.
    const ShowLoad load = ReadShow(*show, inv.console().State(), ShowRanges::Keep, &codec);
    if (!load.ok()) {
        ListProblems(inv, from, load.problems);
        return kFailed;
    }
    return WriteFile(inv, to, QByteArray(reinterpret_cast<const char*>(load.image.data()),
                                         static_cast<qsizetype>(load.image.size())));
}

int Show(const Invocation& inv) {
    const QStringList& args = inv.args;
    const QString verb = args.value(1);
    if (verb == "from-scene" || verb == "to-scene") {
        // "show to-scene a.json b.dat" is 4 words.
        if (args.size() != 4) return inv.UsageError();
        return ConvertScene(inv, verb == "to-scene", args[2], args[3]);
    }
    if (args.size() != 3 || (verb != "export" && verb != "import")) return inv.UsageError();
    const QString path = args[2];
    Console& console = inv.console();
    if (verb == "export") {
        auto write = [&](const MixerState& state) {
            return WriteFile(inv, path,
                             ShowText(ShowFromState(state, QLatin1String(kProgramVersion),
                                                    QDateTime::currentDateTimeUtc())));
        };
        // With --device the mixer's state is written after the dump arrives. Otherwise it is the
        // last scene or the defaults.
        if (inv.hasDevice) return inv.OnDevice([&] { return write(console.State()); });
        return write(OfflineState(inv));
    }
    const bool dryRun = inv.parser.isSet(inv.options.dryRun);
    if (!inv.hasDevice && !dryRun) {
        inv.err << "veldarctl: show import needs --device (or --dry-run)" << Qt::endl;
        return kUsage;
    }
    // Checked before anything connects: a bad file sends nothing.
    const auto show = ReadShowFile(inv, path);
    if (!show) return kFailed;
    auto body = [&]() -> int {
        const NameCodec codec = SceneCodec(inv);
        // Read again over the live state, so differences and replacement are measured against the
        // mixer or against OfflineState.
        const ShowLoad load = ReadShow(*show, console.State(), ShowRanges::Check, &codec);
        if (!load.ok()) {
            ListProblems(inv, path, load.problems);
            return kFailed;
        }
        // The changes are listed before anything is sent, so --dry-run shows the same list and
        // stops here.
        PrintDifferences(inv, StateDifferences(console.State(), load.state));
        if (dryRun) return kOk;
        // The loaded state becomes the console's and is sent to the mixer. With --verify, the
        // whole state is read back.
        console.ReplaceState(load.state);
        return inv.Verifying() ? inv.Verify() : int{kOk};
    };
    if (inv.hasDevice) return inv.OnDevice(body);
    // A dry run without a device compares against the last scene or the defaults.
    console.State() = OfflineState(inv);
    return body();
}

// Exit 0 when equal, 1 when they differ, 2 when an operand cannot be read.
int Diff(const Invocation& inv) {
    const QStringList& args = inv.args;
    if (args.size() != 3) return inv.UsageError();
    // Both operands may be "device", which compares the mixer with itself.
    const bool wantsDevice = args[1] == "device" || args[2] == "device";
    if (wantsDevice && !inv.hasDevice) {
        inv.err << "veldarctl: diff device needs --device" << Qt::endl;
        return kUsage;
    }
    Console& console = inv.console();
    // Files are laid over the console's default state, so fields a scene file does not reach
    // compare equal.
    const MixerState base = console.State();
    std::array<std::optional<MixerState>, 2> side;
    for (int i = 0; i < 2; ++i) {
        if (args[i + 1] == "device") continue;
        side[static_cast<std::size_t>(i)] = StateFromFile(inv, args[i + 1], base);
        // An unreadable operand exits with kUsage, before any connection.
        if (!side[static_cast<std::size_t>(i)]) return kUsage;
    }
    if (wantsDevice) {
        // A mixer that does not answer is also kUsage, so every unreadable operand exits the same
        // way.
        if (!inv.session.ConnectDevice()) return kUsage;
        for (auto& s : side) {
            // The sides that read "device" take the state the connection brought in.
            if (!s) s = console.State();
        }
        inv.session.Finish();
    }
    const std::vector<StripDifferences> differences = StateDifferences(*side[0], *side[1]);
    if (inv.parser.isSet(inv.options.json)) {
        QJsonArray strips;
        for (const StripDifferences& g : differences) {
            QJsonArray fields;
            for (const FieldDifference& f : g.fields) {
                QJsonObject field{{"path", QString::fromStdString(f.path)}, {"label", f.label},
                                  {"fromText", f.beforeText}, {"toText", f.afterText}};
                // A strip name has no number, so only its text forms are written.
                if (!f.path.ends_with(".stripName")) {
                    field.insert("from", f.before);
                    field.insert("to", f.after);
                }
                fields.append(field);
            }
            strips.append(QJsonObject{{"strip", g.strip}, {"fields", fields}});
        }
        inv.out << QJsonDocument(QJsonObject{{"equal", differences.empty()}, {"strips", strips}})
                       .toJson(QJsonDocument::Indented);
    } else {
        PrintDifferences(inv, differences);
    }
    return differences.empty() ? kOk : kFailed;
}

// Answered in Run, before a console starts.
int Fields(const Invocation&) { return kOk; }

// In the order the help lists them.
constexpr std::array<Command, 20> kCommands = {{
    {"clear-mute", "clear-mute", "Unmute every strip.", ClearMute},
    {"clear-solo", "clear-solo", "Clear every solo.", ClearSolo},
    {"diff", "diff A B [--json]",
     "Compare two of: a show file, a scene file (SAVE<ID>.dat), device. Exit 0 when equal, 1 when "
     "they differ, 2 when one cannot be read.",
     Diff},
    {"discover", "discover [--subnet A.B.C.D/NN | --interface NAME|all] [--seconds S]",
     "List the mixers that answer a search, one address per line.", Discover},
    {"dump", "dump", "Connect, print the whole mixer state as JSON, disconnect.", Dump},
    {"fields", "fields", "List every field path get and set take.", Fields},
    {"firmware", "firmware [DSP_IMAGE CONTROLLER_IMAGE]",
     "Load firmware into the mixer: the shipped images, or the two files given.", Firmware},
    {"get", "get PATH", "Print one value, e.g. inputs.2.volume (raw device steps).", Get},
    {"import-legacy", "import-legacy PATH.mdb",
     "Bring the presets and scenes of the Windows console's Access file into this console's "
     "database; scene files beside it are copied. Prints what came in and what was skipped.",
     ImportLegacy},
    {"meters", "meters [--seconds S]", "Print one JSON line per meter report.", Meters},
    {"mute-group", "mute-group N on|off",
     "Engage or release mute group N (1-4) as set up in the console.", MuteGroup},
    {"preset",
     "preset list FAMILY | save FAMILY STRIP | recall FAMILY STRIP ID | rename FAMILY ID NAME | "
     "delete FAMILY ID",
     "Processing presets; FAMILY is REV, DELAY, NOISE, Compressor, PEQ, LIMIT or GEQ, STRIP as the "
     "readout numbers it.",
     Preset},
    {"push", "push", "Send the whole state to the mixer.", Push},
    {"reset", "reset",
     "Put the mixer's settings back to their defaults (and push them when connected).", Reset},
    {"scene", "scene list | save | recall ID [--safe SEL]... | rename ID NAME | delete ID | show ID",
     "Whole-mixer scenes. With --device, save and recall work on the live mixer. show prints a "
     "scene file as dump does, without recalling it.\n"
     "--safe SEL keeps strips or blocks out of the recall: SEL is inputs.N or outputs.N with the "
     "field paths' 0-based N (inputs.2 is CH 3), a range A-B or *, then optionally a block kind "
     "(fader, eq, dynamics, sends, effects, limiter, geq, name).\n"
     "Example: scene recall 2 --safe inputs.0-3 --safe outputs.*.geq",
     Scene},
    {"serve", "serve --remote [ADDR:]PORT [--remote-token T]",
     "Keep the link open and serve the stage remote (page, state, WebSocket) until SIGINT or "
     "SIGTERM. Prints the URL with the access token.",
     Serve},
    {"set", "set PATH VALUE", "Store one value (raw steps) and send it as the console would.", Set},
    {"show",
     "show export FILE.json | import FILE.json [--dry-run] | from-scene SAVE<ID>.dat FILE.json | "
     "to-scene FILE.json SAVE<ID>.dat",
     "Show files: the whole mixer as JSON (the device with --device, else the last scene or the "
     "defaults); import checks the file, lists the changes and pushes them; from-scene and "
     "to-scene convert scene files byte for byte.",
     Show},
    {"type", "type STRIP CODE TEXT",
     "Typed entry on a strip (0-17 inputs, 18-27 outputs) and control code.", Type},
    {"update-check", "update-check --update-url URL",
     "Read the announcement page and say whether newer firmware is out.", UpdateCheck},
}};

const Command* FindCommand(const QString& name) {
    // Command names must match exactly, including case.
    const auto found = std::find_if(kCommands.begin(), kCommands.end(), [&](const Command& c) {
        return name == QLatin1String(c.name);
    });
    return found == kCommands.end() ? nullptr : &*found;
}

}  // namespace

int Run(const QStringList& arguments, QTextStream* outStream, QTextStream* errStream) {
    QTextStream stdoutStream(stdout);
    QTextStream stderrStream(stderr);
    // Tests pass their own streams. Otherwise stdout and stderr are used.
    QTextStream& out = outStream ? *outStream : stdoutStream;
    QTextStream& err = errStream ? *errStream : stderrStream;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Scriptable VELDAR12 console."));
    const Options o;
    parser.addOptions({o.help, o.version, o.device, o.localPort, o.dataDir, o.lang, o.subnet,
                       o.interface, o.onConnect, o.seconds, o.updateUrl, o.nameEncoding, o.yes, o.verify, o.dryRun, o.json, o.safe,
                       o.remote, o.remoteToken});
    parser.addPositionalArgument(
        "command", "discover, dump, get, set, type, clear-mute, clear-solo, push, meters");

    // parse, unlike process, returns on an error instead of exiting, so the caller gets kUsage.
    if (!parser.parse(OptionsFirst(arguments))) {
        err << parser.errorText() << Qt::endl;
        return kUsage;
    }
    if (parser.isSet(o.version)) {
        out << "veldarctl " << QCoreApplication::applicationVersion() << Qt::endl;
        return kOk;
    }
    const QStringList args = parser.positionalArguments();
    const QString name = args.value(0);
    const Command* command = FindCommand(name);
    // "veldarctl --help scene" prints the scene synopsis and summary. An unknown name with --help
    // prints the general help. A bare "veldarctl" prints the help and returns kUsage.
    if (parser.isSet(o.help) || name.isEmpty()) {
        if (command) {
            out << "Usage: veldarctl [options] " << command->synopsis << Qt::endl
                << command->summary << Qt::endl;
        } else {
            out << parser.helpText() << Qt::endl << "Commands:" << Qt::endl;
            for (const Command& c : kCommands) out << "  " << c.synopsis << Qt::endl;
        }
        return name.isEmpty() && !parser.isSet(o.help) ? kUsage : kOk;
    }
    if (!command) {
        err << "veldarctl: unknown command: " << name << Qt::endl;
        return kUsage;
    }

    // Field paths are fixed: listed without a console, so shell completion touches no files.
    if (command->run == &Fields) {
        if (args.size() != 1) {
            err << "Usage: veldarctl [options] " << command->synopsis << Qt::endl;
            return kUsage;
        }
        MixerState probe;
        for (const FieldInfo& f : ListFields(probe)) out << QString::fromStdString(f.path) << Qt::endl;
        return kOk;
    }

    ConsoleOptions options;
    if (parser.value(o.lang) != QStringLiteral("zh") &&
        parser.value(o.lang) != QStringLiteral("en")) {
        err << "veldarctl: --lang takes en or zh" << Qt::endl;
        return kUsage;
    }
    options.language =
        parser.value(o.lang) == QStringLiteral("zh") ? Language::Chinese : Language::English;
    // A failure to load the Chinese texts only prints a warning, and the command goes on in
    // English.
    if (!InstallTextLanguage(options.language)) {
        err << "veldarctl: the Chinese texts cannot be loaded; they stay English" << Qt::endl;
    }
    const auto port = WholeNumber(parser.value(o.localPort), 0, 65535);
    if (!port) {
        err << "veldarctl: --local-port must be a whole number from 0 to 65535: "
            << parser.value(o.localPort) << Qt::endl;
        return kUsage;
    }
    options.localPort = static_cast<quint16>(*port);
    options.dataDir = parser.isSet(o.dataDir)
                          ? parser.value(o.dataDir)
                          : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const bool hasDevice = parser.isSet(o.device);
    // The address is checked once here, so later handlers can dereference ParseDeviceAddress's
    // result.
    if (hasDevice && !ParseDeviceAddress(parser.value(o.device), kDefaultDevicePort)) {
        err << "veldarctl: not a device address: " << parser.value(o.device) << Qt::endl;
        return kUsage;
    }
    options.deviceAddress = parser.value(o.device);
    // The desktop's choice, kept in its profile beside the data (or in the config folder).
    const QString configDir = parser.isSet(o.dataDir)
                                  ? parser.value(o.dataDir)
                                  : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (parser.isSet(o.nameEncoding)) {
        // Asked for by name: a wrong or unconvertible one is a usage error.
        const QString key = parser.value(o.nameEncoding);
        const auto encoding = ParseNameEncoding(key);
        // Surrounding spaces are refused even if ParseNameEncoding would read past them: " gbk" is
        // a usage error.
        if (!encoding || key.trimmed() != key) {
            err << "veldarctl: --name-encoding takes gbk, utf-8 or cp1252: " << key << Qt::endl;
            return kUsage;
        }
        if (!NameEncodingAvailable(*encoding)) {
            err << "veldarctl: this build of Qt cannot convert " << NameEncodingLabel(*encoding)
                << "; use --name-encoding utf-8" << Qt::endl;
            return kUsage;
        }
        options.nameEncoding = *encoding;
    } else {
        // The profile's choice, as the desktop reads it: an unknown or unconvertible one falls
        // back to the default, then to UTF-8, rather than stopping every command.
        const auto stored = ParseNameEncoding(
            QSettings(QDir(configDir).filePath(QStringLiteral("veldar.ini")), QSettings::IniFormat)
                .value(QLatin1String(kNameEncodingSettingKey))
                .toString());
        NameEncoding encoding = stored.value_or(kDefaultNameEncoding);
        // First the default is tried and then UTF-8, so a profile naming an encoding this Qt
        // cannot convert never stops a command.
        if (!NameEncodingAvailable(encoding)) encoding = kDefaultNameEncoding;
        if (!NameEncodingAvailable(encoding)) encoding = NameEncoding::Utf8;
        options.nameEncoding = encoding;
    }
    const auto onConnect = ParseOnConnect(parser.value(o.onConnect));
    if (!onConnect) {
        err << "veldarctl: --on-connect takes take, send or ask: " << parser.value(o.onConnect) << Qt::endl;
        return kUsage;
    }

    // Built only after every option passed its checks, so a usage error returns before any Console
    // exists.
    Session session(options, out, err);
    session.console().SetOnConnect(*onConnect);
    const Invocation invocation{*command, args, parser, o, hasDevice, session, out, err};
    return command->run(invocation);
}

}  // namespace veldar::cli
