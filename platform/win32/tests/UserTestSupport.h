// Helpers of the user-half tests: windows whose procedure is a lambda, a
// clock that tests step, and running a function on a thread with a queue.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "HandlerWindowProc.h"
#include "SteppedClock.h"
#include "win32/PlainWindowClass.h"
#include "win32/Time.h"
#include "win32/User.h"

namespace usertest {

using testwindow::Handler;
using testwindow::HandlerProc;

inline const char16_t* TestClassName() {
  static const char16_t* const name = win32::RegisterPlainWindowClass(u"UserTestWindow", HandlerProc);
  return name;
}

inline HWND CreateTestWindow(Handler handler = {}, DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr,
                             int id = 0, const char16_t* text = u"", RECT rect = {10, 20, 310, 220}) {
  return CreateWindowEx(0, TestClassName(), text, style, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                        new Handler(std::move(handler)));
}

using SteppedClock = testsupport::SteppedClock;

// Takes every message that is waiting, dispatching each; answers how many.
inline int PumpWaiting() {
  int count = 0;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++count;
  }
  return count;
}

}  // namespace usertest
