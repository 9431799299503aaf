// The read-only box beside the target counter's spin control that shows
// the target; it only forwards the mouse to its instrument.
#pragma once

#include "mfc/CEdit.h"

class CTargetBuddy : public CEdit {
 public:
  bool DesignMode = false;
  bool Editing = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
