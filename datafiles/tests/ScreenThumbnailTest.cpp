#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "TempDir.h"
#include "datafiles/ScreenThumbnail.h"
#include "gdi/GdiPlus.h"
#include "mfc/CListCtrl.h"
#include "mfc/CWnd.h"
#include "win32/Path.h"
#include "win32/PlainWindowClass.h"

namespace {

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A JPEG of one colour (0xRRGGBB), its right half of another when given,
// through the GDI+ layer's encoder.
bool WriteJpeg(const std::u16string& path, int width, int height, uint32_t colour, uint32_t right = 0x1000000) {
  UINT count = 0, size = 0;
  GdipGetImageEncodersSize(&count, &size);
  std::vector<Gdiplus::ImageCodecInfo> encoders(count);
  GdipGetImageEncoders(count, size, encoders.data());
  CLSID jpeg{};
  for (const auto& encoder : encoders)
    if (std::u16string_view(encoder.MimeType) == u"image/jpeg") jpeg = encoder.Clsid;
  std::vector<uint32_t> pixels(size_t(width) * height, 0xFF000000u | colour);
  if (right <= 0xFFFFFF)
    for (int y = 0; y < height; ++y) std::fill_n(pixels.begin() + y * width + width / 2, width - width / 2, 0xFF000000u | right);
  GpBitmap* picture = nullptr;
  GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(pixels.data()),
                            &picture);
  const bool saved = GdipSaveImageToFile(picture, path.c_str(), &jpeg, nullptr) == Gdiplus::Ok;
  GdipDisposeImage(picture);
  return saved;
}

COLORREF PixelOf(const CImageList& images, int index, int x, int y) {
  IMAGEINFO info{};
  if (!images.GetImageInfo(index, &info) || !info.hbmImage) return CLR_INVALID;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, info.hbmImage);
  const COLORREF pixel = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return pixel;
}

COLORREF CentreOf(const CImageList& images, int index) {
  return PixelOf(images, index, kScreenThumbnailWidth / 2, kScreenThumbnailHeight / 2);
}

bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) < 12 && std::abs(GetGValue(a) - GetGValue(b)) < 12 &&
         std::abs(GetBValue(a) - GetBValue(b)) < 12;
}

// GDI+ started, a list in a window of its own with its thumbnails, and a
// folder for the pictures, for the length of one test.
struct ThumbnailListRig {
  ThumbnailListRig() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    static const char16_t* const parentClass = win32::RegisterPlainWindowClass(u"ThumbnailParent", ParentProc);
    parent = CreateWindowEx(0, parentClass, u"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ok = list->Create(WS_CHILD | LVS_ICON, CRect(0, 0, 380, 280), CWnd::FromHandle(parent), 1);
    if (ok) thumbnails->AttachTo(*list);
  }
  ~ThumbnailListRig() {
    thumbnails.reset();
    list.reset();
    DestroyWindow(parent);
    Gdiplus::GdiplusShutdown(token);
  }
  CImageList& Images() const { return *list->GetImageList(LVSIL_NORMAL); }
  CString Where() const { return CString(std::u16string_view(folder.File("")).substr(0, folder.File("").size() - 1)); }

  ULONG_PTR token = 0;
  TempDir folder;
  HWND parent = nullptr;
  std::unique_ptr<CListCtrl> list = std::make_unique<CListCtrl>();
  std::unique_ptr<ScreenThumbnailList> thumbnails = std::make_unique<ScreenThumbnailList>();
  bool ok = false;
};

}  // namespace

// Every fill shows each picture as its file is now: one rewritten in place
// with the same size and time still shows its new colour, and one removed
// shows no longer.
TEST(ScreenThumbnailList, EveryFillShowsThePicturesAsTheyAreNow) {
  namespace fs = std::filesystem;
  ThumbnailListRig rig;
  ASSERT_TRUE(rig.ok);
  const fs::path a = win32::NativePath(rig.folder.File("a.jpg"));
  ASSERT_TRUE(WriteJpeg(rig.folder.File("a.jpg"), kScreenThumbnailWidth, kScreenThumbnailHeight, 0xD02020));
  ASSERT_TRUE(WriteJpeg(rig.folder.File("b.jpg"), 100, 100, 0x2020D0));
  ScreenThumbnailList& thumbnails = *rig.thumbnails;
  CImageList& images = rig.Images();
  const std::vector<CString> files{_T("a.scr"), _T("b.scr")};
  thumbnails.Load(rig.Where(), files);
  EXPECT_TRUE(Near(CentreOf(images, 0), RGB(0xD0, 0x20, 0x20)));
  EXPECT_TRUE(Near(CentreOf(images, 1), RGB(0x20, 0x20, 0xD0)));

  // Another colour in the same number of bytes (a JPEG ends at its end
  // marker; what follows is ignored) and with the old time.
  const auto size = fs::file_size(a);
  const auto written = fs::last_write_time(a);
  ASSERT_TRUE(WriteJpeg(rig.folder.File("a.jpg"), kScreenThumbnailWidth, kScreenThumbnailHeight, 0x20C040));
  ASSERT_LE(fs::file_size(a), size);
  fs::resize_file(a, size);
  fs::last_write_time(a, written);
  thumbnails.Free();
  thumbnails.Load(rig.Where(), files);
  EXPECT_TRUE(Near(CentreOf(images, 0), RGB(0x20, 0xC0, 0x40)));
  EXPECT_TRUE(Near(CentreOf(images, 1), RGB(0x20, 0x20, 0xD0)));

  fs::remove(a);
  thumbnails.Load(rig.Where(), files);
  EXPECT_FALSE(Near(CentreOf(images, 0), RGB(0x20, 0xC0, 0x40))) << "a removed picture shows no longer";
}

// Pictures larger than the slot (decoded at a fraction of their size) show
// fitted into it whole and centred, their halves where they belong, the
// rest of the slot white.
TEST(ScreenThumbnailList, LargerPicturesShowFittedIntoTheSlot) {
  ThumbnailListRig rig;
  ASSERT_TRUE(rig.ok);
  constexpr int w = kScreenThumbnailWidth, h = kScreenThumbnailHeight;
  ASSERT_TRUE(WriteJpeg(rig.folder.File("wide.jpg"), 4 * w, 4 * h, 0xD02020, 0x2020D0));
  ASSERT_TRUE(WriteJpeg(rig.folder.File("tall.jpg"), 1024, 768, 0x20C040));
  rig.thumbnails->Load(rig.Where(), {_T("wide.scr"), _T("tall.scr")});
  const CImageList& images = rig.Images();
  // The wide one fills the slot: red on the left, blue on the right.
  EXPECT_TRUE(Near(PixelOf(images, 0, w / 4, h / 2), RGB(0xD0, 0x20, 0x20)));
  EXPECT_TRUE(Near(PixelOf(images, 0, 3 * w / 4, h / 2), RGB(0x20, 0x20, 0xD0)));
  EXPECT_TRUE(Near(PixelOf(images, 0, 2, 2), RGB(0xD0, 0x20, 0x20)));
  // The 4:3 one is 179 pixels wide in the middle, white beside it.
  EXPECT_TRUE(Near(CentreOf(images, 1), RGB(0x20, 0xC0, 0x40)));
  EXPECT_TRUE(Near(PixelOf(images, 1, w / 2 - 80, h / 2), RGB(0x20, 0xC0, 0x40)));
  EXPECT_EQ(PixelOf(images, 1, w / 2 - 100, h / 2), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(images, 1, w / 2 + 100, h / 2), RGB(255, 255, 255));
}
