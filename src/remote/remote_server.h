// The stage remote: the page, the state as JSON and a WebSocket for phones and tablets on the
// venue's network. It rides on the console's own link: a remote set runs the console's action
// for that field, so frames, pacing, MAIN's pair and undo steps are those of the desktop.
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QWebSocketServer>
#include <cstdint>
#include <optional>
#include <vector>

class QTcpSocket;
class QWebSocket;

namespace veldar {

class Console;

struct RemoteOptions {
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 0;  // 0 = any free port
    QString token;     // empty: one is generated at start
};

// Limits, per the remote's access rules.
inline constexpr int kRemoteMaxMessageBytes = 4096;
inline constexpr int kRemoteMaxClients = 32;
inline constexpr int kRemoteMaxSetsPerSecond = 200;
inline constexpr int kRemoteMeterIntervalMs = 50;  // at most 20 meter messages a second
inline constexpr qint64 kRemoteMaxQueuedBytes = 1 << 20;  // unsent to one client before it is let go

// "[ADDR:]PORT" -> address and port; nothing when it is no such thing.
std::optional<RemoteOptions> ParseRemoteListen(const QString& text);

class RemoteServer : public QObject {
    Q_OBJECT
public:
    RemoteServer(Console& console, const RemoteOptions& options, QObject* parent = nullptr);
    ~RemoteServer() override;

    // Listens; false with a reason in `error`.
    bool Start(QString* error = nullptr);
    void Stop();
    bool Listening() const { return http_.isListening(); }
    quint16 Port() const { return http_.serverPort(); }
    const QString& Token() const { return token_; }
    // "http://ADDR:PORT/?token=T"; for a bind to every interface, the first network address.
    QString Url() const;
    int ClientCount() const { return static_cast<int>(clients_.size()); }

signals:
    void clientsChanged(int count);

private:
    struct Client {
        QWebSocket* socket = nullptr;
        int64_t windowStartMs = 0;
        int setsInWindow = 0;
    };

    void AcceptHttp();
    void ReadRequest(QTcpSocket* socket);
    void Reply(QTcpSocket* socket, int code, const QByteArray& type, const QByteArray& body);
    void AcceptWebSocket();
    void HandleMessage(QWebSocket* socket, const QString& text);
    void SendError(QWebSocket* socket, const QString& message);
    // A fader, MUTE or SOLO through the console's strip actions; false for other fields.
    bool RunStripControl(const QString& path, int32_t value);
    void Broadcast(const QByteArray& message);
    bool TokenMatches(const QString& given) const;

    QByteArray StateMessage() const;
    QByteArray LinkMessage() const;
    void QueueDiff();
    void SendChanges();
    void SendMeters();
    void TakeSnapshot();

    Console& console_;
    RemoteOptions options_;
    QString token_;
    QTcpServer http_;
    QWebSocketServer ws_;
    std::vector<Client> clients_;
    QSet<QObject*> openRequests_;  // HTTP connections not yet answered or upgraded

    // Every numeric field of the console's state, to tell clients what changed.
    struct Watched {
        QString path;
        const int32_t* value;
    };
    std::vector<Watched> watched_;
    std::vector<int32_t> snapshot_;
    std::vector<std::string> names_;  // strip names, inputs then outputs
    bool diffQueued_ = false;
    int64_t lastMetersMs_ = -1;
};

}  // namespace veldar
