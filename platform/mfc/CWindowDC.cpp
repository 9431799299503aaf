#include "mfc/CWindowDC.h"

#include "mfc/CWnd.h"

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : nullptr) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() {
  if (HDC hdc = Detach()) ::ReleaseDC(m_hWnd, hdc);
}
