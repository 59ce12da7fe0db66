// The clocks' timers, on which the link's pauses run: stepped by hand in tests, precise
// QTimers in the product.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "link/clock.h"
#include "tests/support/wait.h"

namespace veldar {
namespace {

// Timers fire only inside Advance or AdvanceToNextTimer. Equal deadlines fire in start order, and
// a stopped or destroyed timer never fires.
TEST(ManualClock, TimersFireInDeadlineOrderOnlyWhileTheClockMoves) {
    ManualClock clock;
    const int64_t t0 = clock.NowMs();
    std::vector<std::pair<char, int64_t>> fired;
    const auto note = [&](char name) { fired.push_back({name, clock.NowMs() - t0}); };
    // The pointer is declared before its callback exists so the lambda can capture it and restart
    // itself.
    std::unique_ptr<ClockTimer> restarting;
    auto late = clock.MakeTimer([&] { note('a'); });
    auto first = clock.MakeTimer([&] { note('b'); });
    restarting = clock.MakeTimer([&] {
        note('c');
        // It fires at 10 and restarts for 15, firing again at 25; at 25 the condition fails, so it
        // stays idle.
        if (clock.NowMs() - t0 < 20) restarting->Start(15);
    });
    auto stopped = clock.MakeTimer([&] { note('d'); });
    auto dropped = clock.MakeTimer([&] { note('e'); });

    late->Start(30);
    first->Start(10);
    restarting->Start(10);  // same deadline as `first`, started after it
    stopped->Start(5);
    stopped->Stop();
    dropped->Start(5);
    // Destroying a started timer withdraws it: it never fires and NextDeadline ignores it.
    dropped.reset();
    EXPECT_EQ(clock.NextDeadline(), t0 + 10);
    EXPECT_TRUE(late->Active());

    clock.Advance(9);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(clock.NowMs(), t0 + 9);
    // One Advance from 9 to 30 fires every deadline up to 30, including the restart at 25 set
    // during the call.
    clock.Advance(21);
    EXPECT_EQ(fired, (std::vector<std::pair<char, int64_t>>{{'b', 10}, {'c', 10}, {'c', 25}, {'a', 30}}));
    EXPECT_EQ(clock.NowMs(), t0 + 30);
    EXPECT_FALSE(late->Active());
    EXPECT_FALSE(clock.NextDeadline());
    EXPECT_FALSE(clock.AdvanceToNextTimer());
    EXPECT_EQ(clock.NowMs(), t0 + 30);

    // Stepping to the next timer moves the clock exactly to its deadline.
    fired.clear();
    first->Start(7);
    // A zero delay is due at once, so the first step fires it at 30 and the second moves the clock
    // to 37.
    late->Start(0);
    EXPECT_TRUE(clock.AdvanceToNextTimer());
    EXPECT_EQ(fired, (std::vector<std::pair<char, int64_t>>{{'a', 30}}));
    EXPECT_TRUE(clock.AdvanceToNextTimer());
    EXPECT_EQ(fired.back(), (std::pair<char, int64_t>{'b', 37}));
}

TEST(SteadyClock, TimersFireFromTheEventLoop) {
    SteadyClock clock;
    int fired = 0;
    auto timer = clock.MakeTimer([&] { ++fired; });
    timer->Start(1);
    EXPECT_TRUE(timer->Active());
    EXPECT_EQ(fired, 0) << "nothing fires inside Start";
    // The QTimer-backed timer fires only while WaitUntil runs the event loop.
    ASSERT_TRUE(test::WaitUntil([&] { return fired == 1; }));
    EXPECT_FALSE(timer->Active());
    timer->Start(1);
    timer->Stop();
    test::Pump(20);
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace veldar
