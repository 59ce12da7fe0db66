// Time source for elapsed-time rules (connect retry, watchdog, throttles), so tests can step
// time instead of sleeping.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <cstdint>

#include "model/mixer_state.h"

namespace veldar {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds; only differences mean anything.
    virtual int64_t NowMs() const = 0;
    // Local wall-clock time, for what is stored or shown.
    virtual SystemTime WallNow() const = 0;
};

SystemTime ToSystemTime(const QDateTime& time);

class SteadyClock final : public Clock {
public:
    SteadyClock() { timer_.start(); }
    int64_t NowMs() const override { return timer_.elapsed(); }
    SystemTime WallNow() const override { return ToSystemTime(QDateTime::currentDateTime()); }

private:
    QElapsedTimer timer_;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    int64_t NowMs() const override { return now_; }
    SystemTime WallNow() const override {
        return ToSystemTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addMSecs(now_));
    }
    void Advance(int64_t ms) { now_ += ms; }

private:
    int64_t now_ = 1'000'000;
};

}  // namespace veldar
