/*
 * Draws a numeric scale with ticks, labels, a bar at the current value and two thresholds that the
 * mouse can drag. LayOut divides the bounds into a tick area and a label band, derives the pixels
 * per unit, has ComputeSteps choose the steps and places bar and thumbs; OnDraw paints from that
 * stored geometry. PositionOf and ValueAt convert between values and pixels and have to stay each
 * other's inverse. Mouse moves set the hover flags, a button press turns a set flag into a drag,
 * and Drag writes the threshold and fires the change event.
 */
#include "controls/Scalora/CQZScalora2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "com/DispatchBind.h"
#include "gdi/Gdi.h"
#include "win32/User.h"

namespace {

// Shared by every scale of the process: a drag belongs to the mouse, and
// the capture keeps it to one control at a time.
bool dragging = false;
// 0 before any drag, then 1 or 2 for the thumb. It outlives the drag, because OnDraw and Hover use
// it to settle which of two overlapping thumbs comes first.
int lastDragged = 0;

// Stock properties first, then the control's own ids as in kMembers. Min, Max and the other
// read-only properties are not listed.
constexpr DISPID kPropertyMap[] = {DISPID_BACKCOLOR, DISPID_FORECOLOR, DISPID_BORDERWIDTH, DISPID_BORDERCOLOR,
                                   DISPID_BORDERVISIBLE, DISPID_FONT, DISPID_DRAWWIDTH, DISPID_FILLCOLOR,
                                   3, 4, 5, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19, 26, 27, 28, 29, 31};

// The decimal exponent as the scale counts it: below 1 it multiplies by
// ten until the product exceeds 1, so exact powers of ten below 1 come out
// one lower than their logarithm.
int DecimalExponent(double x) {
  // Written as a negation so that NaN is caught along with zero and negatives. Infinity has to go
  // as well: divided by ten it stays infinite, and the first loop would never end.
  if (!(x > 0) || !std::isfinite(x)) return 0;
  int exponent = 0;
  if (x >= 1) {
    for (; x >= 10; x /= 10) ++exponent;
    return exponent;
  }
  // 0.5 becomes 5 after one round and gives -1; 0.1 becomes exactly 1, goes round again and gives
  // -2.
  do {
    x *= 10;
    --exponent;
  } while (x <= 1 && exponent > -400);
  return exponent;
}

// A step candidate: 1, 2 or 5 times a power of ten.
struct Candidate {
  int mantissa;
  int exponent;
  double Value() const { return mantissa * std::pow(10.0, exponent); }
  // Walks the series 5, 2, 1, 0.5, 0.2 and so on; Larger walks it the other way.
  Candidate Smaller() const {
    if (mantissa == 5) return {2, exponent};
    if (mantissa == 2) return {1, exponent};
    return {5, exponent - 1};
  }
  Candidate Larger() const {
    if (mantissa == 1) return {2, exponent};
    if (mantissa == 2) return {5, exponent};
    return {1, exponent + 1};
  }
};

// Enough refinements for any range a double holds; a search never runs
// past it even with a degenerate pixel size.
constexpr int kMaxSearch = 700;

// Returns the object selected before, which has to be selected again before the new one is
// deleted.
HGDIOBJ Select(HDC hdc, HGDIOBJ object) { return SelectObject(hdc, object); }

}  // namespace

CQZScalora2::CQZScalora2() : Control(CLSID_QZScalora2, DIID__IQZScalora2Events, kPropertyMap) {}

// A font that is already set is kept. Otherwise the container's ambient font is used, or a
// built-in default if it offers none.
void CQZScalora2::OnSiteSet() {
  if (stock_.font) return;
  com::FontDescription font;
  if (!AmbientFont(&font)) font = {u"times new roman", 14, 700, true, 0};
  IFontDisp* created = nullptr;
  // Attach takes over the reference that creation returned without adding another.
  if (SUCCEEDED(com::CreateFontDisp(font, &created))) stock_.font.Attach(created);
}

