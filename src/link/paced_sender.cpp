/*
 * Drains the queue an entry at a time: Enqueue and the pause timer both call Pump, which renders,
 * transmits and reports each entry and halts while an entry's pause runs, until the timer clears
 * pausing_. drained follows once nothing waits or pauses.
 */
#include "link/paced_sender.h"

namespace veldar {

PacedSender::PacedSender(Render render, Transmit transmit, Clock& clock, QObject* parent)
    : QObject(parent), render_(std::move(render)), transmit_(std::move(transmit)) {
    pause_ = clock.MakeTimer([this] {
        pausing_ = false;
        Pump();
    });
}

void PacedSender::Enqueue(const Entry& entry) {
    queue_.push_back(entry);
    Pump();
}

void PacedSender::Clear() {
    queue_.clear();
    pause_->Stop();
    pausing_ = false;
}

void PacedSender::Pump() {
    // A slot reached from frameSent may enqueue again; the outer loop picks that up.
    if (pumping_) return;
    pumping_ = true;
    while (!pausing_ && !queue_.empty()) {
        const Entry entry = queue_.front();
        queue_.pop_front();
        const std::optional<std::string> text = render_(entry);
        if (!text) continue;
        const bool whole = transmit_(*text);
        if (entry.pauseAfterMs > 0) {
            // Set before frameSent, so an entry enqueued from a slot waits out this pause.
            pausing_ = true;
            pause_->Start(entry.pauseAfterMs);
        }
        emit frameSent(QString::fromStdString(*text), whole, entry.refreshesLastHeard);
    }
    pumping_ = false;
    if (Idle()) emit drained();
}

}  // namespace veldar
