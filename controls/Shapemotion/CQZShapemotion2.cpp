/*
 * Draws a rectangle or ellipse centred in the control, sized by where a value lies between a
 * minimum and a maximum, with up to two outlines at threshold sizes. SizeOf turns a value into a
 * rectangle; ComputeShape and ComputeMarks cache the results as regions and mark rectangles, and
 * OnDraw paints from those caches. A setter therefore stores its field first, then rebuilds the
 * caches or pens that depend on it, then asks for a repaint. A new value invalidates just the area
 * that may look different.
 */
#include "controls/Shapemotion/CQZShapemotion2.h"

#include <algorithm>
#include <cmath>

#include "com/DispatchBind.h"
#include "gdi/Gdi.h"
#include "win32/User.h"

namespace {

// These are dispatch ids from kMembers. Of 1 to 17, only 3 (Value) and 13 (ThresholdBkColor) are
// left out, and the setters of those two do not call SetDirty.
constexpr DISPID kPropertyMap[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17};

// Works on a copy, so the caller's rectangle stays as it is. Each side moves in: {0, 0, 10, 10} by
// 2 gives {2, 2, 8, 8}.
RECT Shrunk(RECT rect, int by) {
  InflateRect(&rect, -by, -by);
  return rect;
}

}  // namespace

// The pens do not depend on the bounds and OnPlaced does not make them, so they are made here. The
// shape is computed again once the control is placed.
CQZShapemotion2::CQZShapemotion2() : Control(CLSID_QZShapemotion2, DIID__IQZShapemotion2Events, kPropertyMap) {
  MakePens();
  ComputeShape();
}

// For a 100 by 100 control and a range of 0 to 100, value 50 gives w = trunc(50.5) = 50, left = 25
// and right = 74. Value 100 gives w = 101, left = 0 and right = 100, the full width. At the
// minimum w is 0, so right falls below left and the rectangle counts as empty.
RECT CQZShapemotion2::SizeOf(double value) const {
  const RECT bounds = Bounds();
  const int width = bounds.right;
  const int height = bounds.bottom;
  // An empty range shows the whole shape above its one value and nothing at
  // or below it.
  double e = maxValue_ != minValue_ ? (value - minValue_) / (maxValue_ - minValue_) : (value > minValue_ ? 1 : 0);
  // std::clamp would let a NaN through, and casting that to int is undefined, so NaN becomes 0
  // first.
  e = std::clamp(std::isnan(e) ? 0.0 : e, 0.0, 1.0);
  const int w = static_cast<int>(std::trunc(e * (width + 1)));
  const int h = static_cast<int>(std::trunc(e * (height + 1)));
  const int left = std::max(width / 2 - w / 2, 0);
  const int top = std::max(height / 2 - h / 2, 0);
  return {left, top, std::min(left + w - 1, width), std::min(top + h - 1, height)};
}

void CQZShapemotion2::ShapeRegion(CRgn& region, const RECT& rect) const {
  // Any nonzero shape is an ellipse, not just 1.
  if (shape_ != 0) {
    region.CreateEllipticRgnIndirect(&rect);
  } else {
    region.CreateRectRgnIndirect(&rect);
  }
}

