// One cell of the z-score table: a coloured static text, centred for
// labels and right-aligned for numbers.
#pragma once

#include "instruments/CColorStaticST.h"

class CZSControl : public CColorStaticST {
 public:
  // Static-control alignment styles added when the window is made.
  enum : int { kCentred = SS_CENTER, kRight = SS_RIGHT };

  // Makes the cell's window in `parent`, black behind `textColor`, shown.
  BOOL Make(CWnd* parent, const CString& text, int alignment, COLORREF textColor);
  // Shows the text and colour; false (and nothing repainted) when the cell
  // already shows them.
  bool Show(const CString& text, COLORREF textColor);

  int Alignment = kRight;
};
