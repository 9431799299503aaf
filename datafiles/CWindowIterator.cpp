/*
 * FirstWindow lets EnumWindows fill the list through Collect before it returns, and NextWindow
 * then steps through that list. A walk starts with FirstWindow and sees a snapshot, so a listed
 * window may have closed since.
 */
#include "datafiles/CWindowIterator.h"

#include "win32/Window.h"

CWindowIterator::CWindowIterator(DWORD capacity) : m_capacity(capacity) { m_windows.reserve(capacity); }

BOOL CALLBACK CWindowIterator::Collect(HWND hwnd, LPARAM self) {
  auto* iterator = reinterpret_cast<CWindowIterator*>(self);
  // Windows beyond the capacity are dropped.
  if (iterator->m_windows.size() < iterator->m_capacity && iterator->IsWanted(hwnd)) iterator->m_windows.push_back(hwnd);
  // FALSE would end the enumeration.
  return TRUE;
}

HWND CWindowIterator::FirstWindow() {
  m_windows.clear();
  m_current = 0;
  EnumWindows(Collect, reinterpret_cast<LPARAM>(this));
  return NextWindow();
}

HWND CWindowIterator::NextWindow() { return m_current < m_windows.size() ? m_windows[m_current++] : nullptr; }
