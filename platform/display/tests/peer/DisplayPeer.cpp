// Another suite process for the display tests: shows one window, with the
// caption given, on the display DISPLAY names, says "ready" and then runs
// its messages until it is killed.
#include <cstdio>

#include "display/DisplayHost.h"
#include "win32/PlainWindowClass.h"
#include "win32/User.h"
#include "win32/Utf.h"

int main(int argc, char** argv) {
  if (argc < 2 || !display::StartDisplayHost().empty()) return 2;
  win32::RegisterPlainWindowClass(u"FocuslinePeer", DefWindowProc);
  const std::u16string caption = win32::FromUtf8(argv[1]);
  HWND hwnd = CreateWindowEx(0, u"FocuslinePeer", caption.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                             600, 400, 300, 200, nullptr, nullptr, nullptr, nullptr);
  UpdateWindow(hwnd);
  std::puts("ready");
  std::fflush(stdout);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  return 0;
}
