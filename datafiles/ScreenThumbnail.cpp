#include "datafiles/ScreenThumbnail.h"

#include <algorithm>

#include "datafiles/ProgramTexts.h"
#include "gdi/GdiPlus.h"
#include "mfc/CListCtrl.h"

namespace {

// The colour depths tried for the thumbnails, deepest first.
constexpr UINT kThumbnailDepths[] = {ILC_COLOR32, ILC_COLOR24, ILC_COLOR16, ILC_COLOR8, ILC_COLOR4, 0};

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
  // A larger picture is decoded no larger than the slot shows it.
  if (gdi::CreateBitmapFromFileToFit(path, kScreenThumbnailWidth, kScreenThumbnailHeight, &loaded) != Gdiplus::Ok)
    return nullptr;
  picture.image = loaded;
  UINT width = 0, height = 0;
  GdipGetImageWidth(picture.image, &width);
  GdipGetImageHeight(picture.image, &height);
  if (width == 0 || height == 0) return nullptr;
  HBITMAP bitmap = nullptr;
  // The designer saves pictures at the slot's size: such a picture fills
  // the slot as it is, with no canvas to draw it on.
  if (width == UINT(kScreenThumbnailWidth) && height == UINT(kScreenThumbnailHeight))
    return GdipCreateHBITMAPFromBitmap(loaded, &bitmap, 0xFFFFFFFF) == Gdiplus::Ok ? bitmap : nullptr;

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
  if (GdipCreateHBITMAPFromBitmap(canvas, &bitmap, 0xFFFFFFFF) != Gdiplus::Ok) return nullptr;
  return bitmap;
}

CString PicturePath(const CString& screenFolder, const CString& screenFile) {
  return screenFolder + _T("\\") + screenFile.Left(screenFile.GetLength() - 3) + _T("jpg");
}

}  // namespace

HBITMAP LoadScreenThumbnail(const CString& screenFolder, const CString& screenFile) {
  if (HBITMAP bitmap = LoadPicture(PicturePath(screenFolder, screenFile))) return bitmap;
  return LoadPicture(g_strAppFolder + _T("\\Resources\\NoImage.jpg"));
}

void ScreenThumbnailList::AttachTo(CListCtrl& list) {
  for (const UINT depth : kThumbnailDepths) {
    if (m_images.Create(kScreenThumbnailWidth, kScreenThumbnailHeight, depth, 0, 1)) break;
  }
  list.SetImageList(&m_images, LVSIL_NORMAL);
}

ScreenThumbnailList::~ScreenThumbnailList() { Free(); }

void ScreenThumbnailList::Load(const CString& screenFolder, const std::vector<CString>& screenFiles) {
  Free();
  m_images.SetImageCount(UINT(screenFiles.size()));
  for (size_t row = 0; row < screenFiles.size(); ++row) {
    if (HBITMAP thumbnail = LoadScreenThumbnail(screenFolder, screenFiles[row])) {
      m_images.Replace(int(row), thumbnail, nullptr);
      m_shown.push_back(thumbnail);
    }
  }
}

void ScreenThumbnailList::Free() {
  if (m_images.GetSafeHandle() != nullptr) m_images.SetImageCount(0);
  for (const HBITMAP picture : m_shown) DeleteObject(picture);
  m_shown.clear();
}
