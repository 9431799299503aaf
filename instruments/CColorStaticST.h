// A static text that paints itself in its own text and background colours.
#pragma once

#include "mfc/CBrush.h"
#include "mfc/CButton.h"
#include "mfc/CStatic.h"

class CColorStaticST : public CStatic {
 public:
  CColorStaticST();
  ~CColorStaticST() override;

  // -1 stands for the system's button text (or face) colour.
  void SetTextColor(COLORREF color);
  void SetBkColor(COLORREF color);
  // The colours of its painting, as its parent answers the control-colour
  // message for it.
  HBRUSH CtlColor(CDC* dc);

  COLORREF TextColor;
  COLORREF BackgroundColor;
  CBrush BackgroundBrush;
};

// A push button that keeps the arrow keys for itself rather than letting
// them move the dialog's focus.
class CFakeButton : public CButton {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
