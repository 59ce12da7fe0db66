// Time source for elapsed-time rules (connect retry, watchdog, throttles) and for the link's
// paced pauses, so tests can step time instead of sleeping.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/mixer_state.h"

namespace veldar {

// A one-shot timer on a clock's time line; its callback runs on the thread that made it.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    // Fires once, `ms` from now; restarts a running timer.
    virtual void Start(int ms) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds; only differences mean anything.
    virtual int64_t NowMs() const = 0;
    // Local wall-clock time, for what is stored or shown.
    virtual SystemTime WallNow() const = 0;
    // A stopped timer that runs `onTimeout` each time it fires.
    virtual std::unique_ptr<ClockTimer> MakeTimer(std::function<void()> onTimeout) = 0;
};

SystemTime ToSystemTime(const QDateTime& time);

// Real time; timers are precise QTimers driven by the event loop.
class SteadyClock final : public Clock {
public:
    SteadyClock() { timer_.start(); }
    int64_t NowMs() const override { return timer_.elapsed(); }
    SystemTime WallNow() const override { return ToSystemTime(QDateTime::currentDateTime()); }
    std::unique_ptr<ClockTimer> MakeTimer(std::function<void()> onTimeout) override;

private:
    QElapsedTimer timer_;
};

// A clock that moves only when told to; its timers fire only while it is moved.
class ManualClock final : public Clock {
public:
    ManualClock() = default;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    ~ManualClock() override;

    int64_t NowMs() const override { return now_; }
    SystemTime WallNow() const override {
        return ToSystemTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addMSecs(now_));
    }
    std::unique_ptr<ClockTimer> MakeTimer(std::function<void()> onTimeout) override;

    // Moves time on by `ms`. Timers that come due on the way fire in deadline order (those
    // started first first), each with the clock standing at its deadline; timers they start
    // fire too when due within the step.
    void Advance(int64_t ms);
    // The deadline of the next running timer, if any.
    std::optional<int64_t> NextDeadline() const;
    // Moves time to the next running timer's deadline and fires what is due then; false, and
    // time unchanged, when no timer runs.
    bool AdvanceToNextTimer();

private:
    class Timer;
    Timer* NextDue(int64_t until) const;

    int64_t now_ = 1'000'000;
    uint64_t starts_ = 0;
    std::vector<Timer*> timers_;
};

}  // namespace veldar
