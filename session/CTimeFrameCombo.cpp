/*
 * Offers key presses to the attached screen, when one is set, before the combo box sees them.
 */
#include "session/CTimeFrameCombo.h"

#include "instruments/CScreen.h"

LRESULT CTimeFrameCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && m_pScreen &&
      m_pScreen->HandleKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
    return 0;
  return CNoWheelComboBox::WindowProc(message, wParam, lParam);
}
