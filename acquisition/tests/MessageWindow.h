// A headless window that stands in for the session window and keeps the
// channel model's messages it receives, posted or sent.
#pragma once

#include "win32/Message.h"
#include "win32/PlainWindowClass.h"
#include "win32/Thread.h"
#include "win32/Window.h"

#include <chrono>
#include <functional>
#include <vector>

namespace acqtest {

struct ReceivedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class MessageWindow {
 public:
  MessageWindow() {
    static const char16_t* const className = win32::RegisterPlainWindowClass(u"AcquisitionTestWindow", Proc);
    hwnd_ = CreateWindowEx(0, className, u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, this);
  }
  ~MessageWindow() { DestroyWindow(hwnd_); }
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  // Dispatches what waits in the calling thread's queue (posted messages,
  // timers).
  static void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  std::vector<ReceivedMessage> Received(UINT message) {
    Pump();
    std::vector<ReceivedMessage> found;
    for (const ReceivedMessage& m : received_)
      if (m.message == message) found.push_back(m);
    return found;
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
      SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (self && message >= 0x8000) self->received_.push_back({message, wParam, lParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
  }

  HWND hwnd_ = nullptr;
  std::vector<ReceivedMessage> received_;
};

// Dispatches the calling thread's messages (the delivery timer among them)
// until done answers true; false after the timeout.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    MessageWindow::Pump();
    Sleep(2);
  }
  MessageWindow::Pump();
  return true;
}

}  // namespace acqtest
