/*
 * Serves the browser remote. One TCP listener answers GET requests for the page and for a JSON
 * state dump, and hands /ws upgrades to a QWebSocketServer; every request must carry the access
 * token in its query. WebSocket clients get the whole state and the link status on connecting,
 * then change, link and meter messages. They send set messages, which run through the desktop's
 * strip actions or Console::SetField. Change messages come from comparing watched field values and
 * strip names with a snapshot whenever the console signals a change or new meters.
 */
#include "remote/remote_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "console/state_paths.h"
#include "link/field_frames.h"
#include "model/scales.h"
#include "model/strip_numbers.h"

namespace veldar {

namespace {

// A request line and headers larger than this are no client of ours.
constexpr qint64 kMaxRequestBytes = 8192;
// HTTP connections still reading their request; more are turned away at once.
constexpr int kMaxOpenRequests = 64;
// More changes at once than this (a dump, a scene) go out as a whole state.
constexpr std::size_t kMaxChangeMessages = 64;

// Meters stream as their own message; they are no settings.
bool IsMeter(const std::string& path) {
    // Both "inputs.3.meter" and "inputs.3.outMeter" match; only the path text is checked.
    return path.ends_with(".meter") || path.ends_with("Meter");
}

QByteArray Json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Offline and any value outside the enum both give "OFFLINE".
const char* StatusWord(LinkStatus status) {
    switch (status) {
        case LinkStatus::Online:
            return "ONLINE";
        case LinkStatus::Connecting:
            return "CONNECTING";
        case LinkStatus::Silent:
            return "SILENT";
        case LinkStatus::Offline:
            break;
    }
    return "OFFLINE";
}

// Sixteen random bytes, filled as four 32-bit words from the system generator, become 32 hex
// characters, which Start's token pattern accepts.
QString NewToken() {
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
    return QString::fromLatin1(bytes.toHex());
}

// Only the codes that Reply is called with have their own phrase.
QByteArray ReasonPhrase(int code) {
    switch (code) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 431:
            return "Request Header Fields Too Large";
        case 503:
            return "Service Unavailable";
        default:
            return "Error";
    }
}

}  // namespace

std::optional<RemoteOptions> ParseRemoteListen(const QString& text) {
    RemoteOptions options;
    QString portText = text;
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon >= 0) {
        QString host = text.left(colon);
        if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
        if (!options.address.setAddress(host)) return std::nullopt;
        portText = text.mid(colon + 1);
    }
    bool ok = false;
    const int port = portText.toInt(&ok);
    if (!ok || port < 0 || port > 65535) return std::nullopt;
    options.port = static_cast<quint16>(port);
    return options;
}

// Console changes queue a diff, meter updates stream meters, and link status changes go straight
// to every client. The snapshot taken here is what the first diff compares against.
RemoteServer::RemoteServer(Console& console, const RemoteOptions& options, QObject* parent)
    : QObject(parent),
      console_(console),
      options_(options),
      token_(options.token.isEmpty() ? NewToken() : options.token),
      ws_(QStringLiteral("veldar"), QWebSocketServer::NonSecureMode) {
    connect(&http_, &QTcpServer::newConnection, this, &RemoteServer::AcceptHttp);
    connect(&ws_, &QWebSocketServer::newConnection, this, &RemoteServer::AcceptWebSocket);
    connect(&console_, &Console::stripChanged, this, &RemoteServer::QueueDiff);
    connect(&console_, &Console::allChanged, this, &RemoteServer::QueueDiff);
    connect(&console_, &Console::metersUpdated, this, &RemoteServer::SendMeters);
    connect(&console_.Link(), &DeviceLink::statusChanged, this,
            [this] { Broadcast(LinkMessage()); });
    TakeSnapshot();
}

RemoteServer::~RemoteServer() {
    Stop();
}

// The token is checked before listening, so an invalid token never opens the port.
bool RemoteServer::Start(QString* error) {
    // The token travels in URLs and QR codes: only characters a URL carries as they are.
    static const QRegularExpression kTokenText(QStringLiteral("^[A-Za-z0-9._~-]{1,128}$"));
    if (!kTokenText.match(token_).hasMatch()) {
        if (error) *error = tr("The access token must be 1 to 128 letters, digits, '-', '_', '.' or '~'.");
        return false;
    }
    if (!http_.listen(options_.address, options_.port)) {
        if (error) *error = http_.errorString();
        return false;
    }
    return true;
}