HRESULT CQZScalora2::put_ThumbEnabled(LONG enabled) { return PutEnabled(thumbEnabled_, enabled, isThumb_); }
HRESULT CQZScalora2::put_Thumb2Enabled(LONG enabled) { return PutEnabled(thumb2Enabled_, enabled, isThumb2_); }

// Shared by both thumbs. Hover no longer updates the flag of a disabled thumb, and a button press
// starts a drag on the flag alone, so a flag left set would let the disabled thumb be dragged.
HRESULT CQZScalora2::PutEnabled(LONG& field, LONG value, bool& over) {
  if (field == value) return S_OK;
  field = value;
  if (value == 0) over = false;
  SetDirty();
  return S_OK;
}

// Writing the step stores nothing: the layout chooses it.
HRESULT CQZScalora2::put_Step(DOUBLE step) {
  if (step != step_) Repaint();
  return S_OK;
}

HRESULT CQZScalora2::put_MinStepPix(SHORT pixels) { return PutAndRepaint(minStepPix_, pixels); }

HRESULT CQZScalora2::PutAndLayOut(SHORT& field, SHORT value) {
  if (field == value) return S_OK;
  field = value;
  SetDirty();
  LayOut();
  Repaint();
  return S_OK;
}

// The last argument tells whether the coloured part is visible; while it is hidden the colour is
// stored without a repaint.
HRESULT CQZScalora2::PutColor(COLORREF& field, LONG color, LONG shown) {
  if (field == static_cast<COLORREF>(color)) return S_OK;
  field = static_cast<COLORREF>(color);
  SetDirty();
  if (shown != 0) Repaint();
  return S_OK;
}

HRESULT CQZScalora2::PutWidth(SHORT& field, SHORT width, LONG shown) {
  // Clamped before the comparison, so that writing -3 over a stored 0 counts as no change.
  width = std::max<SHORT>(width, 0);
  if (field == width) return S_OK;
  field = width;
  SetDirty();
  if (shown != 0) Repaint();
  return S_OK;
}

HRESULT CQZScalora2::put_Threshold(DOUBLE threshold) { return PutThreshold(threshold_, threshold, thumb_); }
HRESULT CQZScalora2::put_Threshold2(DOUBLE threshold) { return PutThreshold(threshold2_, threshold, thumb2_); }

// A threshold outside the range is accepted; its rectangle is then empty and the thumb is not
// drawn until a range includes it. Without a window the rectangle waits for LayOut.
HRESULT CQZScalora2::PutThreshold(double& field, double value, RECT& thumb) {
  if (field == value) return S_OK;
  field = value;
  SetDirty();
  if (HasWindow()) thumb = ThumbRect(value);
  Repaint();
  return S_OK;
}

HRESULT CQZScalora2::put_Value(DOUBLE value) {
  if (value_ == value) return S_OK;
  value_ = value;
  SetDirty();
  if (showSignal_ != 1) return S_OK;
  if (!HasWindow()) {
    Repaint();
    return S_OK;
  }
  // The old place is invalidated before signal_ is overwritten and the new one after it, so that
  // the bar is both removed and redrawn. UpdateNow paints without waiting for the message loop.
  InvalidateRect(Window(), &signal_, FALSE);
  signal_ = SignalRect();
  InvalidateRect(Window(), &signal_, FALSE);
  UpdateNow();
  return S_OK;
}

HRESULT CQZScalora2::get_ShowSignal(LONG* show) {
  if (show == nullptr) return E_POINTER;
  if (showSignal_ == 1 && HasWindow()) signal_ = SignalRect();
  *show = showSignal_ == 1;
  return S_OK;
}

HRESULT CQZScalora2::put_ShowSignal(LONG show) {
  if (showSignal_ == show) return S_OK;
  showSignal_ = show;
  // The bar's place is kept only while it shows; it is taken up again here.
  if (show == 1 && HasWindow()) signal_ = SignalRect();
  SetDirty();
  Repaint();
  return S_OK;
}

