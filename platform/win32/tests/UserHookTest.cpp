/*
 * Installs keyboard, mouse and get-message hooks and checks what they see, in which order, and how
 * they can drop or alter messages leaving the queue. The keyboard procedures log into one shared
 * vector, which a test clears once its hooks are in and compares after pumping. The handle
 * newerHook is shared too: the forwarding procedure reads it, so it must be set before a key is
 * pumped. Hooks are removed before a test returns, because a leftover one would run in later tests
 * on the same thread.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "UserTestSupport.h"
#include "win32/Thread.h"

using usertest::CreateTestWindow;

namespace {

// Holds the number of the procedure that ran (1, 2 or 3) and the key it was given, in running
// order.
std::vector<std::pair<int, WPARAM>> keyHookCalls;
HHOOK newerHook = nullptr;

// Throws away the key F2; passes everything else down the chain.
LRESULT OlderKeyboardHook(int code, WPARAM key, LPARAM) {
  keyHookCalls.emplace_back(1, key);
  // Nonzero discards the key before PeekMessage can return it; 0 lets it through.
  return key == VK_F2 ? 1 : 0;
}

LRESULT NewerKeyboardHook(int code, WPARAM key, LPARAM flags) {
  keyHookCalls.emplace_back(2, key);
  // The older procedure's result must be returned unchanged: that is how its 1 for F2 discards the
  // key although this hook runs first.
  return CallNextHookEx(newerHook, code, key, flags);
}

TEST(UserHook, KeyboardHooksRunNewestFirstAndCanDiscardKeys) {
  HWND hwnd = CreateTestWindow();
  HHOOK older = SetWindowsHookEx(WH_KEYBOARD, OlderKeyboardHook, nullptr, GetCurrentThreadId());
  newerHook = SetWindowsHookEx(WH_KEYBOARD, NewerKeyboardHook, nullptr, GetCurrentThreadId());
  keyHookCalls.clear();
  PostMessage(hwnd, WM_KEYDOWN, VK_F2, 1);
  PostMessage(hwnd, WM_KEYDOWN, VK_F3, 1);
  PostMessage(hwnd, WM_USER, 0, 0);
  std::vector<std::pair<UINT, WPARAM>> delivered;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) delivered.emplace_back(msg.message, msg.wParam);
  EXPECT_EQ(delivered, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_F3}, {WM_USER, 0}}));
  // A hook logs before it forwards, so F2 leaves {2, F2} and {1, F2} even though it is never
  // delivered.
  EXPECT_EQ(keyHookCalls, (std::vector<std::pair<int, WPARAM>>{{2, VK_F2}, {1, VK_F2}, {2, VK_F3}, {1, VK_F3}}));

  UnhookWindowsHookEx(newerHook);
  UnhookWindowsHookEx(older);
  PostMessage(hwnd, WM_KEYDOWN, VK_F2, 1);
  EXPECT_EQ(usertest::PumpWaiting(), 1);
  EXPECT_FALSE(UnhookWindowsHookEx(older));
  DestroyWindow(hwnd);
}

// A hook that hands the event on without naming itself still reaches the
// older hooks, as on Windows, which ignores the handle.
LRESULT NewerHookNamingNoHandle(int code, WPARAM key, LPARAM flags) {
  keyHookCalls.emplace_back(3, key);
  return CallNextHookEx(nullptr, code, key, flags);
}

TEST(UserHook, AHookThatNamesNoHandleStillHandsTheKeyOn) {
  HWND hwnd = CreateTestWindow();
  HHOOK older = SetWindowsHookEx(WH_KEYBOARD, OlderKeyboardHook, nullptr, GetCurrentThreadId());
  newerHook = SetWindowsHookEx(WH_KEYBOARD, NewerKeyboardHook, nullptr, GetCurrentThreadId());
  // Installed last, so it runs first. The chain must go on from the running hook, giving 3, 2, 1,
  // and not start over.
  HHOOK newest = SetWindowsHookEx(WH_KEYBOARD, NewerHookNamingNoHandle, nullptr, GetCurrentThreadId());
  keyHookCalls.clear();
  PostMessage(hwnd, WM_KEYDOWN, VK_F2, 1);
  PostMessage(hwnd, WM_USER, 0, 0);
  std::vector<UINT> delivered;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) delivered.push_back(msg.message);
  EXPECT_EQ(delivered, std::vector<UINT>{WM_USER}) << "the oldest hook threw F2 away";
  EXPECT_EQ(keyHookCalls, (std::vector<std::pair<int, WPARAM>>{{3, VK_F2}, {2, VK_F2}, {1, VK_F2}}));
  UnhookWindowsHookEx(newest);
  UnhookWindowsHookEx(newerHook);
  UnhookWindowsHookEx(older);
  DestroyWindow(hwnd);
}

TEST(UserHook, AThreadsHooksDoNotSeeOtherThreadsInput) {
  HHOOK hook = SetWindowsHookEx(WH_KEYBOARD, OlderKeyboardHook, nullptr, GetCurrentThreadId());
  keyHookCalls.clear();
  // The window is created inside the thread because posted messages go to the queue of the thread
  // that owns the window.
  std::thread other([] {
    HWND hwnd = CreateTestWindow();
    PostMessage(hwnd, WM_KEYDOWN, VK_F2, 1);
    EXPECT_EQ(usertest::PumpWaiting(), 1);
    DestroyWindow(hwnd);
  });
  other.join();
  EXPECT_TRUE(keyHookCalls.empty());
  UnhookWindowsHookEx(hook);
}

HWND mouseHookWindow = nullptr;

LRESULT MouseHook(int, WPARAM message, LPARAM info) {
  if (message == WM_LBUTTONDOWN) mouseHookWindow = reinterpret_cast<MOUSEHOOKSTRUCT*>(info)->hwnd;
  return 0;
}

LRESULT GetMessageHook(int, WPARAM, LPARAM msg) {
  auto* message = reinterpret_cast<MSG*>(msg);
  // The hook edits the message in place, so GetMessage's caller reads 77 where 1 was posted.
  if (message->message == WM_USER) message->wParam = 77;
  return 0;
}

TEST(UserHook, MouseAndGetMessageHooksSeeMessagesLeavingTheQueue) {
  HWND hwnd = CreateTestWindow();
  HHOOK mouse = SetWindowsHookEx(WH_MOUSE, MouseHook, nullptr, GetCurrentThreadId());
  HHOOK getMessage = SetWindowsHookEx(WH_GETMESSAGE, GetMessageHook, nullptr, 0);
  PostMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
  PostMessage(hwnd, WM_USER, 1, 0);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(mouseHookWindow, hwnd);
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 77u);
  UnhookWindowsHookEx(mouse);
  UnhookWindowsHookEx(getMessage);
  DestroyWindow(hwnd);
}

}  // namespace
