/*
 * Accepts a window only when its visible style is set and it belongs to the process given at
 * construction.
 */
#include "datafiles/CMainWindowIterator.h"

#include "win32/UserConstants.h"
#include "win32/Window.h"

bool CMainWindowIterator::IsWanted(HWND hwnd) {
  if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE)) return false;
  DWORD processId = 0;
  GetWindowThreadProcessId(hwnd, &processId);
  return processId == m_processId;
}