// An empty range has no scale: it is refused and the range kept.
HRESULT CQZScalora2::SetMinMax(DOUBLE minVal, DOUBLE maxVal) {
  if (minVal == min_ && maxVal == max_) return S_OK;
  if (minVal == maxVal || !std::isfinite(minVal) || !std::isfinite(maxVal)) return E_INVALIDARG;
  // Bounds given in reverse are swapped: (10, 0) becomes 0 to 10. The rest of the code relies on
  // min_ < max_, for instance when dividing by their difference.
  min_ = std::min(minVal, maxVal);
  max_ = std::max(minVal, maxVal);
  rangeExponent_ = DecimalExponent(max_ - min_);
  // A provisional value; ComputeSteps replaces it with the exponent of the label step it picks.
  labelExponent_ = rangeExponent_ - 2;
  LayOut();
  Repaint();
  return S_OK;
}

// Both ends are inset by half a label so that the outer labels fit. With scale_.left 60, a label
// box 39 wide, min_ 0 and 5 pixels per unit, value 20 lies at 60 + 19 + 100 = 179. Vertical scales
// count upwards from the bottom.
int CQZScalora2::PositionOf(double value) const {
  const int offset = static_cast<int>(std::trunc((value - min_) * pixelsPerUnit_));
  return Horizontal() ? scale_.left + labelBox_.cx / 2 + offset : scale_.bottom - labelBox_.cy / 2 - offset;
}

// Pixel 179 of the example at PositionOf gives (179 - 19 - 60) / 5 = 20 again. pixelsPerUnit_ must
// not be 0; Drag tests this before calling.
double CQZScalora2::ValueAt(POINT point) const {
  if (Horizontal()) return (point.x - labelBox_.cx / 2 - scale_.left) / pixelsPerUnit_ + min_;
  return (scale_.bottom - labelBox_.cy / 2 - point.y) / pixelsPerUnit_ + min_;
}

// Does nothing without a window. The order matters: the areas give pixelsPerUnit_, the steps
// depend on it, and the bar and thumb rectangles depend on all of these.
void CQZScalora2::LayOut() {
  if (!HasWindow()) return;
  labelBox_ = {39, 13};
  const RECT bounds = Bounds();
  scale_ = {bounds.left + margin_, bounds.top + margin_, bounds.right - margin_, bounds.bottom - margin_};
  band_ = scale_;
  const bool horizontal = Horizontal();
  // Margins that use up the whole length leave both areas empty, and the drawing code skips empty
  // areas.
  if (horizontal ? scale_.left >= scale_.right : scale_.top >= scale_.bottom) {
    SetRectEmpty(&scale_);
    SetRectEmpty(&band_);
  } else {
    // One label plus the gap on either side. Each case below takes this much from one side of the
    // tick area and trims the band to it, without letting the band grow past the margins.
    const int space = (horizontal ? labelBox_.cy : labelBox_.cx) + 2 * labelGap_;
    switch (labelPos_) {
      case 0:
        band_.right = std::min<LONG>(band_.right, band_.left + space);
        scale_.left += space;
        break;
      case 1:
        band_.bottom = std::min<LONG>(band_.bottom, band_.top + space);
        scale_.top += space;
        break;
      case 2:
        band_.left = std::max<LONG>(band_.left, band_.right - space);
        scale_.right -= space;
        break;
      default:
        band_.top = std::max<LONG>(band_.top, band_.bottom - space);
        scale_.bottom -= space;
        break;
    }
  }
  const int length = horizontal ? (scale_.right - scale_.left) - labelBox_.cx : (scale_.bottom - scale_.top) - labelBox_.cy;
  // At least 1 pixel is assumed, so the scale factor stays positive when the control is too small
  // for a label.
  pixelsPerUnit_ = std::max(length, 1) / (max_ - min_);
  ComputeSteps();
  if (showSignal_ == 1) signal_ = SignalRect();
  thumb_ = ThumbRect(threshold_);
  thumb2_ = ThumbRect(threshold2_);
}

