// The shape control's wrapper: the control made by its class id as a child
// window (or taken from a dialog item that names it), driven through its
// dispatch interface by dispatch id. The shape fills in proportion to its
// value between its minimum and maximum, with up to two threshold marks.
#pragma once

#include "mfc/CWnd.h"

class CQZShapemotion : public CWnd {
 public:
  // {CB6D9358-13D5-4670-8778-6E646C6ADD20}
  static const CLSID& GetClsid();
  static constexpr const char16_t* kClassId = u"{CB6D9358-13D5-4670-8778-6E646C6ADD20}";

  BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetMinValue(double value) { SetProperty(1, VT_R8, value); }
  void SetMaxValue(double value) { SetProperty(2, VT_R8, value); }
  double GetValue() const;
  void SetValue(double value) { SetProperty(3, VT_R8, value); }
  void SetShape(short shape) { SetProperty(4, VT_I2, shape); }
  void SetBorderWidth(short width) { SetProperty(5, VT_I2, width); }
  void SetFillColor(COLORREF color) { SetProperty(6, VT_I4, static_cast<LONG>(color)); }
  void SetBorderColor(COLORREF color) { SetProperty(7, VT_I4, static_cast<LONG>(color)); }
  void SetColor(COLORREF color) { SetProperty(8, VT_I4, static_cast<LONG>(color)); }
  void SetShowThreshold(bool show) { SetProperty(9, VT_I4, static_cast<LONG>(show)); }
  void SetThresholdColor(COLORREF color) { SetProperty(10, VT_I4, static_cast<LONG>(color)); }
  void SetThreshold(double value) { SetProperty(14, VT_R8, value); }
  void SetShowThreshold2(bool show) { SetProperty(15, VT_I4, static_cast<LONG>(show)); }
  void SetThreshold2Color(COLORREF color) { SetProperty(16, VT_I4, static_cast<LONG>(color)); }
  void SetThreshold2(double value) { SetProperty(17, VT_R8, value); }
};
