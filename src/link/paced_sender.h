// Outbound frames in wire order with the protocol's pauses between them, kept by a clock's
// timer (precise on the steady clock) so the GUI thread never sleeps. A frame's text is made
// when it leaves, from the state as it is then.
#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "link/clock.h"
#include "link/outbound.h"

namespace veldar {

class PacedSender : public QObject {
    Q_OBJECT
public:
    struct Entry {
        OutboundCommand command;
        int pauseAfterMs = 0;
        bool refreshesLastHeard = false;  // full-state push: keep the watchdog quiet
    };
    // Makes the text of an entry at the moment it leaves, or nothing to skip it (no pause).
    using Render = std::function<std::optional<std::string>(const Entry&)>;
    // Puts one datagram on the wire; true when it left whole.
    using Transmit = std::function<bool(const std::string&)>;

    // The pauses run on `clock`, which must outlive the sender.
    PacedSender(Render render, Transmit transmit, Clock& clock, QObject* parent = nullptr);

    // Sends at once when nothing is waiting, else behind what is waiting.
    void Enqueue(const Entry& entry);
    void Clear();
    bool Idle() const { return queue_.empty() && !pausing_; }
    std::size_t Pending() const { return queue_.size(); }

signals:
    void frameSent(const QString& frame, bool whole, bool refreshesLastHeard);
    void drained();

private:
    void Pump();

    Render render_;
    Transmit transmit_;
    std::deque<Entry> queue_;
    std::unique_ptr<ClockTimer> pause_;
    bool pausing_ = false;
    bool pumping_ = false;
};

}  // namespace veldar
