#include "link/device_link.h"

#include <QCoreApplication>
#include <QNetworkDatagram>
#include <algorithm>

#include "link/field_frames.h"
#include "link/frame_codec.h"
#include "link/inbound.h"
#include "model/scales.h"

namespace veldar {

// The texts follow the installed text language (link/text_language.h).
QString StatusText(LinkStatus status) {
    if (status == LinkStatus::Online) return QCoreApplication::translate("LinkTexts", "ONLINE");
    return QCoreApplication::translate("LinkTexts", "OFFLINE");
}

QString ConnectButtonText(bool online) {
    if (online) return QCoreApplication::translate("LinkTexts", "DISCONNECT");
    return QCoreApplication::translate("LinkTexts", "CONNECT");
}

QString CannotConnectText() {
    return QCoreApplication::translate("LinkTexts", "CANNOT CONNECT.");
}

QString VersionText(const std::string& deviceVersionText) {
    const double version = TypedReal(deviceVersionText) * 0.1;
    // The colon is the full-width one in both languages.
    return QCoreApplication::translate("LinkTexts", "Current version：%1").arg(version, 0, 'f', 1);
}

std::optional<DeviceEndpoint> ParseDeviceAddress(const QString& text, quint16 defaultPort) {
    QString host = text.trimmed();
    DeviceEndpoint endpoint;
    endpoint.port = defaultPort;
    const qsizetype colon = host.lastIndexOf(u':');
    if (colon >= 0) {
        bool ok = false;
        const uint port = host.mid(colon + 1).toUInt(&ok);
        if (!ok || port == 0 || port > 65535) return std::nullopt;
        endpoint.port = static_cast<quint16>(port);
        host = host.left(colon);
    }
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) {
        endpoint.address = QHostAddress(QHostAddress::LocalHost);
        return endpoint;
    }
    // Dotted quads only: the shorthand forms ("1.2.3") name surprising hosts.
    QHostAddress address;
    if (host.count(u'.') != 3 || !address.setAddress(host) ||
        address.protocol() != QAbstractSocket::IPv4Protocol) {
        return std::nullopt;
    }
    endpoint.address = address;
    return endpoint;
}

bool SameSettings(const MixerState& a, const MixerState& b) {
    MixerState left = a;
    MixerState right = b;
    const std::vector<FieldInfo> x = ListFields(left);
    const std::vector<FieldInfo> y = ListFields(right);
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const std::string& p = x[i].path;
        // Meters, and the switches a dump always sets, which the mixer does not keep.
        if (p.ends_with(".meter") || p.ends_with(".outMeter") || p.ends_with(".peqOn") ||
            p.ends_with(".geqOn") || p.ends_with(".hpfType") || p.ends_with(".lpfType")) {
            continue;
        }
        if (*x[i].value != *y[i].value) return false;
    }
    for (std::size_t i = 0; i < a.inputs.size(); ++i) {
        if (a.inputs[i].stripName != b.inputs[i].stripName) return false;
    }
    for (std::size_t o = 0; o < a.outputs.size(); ++o) {
        if (a.outputs[o].stripName != b.outputs[o].stripName) return false;
    }
    return true;
}

DeviceLink::DeviceLink(MixerState& state, Clock& clock, QObject* parent)
    : QObject(parent),
      state_(state),
      clock_(clock),
      sender_([this](const PacedSender::Entry& e) { return Render(e); },
              [this](const std::string& frame) { return Transmit(frame); }, clock, this) {
    tick_.setInterval(timing_.tickMs);
    connect(&tick_, &QTimer::timeout, this, &DeviceLink::Tick);
    connect(&sender_, &PacedSender::frameSent, this,
            [this](const QString& frame, bool, bool refreshesLastHeard) {
                if (refreshesLastHeard) {
                    lastHeardMs_ = clock_.NowMs();
                    state_.link.lastHeardTime = clock_.WallNow();
                }
                emit frameSent(frame);
            });
}

DeviceLink::~DeviceLink() {
    sender_.Clear();
    if (socket_) delete socket_.data();
}

bool DeviceLink::SetDeviceAddress(const QString& text) {
    const auto endpoint = ParseDeviceAddress(text, kDefaultDevicePort);
    if (!endpoint) return false;
    state_.link.deviceAddress = endpoint->address.toString().toStdString();
    state_.link.devicePort = endpoint->port;
    return true;
}

QString DeviceLink::DeviceAddressText() const {
    QString text = QString::fromStdString(state_.link.deviceAddress);
    if (state_.link.devicePort != kDefaultDevicePort) text += u':' + QString::number(state_.link.devicePort);
    return text;
}

quint16 DeviceLink::BoundPort() const { return socket_ ? socket_->localPort() : 0; }

