// The loopback set-up every suite that talks to a mixer shares: a virtual mixer on 127.0.0.1
// at a free port, a manual clock, a temporary folder, and waits that step the clock's timers
// (the link's paced pauses) instead of waiting for them on the wall clock.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/device_link.h"
#include "model/mixer_state.h"
#include "sim/virtual_mixer.h"
#include "tests/support/wait.h"

namespace veldar::test {

// Runs the event loop until `pred` holds. Whenever a turn leaves it false the clock steps to
// its next timer, so a paced frame leaves as soon as everything before it is handled. The
// wall-clock limit only ends a test that would hang; it measures nothing.
template <class Pred>
bool StepUntil(ManualClock& clock, Pred pred, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (pred()) return true;
        if (deadline.hasExpired()) return false;
        if (!clock.AdvanceToNextTimer()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
    }
}

// Lets the event loop run for `ms` of wall time and the clock's timers due within `ms` of
// clock time fire; the clock moves only as far as those timers. For checks that something
// did NOT happen.
inline void StepFor(ManualClock& clock, int ms) {
    const int64_t until = clock.NowMs() + ms;
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const std::optional<int64_t> next = clock.NextDeadline();
        if (next && *next <= until) {
            clock.Advance(*next - clock.NowMs());
        } else {
            QThread::usleep(200);
        }
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class LoopbackFixture : public ::testing::Test {
protected:
    // `bindMixer` false: the test binds the mixer itself (another loopback address, or later).
    explicit LoopbackFixture(bool bindMixer = true) : bindMixer_(bindMixer) {}

    void SetUp() override {
        ASSERT_TRUE(tmpDir.isValid());
        if (bindMixer_) {
            ASSERT_TRUE(mixer.Bind(QHostAddress::LocalHost, 0));
        }
    }

    // "127.0.0.1:port" of the bound mixer.
    QString MixerAddress() const {
        return QStringLiteral("%1:%2").arg(mixer.Address().toString()).arg(mixer.Port());
    }
    // Any free local port, the mixer as the device.
    void PointAtMixer(DeviceLink& link) const {
        link.SetLocalPort(0);
        ASSERT_TRUE(link.SetDeviceAddress(MixerAddress()));
    }

    QString TmpPath(const QString& name) const { return tmpDir.filePath(name); }
    QString DataDir() const { return TmpPath(QStringLiteral("data")); }

    // These hide test::WaitUntil and test::Pump inside fixture tests: waiting steps the clock.
    template <class Pred>
    bool WaitUntil(Pred pred, int timeoutMs = 5000) {
        return StepUntil(clock, pred, timeoutMs);
    }
    void Pump(int ms) { StepFor(clock, ms); }

    bool WaitForFrames(std::size_t count, int timeoutMs = 5000) {
        return WaitUntil([&] { return mixer.Received().size() >= count; }, timeoutMs);
    }
    // The frames the mixer took once `count` have come and nothing more is on its way.
    std::vector<std::string> FramesOnceArrived(std::size_t count) {
        EXPECT_TRUE(WaitForFrames(count)) << "got " << mixer.Received().size() << " of " << count;
        Pump(30);
        return mixer.Received();
    }

    ManualClock clock;
    sim::VirtualMixer mixer;
    QTemporaryDir tmpDir;

private:
    bool bindMixer_;
};

// A bare link on its own state, pointed at the mixer.
class LinkFixture : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        ResetMixerState(console, Language::English);
        PointAtMixer(link);
    }

    // Online, the mixer streams meters, and nothing waits to be sent.
    bool ConnectLink() {
        link.Connect();
        return WaitUntil([&] { return link.Online() && mixer.StreamingMeters() && link.SendingIdle(); });
    }

    MixerState console;
    DeviceLink link{console, clock};
};

}  // namespace veldar::test
