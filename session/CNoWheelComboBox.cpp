#include "session/CNoWheelComboBox.h"

LRESULT CNoWheelComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEWHEEL || message == WM_KEYDOWN) return 0;
  return CComboBox::WindowProc(message, wParam, lParam);
}
