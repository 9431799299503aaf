// Window classes (internal to the user half).
//
// Classes are process-wide and looked up by name without regard to case, or
// by atom; the module handle given at registration is kept but does not
// separate classes (one program, its libraries share the names). The system
// classes (buttons, edits, statics, dialogs, and the common controls) are
// registered on first use of the registry, so a control is nothing more than
// a class with a window procedure that keeps its state behind the window.
#pragma once

#include <memory>
#include <string>

#include "win32/UserTypes.h"

namespace win32 {

struct WindowClass {
  std::u16string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  // The class menu, by resource name or number.
  std::u16string menuName;
  WORD menuId = 0;
};

// A class by name or atom (MAKEINTATOM), or null with
// ERROR_CANNOT_FIND_WND_CLASS set.
std::shared_ptr<const WindowClass> FindWindowClass(LPCTSTR nameOrAtom);

// The one table that holds class names and registered message names, as on
// Windows: the same text gives the same number in 0xC000..0xFFFF.
ATOM AddUserAtom(std::u16string_view name);

// Describes a system class; called by the system-class table.
void RegisterSystemClass(const char16_t* name, WNDPROC proc, int windowExtra, UINT style, HCURSOR cursor = nullptr);

// Registers every system class (the control table lists them).
void RegisterSystemClasses();

// Text of a resource name: the name itself, or "#id" for an integer one.
std::u16string ResourceNameText(LPCTSTR name);

}  // namespace win32
