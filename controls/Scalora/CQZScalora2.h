// QZScalora2: a graduated scale with labels, a signal bar at the current
// value and up to two threshold thumbs the user drags with the mouse.
#pragma once

#include "com/ControlFrame.h"
#include "controls/Scalora/IQZScalora2.h"

// Most of the property code here is a single call to a helper shared by similar properties. Each
// helper takes the field by reference, so the stored members double as its arguments. Derived
// state, such as the cached rectangles and the scale factor, sits beside the settings at the end
// of the class.
class CQZScalora2 final : public com::Control<IQZScalora2, CQZScalora2> {
 public:
  CQZScalora2();

  // The std::type_identity argument carries no data; its type alone picks the interface whose
  // member table is wanted, so no object is needed for the call.
  static std::span<const com::DispatchMember<CQZScalora2>> DispatchMembers(std::type_identity<IQZScalora2>);

  // Stock properties.
  HRESULT put_BackColor(LONG color) override {
    // Clients pass colours as signed LONG, while OLE_COLOR is unsigned. The cast keeps the bits,
    // so a system colour such as 0x80000005, which arrives as -2147483643, is not damaged by its
    // high bit.
    return PutStock(stock_.backColor, static_cast<OLE_COLOR>(color), DISPID_BACKCOLOR);
  }
  HRESULT get_BackColor(LONG* color) override { return ReadValue(static_cast<LONG>(stock_.backColor), color); }
  HRESULT put_ForeColor(LONG color) override {
    return PutStock(stock_.foreColor, static_cast<OLE_COLOR>(color), DISPID_FORECOLOR);
  }
  HRESULT get_ForeColor(LONG* color) override { return ReadValue(static_cast<LONG>(stock_.foreColor), color); }
  HRESULT put_BorderWidth(LONG width) override { return PutStock(stock_.borderWidth, width, DISPID_BORDERWIDTH); }
  HRESULT get_BorderWidth(LONG* width) override { return ReadValue(stock_.borderWidth, width); }
  HRESULT put_BorderColor(LONG color) override {
    return PutStock(stock_.borderColor, static_cast<OLE_COLOR>(color), DISPID_BORDERCOLOR);
  }
  HRESULT get_BorderColor(LONG* color) override { return ReadValue(static_cast<LONG>(stock_.borderColor), color); }
  HRESULT put_BorderVisible(VARIANT_BOOL visible) override {
    // Any nonzero number counts as true, so a client that passes 1 instead of VARIANT_TRUE also
    // turns the border on. The getter then answers VARIANT_TRUE, which is -1, and not the 1 that
    // was passed.
    return PutStock(stock_.borderVisible, visible != 0, DISPID_BORDERVISIBLE);
  }
  HRESULT get_BorderVisible(VARIANT_BOOL* visible) override {
    return ReadValue<VARIANT_BOOL>(stock_.borderVisible ? VARIANT_TRUE : VARIANT_FALSE, visible);
  }
  HRESULT putref_Font(IFontDisp* font) override { return PutStockFont(font); }
  HRESULT get_Font(IFontDisp** font) override { return GetStockFont(font); }
  HRESULT put_DrawWidth(LONG width) override { return PutStock(stock_.drawWidth, width, DISPID_DRAWWIDTH); }
  HRESULT get_DrawWidth(LONG* width) override { return ReadValue(stock_.drawWidth, width); }
  HRESULT put_FillColor(LONG color) override {
    return PutStock(stock_.fillColor, static_cast<OLE_COLOR>(color), DISPID_FILLCOLOR);
  }
  HRESULT get_FillColor(LONG* color) override { return ReadValue(static_cast<LONG>(stock_.fillColor), color); }

