// The UDP link to one mixer: socket, inbound dispatch, paced outbound frames and the connect
// lifecycle. Event-driven on the GUI thread; MixerState is read and written only here and by
// the GUI.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUdpSocket>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "link/clock.h"
#include "link/outbound.h"
#include "link/paced_sender.h"
#include "model/mixer_state.h"

namespace veldar {

enum class LinkStatus {
    Offline,     // nothing connected
    Connecting,  // state requests going out
    Online,      // the device answered and is heard
    Silent,      // online, but nothing heard for the watchdog time: shown as offline
};

// Texts the link shows, in the installed text language (link/text_language.h).
QString StatusText(LinkStatus status);   // "ONLINE" / "OFFLINE"
QString ConnectButtonText(bool online);  // "CONNECT" / "DISCONNECT"
QString CannotConnectText();             // "CANNOT CONNECT."
QString VersionText(const std::string& deviceVersionText);
// For callers that still pass the console's language: it is the installed one, since the
// console installs it whenever its language is set.
inline QString StatusText(LinkStatus status, Language) { return StatusText(status); }
inline QString ConnectButtonText(bool online, Language) { return ConnectButtonText(online); }
inline QString CannotConnectText(Language) { return CannotConnectText(); }
inline QString VersionText(const std::string& deviceVersionText, Language) {
    return VersionText(deviceVersionText);
}
inline constexpr const char* kSocketErrorText = "Winsock error!";
inline constexpr const char* kSocketErrorCaption = "Warming";

struct DeviceEndpoint {
    QHostAddress address;
    quint16 port = kDefaultDevicePort;
};
// "host" or "host:port"; host is an IPv4 address or "localhost".
[[nodiscard]] std::optional<DeviceEndpoint> ParseDeviceAddress(const QString& text, quint16 defaultPort);

struct LinkTiming {
    int tickMs = 50;
    int retryMs = 6000;     // between state requests while connecting
    int attempts = 3;       // state requests before giving up
    int watchdogMs = 20000; // silence before the link shows OFFLINE
    int closeWaitMs = 200;  // after the closing meter stop
    int probeMs = 5000;     // between state requests while silent
};

// Where the last accepted state dump came from.
enum class DumpOrigin {
    Connect,          // a CONNECT: the mirror takes the mixer's state
    ReturnedSame,     // the mixer came back as the console last knew it
    ReturnedChanged,  // the mixer came back with other settings: the mirror takes them
};

// Whether two states hold the same settings: every field of the field table and the strip
// names; meters, the switches a state dump always sets and the live link left out.
bool SameSettings(const MixerState& a, const MixerState& b);

class DeviceLink : public QObject {
    Q_OBJECT
public:
    DeviceLink(MixerState& state, Clock& clock, QObject* parent = nullptr);
    ~DeviceLink() override;

    // Where frames go; false (and nothing changed) when the text is no address.
    [[nodiscard]] bool SetDeviceAddress(const QString& text);
    QString DeviceAddressText() const;
    // Local port to bind; 0 picks any free port.
    void SetLocalPort(quint16 port) { state_.link.localPort = port; }
    quint16 BoundPort() const;
    void SetTiming(const LinkTiming& timing) { timing_ = timing; }
    const LinkTiming& Timing() const { return timing_; }

    void Connect();
    void Disconnect();
    // Stops meters when online, then releases the socket; emits closed() when done.
    void Close();
    // The 50 ms rule step: connect retry and watchdog. Public so tests can step time.
    void Tick();

    // The socket, for those who need the port for themselves (discovery, firmware).
    bool ReceiverRunning() const { return socket_ != nullptr; }
    void StopReceiver();

    // One user action's frame: at once unless frames are waiting, then behind them.
    void Send(const OutboundCommand& command);
    // The catalogue, one call per frame; n is each letter's own strip number.
    void SendStateRequest() { Send({'Z'}); }
    void SendStripLevel(int n) { Send({'A', n}); }
    void SendGate(int n) { Send({'B', n}); }
    void SendCompressor(int n) { Send({'C', n}); }
    void SendLimiter(int n) { Send({'D', n}); }
    void SendLowPass(int n) { Send({'E', n}); }
    void SendHighPass(int n) { Send({'F', n}); }
    void SendPeqBand(int n, int band) { Send({'G', n, band}); }
    void SendGraphicEq(int n) { Send({'H', n}); }
    void SendBusSends(int n) { Send({'I', n}); }
    void SendEffectSends(int n) { Send({'J', n}); }
    void SendSolo(int n) { Send({'K', n}); }
    void SendPan(int n) { Send({'L', n}); }
    void SendReverb() { Send({'M'}); }
    void SendDelay() { Send({'N'}); }
    void SendInputSettings(int n) { Send({'O', n}); }
    void SendPickupPoint(int n) { Send({'P', n}); }
    void SendMeterSwitch(bool on) { Send({'Q', on ? 1 : 0}); }
    // Several frames in a row, `pauseMs` after each.
    void SendPaced(const std::vector<OutboundCommand>& commands, int pauseMs = kLoopPauseMs);
    // The whole state, 237 frames 20 ms apart; nothing when offline.
    void PushFullState();
    bool SendingIdle() const { return sender_.Idle(); }
    std::size_t FramesWaiting() const { return sender_.Pending(); }

    LinkStatus Status() const { return status_; }
    // The mirror just before the last accepted dump was read into it.
    const MixerState& StateBeforeDump() const { return beforeDump_; }
    DumpOrigin LastDumpOrigin() const { return lastOrigin_; }
    // Parameter frames held while the mixer is silent, until its state has been read again.
    const std::vector<OutboundCommand>& HeldFrames() const { return held_; }
    bool Online() const { return state_.link.online; }

    // Handles one accepted frame (state dump, meter report; anything else is ignored).
    void DispatchFrame(std::string_view frame);

signals:
    void statusChanged(veldar::LinkStatus status);
    void stateDumpAccepted();
    void metersUpdated();
    void connectFailed();
    void socketError(const QString& message, const QString& caption);
    void frameSent(const QString& frame);
    // Someone else holds our port (discovery): release it before the link binds.
    void portNeeded();
    void closed();

private:
    bool StartReceiver();
    void ReadDatagrams();
    void SetStatus(LinkStatus status);
    void MarkHeard();
    std::optional<std::string> Render(const PacedSender::Entry& entry) const;
    bool Transmit(const std::string& frame);
    void Enqueue(const OutboundCommand& command, int pauseMs, bool refreshesLastHeard = false);
    void AcceptDump(std::string_view frame);
    void ForgetSilence();

    MixerState& state_;
    Clock& clock_;
    LinkTiming timing_;
    QPointer<QUdpSocket> socket_;
    PacedSender sender_;
    QTimer tick_;
    LinkStatus status_ = LinkStatus::Offline;
    int64_t attemptMs_ = 0;
    int64_t lastHeardMs_ = 0;
    bool closing_ = false;
    // Silence and return: the mirror as it was when the mixer went silent, frames held since,
    // the last probe, and whether the mixer has been heard again.
    std::optional<MixerState> silentMirror_;
    std::vector<OutboundCommand> held_;
    int64_t probeMs_ = 0;
    bool returning_ = false;
    MixerState beforeDump_;
    DumpOrigin lastOrigin_ = DumpOrigin::Connect;
};

}  // namespace veldar