bool DeviceLink::StartReceiver() {
    StopReceiver();
    emit portNeeded();
    auto* socket = new QUdpSocket(this);
    if (!socket->bind(QHostAddress::AnyIPv4, state_.link.localPort)) {
        delete socket;
        state_.link.receiverRunning = false;
        emit socketError(QString::fromLatin1(kSocketErrorText),
                         QString::fromLatin1(kSocketErrorCaption));
        return false;
    }
    socket_ = socket;
    state_.link.receiverRunning = true;
    state_.link.remainder.clear();
    connect(socket, &QUdpSocket::readyRead, this, &DeviceLink::ReadDatagrams);
    return true;
}

void DeviceLink::StopReceiver() {
    if (!socket_) return;
    QUdpSocket* socket = socket_.data();
    socket_ = nullptr;
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();  // we may be inside its readyRead
    state_.link.receiverRunning = false;
}

void DeviceLink::ReadDatagrams() {
    QUdpSocket* socket = socket_.data();
    std::vector<std::string> frames;
    const QHostAddress device(QString::fromStdString(state_.link.deviceAddress));
    while (socket && socket == socket_.data() && socket->hasPendingDatagrams()) {
        // Read whole datagrams of any size. Only the chosen device speaks for the mixer: a dump
        // or meter report from any other address (a second console, a forger) is dropped.
        const QNetworkDatagram datagram = socket->receiveDatagram(-1);
        if (!datagram.senderAddress().isEqual(device, QHostAddress::TolerantConversion)) continue;
        const QByteArray data = datagram.data();
        const qsizetype nul = data.indexOf('\0');
        const std::string_view text(data.constData(), static_cast<std::size_t>(nul < 0 ? data.size() : nul));
        // Handlers may reconnect or stop the link, which resets the remainder: cut first,
        // dispatch after, and stop when the socket is no longer ours.
        frames.clear();
        ExtractFrames(text, state_.link.remainder,
                      [&frames](std::string_view frame) { frames.emplace_back(frame); });
        for (const std::string& frame : frames) {
            if (socket != socket_.data()) return;
            DispatchFrame(frame);
        }
    }
}

void DeviceLink::DispatchFrame(std::string_view frame) {
    if (frame.size() < 2) return;
    if (frame[1] == 'Z') {
        AcceptDump(frame);
    } else if (frame[1] == 'Q') {
        if (!ParseMeterReport(frame, state_)) return;
        MarkHeard();
        // A mixer heard again after silence may have been power-cycled: read its state before
        // lighting the lamp or sending anything else.
        if (status_ == LinkStatus::Silent && state_.link.online && !returning_) {
            returning_ = true;
            probeMs_ = clock_.NowMs();
            Send({'Z'});
        }
        emit metersUpdated();
    }
}

void DeviceLink::AcceptDump(std::string_view frame) {
    MixerState before = state_;
    if (!ParseStateDump(frame, state_)) return;
    const bool returned = silentMirror_.has_value() && !state_.link.connecting;
    std::vector<OutboundCommand> held;
    held.swap(held_);
    // What the dump carries, read over the mirror of the moment the mixer fell silent: names and
    // fields the mixer does not report compare equal, whatever the operator did meanwhile.
    bool same = false;
    if (returned) {
        MixerState reported = *silentMirror_;
        same = ParseStateDump(frame, reported) && SameSettings(reported, *silentMirror_);
    }
    if (same) {
        // As the console last knew it: keep what the operator did meanwhile and send it.
        const LinkState live = state_.link;
        const std::string version = state_.deviceVersionText;
        state_ = before;
        state_.link = live;
        state_.deviceVersionText = version;
        lastOrigin_ = DumpOrigin::ReturnedSame;
    } else {
        lastOrigin_ = returned ? DumpOrigin::ReturnedChanged : DumpOrigin::Connect;
        held.clear();  // they were made against a state the mixer no longer has
    }
    beforeDump_ = std::move(before);
    ForgetSilence();
    state_.link.connecting = false;
    state_.link.online = true;
    SetStatus(LinkStatus::Online);
    MarkHeard();
    Send({'Q', 1});
    // Several held frames leave as a loop does, 20 ms apart.
    for (const OutboundCommand& c : held) {
        Enqueue(c, held.size() > 1 ? std::max(PauseAfterMs(c.letter), kLoopPauseMs) : PauseAfterMs(c.letter));
    }
    emit stateDumpAccepted();
    MarkHeard();
}

void DeviceLink::ForgetSilence() {
    silentMirror_.reset();
    held_.clear();
    returning_ = false;
}

void DeviceLink::MarkHeard() {
    lastHeardMs_ = clock_.NowMs();
    state_.link.lastHeardTime = clock_.WallNow();
}