void CQZShapemotion2::ComputeShape() {
  background_.DeleteObject();
  ring_.DeleteObject();
  inside_.DeleteObject();
  // The early return below leaves this empty, which is how InvalidateChange knows that no shape
  // was drawn.
  SetRectEmpty(&shapeRect_);
  const RECT bounds = Bounds();
  // A rectangular region leaves out its right and bottom edges, so the extra 1 takes in the column
  // at bounds.right and the row at bounds.bottom.
  background_.CreateRectRgn(0, 0, bounds.right + 1, bounds.bottom + 1);
  // CombineRgn needs a destination region that already exists. These empty ones also serve as the
  // result when there is no shape: OnDraw then fills nothing but the background.
  ring_.CreateRectRgn(0, 0, 0, 0);
  inside_.CreateRectRgn(0, 0, 0, 0);
  // The negated comparison makes a NaN value count as no shape when the range is empty.
  const bool noShape = maxValue_ != minValue_ ? value_ <= minValue_ : !(value_ > minValue_);
  if (noShape) return;
  shapeRect_ = SizeOf(value_);
  // Only the ellipse of Shape 1 is widened by a pixel; the other ellipses
  // keep the rectangle of their value, as the threshold marks do.
  if (shape_ == 1) {
    ++shapeRect_.right;
    ++shapeRect_.bottom;
  }
  CRgn outer;
  ShapeRegion(outer, shapeRect_);
  inside_.DeleteObject();
  // With a border width of 0 the inner region equals the outer one, so the ring comes out empty.
  ShapeRegion(inside_, Shrunk(shapeRect_, borderWidth_));
  background_.CombineRgn(&background_, &outer, RGN_DIFF);
  ring_.CombineRgn(&outer, &inside_, RGN_DIFF);
}

void CQZShapemotion2::MakePens() {
  // GDI draws dashed and dotted styles only at width 1, so a wider pen ignores the chosen style
  // and keeps its line inside the mark's rectangle. The style stays stored and applies again at
  // width 1.
  const int style = thresholdWidth_ > 1 ? PS_INSIDEFRAME : thresholdStyle_;
  pen_.DeleteObject();
  pen2_.DeleteObject();
  pen_.CreatePen(style, thresholdWidth_, thresholdColor_);
  pen2_.CreatePen(style, thresholdWidth_, threshold2Color_);
}

void CQZShapemotion2::OnPlaced() {
  // Both shape and marks are measured from the bounds, so both go stale when these change.
  ComputeShape();
  ComputeMarks();
}

void CQZShapemotion2::ComputeMarks() {
  mark_ = SizeOf(threshold_);
  mark2_ = SizeOf(threshold2_);
}

HRESULT CQZShapemotion2::PutRange(double& field, double value) {
  if (field == value) return S_OK;
  field = value;
  SetDirty();
  ComputeShape();
  // Hidden marks follow the range too: showing one later draws it at the
  // size its threshold has now.
  ComputeMarks();
  Repaint();
  return S_OK;
}

HRESULT CQZShapemotion2::put_Value(DOUBLE value) {
  if (value_ == value) return S_OK;
  // Has to be copied before ComputeShape overwrites it, because the old outline must be repainted
  // too.
  const RECT before = shapeRect_;
  value_ = value;
  ComputeShape();
  if (Window() == nullptr) {
    Repaint();
  } else {
    InvalidateChange(before);
  }
  return S_OK;
}

// What may look different is whatever either shape covers, less what lies
// inside the border of both. (Drawn ellipses of two sizes do not nest: a
// pixel of the one's border may lie outside the other, so the ring between
// them alone would leave such pixels behind.)
void CQZShapemotion2::InvalidateChange(const RECT& before) {
  CRgn change;
  ShapeRegion(change, before);
  CRgn now;
  ShapeRegion(now, shapeRect_);
  change.CombineRgn(&change, &now, RGN_OR);
  // If either shape is empty, the two share no interior, so all that the other covers is
  // invalidated.
  if (!IsRectEmpty(&before) && !IsRectEmpty(&shapeRect_)) {
    CRgn kept, keptNow;
    ShapeRegion(kept, Shrunk(before, borderWidth_));
    ShapeRegion(keptNow, Shrunk(shapeRect_, borderWidth_));
    // Leaves the part that is fill colour both before and after. In the 100 by 100 example with
    // Shape 0 and border 1, going from 50 to 60 turns {25, 25, 74, 74} into {20, 20, 79, 79}. {26,
    // 26, 73, 73} is kept, and just the band around it is redrawn.
    kept.CombineRgn(&kept, &keptNow, RGN_AND);
    change.CombineRgn(&change, &kept, RGN_DIFF);
  }
  InvalidateRegion(change);
}