// Each socket is disconnected from this first, so its disconnected handler cannot erase from
// clients_ while this loop walks it. clientsChanged(0) is emitted only if there were clients.
void RemoteServer::Stop() {
    http_.close();
    for (Client& c : clients_) {
        c.socket->disconnect(this);
        c.socket->close(QWebSocketProtocol::CloseCodeGoingAway);
        c.socket->deleteLater();
    }
    const bool had = !clients_.empty();
    clients_.clear();
    if (had) emit clientsChanged(0);
}

// When bound to a wildcard address, the machine's first non-loopback IPv4 address is shown, or
// localhost if there is none; an IPv6 host gets brackets, as URLs need.
QString RemoteServer::Url() const {
    QHostAddress host = http_.serverAddress();
    if (host == QHostAddress::Any || host == QHostAddress::AnyIPv4 ||
        host == QHostAddress::AnyIPv6) {
        host = QHostAddress(QHostAddress::LocalHost);
        for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
                host = a;
                break;
            }
        }
    }
    QString hostText = host.toString();
    if (host.protocol() == QAbstractSocket::IPv6Protocol) hostText = u'[' + hostText + u']';
    return QStringLiteral("http://%1:%2/?token=%3").arg(hostText).arg(Port()).arg(token_);
}

bool RemoteServer::TokenMatches(const QString& given) const {
    // Same time whatever the first differing character.
    const QByteArray a = given.toUtf8();
    const QByteArray b = token_.toUtf8();
    // Tokens of different lengths return at once; equal-length ones are compared in full, with the
    // XOR of each byte pair ORed together.
    if (a.size() != b.size()) return false;
    int diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= a[i] ^ b[i];
    return diff == 0;
}

// ---- HTTP ----

void RemoteServer::AcceptHttp() {
    // Drains every pending connection, since one newConnection signal can stand for several.
    while (QTcpSocket* socket = http_.nextPendingConnection()) {
        // While kMaxOpenRequests sockets are still reading, further ones are aborted at once
        // rather than queued.
        if (openRequests_.size() >= kMaxOpenRequests) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        openRequests_.insert(socket);
        // Parenting the socket to the server deletes it along with the server; the destroyed hook
        // keeps openRequests_ counting only live sockets.
        connect(socket, &QObject::destroyed, this, [this](QObject* gone) { openRequests_.remove(gone); });
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A client that never finishes its request is dropped.
        QTimer::singleShot(10000, socket, [socket] {
            if (socket->property("veldarUpgraded").isNull()) socket->abort();
        });
    }
}

void RemoteServer::ReadRequest(QTcpSocket* socket) {
    // Peek only: a WebSocket upgrade hands the untouched request to the WebSocket server.
    const QByteArray head = socket->peek(kMaxRequestBytes);
    // Headers end at the first blank line; each readyRead peeks again from the start of the
    // buffer.
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        // The request is refused only once 8192 bytes have arrived with no blank line; less than
        // that just waits for more data.
        if (socket->bytesAvailable() >= kMaxRequestBytes)
            Reply(socket, 431, "text/plain", "request too large\n");
        return;
    }
    // Splitting on LF and then trimming also drops the CR of each CRLF line.
    const QList<QByteArray> lines = head.left(end).split('\n');
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    // "GET /?token=x HTTP/1.1" splits into three parts; a line with extra spaces or another
    // protocol is refused.
    if (request.size() != 3 || !request[2].startsWith("HTTP/1.")) {
        Reply(socket, 400, "text/plain", "bad request\n");
        return;
    }
    bool upgrade = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed().toLower();
        // Lowercasing makes both the header name and its value match regardless of case.
        if (line.startsWith("upgrade:") && line.contains("websocket")) upgrade = true;
    }
    const QUrl url(QString::fromLatin1(request[1]));
    const QString path = url.path();
    const QString token =
        QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    auto error = [](const QString& message) {
        return Json({{"type", "error"}, {"message", message}}) + '\n';
    };
    // Checks run in this order: method, path, token, then the /ws upgrade, so an unknown path gets
    // 404 even without a token.
    if (request[0] != "GET") {
        Reply(socket, 405, "application/json", error(QStringLiteral("only GET is served")));
        return;
    }
    if (path != QLatin1String("/") && path != QLatin1String("/index.html") &&
        path != QLatin1String("/api/state") && path != QLatin1String("/ws")) {
        Reply(socket, 404, "application/json", error(QStringLiteral("no such path: ") + path));
        return;
    }
    if (!TokenMatches(token)) {
        Reply(socket, 401, "application/json", error(QStringLiteral("a valid token is needed")));
        return;
    }
    if (path == QLatin1String("/ws")) {
        if (!upgrade) {
            Reply(socket, 400, "application/json",
                  error(QStringLiteral("/ws takes a WebSocket upgrade")));
            return;
        }
        // Upgrades in flight are counted again once made (AcceptWebSocket).
        if (ClientCount() >= kRemoteMaxClients) {
            Reply(socket, 503, "application/json", error(QStringLiteral("too many clients")));
            return;
        }
        // The socket leaves HTTP handling: no more request parsing, no deletion on disconnect, no
        // idle abort, and no slot in openRequests_. Because the request was only peeked, the
        // WebSocket server reads the whole handshake itself.
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->setProperty("veldarUpgraded", true);
        openRequests_.remove(socket);
        ws_.handleConnection(socket);
        return;
    }
    if (path == QLatin1String("/api/state")) {
        // Indented JSON for a person reading the dump; WebSocket messages use compact JSON.
        Reply(socket, 200, "application/json",
              QJsonDocument(StateToJson(console_.State())).toJson(QJsonDocument::Indented));
        return;
    }
    // "/" and "/index.html" both serve the page from the Qt resource system.
    QFile page(QStringLiteral(":/veldar/remote/index.html"));
    if (!page.open(QIODevice::ReadOnly)) {
        Reply(socket, 404, "text/plain", "page missing\n");
        return;
    }
    Reply(socket, 200, "text/html; charset=utf-8", page.readAll());
}