void DeviceLink::SetStatus(LinkStatus status) {
    if (status_ == status) return;
    status_ = status;
    emit statusChanged(status);
}

void DeviceLink::Connect() {
    closing_ = false;
    sender_.Clear();
    ForgetSilence();
    StartReceiver();  // a bind failure is reported; the attempts then simply run out
    state_.link.connecting = true;
    state_.link.attemptCount = 0;
    if (!state_.link.online) SetStatus(LinkStatus::Connecting);
    Send({'Q', 0});
    Send({'Z'});
    attemptMs_ = clock_.NowMs();
    state_.link.attemptTime = clock_.WallNow();
    tick_.start();
}

void DeviceLink::Disconnect() {
    sender_.Clear();
    ForgetSilence();
    Send({'Q', 0});
    sender_.Clear();  // drop the pause after it: nothing else is to leave
    StopReceiver();
    state_.link.online = false;
    state_.link.connecting = false;
    tick_.stop();
    SetStatus(LinkStatus::Offline);
}

void DeviceLink::Close() {
    if (closing_) return;
    closing_ = true;
    sender_.Clear();
    ForgetSilence();
    tick_.stop();
    const bool wasOnline = state_.link.online;
    if (wasOnline) Send({'Q', 0});
    state_.link.online = false;
    state_.link.connecting = false;
    SetStatus(LinkStatus::Offline);
    QTimer::singleShot(wasOnline ? timing_.closeWaitMs : 0, this, [this] {
        sender_.Clear();
        StopReceiver();
        emit closed();
    });
}

void DeviceLink::Tick() {
    const int64_t now = clock_.NowMs();
    if (state_.link.connecting && now - attemptMs_ >= timing_.retryMs) {
        attemptMs_ = now;
        state_.link.attemptTime = clock_.WallNow();
        ++state_.link.attemptCount;
        if (state_.link.attemptCount < timing_.attempts) {
            Send({'Z'});
        } else {
            state_.link.connecting = false;
            StopReceiver();
            if (!state_.link.online) {
                tick_.stop();
                SetStatus(LinkStatus::Offline);
            }
            emit connectFailed();
        }
    }
    if (state_.link.online && now - lastHeardMs_ >= timing_.watchdogMs) {
        // The lamp and the text change, nothing is torn down; from now on parameter frames
        // wait until the mixer's state has been read again.
        MarkHeard();
        if (status_ != LinkStatus::Silent) {
            silentMirror_ = state_;
            probeMs_ = now;
        }
        SetStatus(LinkStatus::Silent);
    }
    if (status_ == LinkStatus::Silent && state_.link.online && !state_.link.connecting &&
        now - probeMs_ >= timing_.probeMs) {
        probeMs_ = now;
        Send({'Z'});
    }
}

void DeviceLink::Send(const OutboundCommand& command) {
    Enqueue(command, PauseAfterMs(command.letter));
}

void DeviceLink::SendPaced(const std::vector<OutboundCommand>& commands, int pauseMs) {
    for (const OutboundCommand& c : commands) Enqueue(c, pauseMs);
}

void DeviceLink::PushFullState() {
    if (!state_.link.online) return;
    for (const OutboundCommand& c : FullStateSequence()) Enqueue(c, kLoopPauseMs, true);
}

void DeviceLink::Enqueue(const OutboundCommand& command, int pauseMs, bool refreshesLastHeard) {
    const bool always = command.letter == 'Z' || command.letter == 'Q';
    if (!always && silentMirror_ && state_.link.online) {
        // Held, not dropped; a frame's text is read when it leaves, so one entry per frame.
        if (std::find(held_.begin(), held_.end(), command) == held_.end()) held_.push_back(command);
        return;
    }
    sender_.Enqueue({command, pauseMs, refreshesLastHeard});
}

std::optional<std::string> DeviceLink::Render(const PacedSender::Entry& entry) const {
    const char letter = entry.command.letter;
    const bool always = letter == 'Z' || letter == 'Q';
    // Parameter frames leave only while online; what was queued before a disconnect is dropped.
    if (!always && !state_.link.online) return std::nullopt;
    std::string text = BuildOutboundFrame(state_, entry.command);
    if (text.empty()) return std::nullopt;
    return text;
}

bool DeviceLink::Transmit(const std::string& frame) {
    if (!socket_) return false;
    const auto endpoint =
        ParseDeviceAddress(QString::fromStdString(state_.link.deviceAddress), state_.link.devicePort);
    if (!endpoint) return false;
    const qint64 sent = socket_->writeDatagram(frame.data(), static_cast<qint64>(frame.size()),
                                               endpoint->address, endpoint->port);
    return sent == static_cast<qint64>(frame.size());
}

}  // namespace veldar
