// The caret as state: one per thread, hidden until shown as often as it was
// hidden, and gone with its window.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "UserTestSupport.h"

namespace {

using usertest::CreateTestWindow;

TEST(UserCaret, ShowAndHideCountAndTheCaretGoesWithItsWindow) {
  HWND edit = CreateTestWindow();
  HWND other = CreateTestWindow();
  ASSERT_TRUE(CreateCaret(edit, nullptr, 2, 14));
  EXPECT_FALSE(win32::CurrentCaret().visible);  // a new caret is hidden
  ASSERT_TRUE(SetCaretPos(30, 4));
  // Showing the caret for a window that does not own it fails and leaves the hide count alone, so
  // one ShowCaret(edit) is enough next.
  EXPECT_FALSE(ShowCaret(other));
  ASSERT_TRUE(ShowCaret(edit));
  win32::CaretState state = win32::CurrentCaret();
  EXPECT_EQ(state.owner, edit);
  EXPECT_TRUE(state.visible);
  // The rectangle is the position plus the size given to CreateCaret: 30 + 2 = 32 and 4 + 14 = 18.
  const RECT expected{30, 4, 32, 18};
  EXPECT_TRUE(EqualRect(&state.rect, &expected));
  POINT at{};
  ASSERT_TRUE(GetCaretPos(&at));
  EXPECT_EQ(at.x, 30);

  // Null stands for whichever window owns the caret, so this hide and the next both count. The
  // first ShowCaret leaves one hide outstanding, and the second brings the caret back.
  HideCaret(nullptr);
  HideCaret(edit);
  ShowCaret(edit);
  EXPECT_FALSE(win32::CurrentCaret().visible);
  ShowCaret(edit);
  EXPECT_TRUE(win32::CurrentCaret().visible);

  // Another thread has no caret of this one's.
  std::thread([] { EXPECT_FALSE(DestroyCaret()); }).join();

  // A new caret replaces the old; destroying its window takes it away.
  ASSERT_TRUE(CreateCaret(other, reinterpret_cast<HBITMAP>(1), 0, 0));
  EXPECT_EQ(win32::CurrentCaret().owner, other);
  // A width of 0 falls back to the window border's width. The right edge equals that width because
  // the new caret starts at x = 0 and does not take over the old one's 30.
  EXPECT_EQ(win32::CurrentCaret().rect.right, GetSystemMetrics(SM_CXBORDER));
  DestroyWindow(other);
  EXPECT_EQ(win32::CurrentCaret().owner, nullptr);
  EXPECT_FALSE(SetCaretPos(1, 1));
  DestroyWindow(edit);
}

TEST(UserCaret, AShownCaretBlinksAndItsPlaceIsPaintedEachTime) {
  usertest::SteppedClock clock;
  std::vector<RECT> painted;
  HWND hwnd = CreateTestWindow([&](HWND h, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT paint;
    // BeginPaint validates the update region; without it WM_PAINT would keep coming back and spoil
    // the count.
    BeginPaint(h, &paint);
    painted.push_back(paint.rcPaint);
    EndPaint(h, &paint);
    return 0;
  }, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  usertest::PumpWaiting();
  SetCaretBlinkTime(100);
  ASSERT_TRUE(CreateCaret(hwnd, nullptr, 2, 14));
  SetCaretPos(30, 4);
  ShowCaret(hwnd);
  usertest::PumpWaiting();
  // The window's first paint and the one from showing the caret are dropped here, so that what
  // follows comes from blinking.
  painted.clear();
  std::vector<bool> phases;
  for (int i = 0; i < 3; ++i) {
    clock.Advance(std::chrono::milliseconds(100));
    usertest::PumpWaiting();
    phases.push_back(win32::CurrentCaret().visible);
  }
  // A blink flips what CurrentCaret reports as visible, so three steps of one blink time each give
  // off, on, off.
  EXPECT_EQ(phases, (std::vector<bool>{false, true, false}));
  ASSERT_EQ(painted.size(), 3u) << "each blink repaints the caret's place";
  const RECT place{30, 4, 32, 18};
  EXPECT_TRUE(EqualRect(&painted[0], &place));

  HideCaret(hwnd);
  usertest::PumpWaiting();
  painted.clear();
  clock.Advance(std::chrono::milliseconds(300));
  usertest::PumpWaiting();
  EXPECT_TRUE(painted.empty()) << "a hidden caret does not blink";
  // The blink time belongs to no window and would outlast this test, so it is set again.
  SetCaretBlinkTime(530);
  DestroyWindow(hwnd);
}

}  // namespace