// Picks the smallest label step that is at least one label box and MinStepPix long, then the
// finest tick step within it. For 0 to 100 at 5 pixels per unit, with a 39 pixel label and
// MinStepPix 5, the label step goes 50, 20, 10 and stops, as 5 would take only 25 pixels. Ticks go
// from 10 to 5 to 1, and 0.5 is too fine.
void CQZScalora2::ComputeSteps() {
  const int least = std::max<int>(Horizontal() ? labelBox_.cx : labelBox_.cy, minStepPix_);
  const auto fits = [this](const Candidate& c, int pixels) { return std::trunc(c.Value() * pixelsPerUnit_) >= pixels; };
  // The search starts at half the range's power of ten: 50 for a range of 100. If even that is too
  // narrow, it climbs from 100 instead.
  Candidate label{5, rangeExponent_ - 1};
  if (fits(label, least)) {
    for (int i = 0; i < kMaxSearch && fits(label.Smaller(), least); ++i) label = label.Smaller();
  } else {
    label = {1, rangeExponent_};
    for (int i = 0; i < kMaxSearch && label.Value() * pixelsPerUnit_ < least; ++i) label = label.Larger();
  }
  labelStep_ = label.Value();
  // Ticks refine the label step: 1 to 5 of the next power down, 2 to 1,
  // and a 5 to 1 the first time but to 2 every later time.
  Candidate tick = label;
  // Each label must fall on a tick. Labels every 5 with ticks every 2 would miss 5 and 15, so the
  // first 5 is split into ones. Further down, steps such as 0.2 divide the label step again.
  bool refinedFive = false;
  for (int i = 0; i < kMaxSearch; ++i) {
    Candidate finer = tick.Smaller();
    if (tick.mantissa == 5) {
      finer = {refinedFive ? 2 : 1, tick.exponent};
      refinedFive = true;
    }
    if (!fits(finer, minStepPix_)) break;
    tick = finer;
  }
  step_ = tick.Value();
  // DrawLabels takes the number of decimals from this: a step of 0.5 gives -1 and one decimal, 0.1
  // gives -2 and two.
  labelExponent_ = DecimalExponent(labelStep_);
}

RECT CQZScalora2::SignalRect() const {
  // An empty rectangle stands for a value off the scale, and OnDraw tests for it before filling.
  if (value_ < min_ || value_ > max_) return {};
  const int p = PositionOf(value_);
  if (Horizontal()) return {p - 4, scale_.top, p + 4, scale_.bottom};
  return {scale_.left, p - 4, scale_.right, p + 4};
}

// A thumb crosses the tick area and the label band.
RECT CQZScalora2::ThumbRect(double threshold) const {
  if (threshold < min_ || threshold > max_) return {};
  const int p = PositionOf(threshold);
  const RECT bounds = Bounds();
  if (Horizontal()) return {p - 2, bounds.top + margin_, p + 2, bounds.bottom - margin_};
  return {bounds.left + margin_, p - 2, bounds.right - margin_, p + 2};
}

// Without a window there is no rectangle to invalidate, so the whole control is repainted through
// the frame.
void CQZScalora2::RepaintRect(const RECT& rect) {
  if (!HasWindow()) {
    Repaint();
    return;
  }
  InvalidateRect(Window(), &rect, FALSE);
}

