/*
 * Drives windows through the Win32 calls a program would use and checks the messages, return
 * values, stacking order and geometry that result. Many tests hand CreateTestWindow a lambda that
 * notes messages in a local vector and returns nullopt to let default handling go on, while a
 * returned value answers the message there. Those lambdas hold the test's locals by reference, so
 * the windows are destroyed before the locals go. Calls that run a loop of their own, such as
 * moving by the caption, need their input posted beforehand.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UserTestSupport.h"
#include "win32/DisplayHooks.h"
#include "win32/Input.h"
#include "win32/WinError.h"

using usertest::CreateTestWindow;
using usertest::Handler;

namespace {

// The buffer holds 255 characters and the terminator, so a longer caption would come back cut.
std::u16string TextOf(HWND hwnd) {
  char16_t buffer[256];
  GetWindowText(hwnd, buffer, 256);
  return buffer;
}

TEST(UserWindow, CreationAndDestructionSendTheirMessagesInOrder) {
  std::vector<UINT> seen;
  Handler record = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Only these are kept because the test compares the whole list, and other messages sent during
    // creation would upset it.
    if (message == WM_NCCREATE || message == WM_CREATE || message == WM_SIZE || message == WM_MOVE ||
        message == WM_DESTROY || message == WM_NCDESTROY)
      seen.push_back(message);
    return std::nullopt;
  };
  HWND hwnd = CreateTestWindow(record, WS_OVERLAPPEDWINDOW, nullptr, 0, u"Caption");
  ASSERT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(TextOf(hwnd), u"Caption");
  ASSERT_TRUE(DestroyWindow(hwnd));
  // WM_SIZE and WM_MOVE arrive after WM_CREATE, so a window can set itself up before it first
  // hears of its size.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(SetWindowText(hwnd, u"gone"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(UserWindow, CreateHandlerCanRefuseTheWindow) {
  Handler refuse = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // An answer of -1 to WM_CREATE makes CreateWindowEx give up the window and return null.
    if (message == WM_CREATE) return -1;
    return std::nullopt;
  };
  EXPECT_EQ(CreateTestWindow(refuse), nullptr);
}

TEST(UserWindow, DestroyingAParentDestroysChildrenAndOwnedWindows) {
  std::vector<std::pair<int, UINT>> order;
  // Each window gets its own copy of the tag, but all write to the one list, which is what shows
  // the order between windows.
  auto recorder = [&](int tag) {
    return [&order, tag](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_DESTROY || message == WM_NCDESTROY) order.emplace_back(tag, message);
      return std::nullopt;
    };
  };
  HWND parent = CreateTestWindow(recorder(1));
  HWND child = CreateTestWindow(recorder(2), WS_CHILD | WS_VISIBLE, parent, 7);
  // The same parent argument makes an owner when the style is WS_POPUP and a parent when it is
  // WS_CHILD.
  HWND owned = CreateTestWindow(recorder(3), WS_POPUP, parent);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_EQ(GetParent(owned), parent);  // a popup's owner
  EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
  EXPECT_EQ(GetAncestor(child, GA_ROOT), parent);
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(owned));
  // Owned windows go first; WM_DESTROY runs parent first, WM_NCDESTROY
  // children first.
  EXPECT_EQ(order, (std::vector<std::pair<int, UINT>>{{3, WM_DESTROY}, {3, WM_NCDESTROY}, {1, WM_DESTROY},
                                                      {2, WM_DESTROY}, {2, WM_NCDESTROY}, {1, WM_NCDESTROY}}));
}

// The right button's release asks for a context menu at the pointer in
// screen coordinates; a child that shows none passes the request to its
// parent, and a window that takes the release itself asks for nothing.
TEST(UserWindow, ARightButtonReleaseAsksTheWindowAndItsParentsForAContextMenu) {
  struct Request {
    HWND window;
    POINT at;
  };
  std::vector<Request> requests;
  Handler menus = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_CONTEXTMENU) return std::nullopt;
    // wParam names the window that was clicked, not the one handling the message. The coordinates
    // are signed, hence the GET_X_LPARAM family and not LOWORD.
    requests.push_back({reinterpret_cast<HWND>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}});
    return 0;
  };
  HWND parent = CreateTestWindow(menus, WS_POPUP | WS_VISIBLE, nullptr, 0, u"", RECT{100, 50, 400, 300});
  HWND child = CreateTestWindow({}, WS_CHILD | WS_VISIBLE, parent, 7, u"", RECT{20, 30, 120, 130});
  // Answering the release keeps it from default handling, which is what turns it into
  // WM_CONTEXTMENU.
  HWND taker = CreateTestWindow([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_RBUTTONUP) return 0;
    return std::nullopt;
  }, WS_CHILD | WS_VISIBLE, parent, 8, u"", RECT{150, 30, 250, 130});
  SendMessage(child, WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
  SendMessage(taker, WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].window, child);
  // The parent is a popup without a frame at (100,50) and the child lies at (20,30) in it, so the
  // child's point (5,6) is at 100+20+5 = 125 across and 50+30+6 = 86 down.
  EXPECT_EQ(requests[0].at.x, 125);
  EXPECT_EQ(requests[0].at.y, 86);
  DestroyWindow(parent);
}

// Shift+F10 and the menu key ask the window that has the keys for its
// context menu, with no pointer position (-1, -1); its parent hears it
// when the window shows none. F10 alone opens the menu bar instead.
TEST(UserWindow, ShiftF10AndTheMenuKeyAskTheFocusForAContextMenu) {
  std::vector<std::pair<HWND, LPARAM>> requests;
  int menuBars = 0;
  Handler menus = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_CONTEXTMENU) requests.emplace_back(reinterpret_cast<HWND>(wParam), lParam);
    // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off
    // before comparing.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU) ++menuBars;
    return message == WM_CONTEXTMENU || message == WM_SYSCOMMAND ? std::optional<LRESULT>(0) : std::nullopt;
  };
  HWND parent = CreateTestWindow(menus, WS_POPUP | WS_VISIBLE, nullptr, 0, u"", RECT{100, 50, 400, 300});
  HWND child = CreateTestWindow({}, WS_CHILD | WS_VISIBLE | WS_TABSTOP, parent, 7, u"", RECT{20, 30, 120, 130});
  SetFocus(child);
  ASSERT_EQ(GetFocus(), child);
  // The event is addressed to the top-level window, and the focus decides which window gets the
  // key. Messages are pumped before returning, so the caller can check results at once. A failed
  // ASSERT in here leaves only this lambda, not the test.
  const auto key = [&](win32::DeviceEvent event, WORD virtualKey) {
    win32::DeviceInput input;
    input.event = event;
    input.top = parent;
    input.virtualKey = virtualKey;
    ASSERT_TRUE(win32::PostDeviceInput(std::move(input)));
    win32::test::PumpMessages();
  };
  const auto press = [&](WORD virtualKey) {
    key(win32::DeviceEvent::KeyDown, virtualKey);
    key(win32::DeviceEvent::KeyUp, virtualKey);
  };
  press(VK_F10);
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(menuBars, 1);
  // Shift goes down before F10 and up after it, so it is held for the whole press.
  key(win32::DeviceEvent::KeyDown, VK_SHIFT);
  press(VK_F10);
  key(win32::DeviceEvent::KeyUp, VK_SHIFT);
  press(VK_APPS);
  // wParam is the focused child although the parent handles the request. Both presses, Shift+F10
  // and the menu key, must look the same.
  const std::pair<HWND, LPARAM> fromKeyboard{child, MAKELPARAM(-1, -1)};
  EXPECT_EQ(requests, (std::vector<std::pair<HWND, LPARAM>>{fromKeyboard, fromKeyboard}));
  EXPECT_EQ(menuBars, 1);
  // A window that shows a menu of its own for the menu key asks for no other.
  HWND taker = CreateTestWindow([](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KEYDOWN && wParam == VK_APPS) return 0;
    return std::nullopt;
  }, WS_CHILD | WS_VISIBLE | WS_TABSTOP, parent, 8, u"", RECT{150, 30, 250, 130});
  SetFocus(taker);
  press(VK_APPS);
  // The count is still that of the two earlier requests.
  EXPECT_EQ(requests.size(), 2u);
  DestroyWindow(parent);
}

TEST(UserWindow, ChildrenKeepCreationOrderAndZOrderMoves) {
  HWND parent = CreateTestWindow();
  HWND a = CreateTestWindow({}, WS_CHILD, parent, 1);
  HWND b = CreateTestWindow({}, WS_CHILD, parent, 2);
  HWND c = CreateTestWindow({}, WS_CHILD, parent, 3);
  // One window a level deeper separates the calls that look at direct children from those that
  // visit all descendants.
  HWND grandchild = CreateTestWindow({}, WS_CHILD, b, 4);
  EXPECT_EQ(GetDlgItem(parent, 2), b);
  EXPECT_EQ(GetDlgItem(parent, 4), nullptr);  // not a direct child
  EXPECT_EQ(GetDlgCtrlID(c), 3);

  std::vector<HWND> found;
  EnumChildWindows(
      parent,
      [](HWND hwnd, LPARAM list) {
        // EnumChildWindows takes a plain function pointer, so the lambda cannot capture and the
        // list travels in the LPARAM. Returning TRUE keeps the enumeration going.
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  // Each child is followed by its own descendants before its next sibling.
  EXPECT_EQ(found, (std::vector<HWND>{a, b, grandchild, c}));

  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), c);
  // The second argument is the window that will come just above the moved one. From c, a, b this
  // gives a, c, b, and sending a to the bottom next gives c, b, a.
  SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDLAST), a);
  DestroyWindow(parent);
}

// The top-level windows from the top down.
std::vector<HWND> TopLevelOrder(const std::vector<HWND>& among) {
  // Windows not in `among` are left out, so others on the desktop do not matter. The result
  // follows the stacking order, not the order of the argument.
  std::vector<HWND> order;
  // The desktop's first child is the uppermost window, and GW_HWNDNEXT goes one down.
  for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT))
    if (std::find(among.begin(), among.end(), top) != among.end()) order.push_back(top);
  return order;
}

TEST(UserWindow, TopmostWindowsStayAboveAndActivationRaisesWithOwnedWindows) {
  HWND a = CreateTestWindow();
  HWND b = CreateTestWindow();
  HWND c = CreateTestWindow();
  const std::vector<HWND> all{a, b, c};
  EXPECT_EQ(TopLevelOrder(all), (std::vector<HWND>{c, b, a})) << "the newest on top";
  // The order goes from c, b, a to a, c, b. Raising b then stops below a and gives a, b, c.
  SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(TopLevelOrder(all), (std::vector<HWND>{a, b, c})) << "the top of the others is below the topmost";
  HWND owned = CreateTestWindow({}, WS_POPUP, c);
  EXPECT_EQ(TopLevelOrder({a, b, c, owned}), (std::vector<HWND>{a, owned, b, c})) << "a new one below the topmost";
  // Activation lifts c above b and takes `owned` along, but neither passes the topmost a.
  SetActiveWindow(c);
  EXPECT_EQ(TopLevelOrder({a, b, c, owned}), (std::vector<HWND>{a, owned, c, b})) << "owned ones above their owner";
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(GetWindowLongPtr(a, GWL_EXSTYLE) & WS_EX_TOPMOST) << "the bottom is not topmost";
  // `owned` is not in the list, since it goes with its owner c.
  for (HWND hwnd : all) DestroyWindow(hwnd);
}

// A message box or dialog of an always-on-top window must not open under it:
// a window owned by a topmost one is topmost itself, made so when it is
// created or when its owner becomes topmost.
TEST(UserWindow, WindowsOwnedByATopmostOneStayAboveIt) {
  HWND other = CreateTestWindow();
  HWND owner = CreateTestWindow();
  HWND earlier = CreateTestWindow({}, WS_POPUP, owner);
  SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(GetWindowLongPtr(earlier, GWL_EXSTYLE) & WS_EX_TOPMOST) << "owned before its owner became topmost";
  HWND later = CreateTestWindow({}, WS_POPUP, owner);
  EXPECT_TRUE(GetWindowLongPtr(later, GWL_EXSTYLE) & WS_EX_TOPMOST) << "owned by a topmost window when made";
  SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Both owned windows lie above their owner, the newer one higher. HWND_TOP could not lift
  // `other`, which is not topmost, past them.
  EXPECT_EQ(TopLevelOrder({other, owner, earlier, later}), (std::vector<HWND>{later, earlier, owner, other}));
  // Owned windows come first, because destroying the owner would take them along and leave dead
  // handles for the later calls.
  for (HWND hwnd : {later, earlier, owner, other}) DestroyWindow(hwnd);
}

TEST(UserWindow, FindWindowMatchesClassAndCaptionOfTopLevelWindows) {
  HWND dialog = CreateTestWindow({}, WS_POPUP, nullptr, 0, u"Sistema de software Aurelon");
  HWND child = CreateTestWindow({}, WS_CHILD, dialog, 1, u"Inner");
  // The caption is matched here without regard to letter case.
  EXPECT_EQ(FindWindow(usertest::TestClassName(), u"sistema de SOFTWARE aurelon"), dialog);
  EXPECT_EQ(FindWindow(nullptr, u"Sistema de software Aurelon"), dialog);
  // Class and caption must both match, so the right caption under another class finds nothing.
  EXPECT_EQ(FindWindow(u"#32770", u"Sistema de software Aurelon"), nullptr);
  EXPECT_EQ(FindWindow(nullptr, u"Inner"), nullptr);  // children are not searched
  // FindWindowEx searches the children of the window it is given, so it reaches what FindWindow
  // leaves out.
  EXPECT_EQ(FindWindowEx(dialog, nullptr, nullptr, u"Inner"), child);
  DestroyWindow(dialog);
  EXPECT_EQ(FindWindow(nullptr, u"Sistema de software Aurelon"), nullptr);
}

// A subclass procedure chain: each level handles its own message and passes
// everything else to the procedure it replaced.
WNDPROC originalProc = nullptr;
// Window procedures are plain functions and cannot capture, so each level finds the one below it
// through these file-level pointers. They must be set before a message reaches the level that
// calls them.
WNDPROC firstSubclassProc = nullptr;

// Adds 100 to the answer from below, so the final number shows which levels a message went
// through.
LRESULT FirstSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) return 100 + CallWindowProc(originalProc, hwnd, message, wParam, lParam);
  return CallWindowProc(originalProc, hwnd, message, wParam, lParam);
}

// WM_USER + 2 ends here and does not reach the lower levels, while WM_USER + 1 gets 1000 added on
// its way back up.
LRESULT SecondSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 2) return 2;
  if (message == WM_USER + 1) return 1000 + CallWindowProc(firstSubclassProc, hwnd, message, wParam, lParam);
  return CallWindowProc(firstSubclassProc, hwnd, message, wParam, lParam);
}

TEST(UserWindow, SubclassedProceduresChain) {
  Handler base = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_USER + 1) return 1;
    return std::nullopt;
  };
  HWND hwnd = CreateTestWindow(base);
  // SetWindowLongPtr returns the procedure it replaced, which is the link to the next level down.
  // It is stored before the test sends any message.
  originalProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FirstSubclass)));
  EXPECT_EQ(originalProc, usertest::HandlerProc);
  firstSubclassProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SecondSubclass)));
  EXPECT_EQ(firstSubclassProc, FirstSubclass);
  // The base answers 1, the first level makes it 101 and the second 1101.
  EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 0, 0), 1101);
  EXPECT_EQ(SendMessage(hwnd, WM_USER + 2, 0, 0), 2);
  SetWindowText(hwnd, u"through the chain");  // reaches DefWindowProc at the bottom
  EXPECT_EQ(TextOf(hwnd), u"through the chain");
  // Putting the base procedure back drops both levels at once.
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc));
  DestroyWindow(hwnd);
}

TEST(UserWindow, RectanglesFollowStylesAndParents) {
  HWND frame = CreateTestWindow({}, WS_OVERLAPPEDWINDOW, nullptr, 0, u"", RECT{100, 50, 500, 350});
  RECT client;
  GetClientRect(frame, &client);
  // A sizing frame of 4 on each side and a caption of 23.
  EXPECT_EQ(client.right, 400 - 8);
  EXPECT_EQ(client.bottom, 300 - 8 - 23);
  HWND child = CreateTestWindow({}, WS_CHILD | WS_BORDER, frame, 1, u"", RECT{10, 20, 110, 70});
  RECT onScreen;
  GetWindowRect(child, &onScreen);
  // Child positions count from the parent's client corner, which lies 4 across and 4+23 down from
  // the frame's own corner. The child at (10,20) is therefore at (114,97) on the screen.
  EXPECT_EQ(onScreen.left, 100 + 4 + 10);
  EXPECT_EQ(onScreen.top, 50 + 4 + 23 + 20);
  POINT point{0, 0};
  MapWindowPoints(child, frame, &point, 1);
  EXPECT_EQ(point.x, 11);  // past the child's one-pixel border
  EXPECT_EQ(point.y, 21);

  // For a child the position is in the parent's client coordinates, and the last two numbers are
  // width and height, not a right and bottom edge.
  MoveWindow(child, 30, 40, 50, 60, TRUE);
  GetWindowRect(child, &onScreen);
  EXPECT_EQ(onScreen.left, 100 + 4 + 30);
  EXPECT_EQ(onScreen.right - onScreen.left, 50);
  RECT adjusted{0, 0, 200, 100};
  AdjustWindowRectEx(&adjusted, WS_CAPTION, TRUE, 0);
  // The call goes from client to outer rectangle, so the top moves up: a frame of 3, a caption of
  // 23 and, because of the TRUE, a menu bar of 20.
  EXPECT_EQ(adjusted.top, -(3 + 23 + 20));
  DestroyWindow(frame);
}

TEST(UserWindow, StateChangesReachTheWindow) {
  std::vector<std::pair<UINT, WPARAM>> seen;
  Handler record = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_SHOWWINDOW || message == WM_ENABLE || message == WM_SIZE) seen.emplace_back(message, wParam);
    return std::nullopt;
  };
  HWND hwnd = CreateTestWindow(record);
  // Creation has already reported a WM_SIZE, which does not belong to the sequence checked below.
  seen.clear();
  // ShowWindow answers whether the window was visible before, not whether the call worked.
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(ShowWindow(hwnd, SW_SHOWMAXIMIZED));
  EXPECT_TRUE(IsZoomed(hwnd));
  RECT rect;
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.right - rect.left, GetSystemMetrics(SM_CXSCREEN));
  ShowWindow(hwnd, SW_RESTORE);
  GetWindowRect(hwnd, &rect);
  // Restoring brings back the width from creation, 310 - 10.
  EXPECT_EQ(rect.right - rect.left, 300);
  // EnableWindow answers whether the window was disabled before, so the first call gives false and
  // the second true.
  EXPECT_FALSE(EnableWindow(hwnd, FALSE));
  EXPECT_FALSE(IsWindowEnabled(hwnd));
  EXPECT_TRUE(EnableWindow(hwnd, TRUE));
  ShowWindow(hwnd, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  // Maximizing a window already shown reports a size but no second WM_SHOWWINDOW.
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_SHOWWINDOW, TRUE},
                                                        {WM_SIZE, SIZE_MAXIMIZED},
                                                        {WM_SIZE, SIZE_RESTORED},
                                                        {WM_ENABLE, FALSE},
                                                        {WM_ENABLE, TRUE},
                                                        {WM_SHOWWINDOW, FALSE}}));
  DestroyWindow(hwnd);
}

TEST(UserWindow, TheUserMovesByTheCaptionAndSizesByTheBorder) {
  // A window at (10,20)-(310,220) that keeps its width a multiple of 50
  // while it is sized and is never narrower than 150.
  struct Case {
    const char* what;
    // The system command, with the part being dragged in its low four bits.
    WPARAM command;
    POINT from, to;  // screen points of the press and the release
    RECT expected;
  };
  // The caption moves by (+40,-20), so (10,20) becomes (50,0). The corner moves by (+81,+30): the
  // width of 381 is rounded down to 350, which puts the right edge at 360, and the bottom goes to
  // 250. The left edge would leave a width of 10, so it stops at 310 - 150 = 160.
  const Case cases[] = {
      {"caption", SC_MOVE | HTCAPTION, {100, 25}, {140, 5}, {50, 0, 350, 200}},
      {"bottom-right corner", SC_SIZE | WMSZ_BOTTOMRIGHT, {309, 219}, {390, 249}, {10, 20, 360, 250}},
      {"left edge, held to the least width", SC_SIZE | WMSZ_LEFT, {10, 100}, {300, 100}, {160, 20, 310, 220}},
  };
  for (const Case& c : cases) {
    std::vector<UINT> seen;
    Handler record = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
      if (message == WM_ENTERSIZEMOVE || message == WM_EXITSIZEMOVE || message == WM_MOVING || message == WM_SIZING ||
          message == WM_MOVE || message == WM_SIZE)
        seen.push_back(message);
      if (message == WM_SIZING) {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // Integer division rounds the width down, as 381 / 50 * 50 = 350. The change is written
        // into the caller's rectangle, and that is how a window corrects a size during the drag.
        rect->right = rect->left + (rect->right - rect->left) / 50 * 50;
      }
      // Only the least width is replaced; the other limits keep the values they came with.
      if (message == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize.x = 150;
      return std::nullopt;
    };
    HWND hwnd = CreateTestWindow(record, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    seen.clear();
    // The button is let go where the mouse went (in client coordinates, as
    // the loop finds it).
    POINT release = c.to;
    // The conversion uses the window's place before the drag. A release above the client area
    // gives a negative y, which the 16-bit half of the LPARAM carries as a signed number.
    ScreenToClient(hwnd, &release);
    // This must be queued first: the SendMessage after it runs the drag loop and returns only when
    // the drag ends, and nothing else here would end it.
    PostMessage(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
    SendMessage(hwnd, WM_SYSCOMMAND, c.command, MAKELPARAM(c.from.x, c.from.y));
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, c.expected.left) << c.what;
    EXPECT_EQ(rect.top, c.expected.top) << c.what;
    EXPECT_EQ(rect.right, c.expected.right) << c.what;
    EXPECT_EQ(rect.bottom, c.expected.bottom) << c.what;
    const bool sizing = (c.command & 0xFFF0) == SC_SIZE;
    // The front, second and last entries are read next, so a shorter list has to stop the test
    // here.
    ASSERT_GE(seen.size(), 3u) << c.what;
    EXPECT_EQ(seen.front(), static_cast<UINT>(WM_ENTERSIZEMOVE)) << c.what;
    EXPECT_EQ(seen[1], static_cast<UINT>(sizing ? WM_SIZING : WM_MOVING)) << c.what;
    EXPECT_EQ(seen.back(), static_cast<UINT>(WM_EXITSIZEMOVE)) << c.what;
    EXPECT_NE(std::find(seen.begin(), seen.end(), sizing ? WM_SIZE : WM_MOVE), seen.end()) << c.what;
    // The drag captures the mouse, and the capture must be gone when the loop returns.
    EXPECT_EQ(GetCapture(), nullptr) << c.what;
    DestroyWindow(hwnd);
  }
}

TEST(UserWindow, EscapePutsAMovedWindowBack) {
  HWND hwnd = CreateTestWindow({}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // The move is queued ahead of Escape, so there is a changed position to undo, and both are
  // queued before the command that starts the loop.
  PostMessage(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 200));
  PostMessage(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(100, 25));
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  DestroyWindow(hwnd);
}

TEST(UserWindow, FocusMovesWithKillAndSetFocusMessages) {
  std::vector<std::pair<int, UINT>> seen;
  auto recorder = [&](int tag) {
    return [&seen, tag](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_SETFOCUS || message == WM_KILLFOCUS) seen.emplace_back(tag, message);
      return std::nullopt;
    };
  };
  HWND frame = CreateTestWindow();
  HWND first = CreateTestWindow(recorder(1), WS_CHILD | WS_VISIBLE, frame, 1);
  HWND second = CreateTestWindow(recorder(2), WS_CHILD | WS_VISIBLE, frame, 2);
  SetFocus(first);
  EXPECT_EQ(GetFocus(), first);
  // Giving a child the focus makes its top-level window the active one.
  EXPECT_EQ(GetActiveWindow(), frame);
  // SetFocus returns the window that had the focus before. That window hears WM_KILLFOCUS before
  // the new one hears WM_SETFOCUS.
  EXPECT_EQ(SetFocus(second), first);
  EXPECT_EQ(seen, (std::vector<std::pair<int, UINT>>{{1, WM_SETFOCUS}, {1, WM_KILLFOCUS}, {2, WM_SETFOCUS}}));
  DestroyWindow(second);
  // Destroying the focused window leaves the focus empty; it does not fall back to the sibling.
  EXPECT_EQ(GetFocus(), nullptr);
  DestroyWindow(frame);
}

TEST(UserWindow, WindowLongsAndExtraBytes) {
  WNDCLASSEX windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProc;
  // Room for two pointer-sized values, addressed by byte offset: 0 and sizeof(LONG_PTR).
  windowClass.cbWndExtra = 2 * sizeof(LONG_PTR);
  windowClass.lpszClassName = u"UserTestExtraBytes";
  ASSERT_NE(RegisterClassEx(&windowClass), 0);
  EXPECT_EQ(RegisterClassEx(&windowClass), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  // The class was registered in mixed case, so this also shows that class names ignore letter
  // case.
  HWND hwnd = CreateWindowEx(0, u"usertestextrabytes", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // The return value is the previous content, and extra bytes start out as zero.
  EXPECT_EQ(SetWindowLongPtr(hwnd, sizeof(LONG_PTR), 1234), 0);
  EXPECT_EQ(GetWindowLongPtr(hwnd, sizeof(LONG_PTR)), 1234);
  // This offset is the first one past the extra bytes. A slot may itself hold 0, so only the last
  // error tells a failure from a stored zero.
  EXPECT_EQ(GetWindowLongPtr(hwnd, 2 * sizeof(LONG_PTR)), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  SetWindowLongPtr(hwnd, GWL_STYLE, WS_POPUP | WS_BORDER);
  EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_STYLE), static_cast<LONG_PTR>(WS_POPUP | WS_BORDER));
  EXPECT_FALSE(UnregisterClass(u"UserTestExtraBytes", nullptr));  // a window still uses it
  DestroyWindow(hwnd);
  // Once the class is gone its name is free, so the test can run again in the same process without
  // failing at its first registration.
  EXPECT_TRUE(UnregisterClass(u"UserTestExtraBytes", nullptr));
}

}  // namespace
