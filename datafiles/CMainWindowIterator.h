// The visible top-level windows of one process: the connection instrument
// closes the windows of the program it started through it.
#pragma once

#include "datafiles/CWindowIterator.h"

class CMainWindowIterator : public CWindowIterator {
 public:
  CMainWindowIterator(DWORD processId, DWORD capacity) : CWindowIterator(capacity), m_processId(processId) {}

 protected:
  bool IsWanted(HWND hwnd) override;

 private:
  DWORD m_processId;
};
