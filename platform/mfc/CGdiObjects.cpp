// The members of the GDI object wrappers that need a device context or
// another wrapper.
#include <cstdlib>

#include "mfc/CBitmap.h"
#include "mfc/CBrush.h"
#include "mfc/CDC.h"
#include "mfc/CFont.h"

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  return Attach(::CreatePatternBrush(static_cast<HBITMAP>(SafeHandle(bitmap))));
}

BOOL CBrush::CreateSysColorBrush(int index) {
  if (!Attach(::GetSysColorBrush(index))) return FALSE;
  // System colour brushes are stock objects: deleting them does nothing.
  return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(SafeHdc(dc), width, height));
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc) {
  LOGFONT font{};
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfHeight = pointSize;
  if (faceName) {
    const size_t length = std::min<size_t>(std::char_traits<char16_t>::length(faceName), LF_FACESIZE - 1);
    std::char_traits<char16_t>::copy(font.lfFaceName, faceName, length);
  }
  return CreatePointFontIndirect(&font, dc);
}

// lfHeight comes in tenths of a point: it becomes device pixels at the
// screen's resolution, then the DC's logical units.
BOOL CFont::CreatePointFontIndirect(const LOGFONT* font, CDC* dc) {
  LOGFONT copy = *font;
  HDC hdc = SafeHdc(dc);
  const int dpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
  POINT height{0, (copy.lfHeight * dpi + 360) / 720};
  POINT origin{0, 0};
  if (hdc) {
    ::DPtoLP(hdc, &height, 1);
    ::DPtoLP(hdc, &origin, 1);
  }
  copy.lfHeight = -std::abs(static_cast<int>(height.y - origin.y));
  return CreateFontIndirect(&copy);
}