  // Has no stored field and no setter: the answer follows from LabelPos, so a client changes the
  // orientation by setting that property.
  HRESULT get_Horizontal(LONG* horizontal) override { return ReadValue<LONG>(Horizontal() ? 1 : 0, horizontal); }
  HRESULT get_ThumbEnabled(LONG* enabled) override { return ReadValue<LONG>(thumbEnabled_ == 1, enabled); }
  HRESULT put_ThumbEnabled(LONG enabled) override;
  HRESULT get_Step(DOUBLE* step) override { return ReadValue(step_, step); }
  HRESULT put_Step(DOUBLE step) override;
  HRESULT get_MinStepPix(SHORT* pixels) override { return ReadValue(minStepPix_, pixels); }
  HRESULT put_MinStepPix(SHORT pixels) override;
  HRESULT get_Margin(SHORT* margin) override { return ReadValue(margin_, margin); }
  HRESULT put_Margin(SHORT margin) override { return PutAndLayOut(margin_, margin); }
  HRESULT get_LabelPos(SHORT* position) override { return ReadValue(labelPos_, position); }
  HRESULT put_LabelPos(SHORT position) override { return PutAndLayOut(labelPos_, position); }
  HRESULT get_Threshold(DOUBLE* threshold) override { return ReadValue(threshold_, threshold); }
  HRESULT put_Threshold(DOUBLE threshold) override;
  HRESULT get_Value(DOUBLE* value) override { return ReadValue(value_, value); }
  HRESULT put_Value(DOUBLE value) override;
  HRESULT get_SignalColor(LONG* color) override { return ReadValue(static_cast<LONG>(signalColor_), color); }
  // Hands over the show flag of the part that the colour belongs to. Each colour and width setter
  // must name the flag of its own part, here the signal's, below the first or second thumb's.
  HRESULT put_SignalColor(LONG color) override { return PutColor(signalColor_, color, showSignal_); }
  HRESULT get_ThumbColor(LONG* color) override { return ReadValue(static_cast<LONG>(thumbColor_), color); }
  HRESULT put_ThumbColor(LONG color) override { return PutColor(thumbColor_, color, showThumb_); }
  HRESULT get_ThumbWidth(SHORT* width) override { return ReadValue(thumbWidth_, width); }
  HRESULT put_ThumbWidth(SHORT width) override { return PutWidth(thumbWidth_, width, showThumb_); }
  // Compares with exactly 1, so the answer is 0 or 1 whatever the field holds: a stored 2 or -1
  // reads as 0.
  HRESULT get_ShowThumb(LONG* show) override { return ReadValue<LONG>(showThumb_ == 1, show); }
  HRESULT put_ShowThumb(LONG show) override { return PutAndRepaint(showThumb_, show); }
  HRESULT get_ShowSignal(LONG* show) override;
  HRESULT put_ShowSignal(LONG show) override;
  HRESULT get_LabelGap(SHORT* gap) override { return ReadValue(labelGap_, gap); }
  HRESULT put_LabelGap(SHORT gap) override { return PutAndLayOut(labelGap_, gap); }
  HRESULT get_Min(DOUBLE* value) override { return ReadValue(min_, value); }
  HRESULT get_Max(DOUBLE* value) override { return ReadValue(max_, value); }
  // Takes both ends in one call, and neither has a setter of its own. A client that goes from
  // 0..100 to 200..300 therefore never has to pass through a range of 200..100.
  HRESULT SetMinMax(DOUBLE minVal, DOUBLE maxVal) override;
  HRESULT get_IsThumb(LONG* over) override { return ReadValue<LONG>(isThumb_ ? 1 : 0, over); }
  // Accepted and ignored; it reads 0.
  HRESULT get_LabelMargin(SHORT* margin) override { return ReadValue<SHORT>(0, margin); }
  HRESULT put_LabelMargin(SHORT) override { return S_OK; }
  HRESULT get_Thumb2Enabled(LONG* enabled) override { return ReadValue<LONG>(thumb2Enabled_ == 1, enabled); }
  HRESULT put_Thumb2Enabled(LONG enabled) override;
  HRESULT get_Thumb2Color(LONG* color) override { return ReadValue(static_cast<LONG>(thumb2Color_), color); }
  HRESULT put_Thumb2Color(LONG color) override { return PutColor(thumb2Color_, color, showThumb2_); }
  HRESULT get_Thumb2Width(SHORT* width) override { return ReadValue(thumb2Width_, width); }
  HRESULT put_Thumb2Width(SHORT width) override { return PutWidth(thumb2Width_, width, showThumb2_); }
  HRESULT get_ShowThumb2(LONG* show) override { return ReadValue<LONG>(showThumb2_ == 1, show); }
  HRESULT put_ShowThumb2(LONG show) override { return PutAndRepaint(showThumb2_, show); }
  HRESULT get_IsThumb2(LONG* over) override { return ReadValue<LONG>(isThumb2_ ? 1 : 0, over); }
  HRESULT get_Threshold2(DOUBLE* threshold) override { return ReadValue(threshold2_, threshold); }
  HRESULT put_Threshold2(DOUBLE threshold) override;

