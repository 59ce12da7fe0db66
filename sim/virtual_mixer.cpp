/*
 * Simulates the mixer over UDP. ReadDatagrams cuts each datagram at its first NUL, keeps a
 * leftover text per sender and hands every whole frame to Handle. Handle applies the lose fault,
 * logs, counts and announces the frame, then answers it by letter: state dumps, meter on and off,
 * the fixed R reply, firmware loader replies, or changes to state_. Every outgoing frame goes
 * through Answer, where the drop, corrupt, duplicate and delay faults apply, before Transmit
 * writes it. A Q frame that turns meters on sends SendMeters reports on the timer to that sender.
 * rng_ feeds both the faults and the meter flicker, so the same seed repeats a run only if the
 * same frames arrive.
 */
#include "sim/virtual_mixer.h"

#include <QNetworkDatagram>
#include <cmath>

#include "link/frame_codec.h"
#include "sim/device_codec.h"

namespace veldar::sim {

// With the default seed 1, two mixers given the same frames make the same fault and flicker draws.
VirtualMixer::VirtualMixer(QObject* parent, unsigned seed) : QObject(parent), rng_(seed) {
    ResetMixerState(state_, Language::English);
    state_.deviceVersionText = "13";
    // PEQ and graphic EQ are switched on for every strip, as RandomDeviceState also leaves them.
    for (auto& in : state_.inputs) in.peqOn = 1;
    for (auto& out : state_.outputs) out.geqOn = 1;
    // 100 ms is 10 reports a second, the same as veldar-sim's --meter-rate default.
    meterTimer_.setInterval(100);
    meterTimer_.setTimerType(Qt::PreciseTimer);
    connect(&meterTimer_, &QTimer::timeout, this, &VirtualMixer::SendMeters);
    connect(&socket_, &QUdpSocket::readyRead, this, &VirtualMixer::ReadDatagrams);
}

VirtualMixer::~VirtualMixer() = default;

bool VirtualMixer::Bind(const QHostAddress& address, quint16 port) {
    return socket_.bind(address, port);
}

QHostAddress VirtualMixer::Address() const { return socket_.localAddress(); }
quint16 VirtualMixer::Port() const { return socket_.localPort(); }

void VirtualMixer::SetFaults(const Faults& faults) {
    faults_ = faults;
    firmware_.SetFaults(faults.firmware);
    // Stopping here ends a stream that was already running. SendMeters also checks silent.
    if (faults_.silent) meterTimer_.stop();
}

void VirtualMixer::SetMeterRateHz(double hz) {
    // 10 Hz gives lround(100) = 100 ms. 2000 Hz rounds 0.5 up to 1, and 3000 Hz rounds to 0 and is
    // raised to 1. Zero, negative or NaN rates keep 100 ms.
    const int interval = hz > 0 ? std::max(1, static_cast<int>(std::lround(1000.0 / hz))) : 100;
    meterTimer_.setInterval(interval);
}

int VirtualMixer::ReceivedCount(char letter) const {
    // Uses find, so asking about a letter never seen adds no entry.
    const auto it = counts_.find(letter);
    return it == counts_.end() ? 0 : it->second;
}

void VirtualMixer::ClearReceived() {
    received_.clear();
    counts_.clear();
}

void VirtualMixer::RandomizeState(unsigned seed) {
    state_ = RandomDeviceState(seed);
}

void VirtualMixer::ReadDatagrams() {
    // One readyRead can stand for several datagrams, so the loop reads them all.
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram(-1);
        const QByteArray data = datagram.data();
        const QHostAddress from = datagram.senderAddress();
        const quint16 port = static_cast<quint16>(datagram.senderPort());
        // Text after the first NUL byte is ignored. A datagram "…#\0\0" yields only the frame
        // text.
        const qsizetype nul = data.indexOf('\0');
        const std::string_view text(data.constData(),
                                    static_cast<std::size_t>(nul < 0 ? data.size() : nul));
        // One remainder per sender; a flood from many ports must not grow the map for ever.
        if (remainders_.size() >= kMaxSenders && !remainders_.contains({from.toIPv4Address(), port})) {
            remainders_.clear();
        }
        // The leftover is keyed by IPv4 address and port, so text from different senders is never
        // joined into one frame.
        std::string& remainder = remainders_[{from.toIPv4Address(), port}];
        ExtractFrames(text, remainder,
                      [&](std::string_view frame) { Handle(frame, from, port); });
    }
}