void CQZScalora2::OnDraw(HDC hdc, const RECT& bounds) {
  HBRUSH back = CreateSolidBrush(stock_.backColor);
  // With no border the stock null pen is used. It belongs to the system, which is why the pen is
  // deleted at the end only when the border is visible.
  HPEN frame = stock_.borderVisible ? CreatePen(PS_SOLID, stock_.borderWidth, stock_.borderColor)
                                    : static_cast<HPEN>(GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = Select(hdc, back);
  HGDIOBJ oldPen = Select(hdc, frame);
  // Paints the whole background, which is why OnMessage can answer WM_ERASEBKGND without erasing.
  Rectangle(hdc, bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1);
  DrawLabels(hdc);
  if (showSignal_ != 0 && !IsRectEmpty(&signal_)) {
    HBRUSH signal = CreateSolidBrush(signalColor_);
    FillRect(hdc, &signal_, signal);
    DeleteObject(signal);
  }
  // The thumb dragged last lies on top.
  const bool secondOnTop = lastDragged == 2;
  if (!secondOnTop && showThumb2_ != 0) DrawThumb(hdc, thumb2_, thumb2Color_);
  if (showThumb_ != 0) DrawThumb(hdc, thumb_, thumbColor_);
  if (secondOnTop && showThumb2_ != 0) DrawThumb(hdc, thumb2_, thumb2Color_);
  // The former brush and pen go back in first, since GDI objects must not be deleted while
  // selected.
  Select(hdc, oldBrush);
  Select(hdc, oldPen);
  DeleteObject(back);
  if (stock_.borderVisible) DeleteObject(frame);
}

void CQZScalora2::DrawLabels(HDC hdc) {
  // Before the first layout there may be no steps yet. The negated tests reject NaN too, and a
  // step of 0 would divide by zero below.
  if (!(step_ > 0) || !(labelStep_ > 0)) return;
  HFONT font = nullptr;
  com::FontDescription description;
  if (stock_.font && com::ReadFont(stock_.font, &description)) {
    const LOGFONT logFont = com::LogFontOf(description);
    font = CreateFontIndirect(&logFont);
  }
  HGDIOBJ oldFont = font != nullptr ? Select(hdc, font) : nullptr;
  SetTextColor(hdc, stock_.foreColor);
  SetBkColor(hdc, stock_.backColor);
  SetBkMode(hdc, OPAQUE);
  // Both tables are indexed by the label side that LayOut switches on: left, top, right, bottom.
  // Text is anchored to the band edge nearest the ticks, one gap away from it.
  const UINT align[] = {TA_RIGHT | TA_TOP, TA_LEFT | TA_BOTTOM, TA_LEFT | TA_TOP, TA_LEFT | TA_TOP};
  const int anchor[] = {band_.right - labelGap_, band_.bottom - labelGap_, band_.left + labelGap_, band_.top + labelGap_};
  const int side = std::clamp<int>(labelPos_, 0, 3);
  SetTextAlign(hdc, align[side]);
  HPEN tickPen = CreatePen(PS_SOLID, stock_.drawWidth, stock_.fillColor);
  HGDIOBJ oldPen = Select(hdc, tickPen);

  char format[8] = "%.1f";
  if (labelExponent_ < 0) format[2] = std::to_string(-labelExponent_)[0];
  // The first multiple of the step inside the range. trunc rounds towards zero, so a negative
  // minimum is already right: -7 with step 5 gives -5, while 7 gives 5, which is too low and moves
  // on to 10.
  const auto first = [this](double step) {
    double t = std::trunc(min_ / step) * step;
    return t < min_ ? t + step : t;
  };
  double t = first(step_);
  double l = first(labelStep_);
  const double tolerance = labelStep_ / 1000;
  const bool horizontal = Horizontal();
  // The count bounds the loop even if a step is too small, next to t, to change it.
  for (int i = 0; t <= max_ && i < 100000; ++i, t += step_) {
    const int p = PositionOf(t);
    if (!IsRectEmpty(&scale_)) {
      if (horizontal) {
        MoveToEx(hdc, p, scale_.top, nullptr);
        LineTo(hdc, p, scale_.bottom);
      } else {
        MoveToEx(hdc, scale_.left, p, nullptr);
        LineTo(hdc, scale_.right, p);
      }
    }
    // t and l come from repeated additions and may differ by rounding, so a tick is labelled when
    // it lies within a thousandth of a label step of l.
    if (IsRectEmpty(&band_) || std::fabs(t - l) >= tolerance) continue;
    char text[64];
    if (labelExponent_ >= 0) {
      std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(t));
    } else {
      std::snprintf(text, sizeof(text), format, t);
    }
    const std::u16string label(text, text + std::char_traits<char>::length(text));
    const int length = static_cast<int>(label.size());
    if (horizontal) {
      // Measured with the selected font, so that the label is centred under or over its tick.
      SIZE extent{};
      GetTextExtentPoint32(hdc, label.c_str(), length, &extent);
      TextOut(hdc, p - extent.cx / 2, anchor[side], label.c_str(), length);
    } else {
      TextOut(hdc, anchor[side], p - 5, label.c_str(), length);
    }
    // Counts from the tick just drawn, so that rounding error does not build up between the two
    // series.
    l = t + labelStep_;
  }
  Select(hdc, oldPen);
  DeleteObject(tickPen);
  if (font != nullptr) {
    Select(hdc, oldFont);
    DeleteObject(font);
  }
}

