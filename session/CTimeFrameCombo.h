// The time-frame list of the session tool bar: while it has the focus the
// screen's keys still work (Tab goes on to the next instrument); the keys
// the screen leaves are dropped, as in the speed list.
#pragma once

#include "session/CNoWheelComboBox.h"

class CScreen;

class CTimeFrameCombo : public CNoWheelComboBox {
 public:
  CScreen* m_pScreen = nullptr;  // offered every key first

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
