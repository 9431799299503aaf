// The wait cursor for the length of a scope, the previous one back after.
#pragma once

#include "win32/UserCursor.h"

class ScopedWaitCursor {
 public:
  ScopedWaitCursor() : previous_(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
  ~ScopedWaitCursor() { ::SetCursor(previous_); }
  ScopedWaitCursor(const ScopedWaitCursor&) = delete;
  ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

 private:
  HCURSOR previous_;
};
