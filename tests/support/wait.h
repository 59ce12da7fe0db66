// Runs the Qt event loop until a condition holds or time runs out, on the wall clock only.
// Tests on the loopback fixture wait with its WaitUntil, which also steps the manual clock.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace veldar::test {

template <class Pred>
bool WaitUntil(Pred pred, int timeoutMs = 3000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

// Lets pending datagrams and timers run for a while, for checks that something did NOT happen.
inline void Pump(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
}

}  // namespace veldar::test