HRESULT CQZShapemotion2::put_Shape(SHORT shape) {
  if (shape_ == shape) return S_OK;
  shape_ = shape;
  SetDirty();
  // The marks need no update: their rectangles do not depend on the shape, and DrawMarks reads
  // shape_ when it draws.
  ComputeShape();
  Repaint();
  return S_OK;
}

HRESULT CQZShapemotion2::put_BorderWidth(SHORT width) {
  // Refuses a bad width before anything changes, so the old border stays in force.
  if (width < 0 || width > 2) return E_INVALIDARG;
  if (borderWidth_ == width) return S_OK;
  borderWidth_ = width;
  SetDirty();
  ComputeShape();
  Repaint();
  return S_OK;
}

HRESULT CQZShapemotion2::PutColor(COLORREF& field, LONG color) {
  return PutAndRepaint(field, static_cast<COLORREF>(color));
}

HRESULT CQZShapemotion2::PutPenColor(COLORREF& field, LONG color) {
  if (field == static_cast<COLORREF>(color)) return S_OK;
  field = static_cast<COLORREF>(color);
  SetDirty();
  // A GDI pen keeps the colour it was created with, so a new colour needs new pens.
  MakePens();
  Repaint();
  return S_OK;
}

HRESULT CQZShapemotion2::put_ThresholdWidth(SHORT width) {
  if (width < 1 || width > 2) return E_INVALIDARG;
  if (thresholdWidth_ == width) return S_OK;
  thresholdWidth_ = width;
  SetDirty();
  MakePens();
  Repaint();
  return S_OK;
}

HRESULT CQZShapemotion2::put_ThresholdStyle(LONG style) {
  // Relies on the pen styles being consecutive, from PS_SOLID (0) to PS_DASHDOTDOT (4). PS_NULL
  // and PS_INSIDEFRAME lie above and are refused.
  if (style < PS_SOLID || style > PS_DASHDOTDOT) return E_INVALIDARG;
  if (thresholdStyle_ == style) return S_OK;
  thresholdStyle_ = style;
  SetDirty();
  MakePens();
  Repaint();
  return S_OK;
}

HRESULT CQZShapemotion2::put_ThresholdBkColor(LONG color) {
  if (thresholdBkColor_ == static_cast<COLORREF>(color)) return S_OK;
  thresholdBkColor_ = static_cast<COLORREF>(color);
  if (showThreshold_ != 0) Repaint();
  return S_OK;
}

HRESULT CQZShapemotion2::PutThreshold(double& field, double value, RECT& mark, LONG shown) {
  if (field == value) return S_OK;
  field = value;
  SetDirty();
  // Updated even while the mark is hidden, so that showing it later needs no new computation.
  mark = SizeOf(value);
  if (shown != 0) Repaint();
  return S_OK;
}

void CQZShapemotion2::OnDraw(HDC hdc, const RECT&) {
  RECT update{};
  GetClipBox(hdc, &update);
  CBrush back(color_), fill(fillColor_), border(borderColor_);
  // The three regions come ready from ComputeShape. The marks are drawn last, since these fills
  // would cover them.
  FillRgn(hdc, background_, back);
  FillRgn(hdc, inside_, fill);
  FillRgn(hdc, ring_, border);
  DrawMarks(hdc, update);
}

void CQZShapemotion2::DrawMarks(HDC hdc, const RECT& update) {
  RECT met{};
  // Only the return value matters here; met is just the output that IntersectRect requires. If no
  // visible mark touches the area being repainted, the device context is left alone.
  const bool first = showThreshold_ != 0 && IntersectRect(&met, &update, &mark_);
  const bool second = showThreshold2_ != 0 && IntersectRect(&met, &update, &mark2_);
  if (!first && !second) return;
  // With the null brush, Ellipse and Rectangle draw just their outline and leave the shape beneath
  // visible.
  HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = SelectObject(hdc, pen_);
  SetBkColor(hdc, thresholdBkColor_);
  // In OPAQUE mode the gaps of a dashed or dotted pen are filled with the background colour set
  // above.
  SetBkMode(hdc, OPAQUE);
  const auto outline = [this, hdc](const RECT& r) {
    if (shape_ != 0) {
      Ellipse(hdc, r.left, r.top, r.right, r.bottom);
    } else {
      Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    }
  };
  if (showThreshold_ != 0) outline(mark_);
  SelectObject(hdc, pen2_);
  if (showThreshold2_ != 0) outline(mark2_);
  // Puts the old pen back so that neither member pen stays selected; MakePens can then delete
  // them, which GDI does not allow for a selected pen.
  SelectObject(hdc, oldPen);
  SelectObject(hdc, oldBrush);
}

