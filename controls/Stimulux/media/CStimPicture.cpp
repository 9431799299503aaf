/*
 * Owns a 32-bit surface and the memory DC it is selected into, from constructor to destructor. The
 * constructor can't return an error, so HasSurface must be asked before the picture is used.
 * DrawBitmap then fills the whole surface, and SetColorKey keeps its key as a pixel value.
 */
#include "controls/Stimulux/media/CStimPicture.h"

namespace {

// A top-down 32-bit xRGB DIB section.
HBITMAP MakeSurface(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

}  // namespace

CStimPicture::CStimPicture(int width, int height) {
  if (width <= 0 || height <= 0) return;
  surface_ = MakeSurface(width, height);
  if (surface_ == nullptr) return;
  dc_ = CreateCompatibleDC(nullptr);
  old_ = SelectObject(dc_, surface_);
  size_ = {width, height};
}

CStimPicture::~CStimPicture() {
  if (dc_ != nullptr) {
    // The surface must leave the DC before it can be deleted.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  if (surface_ != nullptr) DeleteObject(surface_);
}

HRESULT CStimPicture::DrawBitmap(HBITMAP bitmap, int x, int y, int width, int height) {
  if (bitmap == nullptr || dc_ == nullptr) return E_INVALIDARG;
  HDC source = CreateCompatibleDC(nullptr);
  if (source == nullptr) return E_FAIL;
  BITMAP info{};
  GetObject(bitmap, sizeof(info), &info);
  if (width == 0) width = info.bmWidth;
  if (height == 0) height = info.bmHeight;
  HGDIOBJ old = SelectObject(source, bitmap);
  SetStretchBltMode(dc_, COLORONCOLOR);
  StretchBlt(dc_, 0, 0, size_.cx, size_.cy, source, x, y, width, height, SRCCOPY);
  // Releases the caller's bitmap from this DC so that the caller can delete it.
  SelectObject(source, old);
  DeleteDC(source);
  return S_OK;
}

HRESULT CStimPicture::SetColorKey(COLORREF colour) {
  if (dc_ == nullptr) return E_POINTER;
  colorKeyed_ = true;
  colorKey_ = ConvertColor(colour);
  return S_OK;
}

DWORD CStimPicture::ConvertColor(COLORREF colour) const {
  if (dc_ == nullptr) return 0;
  if (colour == CLR_INVALID) return 0xFFFFFFFF;
  // Swaps red and blue: 0x000000FF becomes 0x00FF0000.
  return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}
