// A dialog of the program walked on a real X display: where its controls
// lie on the screen, clicks on them, screenshots, and a modal run whose
// walk happens on a user thread once the dialog is shown.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "FocuslineOnScreen.h"
#include "FocuslineWalk.h"
#include "display/DisplayHost.h"
#include "mfc/CDialog.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace dialogsonscreen {

// Where a point of a control of a shown window lies on the X screen.
inline std::optional<POINT> OnScreen(HWND window, int control, int dx, int dy) {
  const unsigned long x = display::XWindowOf(window);
  if (x == 0) return std::nullopt;
  const auto geometry = focuslinex::GeometryOf(std::to_string(x));
  if (!geometry) return std::nullopt;
  RECT outer{}, item{};
  ::GetWindowRect(window, &outer);
  ::GetWindowRect(::GetDlgItem(window, control), &item);
  return POINT{geometry->x + item.left - outer.left + dx, geometry->y + item.top - outer.top + dy};
}

inline bool ClickOn(HWND window, int control, int dx, int dy) {
  const auto at = OnScreen(window, control, dx, dy);
  return at && focuslinex::ClickAt(at->x, at->y);
}

inline void Shot(const std::string& name) {
  std::filesystem::create_directories(AURELON_RENDER_DIR);
  display::ScreenCapture::Take().SavePng(std::filesystem::path(AURELON_RENDER_DIR) / (name + ".png"));
}

// Waits, on the user's own thread, until the window is on the X screen.
inline bool AwaitShown(const std::atomic<HWND>& window) {
  for (int i = 0; i < 800; ++i) {
    const HWND hwnd = window.load();
    if (hwnd && display::XWindowOf(hwnd) != 0)
      return focuslinex::AwaitSettled(std::to_string(display::XWindowOf(hwnd)));
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

// The shown window's X window and its place on the screen.
inline std::optional<focuslinex::Shown> ShownOf(HWND window) {
  const std::string id = std::to_string(display::XWindowOf(window));
  const auto place = focuslinex::GeometryOf(id);
  if (!place) return std::nullopt;
  return focuslinex::Shown{id, *place};
}

// Waits, on the user's own thread, until keys typed reach the shown window.
inline bool AwaitKeys(HWND window) {
  const auto shown = ShownOf(window);
  return shown && focuslinex::AwaitFocus(*shown);
}

// Waits, on the user's own thread, until the shown window's picture holds
// still: what the input before has changed is drawn, for a screenshot.
inline bool AwaitDrawn(HWND window) {
  const auto shown = ShownOf(window);
  return shown && focuslinex::AwaitStillPicture(*shown);
}

// Waits, on the user's own thread, until the window is gone.
inline bool AwaitGone(HWND window) {
  for (int i = 0; i < 800 && ::IsWindow(window); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  return !::IsWindow(window);
}

// Dispatches this thread's messages until done, at most 20 s.
inline bool Pump(const std::function<bool()>& done) {
  for (int i = 0; i < 800 && !done(); ++i) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return done();
}

// Runs the dialog modally on this thread while walk works it, on a user
// thread, once it is shown; answers DoModal's result. walked tells whether
// the walk ran. The program's modal responder must let the dialog show
// (a rule for it that answers nothing).
inline INT_PTR RunWalked(CDialog& dialog, const std::function<void(HWND)>& walk, bool* walked = nullptr) {
  std::atomic<HWND> window{nullptr};
  std::atomic<bool> ran{false};
  // Joined on every way out, a throwing DoModal included.
  std::jthread watcher([&] {
    for (int i = 0; i < 400 && !window.load(); ++i) {
      if (dialog.m_hWnd) window = dialog.m_hWnd;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  });
  std::jthread user([&] {
    if (!AwaitShown(window)) return;
    walk(window.load());
    ran = true;
  });
  const INT_PTR result = dialog.DoModal();
  user.join();
  watcher.join();
  if (walked) *walked = ran;
  return result;
}

}  // namespace dialogsonscreen