// Thumbs are drawn 4 pixels wide whatever their width properties hold.
void CQZScalora2::DrawThumb(HDC hdc, const RECT& rect, COLORREF color) {
  // Empty when the threshold lies outside the range.
  if (IsRectEmpty(&rect)) return;
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ oldBrush = Select(hdc, brush);
  HGDIOBJ oldPen = Select(hdc, GetStockObject(BLACK_PEN));
  Rectangle(hdc, rect.left, rect.top, rect.right, rect.bottom);
  Select(hdc, oldPen);
  Select(hdc, oldBrush);
  DeleteObject(brush);
}

// Returning true ends the handling; false passes the message on. The point is read from lParam up
// front and means something only for the mouse messages that use it.
bool CQZScalora2::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  const POINT at = MousePoint(lParam);
  const auto fire = [this, at](DISPID id) {
    FireEvent(id, {_variant_t(static_cast<LONG>(at.x)), _variant_t(static_cast<LONG>(at.y))});
  };
  *result = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      fire(kScaloraClickLeft);
      // The flags come from the last Hover. The capture keeps the moves coming while the pointer
      // is outside the window.
      if (isThumb_ || isThumb2_) {
        SetCapture(Window());
        dragging = true;
        lastDragged = isThumb_ ? 1 : 2;
      }
      return true;
    case WM_LBUTTONUP:
    case WM_DESTROY:
      // WM_DESTROY ends a drag as well, since the flag is shared and would otherwise stay set for
      // other scales. It still returns false, so that the frame sees the message too.
      if (dragging) {
        ReleaseCapture();
        dragging = false;
      }
      return message == WM_LBUTTONUP;
    case WM_RBUTTONDOWN:
      fire(kScaloraClickRight);
      return true;
    case WM_RBUTTONUP:
      return true;
    case WM_LBUTTONDBLCLK:
      fire(kScaloraDblClick);
      return true;
    case WM_MOUSEMOVE:
      OnMouseMove(at);
      return true;
    case WM_ERASEBKGND:
      *result = 1;
      return true;
    default:
      return false;
  }
}

// Hover does not run during a drag, so the flags keep naming the same thumb even when the pointer
// crosses the other one.
void CQZScalora2::OnMouseMove(POINT point) {
  if (dragging) {
    Drag(point);
  } else {
    Hover(point);
  }
}

void CQZScalora2::Drag(POINT point) {
  if (!(pixelsPerUnit_ > 0)) return;
  // Past either end of the scale the thumb stops at min_ or max_.
  const double value = std::clamp(ValueAt(point), min_, max_);
  double& threshold = isThumb_ ? threshold_ : threshold2_;
  RECT& thumb = isThumb_ ? thumb_ : thumb2_;
  if (value == threshold) return;
  threshold = value;
  SetDirty();
  // The old place is invalidated before the rectangle changes and the new one after. UpdateNow
  // shows the move before the event is fired, so the host's handler finds the picture and the
  // property up to date.
  RepaintRect(thumb);
  thumb = ThumbRect(value);
  RepaintRect(thumb);
  UpdateNow();
  FireEvent(kScaloraChanged, {_variant_t(static_cast<LONG>(0))});
}