void VirtualMixer::Handle(std::string_view frame, const QHostAddress& from, quint16 port) {
    // A frame lost on the way never reached the mixer: not logged, not applied.
    if (faults_.loseRate > 0 && frame[1] >= 'A' && frame[1] <= 'P' &&
        std::uniform_real_distribution<double>(0, 1)(rng_) < faults_.loseRate) {
        return;
    }
    // The log keeps the latest frames; the oldest half goes when it is full.
    if (received_.size() >= kMaxLoggedFrames) {
        received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(kMaxLoggedFrames / 2));
    }
    received_.emplace_back(frame);
    const char letter = frame[1];
    ++counts_[letter];
    emit frameReceived(QString::fromLatin1(frame.data(), static_cast<qsizetype>(frame.size())));
    // A silent mixer still logs and counts frames but neither answers nor applies them, so its
    // state stays as it was.
    if (faults_.silent) return;

    switch (letter) {
        case 'Z':
            ++zSeen_;
            // zSeen_ counts every Z since construction. ClearReceived does not reset it, so
            // answer-nth-z counts across cleared logs.
            if (faults_.answerOnlyNthZ == 0 || faults_.answerOnlyNthZ == zSeen_) {
                Answer(BuildStateDump(state_), from, port);
            }
            return;
        case 'Q':
            // Streaming starts only for a Q the codec accepts whose first two fields are 01,01, as
            // in "%Q,01,01,…". It goes to the sender of that frame. Any other Q, or one refused,
            // stops the stream.
            if (ApplyConsoleFrame(frame, state_) && frame.size() > 7 && frame.substr(3, 5) == "01,01") {
                meterTarget_ = from;
                meterPort_ = port;
                meterTimer_.start();
            } else {
                meterTimer_.stop();
            }
            return;
        // Every R gets the same fixed R answer, whatever its fields hold.
        case 'R': Answer(BuildFrame('R', {Hex2(1), Hex2(1)}), from, port); return;
        case 'S':
        case 'T':
        case 'U':
            // Loader replies go through Answer, so the drop, corrupt and duplicate faults hit them
            // too. A delayed reply is copied with its address into the timer lambda.
            for (const FirmwareReceiver::Reply& reply : firmware_.Handle(frame)) {
                if (reply.delayMs <= 0) {
                    Answer(reply.text, from, port);
                } else {
                    QTimer::singleShot(reply.delayMs, this,
                                       [this, text = reply.text, from, port] { Answer(text, from, port); });
                }
            }
            return;
        default:
            // stateChanged fires only when the frame was applied. A refused or unknown frame
            // leaves state_ and listeners untouched.
            if (ApplyConsoleFrame(frame, state_)) emit stateChanged();
            return;
    }
}

void VirtualMixer::Answer(const std::string& frame, const QHostAddress& to, quint16 port) {
    std::uniform_real_distribution<double> chance(0, 1);
    // Each fault draws from rng_ only when its rate is above 0, so which faults are set changes
    // the random sequence after it.
    if (faults_.dropRate > 0 && chance(rng_) < faults_.dropRate) return;
    QByteArray data = QByteArray::fromStdString(frame);
    if (faults_.corruptRate > 0 && chance(rng_) < faults_.corruptRate && data.size() > 2) {
        // Change one checksum digit: the frame must be refused, never half-read.
        const qsizetype at = data.size() - 2;
        // Any digit other than '0' becomes '0' and '0' becomes '1', so the character always
        // changes.
        data[at] = data[at] == '0' ? '1' : '0';
    }
    // Both copies carry the same corruption and the same delay, so they arrive as equal datagrams.
    const int copies = faults_.duplicateRate > 0 && chance(rng_) < faults_.duplicateRate ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
        if (faults_.delayMs > 0) {
            // The lambda holds its own copy of the bytes and the address, so they remain valid
            // until the timer fires.
            QTimer::singleShot(faults_.delayMs, this, [this, data, to, port] { Transmit(data, to, port); });
        } else {
            Transmit(data, to, port);
        }
    }
}

void VirtualMixer::Transmit(const QByteArray& data, const QHostAddress& to, quint16 port) {
    socket_.writeDatagram(data, to, port);
}

void VirtualMixer::MoveMeters() {
    // Levels that breathe like programme material: a slow swell per strip plus some flicker,
    // scaled by the strip's fader and silenced by its mute.
    meterPhase_ += 0.15;
    std::uniform_int_distribution<int> flicker(-3, 3);
    const auto level = [&](int strip, int32_t volume, int32_t mute) {
        if (mute != 0) return 0;
        // Shifting the phase by 0.7 per strip keeps the strips from moving together. The out
        // meters (+20) and outputs (+30) use their own offsets.
        const double swell = 0.5 + 0.5 * std::sin(meterPhase_ + strip * 0.7);
        // The fader is held to 0..70 and then scaled. Volume 60 at swell 0.5 gives 30, plus
        // flicker, 27..33, and the result is held to 0..70 again. A muted strip returns 0 without
        // drawing from rng_.
        const int v = static_cast<int>(swell * std::clamp(volume, 0, 70)) + flicker(rng_);
        return std::clamp(v, 0, 70);
    };
    for (int i = 0; i < kExchangedInputs; ++i) {
        auto& in = state_.inputs[static_cast<size_t>(i)];
        in.meter = level(i, in.volume, in.mute);
        // Only the delay and reverb strips carry a second, effect-return meter.
        if (i == kDelayStrip || i == kReverbStrip) in.outMeter = level(i + 20, in.outVolume, in.outMute);
    }
    for (int o = 0; o < kOutputStripCount; ++o) {
        auto& out = state_.outputs[static_cast<size_t>(o)];
        out.meter = level(o + 30, out.volume, out.mute);
    }
}

void VirtualMixer::SendMeters() {
    if (faults_.silent) {
        meterTimer_.stop();
        return;
    }
    MoveMeters();
    // Reports go to the sender of the last Q that turned the meters on.
    Answer(BuildMeterReport(state_), meterTarget_, meterPort_);
}

}  // namespace veldar::sim