 protected:
  void OnDraw(HDC hdc, const RECT& bounds) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Sets the flag that HasWindow tests together with the window handle. A handle that exists
  // before this call does not yet count as a window.
  void OnCreated() override { created_ = true; }
  void OnPlaced() override { LayOut(); }
  void OnSiteSet() override;

 private:
  // The reference lets one body serve Margin, LabelPos and LabelGap, which all have to be SHORT
  // fields for this.
  HRESULT PutAndLayOut(SHORT& field, SHORT value);
  HRESULT PutColor(COLORREF& field, LONG color, LONG shown);
  HRESULT PutWidth(SHORT& field, SHORT width, LONG shown);
  // Field and rectangle must belong to the same thumb: threshold_ goes with thumb_, and
  // threshold2_ with thumb2_.
  HRESULT PutThreshold(double& field, double value, RECT& thumb);
  HRESULT PutEnabled(LONG& field, LONG value, bool& over);

  // Positions 1 and 3 make the scale horizontal. Any other number gives false, including ones
  // outside 0 to 3, so nothing here depends on LabelPos being in range.
  bool Horizontal() const { return labelPos_ == 1 || labelPos_ == 3; }
  bool HasWindow() const { return created_ && Window() != nullptr; }
  int PositionOf(double value) const;
  double ValueAt(POINT point) const;
  void LayOut();
  void ComputeSteps();
  RECT SignalRect() const;
  RECT ThumbRect(double threshold) const;
  void RepaintRect(const RECT& rect);

  void DrawLabels(HDC hdc);
  void DrawThumb(HDC hdc, const RECT& rect, COLORREF color);
  void OnMouseMove(POINT point);
  void Drag(POINT point);
  void Hover(POINT point);

  // The starting numbers agree with each other: the value lies at the minimum, and both
  // thresholds, 50 and 55, lie inside 0 to 100.
  double min_ = 0;
  double max_ = 100;
  double value_ = 0;
  double threshold_ = 50;
  double threshold2_ = 55;
  // Over the starting range of 100, a step of 10 makes ten parts and a label step of 20 makes
  // five, so every second step meets a label step.
  double labelStep_ = 20;
  double step_ = 10;
  int rangeExponent_ = 2;
  int labelExponent_ = 0;
  // Starts at 0, so it must be given a value before anything divides by it.
  double pixelsPerUnit_ = 0;
  SHORT margin_ = 8;
  SHORT minStepPix_ = 8;
  SHORT labelGap_ = 2;
  // With 3, Horizontal() is true, so a new control starts out horizontal.
  SHORT labelPos_ = 3;
  // Show and enable flags are separate. At first the show flags are 0 and the enable flags 1. They
  // are LONG, not bool, to match the type the properties pass.
  LONG showThumb_ = 0;
  LONG thumbEnabled_ = 1;
  LONG showSignal_ = 0;
  LONG showThumb2_ = 0;
  LONG thumb2Enabled_ = 1;
  SHORT thumbWidth_ = 4;
  SHORT thumb2Width_ = 4;
  // COLORREF holds its bytes as 0x00BBGGRR, so 0x0000FF is red and 0x00FF00 is green, the reverse
  // of the usual web order for red and blue.
  COLORREF thumbColor_ = 0x0000FF;
  COLORREF thumb2Color_ = 0x00FF00;
  COLORREF signalColor_ = 0x00FF00;
  bool isThumb_ = false;
  bool isThumb2_ = false;
  bool created_ = false;
  SIZE labelBox_{39, 13};
  // The braces zero these rectangles. IsRectEmpty holds for them, and they intersect nothing until
  // they are computed.
  RECT scale_{};
  RECT band_{};
  RECT signal_{};
  RECT thumb_{};
  RECT thumb2_{};
};
