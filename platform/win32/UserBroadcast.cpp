#include "win32/UserBroadcast.h"

#include <vector>

#include "win32/Message.h"
#include "win32/Window.h"

long BroadcastSystemMessage(DWORD flags, LPDWORD, UINT message, WPARAM wParam, LPARAM lParam) {
  std::vector<HWND> windows;
  EnumWindows(
      [](HWND hwnd, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  bool delivered = true;
  for (HWND hwnd : windows) {
    if (flags & BSF_POSTMESSAGE) delivered = PostMessage(hwnd, message, wParam, lParam) && delivered;
    else SendMessage(hwnd, message, wParam, lParam);
  }
  return delivered ? 1 : -1;
}