void RemoteServer::Reply(QTcpSocket* socket, int code, const QByteArray& type,
                         const QByteArray& body) {
    // Once a reply is written, further data from the client cannot trigger a second one.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(code) + ' ' + ReasonPhrase(code) + "\r\n";
    out += "Content-Type: " + type + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
    out +=
        "Content-Security-Policy: default-src 'none'; script-src 'unsafe-inline'; "
        "style-src 'unsafe-inline'; connect-src 'self'; img-src data:\r\n";
    out += "Connection: close\r\n\r\n";
    out += body;
    // Discards the request bytes that were only peeked.
    socket->readAll();
    socket->write(out);
    // The socket closes after the reply has been written out; the disconnected signal then deletes
    // it.
    socket->disconnectFromHost();
}

// ---- WebSocket ----

void RemoteServer::AcceptWebSocket() {
    // Counted again because upgrades that passed the check in ReadRequest together can complete
    // past the limit.
    while (QWebSocket* socket = ws_.nextPendingConnection()) {
        if (ClientCount() >= kRemoteMaxClients) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated,
                          QStringLiteral("too many clients"));
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        socket->setMaxAllowedIncomingMessageSize(kRemoteMaxMessageBytes);
        socket->setMaxAllowedIncomingFrameSize(kRemoteMaxMessageBytes);
        // The client's rate window starts at connection time with no sets counted.
        clients_.push_back({socket, console_.Time().NowMs(), 0});
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& text) { HandleMessage(socket, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, socket] { SendError(socket, QStringLiteral("messages are JSON text")); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            std::erase_if(clients_, [socket](const Client& c) { return c.socket == socket; });
            socket->deleteLater();
            emit clientsChanged(ClientCount());
        });
        // A new client gets the whole state first, then the link status, before any change
        // message.
        socket->sendTextMessage(QString::fromUtf8(StateMessage()));
        socket->sendTextMessage(QString::fromUtf8(LinkMessage()));
        emit clientsChanged(ClientCount());
    }
}

void RemoteServer::SendError(QWebSocket* socket, const QString& message) {
    socket->sendTextMessage(QString::fromUtf8(Json({{"type", "error"}, {"message", message}})));
}

