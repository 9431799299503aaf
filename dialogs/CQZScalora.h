// The scale control's wrapper: the control made by its class id as a child
// window (or taken from a dialog item that names it), driven through its
// dispatch interface by dispatch id. The owner's event sink map receives
// its Changed event (dispatch id 5), fired when the user has dragged a
// threshold thumb.
#pragma once

#include "mfc/CWnd.h"

class CQZScalora : public CWnd {
 public:
  // {A0E225CC-51A8-4157-91C4-55AA65A9DD20}
  static const CLSID& GetClsid();
  static constexpr const char16_t* kClassId = u"{A0E225CC-51A8-4157-91C4-55AA65A9DD20}";
  enum Event : DISPID { kChanged = 5 };

  BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetBackColor(COLORREF color) { SetProperty(kBackColor, VT_I4, static_cast<LONG>(color)); }
  void SetForeColor(COLORREF color) { SetProperty(kForeColor, VT_I4, static_cast<LONG>(color)); }
  void SetFillColor(COLORREF color) { SetProperty(kFillColor, VT_I4, static_cast<LONG>(color)); }
  void SetBorderVisible(bool visible) { SetProperty(kBorderVisible, VT_BOOL, visible ? VARIANT_TRUE : VARIANT_FALSE); }
  void SetThumbEnabled(bool on) { SetProperty(3, VT_I4, static_cast<LONG>(on)); }
  void SetMargin(short margin) { SetProperty(7, VT_I2, margin); }
  void SetLabelPos(short position) { SetProperty(8, VT_I2, position); }
  double GetThreshold() const { return GetDouble(12); }
  void SetThreshold(double value) { SetProperty(12, VT_R8, value); }
  double GetValue() const { return GetDouble(13); }
  void SetValue(double value) { SetProperty(13, VT_R8, value); }
  void SetSignalColor(COLORREF color) { SetProperty(14, VT_I4, static_cast<LONG>(color)); }
  void SetThumbColor(COLORREF color) { SetProperty(15, VT_I4, static_cast<LONG>(color)); }
  void SetShowThumb(bool show) { SetProperty(17, VT_I4, static_cast<LONG>(show)); }
  void SetShowSignal(bool show) { SetProperty(18, VT_I4, static_cast<LONG>(show)); }
  void SetMinMax(double minimum, double maximum);
  void SetThumb2Enabled(bool on) { SetProperty(26, VT_I4, static_cast<LONG>(on)); }
  void SetThumb2Color(COLORREF color) { SetProperty(27, VT_I4, static_cast<LONG>(color)); }
  void SetShowThumb2(bool show) { SetProperty(29, VT_I4, static_cast<LONG>(show)); }
  double GetThreshold2() const { return GetDouble(31); }
  void SetThreshold2(double value) { SetProperty(31, VT_R8, value); }

 private:
  // The stock properties' dispatch ids.
  static constexpr DISPID kBackColor = -501;
  static constexpr DISPID kFillColor = -510;
  static constexpr DISPID kForeColor = -513;
  static constexpr DISPID kBorderVisible = -519;
  double GetDouble(DISPID id) const;
};
