// A virtual VELDAR12: holds its own MixerState, applies every console frame to it, answers
// state requests and searches, and streams meter reports, over a real UDP socket.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/mixer_state.h"
#include "sim/firmware_receiver.h"

namespace veldar::sim {

// Ways the virtual mixer misbehaves on purpose, for tests of the console's robustness.
struct Faults {
    double dropRate = 0;       // share of outgoing datagrams never sent
    double loseRate = 0;       // share of incoming console frames (A to P) lost on the way in
    double corruptRate = 0;    // share with one checksum digit changed
    double duplicateRate = 0;  // share sent twice
    int delayMs = 0;           // every outgoing datagram leaves this much later
    bool silent = false;       // answers nothing and streams no meters
    int answerOnlyNthZ = 0;    // answer only this state request (1 = the first); 0 = every one
    FirmwareFaults firmware{}; // the firmware loader's own (S, T, U)
};

class VirtualMixer : public QObject {
    Q_OBJECT
public:
    explicit VirtualMixer(QObject* parent = nullptr, unsigned seed = 1);
    ~VirtualMixer() override;

    // Port 0 picks a free one.
    bool Bind(const QHostAddress& address, quint16 port);
    QHostAddress Address() const;
    quint16 Port() const;

    MixerState& State() { return state_; }
    const MixerState& State() const { return state_; }
    // Fills every exchanged field with random values inside the device's ranges.
    void RandomizeState(unsigned seed);

    void SetFaults(const Faults& faults);
    const Faults& CurrentFaults() const { return faults_; }
    void SetMeterRateHz(double hz);
    bool StreamingMeters() const { return meterTimer_.isActive(); }

    // The firmware loader: every image started, rebuilt, with its checksum verdict.
    const FirmwareReceiver& Firmware() const { return firmware_; }
    void ClearFirmware() { firmware_.Clear(); }

    // The latest frames received (at most kMaxLoggedFrames), in order, each whole frame
    // text; counts per letter.
    const std::vector<std::string>& Received() const { return received_; }
    static constexpr std::size_t kMaxLoggedFrames = 50000;
    static constexpr std::size_t kMaxSenders = 256;
    int ReceivedCount(char letter) const;
    void ClearReceived();

signals:
    void frameReceived(const QString& frame);
    void stateChanged();

private:
    void ReadDatagrams();
    void Handle(std::string_view frame, const QHostAddress& from, quint16 port);
    void Answer(const std::string& frame, const QHostAddress& to, quint16 port);
    void Transmit(const QByteArray& data, const QHostAddress& to, quint16 port);
    void SendMeters();
    void MoveMeters();

    MixerState state_;
    QUdpSocket socket_;
    Faults faults_;
    std::mt19937 rng_;
    std::map<std::pair<quint32, quint16>, std::string> remainders_;
    QTimer meterTimer_;
    QHostAddress meterTarget_;
    quint16 meterPort_ = 0;
    double meterPhase_ = 0;
    int zSeen_ = 0;
    std::vector<std::string> received_;
    std::map<char, int> counts_;
    FirmwareReceiver firmware_;
};

}  // namespace veldar::sim
