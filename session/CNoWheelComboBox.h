// A list of the session tool bar that changes only when the user picks an
// item from it: a wheel turned over the bar or a key pressed while it has
// the focus (an arrow meant for the screen) must not change the replay speed
// or the time frame under a running session.
#pragma once

#include "mfc/CComboBox.h"

class CNoWheelComboBox : public CComboBox {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
