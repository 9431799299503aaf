/*
 * Borrows a window's DC; Detach keeps the base destructor from deleting it.
 */
#include "mfc/CClientDC.h"

#include "mfc/CWnd.h"

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(SafeHwnd(pWnd)) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() {
  if (HDC hdc = Detach()) ::ReleaseDC(m_hWnd, hdc);
}
