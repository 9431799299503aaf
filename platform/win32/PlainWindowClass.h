// Windows the library makes for itself (common dialogs, the folder browser)
// and the windows tests make need a class that is no more than a name and a
// window procedure; this registers one and hands the name on for
// CreateWindowEx. Keep the result in a function-local static so each class is
// registered once per process, e.g.
//   static const char16_t* const name = RegisterPlainWindowClass(u"X", Proc);
#pragma once

#include "win32/Window.h"

namespace win32 {

inline const char16_t* RegisterPlainWindowClass(const char16_t* name, WNDPROC proc) {
  WNDCLASSEX windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = proc;
  windowClass.lpszClassName = name;
  RegisterClassEx(&windowClass);
  return name;
}

}  // namespace win32
