// The diagram as a picture: files in the format their extension names,
// written by FreeImage, and the clipboard's bitmap.
#include <cmath>

#include "charts/FlowChart.h"
#include "gdi/FreeImageApi.h"
#include "gdi/Gdi.h"
#include "win32/Path.h"
#include "win32/UserClipboard.h"

namespace charts {
namespace {

// The 32-bit top-down pixels of a DIB section, for FreeImage.
FIBITMAP* ToFreeImage(HBITMAP bitmap) {
  DIBSECTION section{};
  // GetObject fills a whole DIBSECTION only for a bitmap made as a DIB section; another bitmap
  // yields the smaller BITMAP, so comparing the returned size keeps out those whose pixels can't
  // be reached.
  if (GetObject(bitmap, sizeof section, &section) != sizeof section || !section.dsBm.bmBits) return nullptr;
  // GDI may still hold batched drawing, so it is flushed before the pixel memory is read directly.
  GdiFlush();
  const BITMAP& bm = section.dsBm;
  // The final TRUE says that the first row in memory is the top one, matching the negative
  // biHeight in RenderDocument. FreeImage copies the pixels, which lets SaveToBitmap delete the
  // GDI bitmap straight after.
  FIBITMAP* wide = FreeImage_ConvertFromRawBits(static_cast<BYTE*>(bm.bmBits), bm.bmWidth, bm.bmHeight, bm.bmWidthBytes, 32,
                                                FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
  if (!wide) return nullptr;
  // No format here takes the unused fourth byte as transparency.
  FIBITMAP* opaque = FreeImage_ConvertTo24Bits(wide);
  FreeImage_Unload(wide);
  return opaque;
}

bool WriteFile(FIBITMAP* picture, FREE_IMAGE_FORMAT format, const std::string& path) {
  if (format == FIF_GIF) {
    // GIF holds at most 256 colours, so a palette copy is made, saved and freed here; the 24-bit
    // picture stays with the caller.
    FIBITMAP* indexed = FreeImage_ColorQuantize(picture, FIQ_WUQUANT);
    const bool written = indexed && FreeImage_Save(format, indexed, path.c_str(), 0);
    if (indexed) FreeImage_Unload(indexed);
    return written;
  }
  return FreeImage_Save(format, picture, path.c_str(), format == FIF_JPEG ? JPEG_QUALITYGOOD : 0) != 0;
}

}  // namespace

HBITMAP FlowChart::RenderDocument(const DocRect& area, bool selectedOnly) const {
  const int width = static_cast<int>(std::ceil(area.right - area.left));
  const int height = static_cast<int>(std::ceil(area.bottom - area.top));
  // An empty or inverted area gives null, which both callers turn into a false result.
  if (width <= 0 || height <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, bitmap);
  PaintDocument(hdc, area, selectedOnly);
  // The bitmap must be out of the DC before the DC is deleted; from here on the caller owns it.
  SelectObject(hdc, old);
  DeleteDC(hdc);
  return bitmap;
}

bool FlowChart::SaveToBitmap(const std::u16string& fileName, const DocRect& area) const {
  const std::string path = win32::NativePath(fileName.c_str());
  const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
  // The format is checked before rendering, so an unsupported extension ends here with no bitmap
  // made and no file touched.
  if (format != FIF_BMP && format != FIF_JPEG && format != FIF_GIF && format != FIF_TIFF && format != FIF_PNG) return false;
  HBITMAP bitmap = RenderDocument(area, false);
  if (!bitmap) return false;
  FIBITMAP* picture = ToFreeImage(bitmap);
  DeleteObject(bitmap);
  if (!picture) return false;
  const bool written = WriteFile(picture, format, path);
  FreeImage_Unload(picture);
  return written;
}

bool FlowChart::CopyToClipboard() const {
  if (selection_.empty()) return false;
  // Inverted infinite bounds let the first point set all four sides: adding (5, 7) gives 5, 7, 5,
  // 7.
  DocRect bounds{INFINITY, INFINITY, -INFINITY, -INFINITY};
  auto add = [&bounds](double x, double y) {
    bounds = DocRect{std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x), std::max(bounds.bottom, y)};
  };
  for (const auto& box : boxes_)
    if (IsSelected(box.get())) add(box->left, box->top), add(box->left + box->width, box->top + box->height);
  for (const auto& arrow : arrows_)
    if (IsSelected(arrow.get()))
      for (const DiagramPoint& p : arrow->points) add(p.x, p.y);
  // A pixel of room so that the right and bottom borders show.
  HBITMAP bitmap = RenderDocument(DocRect{bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1}, true);
  if (!bitmap) return false;
  if (!OpenClipboard(nullptr)) {
    DeleteObject(bitmap);
    return false;
  }
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_BITMAP, bitmap) != nullptr;
  CloseClipboard();
  // Once SetClipboardData succeeds the system owns the bitmap, so it is deleted here just when
  // placing it failed.
  if (!placed) DeleteObject(bitmap);
  return placed;
}

}  // namespace charts