// Only thumbs that are both shown and enabled are tested.
void CQZScalora2::Hover(POINT point) {
  const bool first = showThumb_ != 0 && thumbEnabled_ != 0;
  const bool second = showThumb2_ != 0 && thumb2Enabled_ != 0;
  if (!first && !second) return;
  // Widens the grip by 2 pixels on each side along the scale: a thumb at 179 spans 177 to 181, and
  // the pointer catches it from 175 to 182.
  const auto over = [this, point](RECT rect) {
    if (Horizontal()) {
      InflateRect(&rect, 2, 0);
    } else {
      InflateRect(&rect, 0, 2);
    }
    return PtInRect(&rect, point) != FALSE;
  };
  if (first) isThumb_ = over(thumb_);
  if (second) isThumb2_ = over(thumb2_);
  // Where both are hit, the thumb dragged last wins, the same one OnDraw puts on top. Before any
  // drag both flags stay set, and the button press takes the first thumb.
  if (isThumb_ && isThumb2_) {
    if (lastDragged == 1) isThumb2_ = false;
    if (lastDragged == 2) isThumb_ = false;
  }
}

namespace {

using S = CQZScalora2;

// Serves reading and writing of Font, which passes an object and not a plain value. Writing
// accepts only an object that supports IFontDisp.
HRESULT InvokeFont(S& control, com::DispatchCall& call) {
  if (!call.IsPut()) {
    IFontDisp* font = nullptr;
    control.get_Font(&font);
    VARIANT result;
    VariantInit(&result);
    result.vt = VT_DISPATCH;
    result.pdispVal = font;
    call.SetResult(result);
    return S_OK;
  }
  VARIANT value;
  VariantInit(&value);
  HRESULT hr = call.PutValue(VT_DISPATCH, &value);
  if (FAILED(hr)) return hr;
  // The query takes a reference of its own, so the variant can be cleared before the font is used.
  CComQIPtr<IFontDisp> font(value.pdispVal);
  VariantClear(&value);
  if (!font) return E_INVALIDARG;
  return control.putref_Font(font);
}

// One table entry covers get, put and put by reference; InvokeFont tells reading from writing
// through IsPut.
constexpr WORD kGetPut = DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;

// Automation clients bind to these names and ids, so existing ids must keep their meaning.
// Horizontal, Min, Max, IsThumb and IsThumb2 can only be read; the range is changed through
// SetMinMax, which sets both ends together.
const com::DispatchMember<S> kMembers[] = {
    com::PropGet<&S::get_BackColor>(u"BackColor", DISPID_BACKCOLOR),
    com::PropPut<&S::put_BackColor>(u"BackColor", DISPID_BACKCOLOR),
    com::PropGet<&S::get_ForeColor>(u"ForeColor", DISPID_FORECOLOR),
    com::PropPut<&S::put_ForeColor>(u"ForeColor", DISPID_FORECOLOR),
    com::PropGet<&S::get_BorderWidth>(u"BorderWidth", DISPID_BORDERWIDTH),
    com::PropPut<&S::put_BorderWidth>(u"BorderWidth", DISPID_BORDERWIDTH),
    com::PropGet<&S::get_BorderColor>(u"BorderColor", DISPID_BORDERCOLOR),
    com::PropPut<&S::put_BorderColor>(u"BorderColor", DISPID_BORDERCOLOR),
    com::PropGet<&S::get_BorderVisible, VT_BOOL>(u"BorderVisible", DISPID_BORDERVISIBLE),
    com::PropPut<&S::put_BorderVisible>(u"BorderVisible", DISPID_BORDERVISIBLE),
    {u"Font", DISPID_FONT, kGetPut, nullptr, &InvokeFont},
    com::PropGet<&S::get_DrawWidth>(u"DrawWidth", DISPID_DRAWWIDTH),
    com::PropPut<&S::put_DrawWidth>(u"DrawWidth", DISPID_DRAWWIDTH),
    com::PropGet<&S::get_FillColor>(u"FillColor", DISPID_FILLCOLOR),
    com::PropPut<&S::put_FillColor>(u"FillColor", DISPID_FILLCOLOR),
    com::PropGet<&S::get_Horizontal>(u"Horizontal", 1),
    com::PropGet<&S::get_ThumbEnabled>(u"ThumbEnabled", 3),
    com::PropPut<&S::put_ThumbEnabled>(u"ThumbEnabled", 3),
    com::PropGet<&S::get_Step>(u"Step", 4),
    com::PropPut<&S::put_Step>(u"Step", 4),
    com::PropGet<&S::get_MinStepPix>(u"MinStepPix", 5),
    com::PropPut<&S::put_MinStepPix>(u"MinStepPix", 5),
    com::PropGet<&S::get_Margin>(u"Margin", 7),
    com::PropPut<&S::put_Margin>(u"Margin", 7),
    com::PropGet<&S::get_LabelPos>(u"LabelPos", 8),
    com::PropPut<&S::put_LabelPos>(u"LabelPos", 8),
    com::PropGet<&S::get_Threshold>(u"Threshold", 12),
    com::PropPut<&S::put_Threshold>(u"Threshold", 12),
    com::PropGet<&S::get_Value>(u"Value", 13),
    com::PropPut<&S::put_Value>(u"Value", 13),
    com::PropGet<&S::get_SignalColor>(u"SignalColor", 14),
    com::PropPut<&S::put_SignalColor>(u"SignalColor", 14),
    com::PropGet<&S::get_ThumbColor>(u"ThumbColor", 15),
    com::PropPut<&S::put_ThumbColor>(u"ThumbColor", 15),
    com::PropGet<&S::get_ThumbWidth>(u"ThumbWidth", 16),
    com::PropPut<&S::put_ThumbWidth>(u"ThumbWidth", 16),
    com::PropGet<&S::get_ShowThumb>(u"ShowThumb", 17),
    com::PropPut<&S::put_ShowThumb>(u"ShowThumb", 17),
    com::PropGet<&S::get_ShowSignal>(u"ShowSignal", 18),
    com::PropPut<&S::put_ShowSignal>(u"ShowSignal", 18),
    com::PropGet<&S::get_LabelGap>(u"LabelGap", 19),
    com::PropPut<&S::put_LabelGap>(u"LabelGap", 19),
    com::PropGet<&S::get_Min>(u"Min", 20),
    com::PropGet<&S::get_Max>(u"Max", 21),
    com::Method<&S::SetMinMax>(u"SetMinMax", 23),
    com::PropGet<&S::get_IsThumb>(u"IsThumb", 24),
    com::PropGet<&S::get_LabelMargin>(u"LabelMargin", 25),
    com::PropPut<&S::put_LabelMargin>(u"LabelMargin", 25),
    com::PropGet<&S::get_Thumb2Enabled>(u"Thumb2Enabled", 26),
    com::PropPut<&S::put_Thumb2Enabled>(u"Thumb2Enabled", 26),
    com::PropGet<&S::get_Thumb2Color>(u"Thumb2Color", 27),
    com::PropPut<&S::put_Thumb2Color>(u"Thumb2Color", 27),
    com::PropGet<&S::get_Thumb2Width>(u"Thumb2Width", 28),
    com::PropPut<&S::put_Thumb2Width>(u"Thumb2Width", 28),
    com::PropGet<&S::get_ShowThumb2>(u"ShowThumb2", 29),
    com::PropPut<&S::put_ShowThumb2>(u"ShowThumb2", 29),
    com::PropGet<&S::get_IsThumb2>(u"IsThumb2", 30),
    com::PropGet<&S::get_Threshold2>(u"Threshold2", 31),
    com::PropPut<&S::put_Threshold2>(u"Threshold2", 31),
};

}  // namespace

std::span<const com::DispatchMember<CQZScalora2>> CQZScalora2::DispatchMembers(std::type_identity<IQZScalora2>) {
  return kMembers;
}
