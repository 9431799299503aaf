// A device context over a window's client area for drawing outside
// WM_PAINT (GetDC when made, ReleaseDC when destroyed). A null window means
// the whole screen.
#pragma once

#include "mfc/CDC.h"

class CWnd;

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd;
};
