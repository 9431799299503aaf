// TextOut, ExtTextOut and text measurement.
#include <cairo.h>

#include <cmath>
#include <string_view>

#include "gdi/PenStroke.h"
#include "gdi/TextLine.h"

using namespace gdi;

namespace {

// A negative length means the text runs to its terminator; null text is empty whatever the length.
std::u16string_view View(LPCTSTR text, int length) {
  if (!text) return {};
  return length < 0 ? std::u16string_view(text) : std::u16string_view(text, static_cast<size_t>(length));
}

// Where the text cell starts relative to the reference point, from the
// DC's text alignment.
PointF CellOffset(UINT align, const TEXTMETRIC& tm, int width) {
  PointF offset{0, 0};
  // The alignment values share bits: TA_CENTER (6) contains TA_RIGHT (2), and TA_BASELINE (24)
  // contains TA_BOTTOM (8). The wider value must be compared whole and first, or right-aligned
  // text would pass for centred.
  if ((align & TA_CENTER) == TA_CENTER) {
    offset.x = -width / 2;
  } else if (align & TA_RIGHT) {
    offset.x = -width;
  }
  if ((align & TA_BASELINE) == TA_BASELINE) {
    offset.y = -tm.tmAscent;
  } else if (align & TA_BOTTOM) {
    offset.y = -tm.tmHeight;
  }
  return offset;
}

BOOL WriteText(HDC hdc, int x, int y, UINT options, const RECT* rect, std::u16string_view text, const INT* dx) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  DcState& state = dc->State();
  const auto face = dc->Face();
  const bool updateCp = (state.textAlign & TA_UPDATECP) != 0;
  // With TA_UPDATECP the caller's x and y are ignored and the text starts from the DC's current
  // position.
  const POINT reference = dc->ToDevice(updateCp ? state.position : POINT{x, y});

  std::vector<INT> advances;
  TextLineStyle style;
  style.opaque = state.bkMode == OPAQUE;
  // Advances come in logical units and are rounded to pixels one by one, so the rounding adds up:
  // at scale 1.5, two advances of 5 become 8 + 8 = 16 pixels, not 15. The style borrows the
  // vector's storage, so it is set after the last push_back.
  if (dx) {
    for (size_t i = 0; i < text.size(); ++i) advances.push_back(static_cast<INT>(std::lround(dx[i] * std::abs(dc->ScaleX()))));
    style.advances = advances.data();
  }
  const int width = LineWidth(*face, text, style);
  const PointF offset = CellOffset(state.textAlign, face->Metrics(), width);

  Painter painter(*dc);
  if (painter.Empty()) return TRUE;
  const RECT box = rect ? dc->ToDeviceRect(*rect) : RECT{};
  // ETO_OPAQUE fills the rectangle whatever the background mode is, and before the text so as not
  // to cover it.
  if (rect && (options & ETO_OPAQUE)) painter.FillRect(box, state.bkColor);
  cairo_t* cr = painter.Cr();
  // The save and restore pair keeps the ETO_CLIPPED clip from outliving this text.
  cairo_save(cr);
  if (rect && (options & ETO_CLIPPED)) {
    cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_clip(cr);
  }
  PaintLine(painter, *face, reference.x, reference.y, offset.x, offset.y, text, style);
  cairo_restore(cr);

  if (updateCp) {
    // The current position moves along the text, away from the alignment
    // point, in logical units.
    const double advance = width / dc->ScaleX();
    // Centred text leaves the position where it was; right-aligned text moves it backwards.
    const double sign = (state.textAlign & TA_CENTER) == TA_CENTER ? 0 : (state.textAlign & TA_RIGHT) ? -1 : 1;
    state.position.x += static_cast<LONG>(std::lround(sign * advance * std::cos(face->Angle())));
    // Device y grows downwards, so text rising at a positive angle lowers y. The scale ratio turns
    // x units into y units: 60 pixels at 90 degrees with scales 2 and 3 give an advance of 30, and
    // 30 * 2 / 3 = 20 units up.
    state.position.y -= static_cast<LONG>(std::lround(sign * advance * std::sin(face->Angle()) * dc->ScaleX() / dc->ScaleY()));
  }
  return TRUE;
}

}  // namespace

BOOL TextOut(HDC hdc, int x, int y, LPCTSTR text, int length) {
  return WriteText(hdc, x, y, 0, nullptr, View(text, length), nullptr);
}

// A length of 0xFFFFFFFF becomes -1 in the cast and so means terminated text.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCTSTR text, UINT length, const INT* dx) {
  return WriteText(hdc, x, y, options, rect, View(text, static_cast<int>(length)), dx);
}

// Measures in pixels, then divides by the scale: 45 pixels at scale 2 give 23. The height is the
// font's, so empty text has one too.
BOOL GetTextExtentPoint32(HDC hdc, LPCTSTR text, int length, SIZE* size) {
  auto dc = LookupDc(hdc);
  if (!dc || !size) return FALSE;
  const auto face = dc->Face();
  const int width = face->Measure(View(text, length));
  size->cx = static_cast<LONG>(std::lround(width / std::abs(dc->ScaleX())));
  size->cy = static_cast<LONG>(std::lround(face->Metrics().tmHeight / std::abs(dc->ScaleY())));
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics) {
  auto dc = LookupDc(hdc);
  if (!dc || !metrics) return FALSE;
  *metrics = dc->Face()->Metrics();
  if (dc->State().mapMode == MM_TEXT) return TRUE;
  // Heights and widths in logical units.
  const double sx = std::abs(dc->ScaleX()), sy = std::abs(dc->ScaleY());
  // Values are rounded separately, so sums may no longer match: at scale 2, height 16, ascent 13
  // and descent 3 become 8, 7 and 2.
  auto scale = [](LONG& value, double by) { value = static_cast<LONG>(std::lround(value / by)); };
  for (LONG* v : {&metrics->tmHeight, &metrics->tmAscent, &metrics->tmDescent, &metrics->tmInternalLeading,
                  &metrics->tmExternalLeading})
    scale(*v, sy);
  scale(metrics->tmAveCharWidth, sx);
  scale(metrics->tmMaxCharWidth, sx);
  return TRUE;
}

int GetTextFace(HDC hdc, int count, LPTSTR faceName) {
  auto dc = LookupDc(hdc);
  if (!dc) return 0;
  const LOGFONT& font = dc->State().font->Log();
  // The search stops at LF_FACESIZE, so a name filling the whole array needs no terminator.
  const std::u16string_view face(font.lfFaceName, std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, u'\0') - font.lfFaceName);
  if (!faceName) return static_cast<int>(face.size()) + 1;
  // Must come before count - 1, which for 0 would wrap to a huge size and lift the limit. For
  // "Courier New", a count of 8 copies 7 characters and answers 7, while a null buffer answers 12,
  // terminator included.
  if (count <= 0) return 0;
  const size_t copied = std::min<size_t>(face.size(), static_cast<size_t>(count - 1));
  std::char_traits<char16_t>::copy(faceName, face.data(), copied);
  faceName[copied] = u'\0';
  return static_cast<int>(copied);
}
