// The pointer headless: GetCursorPos follows the mouse messages a window
// takes from its queue, ClipCursor holds the pointer in its rectangle, and
// a press over a child is told to the windows it lies in.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "UserTestSupport.h"
#include "win32/DisplayHooks.h"
#include "win32/Input.h"
#include "win32/UserCursor.h"

namespace {

POINT PointerNow() {
  POINT at{-1, -1};
  EXPECT_TRUE(GetCursorPos(&at));
  return at;
}

TEST(UserPointer, FollowsTheMouseMessagesTakenFromTheQueue) {
  HWND hwnd = usertest::CreateTestWindow();
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  win32::test::Drag(hwnd, POINT{5, 6}, POINT{40, 30});
  const POINT at = PointerNow();
  EXPECT_EQ(at.x, origin.x + 40);
  EXPECT_EQ(at.y, origin.y + 30);

  // A message only sent, never queued, is no move of the pointer.
  SendMessage(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(PointerNow().x, origin.x + 40);
  DestroyWindow(hwnd);
}

TEST(UserPointer, ClipCursorHoldsThePointerInsideUntilFreed) {
  ASSERT_TRUE(SetCursorPos(500, 500));
  const RECT box{100, 100, 200, 150};
  ASSERT_TRUE(ClipCursor(&box));
  RECT clip{};
  GetClipCursor(&clip);
  EXPECT_EQ(clip.right, 200);
  // Confining moves a pointer outside onto the rectangle's last pixels.
  EXPECT_EQ(PointerNow().x, 199);
  EXPECT_EQ(PointerNow().y, 149);
  SetCursorPos(10, 120);
  EXPECT_EQ(PointerNow().x, 100);
  EXPECT_EQ(PointerNow().y, 120);

  ASSERT_TRUE(ClipCursor(nullptr));
  SetCursorPos(10, 20);
  EXPECT_EQ(PointerNow().x, 10);
  EXPECT_EQ(PointerNow().y, 20);
}

// A press of the display's on a window, taken from the queue.
void PressFromDisplay(HWND top, POINT screen, int button) {
  for (auto event : {win32::DeviceEvent::ButtonDown, win32::DeviceEvent::ButtonUp}) {
    win32::DeviceInput press;
    press.event = event;
    press.top = top;
    press.screen = screen;
    press.button = button;
    ASSERT_TRUE(win32::PostDeviceInput(std::move(press)));
  }
  usertest::PumpWaiting();
}

TEST(UserPointer, APressOverAChildIsToldToEachWindowItLiesInUntilOneThatIsNotAChild) {
  struct Told {
    HWND window;
    UINT press;
    POINT at;
  };
  std::vector<Told> told;
  auto recording = [&told](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_PARENTNOTIFY && LOWORD(wParam) != WM_CREATE && LOWORD(wParam) != WM_DESTROY)
      told.push_back({hwnd, LOWORD(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}});
    return std::nullopt;
  };
  HWND top = usertest::CreateTestWindow(recording, WS_POPUP | WS_VISIBLE, nullptr, 0, u"", {100, 100, 500, 400});
  HWND middle = usertest::CreateTestWindow(recording, WS_CHILD | WS_VISIBLE, top, 1, u"", {20, 30, 320, 230});
  HWND inner = usertest::CreateTestWindow(recording, WS_CHILD | WS_VISIBLE, middle, 2, u"", {10, 10, 110, 60});
  PressFromDisplay(top, POINT{100 + 20 + 10 + 5, 100 + 30 + 10 + 7}, 1);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].window, middle);
  EXPECT_EQ(told[0].press, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(told[0].at.x, 15);
  EXPECT_EQ(told[0].at.y, 17);
  EXPECT_EQ(told[1].window, top);
  EXPECT_EQ(told[1].at.x, 35);
  EXPECT_EQ(told[1].at.y, 47);

  // The right button likewise; a child made not to tell keeps it from all.
  told.clear();
  PressFromDisplay(top, POINT{100 + 20 + 200, 100 + 30 + 100}, 3);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].window, top);
  EXPECT_EQ(told[0].press, static_cast<UINT>(WM_RBUTTONDOWN));
  told.clear();
  SetWindowLongPtr(inner, GWL_EXSTYLE, GetWindowLongPtr(inner, GWL_EXSTYLE) | WS_EX_NOPARENTNOTIFY);
  PressFromDisplay(top, POINT{100 + 20 + 10 + 5, 100 + 30 + 10 + 7}, 1);
  EXPECT_TRUE(told.empty());
  DestroyWindow(top);
}

}  // namespace
