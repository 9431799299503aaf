// QZShapemotion2: a rectangle or ellipse centred in the control whose size
// follows a value between a minimum and a maximum, with two threshold marks
// outlined at the sizes their thresholds give.
#pragma once

#include "com/ControlFrame.h"
#include "controls/Shapemotion/IQZShapemotion2.h"
#include "mfc/CBrush.h"
#include "mfc/CPen.h"
#include "mfc/CRgn.h"

// Setters store a property and leave the geometry, pens and repainting to the private helpers,
// while getters only copy fields out. The rectangles, pens and regions at the end of the class are
// caches derived from the properties. A new setter must therefore refresh whichever cache its
// field feeds, or painting will go on using the old one.
class CQZShapemotion2 final : public com::Control<IQZShapemotion2, CQZShapemotion2> {
 public:
  CQZShapemotion2();

  static std::span<const com::DispatchMember<CQZShapemotion2>> DispatchMembers(std::type_identity<IQZShapemotion2>);

  HRESULT get_MinValue(DOUBLE* value) override { return ReadValue(minValue_, value); }
  // Both ends of the range share one setter helper because the shape and both marks are measured
  // against the range. Moving either end changes all three sizes even when the value and
  // thresholds stay put.
  HRESULT put_MinValue(DOUBLE value) override { return PutRange(minValue_, value); }
  HRESULT get_MaxValue(DOUBLE* value) override { return ReadValue(maxValue_, value); }
  HRESULT put_MaxValue(DOUBLE value) override { return PutRange(maxValue_, value); }
  HRESULT get_Value(DOUBLE* value) override { return ReadValue(value_, value); }
  HRESULT put_Value(DOUBLE value) override;
  HRESULT get_Shape(SHORT* shape) override { return ReadValue(shape_, shape); }
  HRESULT put_Shape(SHORT shape) override;
  HRESULT get_BorderWidth(SHORT* width) override { return ReadValue(borderWidth_, width); }
  HRESULT put_BorderWidth(SHORT width) override;
  // Colours are held as COLORREF, which is unsigned, and cast to LONG to match the type of the out
  // parameter.
  HRESULT get_FillColor(LONG* color) override { return ReadValue(static_cast<LONG>(fillColor_), color); }
  HRESULT put_FillColor(LONG color) override { return PutColor(fillColor_, color); }
  HRESULT get_BorderColor(LONG* color) override { return ReadValue(static_cast<LONG>(borderColor_), color); }
  HRESULT put_BorderColor(LONG color) override { return PutColor(borderColor_, color); }
  HRESULT get_Color(LONG* color) override { return ReadValue(static_cast<LONG>(color_), color); }
  HRESULT put_Color(LONG color) override { return PutColor(color_, color); }
  HRESULT get_ShowThreshold(LONG* show) override { return ReadValue(showThreshold_, show); }
  HRESULT put_ShowThreshold(LONG show) override { return PutAndRepaint(showThreshold_, show); }
  HRESULT get_ThresholdColor(LONG* color) override { return ReadValue(static_cast<LONG>(thresholdColor_), color); }
  // The mark colours take PutPenColor rather than PutColor because a GDI pen fixes its colour when
  // it is created, so a new colour needs a new pen.
  HRESULT put_ThresholdColor(LONG color) override { return PutPenColor(thresholdColor_, color); }
  HRESULT get_ThresholdWidth(SHORT* width) override { return ReadValue(thresholdWidth_, width); }
  HRESULT put_ThresholdWidth(SHORT width) override;
  HRESULT get_ThresholdStyle(LONG* style) override { return ReadValue(thresholdStyle_, style); }
  HRESULT put_ThresholdStyle(LONG style) override;
  HRESULT get_ThresholdBkColor(LONG* color) override {
    return ReadValue(static_cast<LONG>(thresholdBkColor_), color);
  }
  HRESULT put_ThresholdBkColor(LONG color) override;
  HRESULT get_Threshold(DOUBLE* value) override { return ReadValue(threshold_, value); }
  // The mark goes by reference, so the helper can update it in place. The show flag goes by value
  // and tells the helper whether the mark is on at the time of the call.
  HRESULT put_Threshold(DOUBLE value) override { return PutThreshold(threshold_, value, mark_, showThreshold_); }
  HRESULT get_ShowThreshold2(LONG* show) override { return ReadValue(showThreshold2_, show); }
  HRESULT put_ShowThreshold2(LONG show) override { return PutAndRepaint(showThreshold2_, show); }
  HRESULT get_Threshold2Color(LONG* color) override { return ReadValue(static_cast<LONG>(threshold2Color_), color); }
  HRESULT put_Threshold2Color(LONG color) override { return PutPenColor(threshold2Color_, color); }
  HRESULT get_Threshold2(DOUBLE* value) override { return ReadValue(threshold2_, value); }
  HRESULT put_Threshold2(DOUBLE value) override { return PutThreshold(threshold2_, value, mark2_, showThreshold2_); }

  // The rectangle a value gives the shape (right and bottom inclusive).
  RECT SizeOf(double value) const;

 protected:
  void OnDraw(HDC hdc, const RECT& bounds) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnPlaced() override;
  bool DrawsForContainerWhileWindowed() const override { return false; }

 private:
  HRESULT PutRange(double& field, double value);
  HRESULT PutColor(COLORREF& field, LONG color);
  HRESULT PutPenColor(COLORREF& field, LONG color);
  HRESULT PutThreshold(double& field, double value, RECT& mark, LONG shown);
  void ComputeShape();
  // Both threshold marks at the sizes their thresholds have in the range.
  void ComputeMarks();
  void MakePens();
  // The shape kind's region over `rect`.
  void ShapeRegion(CRgn& region, const RECT& rect) const;
  // `before` is a reference, so pass a copy of the rectangle taken before the size changes.
  // Passing the member that is being recomputed would compare the new size with itself.
  void InvalidateChange(const RECT& before);
  void DrawMarks(HDC hdc, const RECT& update);

  double minValue_ = 0;
  double maxValue_ = 100;
  double value_ = 50;
  // With the defaults the first threshold equals the value, 50 in a range of 0 to 100, so its mark
  // has the size of the shape itself. The second, at 60, lies outside it.
  double threshold_ = 50;
  double threshold2_ = 60;
  SHORT shape_ = 0;
  SHORT borderWidth_ = 1;
  SHORT thresholdWidth_ = 1;
  LONG thresholdStyle_ = 0;
  // COLORREF keeps red in the low byte, so 0xFF0000 is blue, 0x00FF00 green and 0x0000FF red.
  COLORREF color_ = 0xFF0000;
  COLORREF fillColor_ = 0x00FF00;
  COLORREF borderColor_ = 0x0000FF;
  COLORREF thresholdColor_ = 0;
  // The second mark has its own colour, flag and value, but there is just one width, one style and
  // one background colour for the two marks.
  COLORREF threshold2Color_ = 0;
  COLORREF thresholdBkColor_ = 0xFFFFFF;
  LONG showThreshold_ = 0;
  LONG showThreshold2_ = 0;
  CPen pen_;
  CPen pen2_;
  // The three rectangles start empty and mean nothing until the shape and marks have first been
  // computed for a placed control.
  RECT shapeRect_{};
  RECT mark_{};
  RECT mark2_{};
  CRgn background_;
  CRgn ring_;
  CRgn inside_;
};
