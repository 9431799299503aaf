// A window that keeps the page events a view posts to it with message
// `kMessage`.
#pragma once

#include <utility>
#include <vector>

#include "win32/Message.h"
#include "win32/User.h"

namespace webpanetest {

template <UINT kMessage>
struct EventWindow {
  EventWindow() {
    hwnd = CreateWindowEx(0, u"STATIC", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  }
  ~EventWindow() { DestroyWindow(hwnd); }
  EventWindow(const EventWindow&) = delete;
  EventWindow& operator=(const EventWindow&) = delete;
  std::vector<std::pair<WPARAM, LPARAM>> Events() {
    std::vector<std::pair<WPARAM, LPARAM>> events;
    MSG msg{};
    while (PeekMessage(&msg, hwnd, kMessage, kMessage, PM_REMOVE)) events.emplace_back(msg.wParam, msg.lParam);
    return events;
  }
  HWND hwnd;
};

}  // namespace webpanetest
