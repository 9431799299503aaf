#include "mfc/CWindowDC.h"

#include "mfc/CWnd.h"

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(SafeHwnd(pWnd)) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() {
  if (HDC hdc = Detach()) ::ReleaseDC(m_hWnd, hdc);
}
