// The palette animation control's wrapper: the Palettix control made by its
// class id as a child window (or taken from a dialog item that names it).
// A palette animation is a picture whose colour table is turned step by
// step; the caller picks the step to show.
#pragma once

#include "mfc/CWnd.h"

class CQZPalettix : public CWnd {
 public:
  static const CLSID& GetClsid();
  static constexpr const char16_t* kClassId = u"{7B141959-9E98-4B46-9788-7C53317ADD20}";

  BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Loads the picture; a picture that cannot be read throws the control
  // site's dispatch exception.
  void SetFileName(LPCWSTR path) { SetProperty(1, VT_BSTR, path); }
  // The colour-table step to show, from 0.
  void SetIndex(short index) { SetProperty(6, VT_I2, index); }
  // The steps of the loaded picture's table (0 without a table).
  short GetNumColors() const;
  short GetIndex() const;
  // Steps per second of the turning; negative turns backwards.
  void SetRate(short rate) { SetProperty(2, VT_I2, rate); }
  void Start() { InvokeHelper(3, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }
  void Stop() { InvokeHelper(4, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }
  // Non-zero wraps around the table's end instead of stopping there.
  void SetLoop(LONG loop) { SetProperty(5, VT_I4, loop); }
  void SetStretch(LONG stretch) { SetProperty(8, VT_I4, stretch); }
  void SetKeepRatio(LONG keep) { SetProperty(9, VT_I4, keep); }
  // Non-zero places a picture smaller than the control in its middle.
  void SetCenter(LONG center) { SetProperty(10, VT_I4, center); }
  void SetBgColor(COLORREF color) { SetProperty(11, VT_I4, static_cast<LONG>(color)); }
};
