// The child window that covers a screen below its control bar and above
// its status bar: the instruments are its children and their rectangles are
// in its coordinates; it paints the screen's background.
#pragma once

#include "mfc/CWnd.h"

class CScreen;

class CClientWnd : public CWnd {
 public:
  static constexpr UINT kControlId = 8038;
  explicit CClientWnd(CScreen* screen) : m_screen(screen) {}
  // A child of the screen, laid out later by the screen.
  bool Create();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CScreen* m_screen;
};
