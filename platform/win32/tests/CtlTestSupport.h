// Helpers of the control tests: a parent window that records what its
// controls tell it, and making controls inside it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "UserTestSupport.h"
#include "win32/Input.h"

namespace ctltest {

struct Notice {
  UINT message;  // WM_COMMAND, WM_NOTIFY, WM_HSCROLL or WM_VSCROLL
  int id;        // the control id (scroll messages: the control's)
  int code;      // the WM_COMMAND / WM_NOTIFY / scroll code
  bool operator==(const Notice&) const = default;
};

// The parent records notices; a test may also look into each WM_NOTIFY as
// it comes (for the structure behind it) and answer it.
class Parent {
 public:
  using NotifyHook = std::function<std::optional<LRESULT>(const NMHDR&)>;

  Parent() {
    hwnd_ = usertest::CreateTestWindow([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
      return Handle(message, wParam, lParam);
    });
  }
  ~Parent() { DestroyWindow(hwnd_); }
  Parent(const Parent&) = delete;
  Parent& operator=(const Parent&) = delete;

  HWND hwnd() const { return hwnd_; }
  HWND Make(const char16_t* className, DWORD style, int id, RECT rect = {0, 0, 200, 200}, const char16_t* text = u"") {
    return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top, hwnd_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }

  std::vector<Notice> notices;
  NotifyHook onNotify;
  // What owner-drawn controls asked: each item drawn and measured, and each
  // item deleted. `measure` answers a height (none leaves the default).
  std::vector<DRAWITEMSTRUCT> drawn;
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DELETEITEMSTRUCT> deleted;
  std::function<std::optional<UINT>(const MEASUREITEMSTRUCT&)> measure;
  // Orders two items of a sorted owner-drawn list (-1, 0 or 1).
  std::function<int(const COMPAREITEMSTRUCT&)> compare;

  // The notices of one kind, in order.
  std::vector<int> Codes(UINT message) const {
    std::vector<int> codes;
    for (const auto& notice : notices)
      if (notice.message == message) codes.push_back(notice.code);
    return codes;
  }
  int Count(UINT message, int code) const {
    int count = 0;
    for (const auto& notice : notices) count += notice.message == message && notice.code == code;
    return count;
  }

 private:
  std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_COMMAND:
        notices.push_back({message, LOWORD(wParam), static_cast<int>(static_cast<short>(HIWORD(wParam)))});
        return 0;
      case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        notices.push_back({message, static_cast<int>(header.idFrom), static_cast<int>(header.code)});
        if (onNotify) return onNotify(header);
        return 0;
      }
      case WM_DRAWITEM:
        drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      case WM_MEASUREITEM: {
        auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure)
          if (auto height = measure(item)) item.itemHeight = *height;
        measured.push_back(item);
        return TRUE;
      }
      case WM_COMPAREITEM:
        if (!compare) return std::nullopt;
        return compare(*reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam));
      case WM_DELETEITEM:
        deleted.push_back(*reinterpret_cast<const DELETEITEMSTRUCT*>(lParam));
        return TRUE;
      case WM_HSCROLL:
      case WM_VSCROLL:
        notices.push_back({message, lParam ? GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) : 0, LOWORD(wParam)});
        return 0;
      default:
        return std::nullopt;
    }
  }

  HWND hwnd_ = nullptr;
};

inline std::u16string WindowText(HWND hwnd) {
  char16_t buffer[256] = {};
  GetWindowText(hwnd, buffer, 256);
  return buffer;
}

}  // namespace ctltest
