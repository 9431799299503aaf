#include "datafiles/ScreenThumbnail.h"

#include <algorithm>

#include "datafiles/ProgramTexts.h"
#include "gdi/GdiPlus.h"

namespace {

// Owns a GDI+ image for the length of one load.
struct ImageHolder {
  GpImage* image = nullptr;
  ~ImageHolder() {
    if (image != nullptr) GdipDisposeImage(image);
  }
};

// Fits width x height into the slot, keeping the proportions.
RECT FittedRect(UINT width, UINT height) {
  const double scale = std::min(double(kScreenThumbnailWidth) / width, double(kScreenThumbnailHeight) / height);
  const int fittedWidth = std::max(1, int(width * scale + 0.5));
  const int fittedHeight = std::max(1, int(height * scale + 0.5));
  const int left = (kScreenThumbnailWidth - fittedWidth) / 2;
  const int top = (kScreenThumbnailHeight - fittedHeight) / 2;
  return {left, top, left + fittedWidth, top + fittedHeight};
}

HBITMAP LoadPicture(const CString& path) {
  ImageHolder picture;
  GpBitmap* loaded = nullptr;
  if (GdipCreateBitmapFromFile(path, &loaded) != Gdiplus::Ok) return nullptr;
  picture.image = loaded;
  UINT width = 0, height = 0;
  GdipGetImageWidth(picture.image, &width);
  GdipGetImageHeight(picture.image, &height);
  if (width == 0 || height == 0) return nullptr;

  // The slot starts transparent; what the picture leaves of it becomes white.
  ImageHolder slot;
  GpBitmap* canvas = nullptr;
  if (GdipCreateBitmapFromScan0(kScreenThumbnailWidth, kScreenThumbnailHeight, 0, PixelFormat32bppARGB, nullptr,
                                &canvas) != Gdiplus::Ok) {
    return nullptr;
  }
  slot.image = canvas;
  GpGraphics* graphics = nullptr;
  if (GdipGetImageGraphicsContext(slot.image, &graphics) != Gdiplus::Ok) return nullptr;
  const RECT fitted = FittedRect(width, height);
  GdipDrawImageRectI(graphics, picture.image, fitted.left, fitted.top, fitted.right - fitted.left,
                     fitted.bottom - fitted.top);
  GdipDeleteGraphics(graphics);
  HBITMAP bitmap = nullptr;
  if (GdipCreateHBITMAPFromBitmap(canvas, &bitmap, 0xFFFFFFFF) != Gdiplus::Ok) return nullptr;
  return bitmap;
}

}  // namespace

HBITMAP LoadScreenThumbnail(const CString& screenFolder, const CString& screenFile) {
  const CString picture = screenFolder + _T("\\") + screenFile.Left(screenFile.GetLength() - 3) + _T("jpg");
  if (HBITMAP bitmap = LoadPicture(picture)) return bitmap;
  return LoadPicture(g_strAppFolder + _T("\\Resources\\NoImage.jpg"));
}
