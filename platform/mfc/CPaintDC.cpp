#include "mfc/CPaintDC.h"

#include "mfc/CWnd.h"

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(SafeHwnd(pWnd)) { Attach(::BeginPaint(m_hWnd, &m_ps)); }

// EndPaint gives the DC back; the CDC must not delete it again.
CPaintDC::~CPaintDC() {
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}