bool CQZShapemotion2::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return MouseFrame(message, wParam, lParam, result);
}

namespace {

using S = CQZShapemotion2;

// The get and put entries of a property share one id, and the invocation kind tells them apart.
// Clients may have these ids compiled in, so an existing number must keep its meaning.
const com::DispatchMember<S> kMembers[] = {
    com::PropGet<&S::get_MinValue>(u"MinValue", 1),
    com::PropPut<&S::put_MinValue>(u"MinValue", 1),
    com::PropGet<&S::get_MaxValue>(u"MaxValue", 2),
    com::PropPut<&S::put_MaxValue>(u"MaxValue", 2),
    com::PropGet<&S::get_Value>(u"Value", 3),
    com::PropPut<&S::put_Value>(u"Value", 3),
    com::PropGet<&S::get_Shape>(u"Shape", 4),
    com::PropPut<&S::put_Shape>(u"Shape", 4),
    com::PropGet<&S::get_BorderWidth>(u"BorderWidth", 5),
    com::PropPut<&S::put_BorderWidth>(u"BorderWidth", 5),
    com::PropGet<&S::get_FillColor>(u"FillColor", 6),
    com::PropPut<&S::put_FillColor>(u"FillColor", 6),
    com::PropGet<&S::get_BorderColor>(u"BorderColor", 7),
    com::PropPut<&S::put_BorderColor>(u"BorderColor", 7),
    com::PropGet<&S::get_Color>(u"Color", 8),
    com::PropPut<&S::put_Color>(u"Color", 8),
    com::PropGet<&S::get_ShowThreshold>(u"ShowThreshold", 9),
    com::PropPut<&S::put_ShowThreshold>(u"ShowThreshold", 9),
    com::PropGet<&S::get_ThresholdColor>(u"ThresholdColor", 10),
    com::PropPut<&S::put_ThresholdColor>(u"ThresholdColor", 10),
    com::PropGet<&S::get_ThresholdWidth>(u"ThresholdWidth", 11),
    com::PropPut<&S::put_ThresholdWidth>(u"ThresholdWidth", 11),
    com::PropGet<&S::get_ThresholdStyle>(u"ThresholdStyle", 12),
    com::PropPut<&S::put_ThresholdStyle>(u"ThresholdStyle", 12),
    com::PropGet<&S::get_ThresholdBkColor>(u"ThresholdBkColor", 13),
    com::PropPut<&S::put_ThresholdBkColor>(u"ThresholdBkColor", 13),
    com::PropGet<&S::get_Threshold>(u"Threshold", 14),
    com::PropPut<&S::put_Threshold>(u"Threshold", 14),
    com::PropGet<&S::get_ShowThreshold2>(u"ShowThreshold2", 15),
    com::PropPut<&S::put_ShowThreshold2>(u"ShowThreshold2", 15),
    com::PropGet<&S::get_Threshold2Color>(u"Threshold2Color", 16),
    com::PropPut<&S::put_Threshold2Color>(u"Threshold2Color", 16),
    com::PropGet<&S::get_Threshold2>(u"Threshold2", 17),
    com::PropPut<&S::put_Threshold2>(u"Threshold2", 17),
};

}  // namespace

// The returned span only views the static table, which lives as long as the module, so callers
// have nothing to free.
std::span<const com::DispatchMember<CQZShapemotion2>> CQZShapemotion2::DispatchMembers(
    std::type_identity<IQZShapemotion2>) {
  return kMembers;
}
