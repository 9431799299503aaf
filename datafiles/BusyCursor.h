// The program's animated busy cursor (resource 3049) while a long list is
// filled or devices are asked; the previous cursor comes back at the end of
// the scope.
#pragma once

#include "win32/Module.h"
#include "win32/UserCursor.h"

class CBusyCursor {
 public:
  CBusyCursor() : m_previous(::SetCursor(::LoadCursor(::GetModuleHandle(nullptr), MAKEINTRESOURCE(3049)))) {}
  ~CBusyCursor() { ::SetCursor(m_previous); }
  CBusyCursor(const CBusyCursor&) = delete;
  CBusyCursor& operator=(const CBusyCursor&) = delete;

 private:
  HCURSOR m_previous;
};
