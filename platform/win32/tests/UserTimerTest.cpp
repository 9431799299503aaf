#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "UserTestSupport.h"
#include "win32/Sync.h"
#include "win32/Wait.h"

using namespace std::chrono_literals;
using usertest::CreateTestWindow;
using usertest::Handler;

namespace {

// What fired, in order: window timer ids, and 1000 + id for thread timers.
std::vector<UINT_PTR> fired;

void ThreadTimerCallback(HWND hwnd, UINT message, UINT_PTR id, DWORD) {
  EXPECT_EQ(hwnd, nullptr);
  EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
  fired.push_back(1000 + id);
}

class UserTimer : public ::testing::Test {
 protected:
  UserTimer() {
    fired.clear();
    Handler record = [](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_TIMER) fired.push_back(wParam);
      return std::nullopt;
    };
    window = CreateTestWindow(record);
  }
  ~UserTimer() override { DestroyWindow(window); }

  std::vector<UINT_PTR> StepAndPump(std::chrono::milliseconds step) {
    clock.Advance(step);
    fired.clear();
    usertest::PumpWaiting();
    return fired;
  }

  usertest::SteppedClock clock;
  HWND window = nullptr;
};

TEST_F(UserTimer, TimersFireInOrderOnASteppedClock) {
  ASSERT_EQ(SetTimer(window, 1, 300, nullptr), 1u);
  ASSERT_EQ(SetTimer(window, 2, 100, nullptr), 2u);
  const UINT_PTR threadTimer = SetTimer(nullptr, 0, 200, ThreadTimerCallback);
  ASSERT_NE(threadTimer, 0u);
  ASSERT_EQ(SetTimer(window, 4, 150, nullptr), 4u);
  ASSERT_TRUE(KillTimer(window, 4));

  EXPECT_EQ(StepAndPump(99ms), std::vector<UINT_PTR>{});
  EXPECT_EQ(StepAndPump(1ms), std::vector<UINT_PTR>{2});
  EXPECT_EQ(StepAndPump(100ms), (std::vector<UINT_PTR>{2, 1000 + threadTimer}));
  EXPECT_EQ(StepAndPump(100ms), (std::vector<UINT_PTR>{1, 2}));
  // A long gap gives one WM_TIMER per timer, the most overdue first.
  EXPECT_EQ(StepAndPump(1000ms), (std::vector<UINT_PTR>{2, 1000 + threadTimer, 1}));
  KillTimer(nullptr, threadTimer);
  KillTimer(window, 1);
  KillTimer(window, 2);
  EXPECT_EQ(StepAndPump(10000ms), std::vector<UINT_PTR>{});
}

TEST_F(UserTimer, ATimerKilledByItsOwnHandlerFiresOnce) {
  Handler oneShot = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_TIMER) return std::nullopt;
    KillTimer(hwnd, wParam);
    fired.push_back(wParam);
    return 0;
  };
  HWND deferred = CreateTestWindow(oneShot);
  SetTimer(deferred, 8, 300, nullptr);
  EXPECT_EQ(StepAndPump(300ms), std::vector<UINT_PTR>{8});
  EXPECT_EQ(StepAndPump(300ms), std::vector<UINT_PTR>{});
  DestroyWindow(deferred);
}

TEST_F(UserTimer, SettingAnIdAgainRestartsItAndDestroyingTheWindowKillsIt) {
  SetTimer(window, 5, 100, nullptr);
  clock.Advance(60ms);
  SetTimer(window, 5, 100, nullptr);
  EXPECT_EQ(StepAndPump(60ms), std::vector<UINT_PTR>{});
  EXPECT_EQ(StepAndPump(40ms), std::vector<UINT_PTR>{5});

  HWND doomed = CreateTestWindow();
  SetTimer(doomed, 6, 100, nullptr);
  DestroyWindow(doomed);
  EXPECT_FALSE(KillTimer(doomed, 6));
}

TEST_F(UserTimer, AWaitingThreadNoticesTheClockBeingStepped) {
  SetTimer(window, 9, 500, nullptr);
  std::thread stepper([this] {
    std::this_thread::sleep_for(20ms);
    clock.Advance(500ms);
  });
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  stepper.join();
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, 9u);
  KillTimer(window, 9);
}

// A thread that sleeps in MsgWaitForMultipleObjects for input must wake when
// one of its timers falls due, as it does for a posted message, and only once
// per period: a due timer it has looked at is no longer news.
TEST_F(UserTimer, MsgWaitWakesWhenAThreadTimerFallsDue) {
  const UINT_PTR id = SetTimer(nullptr, 0, 500, ThreadTimerCallback);
  HANDLE never = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &never, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
  std::thread stepper([this] {
    std::this_thread::sleep_for(20ms);
    clock.Advance(500ms);
  });
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &never, FALSE, 10000, QS_TIMER), WAIT_OBJECT_0 + 1);
  stepper.join();
  EXPECT_EQ(HIWORD(GetQueueStatus(QS_TIMER)), static_cast<WORD>(QS_TIMER));
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &never, FALSE, 0, QS_TIMER), WAIT_TIMEOUT);
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &never, 0, QS_TIMER, MWMO_INPUTAVAILABLE), WAIT_OBJECT_0 + 1);
  usertest::PumpWaiting();
  EXPECT_EQ(fired, std::vector<UINT_PTR>{1000 + id});
  // The next period is news again.
  clock.Advance(500ms);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &never, FALSE, 10000, QS_TIMER), WAIT_OBJECT_0 + 1);
  KillTimer(nullptr, id);
  CloseHandle(never);
}

// A window timer set by another thread for a window of a thread that is
// already waiting still wakes it when due.
TEST_F(UserTimer, MsgWaitWakesForATimerSetWhileItWaits) {
  std::thread setter([this] {
    std::this_thread::sleep_for(20ms);
    SetTimer(window, 12, 100, nullptr);
    clock.Advance(100ms);
  });
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_TIMER), WAIT_OBJECT_0);
  setter.join();
  EXPECT_EQ(StepAndPump(0ms), std::vector<UINT_PTR>{12});
  KillTimer(window, 12);
}

}  // namespace
