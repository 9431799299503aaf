// A device context over a whole window, frame included (GetWindowDC when
// made, ReleaseDC when destroyed).
#pragma once

#include "mfc/CDC.h"

class CWnd;

class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd;
};