void RemoteServer::HandleMessage(QWebSocket* socket, const QString& text) {
    auto client = std::find_if(clients_.begin(), clients_.end(),
                               [socket](const Client& c) { return c.socket == socket; });
    // Messages from sockets that are no longer in clients_ are ignored.
    if (client == clients_.end()) return;
    if (text.size() > kRemoteMaxMessageBytes) {
        SendError(socket,
                  QStringLiteral("message larger than %1 bytes").arg(kRemoteMaxMessageBytes));
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (!doc.isObject()) {
        SendError(socket, QStringLiteral("not a JSON object"));
        return;
    }
    const QJsonObject message = doc.object();
    const QString type = message.value("type").toString();
    if (type != QLatin1String("set")) {
        SendError(socket, QStringLiteral("unknown message type: ") + type);
        return;
    }
    const int64_t now = console_.Time().NowMs();
    // Windows are fixed at one second: the first set at least 1000 ms after the window's start
    // opens a new one. Refused sets also count, so once the limit is passed every set until the
    // window ends gets an error.
    if (now - client->windowStartMs >= 1000) {
        client->windowStartMs = now;
        client->setsInWindow = 0;
    }
    if (++client->setsInWindow > kRemoteMaxSetsPerSecond) {
        SendError(
            socket,
            QStringLiteral("more than %1 set messages a second").arg(kRemoteMaxSetsPerSecond));
        return;
    }
    const QString path = message.value("path").toString();
    const auto field = FindField(console_.State(), path.toStdString());
    // Meter paths are answered as unknown, so clients cannot write meters.
    if (!field || IsMeter(field->path)) {
        SendError(socket, QStringLiteral("unknown path: ") + path);
        return;
    }
    const QJsonValue value = message.value("value");
    if (!value.isDouble() && !value.isBool()) {
        SendError(socket, QStringLiteral("%1 takes a number").arg(path));
        return;
    }
    // true and false become 1 and 0.
    double number = value.isBool() ? (value.toBool() ? 1 : 0) : value.toDouble();
    if (!std::isfinite(number)) {
        SendError(socket, QStringLiteral("%1 takes a number").arg(path));
        return;
    }
    // Out-of-range values stop at the ends, as the console's own controls do.
    number = std::clamp(std::round(number), double(field->range.min), double(field->range.max));
    // The value is rounded, then clamped: 2.6 gives 3, and 100 for a field ranged 0..70 gives 70.
    const int32_t wanted = static_cast<int32_t>(number);
    // Faders, mutes and solos go through the desktop's actions first; any other path, or a strip
    // control those actions did not handle, sets the field directly.
    if (RunStripControl(path, wanted)) return;
    const Status set = console_.SetField(path, wanted);
    // A SetField failure is reported only to the client that sent the set.
    if (!set) SendError(socket, set.error());
}

bool RemoteServer::RunStripControl(const QString& path, int32_t value) {
    // Faders, MUTE and SOLO run the desktop's own actions, so engaged control groups follow
    // and solo works as it does there; the desktop's selection stays where the operator left it.
    static const QRegularExpression kStripControl(
        QStringLiteral("^(inputs|outputs)\\.(\\d+)\\.(volume|mute|solo)$"));
    const QRegularExpressionMatch m = kStripControl.match(path);
    // For example, "outputs.2.mute" captures outputs, 2 and mute; any other path is left to
    // SetField.
    if (!m.hasMatch()) return false;
    const bool input = m.captured(1) == QLatin1String("inputs");
    const int index = m.captured(2).toInt();
    // MAIN's second side has no control of its own (the field action keeps the pair), and
    // MAIN has no SOLO.
    if (!input && (index == 1 || (index == 0 && m.captured(3) == QLatin1String("solo"))))
        return false;
    const StripRef ref{input ? StripKind::Input : StripKind::Output, index};
    // Example: outputs.2 gives readout strip 18 + 2 = 20; an index past the strips gives a number
    // that StripOfReadout rejects.
    const int strip = ReadoutNumberOf(ref);
    if (!StripOfReadout(strip)) return false;
    const auto field = FindField(console_.State(), path.toStdString());
    if (!field) return false;
    // Mute and solo are toggles, so the current value decides whether to act: setting mute to 1
    // when it is already 1 does nothing and counts as done.
    const int32_t current = *field->value;
    // The selection is saved because the strip actions may move it, and it is restored after them.
    const int selectedStrip = console_.SelectedStrip();
    const int selectedCode = console_.SelectedCode();
    const QString control = m.captured(3);
    bool done = false;
    if (control == QLatin1String("volume")) {
        // The level becomes a fader position of 70 - level, so level 60 is position 10.
        done = console_.Strips().ReleaseFader(strip, FaderPositionFromLevel(value));
    } else if (control == QLatin1String("mute")) {
        done = current == value || console_.Strips().ToggleMute(strip);
    } else {
        done = current == value || console_.Strips().ToggleSolo(strip);
    }
    console_.Select(selectedStrip, selectedCode);
    // false makes HandleMessage fall back to SetField.
    return done;
}

void RemoteServer::Broadcast(const QByteArray& message) {
    const QString text = QString::fromUtf8(message);
    for (const Client& c : clients_) {
        // A phone that stopped reading is let go rather than queued for without end; it
        // reconnects and gets a fresh state.
        if (c.socket->bytesToWrite() > kRemoteMaxQueuedBytes) {
            // The slow client misses this message, and its disconnected handler takes it out of
            // clients_.
            c.socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        c.socket->sendTextMessage(text);
    }
}

QByteArray RemoteServer::StateMessage() const {
    return Json({{"type", "state"}, {"state", StateToJson(console_.State())}});
}

QByteArray RemoteServer::LinkMessage() const {
    const LinkStatus status = console_.Link().Status();
    return Json({{"type", "link"},
                 {"online", status == LinkStatus::Online},
                 {"status", QString::fromLatin1(StatusWord(status))}});
}

// ---- Changes and meters ----

void RemoteServer::TakeSnapshot() {
    // The console's state lives as long as the console; the field pointers stay valid.
    watched_.clear();
    // Only non-meter fields are watched; each entry keeps the path clients use and a pointer to
    // the live value.
    for (const FieldInfo& f : ListFields(console_.State())) {
        if (IsMeter(f.path)) continue;
        watched_.push_back({QString::fromStdString(f.path), f.value});
    }
    snapshot_.clear();
    for (const Watched& w : watched_) snapshot_.push_back(*w.value);
    // Names are held inputs first, then outputs; SendChanges depends on this order to map an index
    // back to its strip.
    names_.clear();
    for (const InputStrip& in : console_.State().inputs) names_.push_back(NameText(in.stripName));
    for (const OutputStrip& out : console_.State().outputs)
        names_.push_back(NameText(out.stripName));
}

void RemoteServer::QueueDiff() {
    if (diffQueued_) return;
    diffQueued_ = true;
    // After the event that made the change, so a burst goes out once.
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before sending, so a change made during SendChanges queues a new
        // diff.
        diffQueued_ = false;
        SendChanges();
    });
}

