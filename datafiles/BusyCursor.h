// The program's animated busy cursor (resource 3049) while a long list is
// filled or devices are asked; the previous cursor comes back at the end of
// the scope.
#pragma once

#include "win32/Module.h"
#include "win32/UserCursor.h"

class CBusyCursor {
 public:
  CBusyCursor() : m_previous(::SetCursor(::LoadCursor(::GetModuleHandle(nullptr), MAKEINTRESOURCE(3049)))) {
    if (s_depth++ == 0) s_beforeBusy = m_previous;
  }
  ~CBusyCursor() {
    ::SetCursor(m_previous);
    --s_depth;
  }
  CBusyCursor(const CBusyCursor&) = delete;
  CBusyCursor& operator=(const CBusyCursor&) = delete;

  // A failure told in the middle of busy work is read under the cursor the
  // user had before the work began; the busy scopes still put theirs back.
  static void ShowCursorBeforeBusy() {
    if (s_depth > 0) ::SetCursor(s_beforeBusy);
  }

 private:
  HCURSOR m_previous;
  // Only the user-interface thread shows the busy cursor.
  static inline int s_depth = 0;
  static inline HCURSOR s_beforeBusy = nullptr;
};
