// The pointer headless: GetCursorPos follows the mouse messages a window
// takes from its queue, and ClipCursor holds the pointer in its rectangle.
#include <gtest/gtest.h>

#include "UserTestSupport.h"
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

}  // namespace
