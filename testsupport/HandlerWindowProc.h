// A window procedure given as a lambda, for tests that make windows: the
// handler comes in as CreateWindowEx's creation parameter (a new Handler the
// window then owns) and is deleted with the window; answering nothing passes
// the message on to DefWindowProc.
#pragma once

#include <functional>
#include <optional>

#include "win32/User.h"

namespace testwindow {

using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

inline LRESULT HandlerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* handler = reinterpret_cast<Handler*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  std::optional<LRESULT> result;
  if (handler && *handler) result = (*handler)(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
    delete handler;
  }
  return result ? *result : DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace testwindow
