/*
 * Converts Qt date and time into SystemTime, and supplies two timer sources behind one interface:
 * real single-shot precise QTimers, and a manual clock whose timers fire only when the clock is
 * stepped. Each manual timer adds itself to its clock's list when made and removes itself when
 * destroyed. The clock's destructor clears each listed timer's back pointer, so a timer that
 * outlives its clock does nothing. Advance repeatedly fires the earliest due timer with the clock
 * standing at that timer's deadline, so timers started by callbacks are picked up within the same
 * step.
 */
#include "link/clock.h"

#include <QTimer>
#include <algorithm>
#include <limits>

namespace veldar {

SystemTime ToSystemTime(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    SystemTime s;
    s.year = static_cast<uint16_t>(d.year());
    s.month = static_cast<uint16_t>(d.month());
    // Qt numbers Monday as 1 through Sunday as 7, so modulo 7 turns only Sunday's 7 into 0 and
    // leaves Monday to Saturday as 1 to 6.
    s.dayOfWeek = static_cast<uint16_t>(d.dayOfWeek() % 7);  // Sunday is 0 in scene files
    s.day = static_cast<uint16_t>(d.day());
    s.hour = static_cast<uint16_t>(t.hour());
    s.minute = static_cast<uint16_t>(t.minute());
    s.second = static_cast<uint16_t>(t.second());
    s.milliseconds = static_cast<uint16_t>(t.msec());
    return s;
}

namespace {

// Coarse timers may fire a few milliseconds late; the link's 10 and 20 ms pauses may not.
class PreciseTimer final : public ClockTimer {
public:
    explicit PreciseTimer(std::function<void()> onTimeout) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, std::move(onTimeout));
    }
    void Start(int ms) override { timer_.start(ms); }
    void Stop() override { timer_.stop(); }
    bool Active() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

}  // namespace

std::unique_ptr<ClockTimer> SteadyClock::MakeTimer(std::function<void()> onTimeout) {
    return std::make_unique<PreciseTimer>(std::move(onTimeout));
}

class ManualClock::Timer final : public ClockTimer {
public:
    Timer(ManualClock* clock, std::function<void()> onTimeout)
        : clock_(clock), onTimeout_(std::move(onTimeout)) {
        clock_->timers_.push_back(this);
    }
    ~Timer() override {
        // A null clock pointer means the clock is already gone and its list with it, so there is
        // nothing to remove from.
        if (!clock_) return;
        auto& timers = clock_->timers_;
        timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    }
    void Start(int ms) override {
        if (!clock_) return;
        // A negative delay counts as 0; the deadline is absolute on the clock's own time line.
        deadline_ = clock_->now_ + std::max(ms, 0);
        // A fresh, ever-growing start number breaks ties between equal deadlines, so a restarted
        // timer queues behind timers started before it.
        order_ = ++clock_->starts_;
        active_ = true;
    }
    void Stop() override { active_ = false; }
    bool Active() const override { return active_; }

    void Fire() {
        // Cleared before the callback so that a restart made inside it leaves the timer active;
        // nothing touches the timer after the call.
        active_ = false;
        onTimeout_();  // may restart or destroy this timer
    }

    ManualClock* clock_;
    std::function<void()> onTimeout_;
    int64_t deadline_ = 0;
    uint64_t order_ = 0;
    bool active_ = false;
};

ManualClock::~ManualClock() {
    for (Timer* timer : timers_) timer->clock_ = nullptr;
}

std::unique_ptr<ClockTimer> ManualClock::MakeTimer(std::function<void()> onTimeout) {
    return std::make_unique<Timer>(this, std::move(onTimeout));
}

// A linear scan for the active timer with the smallest deadline at or before `until`, taking the
// lower start number on a tie; null when none is due.
ManualClock::Timer* ManualClock::NextDue(int64_t until) const {
    Timer* next = nullptr;
    for (Timer* timer : timers_) {
        if (!timer->active_ || timer->deadline_ > until) continue;
        if (!next || timer->deadline_ < next->deadline_ ||
            (timer->deadline_ == next->deadline_ && timer->order_ < next->order_)) {
            next = timer;
        }
    }
    return next;
}

void ManualClock::Advance(int64_t ms) {
    // Example: now 1,000,000, a 10 ms timer that restarts itself, Advance(30): it fires at
    // 1,000,010, 1,000,020 and 1,000,030, since a deadline equal to the target counts; it is then
    // left at 1,000,040.
    const int64_t target = now_ + std::max<int64_t>(ms, 0);
    while (Timer* timer = NextDue(target)) {
        // Taking the maximum keeps time from stepping backwards between firings.
        now_ = std::max(now_, timer->deadline_);
        timer->Fire();
    }
    now_ = target;
}

std::optional<int64_t> ManualClock::NextDeadline() const {
    const Timer* next = NextDue(std::numeric_limits<int64_t>::max());
    if (!next) return std::nullopt;
    return next->deadline_;
}

bool ManualClock::AdvanceToNextTimer() {
    const std::optional<int64_t> deadline = NextDeadline();
    if (!deadline) return false;
    // Firing through Advance means every timer due at that same deadline fires in the same call.
    Advance(std::max<int64_t>(*deadline - now_, 0));
    return true;
}

}  // namespace veldar
