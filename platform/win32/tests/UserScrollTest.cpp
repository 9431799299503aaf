// A window's own scroll bars: their state, how a range shows or hides them
// and shrinks the client area, and the user's scrolling reported to the
// window.
#include <gtest/gtest.h>

#include <vector>

#include "UserTestSupport.h"
#include "win32/Input.h"

namespace {

namespace input = win32::test;
using usertest::CreateTestWindow;
using usertest::Handler;

// A window that scrolls as most windows do: it moves its own bar where the
// user's action says, and records what it was told.
struct ScrollingWindow {
  struct Told {
    UINT code;
    int position;
    int trackPosition;
    bool operator==(const Told&) const = default;
  };
  std::vector<Told> told;
  std::vector<int> sizes;  // client widths reported by WM_SIZE
  HWND hwnd = nullptr;

  explicit ScrollingWindow(DWORD style) {
    Handler handler = [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (message == WM_SIZE) sizes.push_back(LOWORD(lParam));
      if (message != WM_VSCROLL) return std::nullopt;
      SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
      GetScrollInfo(hwnd, SB_VERT, &info);
      told.push_back(Told{LOWORD(wParam), static_cast<int>(static_cast<SHORT>(HIWORD(wParam))), info.nTrackPos});
      int position = info.nPos;
      switch (LOWORD(wParam)) {
        case SB_LINEDOWN: position += 1; break;
        case SB_LINEUP: position -= 1; break;
        case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
        case SB_THUMBPOSITION: position = static_cast<SHORT>(HIWORD(wParam)); break;
        case SB_BOTTOM: position = info.nMax; break;
        default: return 0;
      }
      SetScrollPos(hwnd, SB_VERT, position, TRUE);
      return 0;
    };
    hwnd = CreateTestWindow(handler, style, nullptr, 0, u"", RECT{0, 0, 200, 100});
  }
  ~ScrollingWindow() { DestroyWindow(hwnd); }

  int ClientWidth() const {
    RECT client;
    GetClientRect(hwnd, &client);
    return client.right;
  }
  bool Shows(DWORD bar) const { return (GetWindowLongPtr(hwnd, GWL_STYLE) & bar) != 0; }
};

TEST(UserScroll, ARangeShowsOrHidesTheBarAndTheClientAreaFollows) {
  ScrollingWindow window(WS_POPUP | WS_VSCROLL);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(window.ClientWidth(), 200 - bar);
  int minimum = -1, maximum = -1;
  ASSERT_TRUE(GetScrollRange(window.hwnd, SB_VERT, &minimum, &maximum));
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 100);

  // A page as large as the range leaves nothing to scroll: the bar goes.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 9, 10, 0, 0};
  SetScrollInfo(window.hwnd, SB_VERT, &info, TRUE);
  EXPECT_FALSE(window.Shows(WS_VSCROLL));
  EXPECT_EQ(window.ClientWidth(), 200);
  ASSERT_FALSE(window.sizes.empty());
  EXPECT_EQ(window.sizes.back(), 200);

  // ...unless the caller wants it kept, disabled.
  info.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(window.hwnd, SB_VERT, &info, TRUE);
  EXPECT_TRUE(window.Shows(WS_VSCROLL));
  EXPECT_EQ(window.ClientWidth(), 200 - bar);

  // Positions stay within the range less the page.
  info = SCROLLINFO{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 500, 0};
  EXPECT_EQ(SetScrollInfo(window.hwnd, SB_VERT, &info, TRUE), 90);
  EXPECT_EQ(SetScrollPos(window.hwnd, SB_VERT, -4, TRUE), 90);
  EXPECT_EQ(GetScrollPos(window.hwnd, SB_VERT), 0);

  // A horizontal range on a window without the style brings the bar in.
  EXPECT_FALSE(window.Shows(WS_HSCROLL));
  ASSERT_TRUE(SetScrollRange(window.hwnd, SB_HORZ, 0, 400, TRUE));
  EXPECT_TRUE(window.Shows(WS_HSCROLL));
  RECT client;
  GetClientRect(window.hwnd, &client);
  EXPECT_EQ(client.bottom, 100 - GetSystemMetrics(SM_CYHSCROLL));
  ASSERT_TRUE(ShowScrollBar(window.hwnd, SB_BOTH, FALSE));
  EXPECT_EQ(window.ClientWidth(), 200);
  EXPECT_FALSE(window.Shows(WS_HSCROLL));
}

TEST(UserScroll, TheUsersScrollingTellsTheWindowWhichMovesItsBar) {
  ScrollingWindow window(WS_POPUP | WS_VSCROLL);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 20, 0};
  SetScrollInfo(window.hwnd, SB_VERT, &info, TRUE);

  input::ScrollWindowBar(window.hwnd, SB_VERT, SB_LINEDOWN);
  EXPECT_EQ(GetScrollPos(window.hwnd, SB_VERT), 21);
  input::ScrollWindowBar(window.hwnd, SB_VERT, SB_PAGEDOWN);
  EXPECT_EQ(GetScrollPos(window.hwnd, SB_VERT), 31);
  window.told.clear();
  input::DragScrollThumb(window.hwnd, SB_VERT, 64);
  using Told = ScrollingWindow::Told;
  // While the thumb is dragged the bar keeps its position but reports the
  // track position.
  EXPECT_EQ(window.told, (std::vector<Told>{{SB_THUMBTRACK, 64, 64}, {SB_THUMBPOSITION, 64, 31}, {SB_ENDSCROLL, 0, 64}}));
  EXPECT_EQ(GetScrollPos(window.hwnd, SB_VERT), 64);
  input::ScrollWindowBar(window.hwnd, SB_VERT, SB_BOTTOM);
  EXPECT_EQ(GetScrollPos(window.hwnd, SB_VERT), 90);
}

}  // namespace
