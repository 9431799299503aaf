// The player's status bar: two panes, each a text on a background colour of
// its own, drawn by the bar itself (owner-drawn panes).
#pragma once

#include <array>

#include "mfc/CStatusBarCtrl.h"

class CColourStatusBar : public CStatusBarCtrl {
 public:
  static constexpr COLORREF kBarColour = RGB(0xEC, 0xE9, 0xD8);

  // Sets a pane's text and background and redraws it.
  void SetPane(int pane, const CString& text, COLORREF background);
  CString PaneText(int pane) const { return panes_[pane].text; }
  // First pane half the width, the second the rest.
  void LayOut(int width);

 protected:
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 private:
  struct Pane {
    CString text;
    COLORREF background = kBarColour;
  };
  std::array<Pane, 2> panes_;
};
