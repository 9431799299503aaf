// Collecting top-level windows, up to a fixed number, that a derived class
// wants (the base wants every one).
#pragma once

#include <vector>

#include "win32/UserTypes.h"

class CWindowIterator {
 public:
  explicit CWindowIterator(DWORD capacity);
  virtual ~CWindowIterator() = default;
  CWindowIterator(const CWindowIterator&) = delete;
  CWindowIterator& operator=(const CWindowIterator&) = delete;

  // Collects the wanted top-level windows and answers the first (null when
  // none was wanted).
  HWND FirstWindow();
  // The next collected window; null after the last.
  HWND NextWindow();
  DWORD GetCount() const { return static_cast<DWORD>(m_windows.size()); }

 protected:
  virtual bool IsWanted(HWND hwnd) { return true; }

 private:
  static BOOL CALLBACK Collect(HWND hwnd, LPARAM self);

  DWORD m_capacity;
  std::vector<HWND> m_windows;
  DWORD m_current = 0;
};