void RemoteServer::SendChanges() {
    std::vector<QByteArray> messages;
    bool tooMany = false;
    auto add = [&](const QString& path, const QJsonValue& value) {
        // Past kMaxChangeMessages, further changes are only recorded in the snapshot, and a whole
        // state replaces all the individual messages.
        if (messages.size() >= kMaxChangeMessages) {
            tooMany = true;
            return;
        }
        messages.push_back(Json({{"type", "change"}, {"path", path}, {"value", value}}));
    };
    for (std::size_t i = 0; i < watched_.size(); ++i) {
        const int32_t now = *watched_[i].value;
        // The snapshot is updated even with no client connected, so a client that joins later,
        // which gets a full state anyway, is never sent stale changes.
        if (now == snapshot_[i]) continue;
        snapshot_[i] = now;
        add(watched_[i].path, now);
    }
    const MixerState& state = console_.State();
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const bool input = i < state.inputs.size();
        // Example with 18 input strips: i = 20 is output 2, sent as "outputs.2.stripName".
        const std::size_t index = input ? i : i - state.inputs.size();
        std::string name =
            NameText(input ? state.inputs[index].stripName : state.outputs[index].stripName);
        if (name == names_[i]) continue;
        names_[i] = name;
        add(QStringLiteral("%1.%2.stripName").arg(input ? "inputs" : "outputs").arg(index),
            QString::fromStdString(name));
    }
    if (clients_.empty()) return;
    if (tooMany) {
        Broadcast(StateMessage());
        return;
    }
    for (const QByteArray& m : messages) Broadcast(m);
}

void RemoteServer::SendMeters() {
    // Changes from any source reach clients even when no view asked for a refresh.
    QueueDiff();
    if (clients_.empty()) return;
    const int64_t now = console_.Time().NowMs();
    // A negative lastMetersMs_ means none have been sent yet, so the first update always goes out;
    // later ones wait at least kRemoteMeterIntervalMs.
    if (lastMetersMs_ >= 0 && now - lastMetersMs_ < kRemoteMeterIntervalMs) return;
    lastMetersMs_ = now;
    const MixerState& state = console_.State();
    QJsonArray inputs, outputs;
    // Meters are sent for only the first kExchangedInputs input strips, but for every output
    // strip.
    for (int i = 0; i < kExchangedInputs; ++i)
        inputs.append(state.inputs[static_cast<std::size_t>(i)].meter);
    for (const OutputStrip& out : state.outputs) outputs.append(out.meter);
    Broadcast(Json({{"type", "meters"}, {"inputs", inputs}, {"outputs", outputs}}));
}

}  // namespace veldar
