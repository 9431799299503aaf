// A display control inside an instrument that, outside review, passes the
// keys to the instrument's window (where the base hands them to the
// screen) instead of keeping them.
#pragma once

#include "mfc/CWnd.h"

template <class Control>
class KeyForwardingControl : public Control {
 public:
  CWnd* keyTarget = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (keyTarget && message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    if (keyTarget && message == WM_KEYDOWN) {
      keyTarget->SendMessage(message, wParam, lParam);
      return 0;
    }
    return Control::WindowProc(message, wParam, lParam);
  }
};
