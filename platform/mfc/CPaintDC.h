// The device context of a WM_PAINT handler: BeginPaint when made, EndPaint
// when destroyed. m_ps holds the painted rectangle and the erase flag.
#pragma once

#include "mfc/CDC.h"

class CWnd;

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

 protected:
  HWND m_hWnd;
};
