// The multimedia timer on a stepped clock: a periodic one calls back once a
// period, once for a late step however many periods it missed, a one-shot
// one once, and none calls back after its kill.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "SteppedClock.h"
#include "win32/MultimediaTimer.h"

using namespace std::chrono_literals;

namespace {

std::atomic<int> g_calls{0};
std::atomic<DWORD_PTR> g_user{0};

void Count(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  g_user = user;
  ++g_calls;
}

class MultimediaTimer : public ::testing::Test {
 protected:
  MultimediaTimer() { g_calls = 0; }
  // Steps the clock and answers the calls the step brought, once the
  // timer's thread waits again (or, `ended`, has gone).
  int Step(std::chrono::milliseconds step, bool ended = false) {
    const int before = g_calls;
    clock.Advance(step);
    EXPECT_TRUE(ended ? clock.SettleAll() : clock.Settle(1));
    return g_calls - before;
  }
  testsupport::SteppedClock clock;
};

TEST_F(MultimediaTimer, APeriodicTimerCallsBackOncePerStepThatReachesItsTime) {
  const UINT timer = timeSetEvent(100, 0, Count, 42, TIME_PERIODIC);
  ASSERT_NE(timer, 0u);
  ASSERT_TRUE(clock.Settle(1));
  const struct {
    std::chrono::milliseconds step;
    int calls;
  } steps[] = {{99ms, 0}, {1ms, 1}, {50ms, 0}, {50ms, 1}, {1000ms, 1}, {100ms, 1}};
  for (const auto& step : steps) EXPECT_EQ(Step(step.step), step.calls) << step.step.count();
  EXPECT_EQ(g_user, 42u);
  EXPECT_EQ(timeKillEvent(timer), TIMERR_NOERROR);
  EXPECT_EQ(Step(500ms, true), 0);
  EXPECT_EQ(timeKillEvent(timer), TIMERR_NOCANDO);
}

TEST_F(MultimediaTimer, AOneShotTimerCallsBackOnce) {
  const UINT timer = timeSetEvent(100, 0, Count, 0, TIME_ONESHOT);
  ASSERT_NE(timer, 0u);
  ASSERT_TRUE(clock.Settle(1));
  EXPECT_EQ(Step(100ms, true), 1);
  EXPECT_EQ(Step(100ms, true), 0);
  EXPECT_EQ(timeKillEvent(timer), TIMERR_NOERROR);
  EXPECT_EQ(timeSetEvent(0, 0, Count, 0, TIME_ONESHOT), 0u);
  EXPECT_EQ(timeSetEvent(100, 0, nullptr, 0, TIME_ONESHOT), 0u);
}

}  // namespace
