#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "TempDir.h"
#include "datafiles/CBmpPalette.h"
#include "datafiles/CDIBitmap.h"
#include "datafiles/CPictureCtrlEx.h"
#include "gdi/Gdi.h"
#include "mfc/CWnd.h"
#include "win32/PlainWindowClass.h"

namespace {

// A bottom-up BI_RGB ".bmp" file; colour(x, y) gives the pixel, y counted
// from the top, as 0x00RRGGBB (24 bits) or the 5-5-5 value (16 bits) or the
// palette index (8 bits, with the palette given).
std::string MakeBmp(int width, int height, int bitCount, const std::function<uint32_t(int, int)>& colour,
                    const std::vector<RGBQUAD>& palette = {}) {
  const int rowBytes = (width * bitCount + 31) / 32 * 4;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bitCount);
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(rowBytes * height);
  header.biClrUsed = static_cast<DWORD>(palette.size());
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = static_cast<DWORD>(sizeof file + sizeof header + palette.size() * sizeof(RGBQUAD));
  file.bfSize = file.bfOffBits + header.biSizeImage;
  std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
  bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(reinterpret_cast<const char*>(palette.data()), palette.size() * sizeof(RGBQUAD));
  for (int row = height - 1; row >= 0; --row) {
    std::string line(static_cast<size_t>(rowBytes), '\0');
    for (int x = 0; x < width; ++x) {
      const uint32_t value = colour(x, row);
      const int at = x * bitCount / 8;
      if (bitCount == 8) line[at] = static_cast<char>(value);
      if (bitCount == 16) std::memcpy(&line[at], &value, 2);
      if (bitCount == 24) std::memcpy(&line[at], &value, 3);  // blue, green, red
    }
    bytes += line;
  }
  return bytes;
}

// A 32-bit memory DC of the given size, for painting and reading pixels.
class Canvas {
 public:
  Canvas(int width, int height) {
    dc_.CreateCompatibleDC(nullptr);
    bitmap_.CreateBitmap(width, height, 1, 32, nullptr);
    previous_ = dc_.SelectObject(bitmap_.GetSafeHandle());
  }
  ~Canvas() { dc_.SelectObject(previous_); }
  CDC* dc() { return &dc_; }
  COLORREF At(int x, int y) const { return ::GetPixel(dc_.GetSafeHdc(), x, y); }

 private:
  CDC dc_;
  CBitmap bitmap_;
  HGDIOBJ previous_ = nullptr;
};

class ImageResources : public ::testing::Test {
 protected:
  void SetUp() override {
    resources_[7] = MakeBmp(3, 2, 24, [](int x, int y) { return x == 0 && y == 1 ? 0x00FF0000u : 0x0000FF00u; });
    resources_[8] = MakeBmp(4, 4, 16, [](int, int) { return 0x7C00u; });  // red in 5-5-5
    resources_[9] = MakeBmp(100, 50, 24, [](int, int) { return 0x00FF0000u; });
    gdi::SetImageResourceLoader([this](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
      if (!IS_INTRESOURCE(name)) return std::nullopt;
      const auto found = resources_.find(static_cast<int>(reinterpret_cast<uintptr_t>(name)));
      if (found == resources_.end()) return std::nullopt;
      return std::vector<BYTE>(found->second.begin(), found->second.end());
    });
  }
  void TearDown() override { gdi::SetImageResourceLoader(nullptr); }

  std::map<int, std::string> resources_;
  TempDir dir_;
};

TEST_F(ImageResources, BitmapResourcesConvertToTwentyFourBitsWithoutPalette) {
  for (UINT id : {7u, 8u}) {
    CDIBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadResource(id)) << id;
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 24);
    EXPECT_EQ(bitmap.GetPalEntries(), 0);
    EXPECT_EQ(bitmap.GetPalette(), nullptr);
  }
  CDIBitmap bitmap;
  EXPECT_FALSE(bitmap.LoadResource(99u));
  ASSERT_TRUE(bitmap.LoadResource(7u));
  EXPECT_EQ(bitmap.GetWidth(), 3);
  EXPECT_EQ(bitmap.GetHeight(), 2);
  // The bottom row comes first: its first pixel is the red one, blue first.
  const BYTE* pixels = bitmap.GetPixelPtr();
  EXPECT_EQ(pixels[0], 0x00);
  EXPECT_EQ(pixels[2], 0xFF);
  Canvas canvas(10, 10);
  bitmap.Draw(canvas.dc(), CPoint(4, 5));
  EXPECT_EQ(canvas.At(4, 6), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(5, 5), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(7, 5), RGB(0, 0, 0));  // beyond the bitmap
}

TEST_F(ImageResources, PaletteBitmapsFromFilesAndSections) {
  const std::vector<RGBQUAD> colours = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
  const std::string file = MakeBmp(4, 6, 8, [](int, int y) { return static_cast<uint32_t>(y % 4); }, colours);
  std::ofstream(dir_.path() / "rows.bmp", std::ios::binary) << file;
  CDIBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadFile(dir_.File("rows.bmp").c_str()));
  EXPECT_EQ(bitmap.GetBitsPerPixel(), 8);
  EXPECT_EQ(bitmap.GetPalEntries(), 256);
  ASSERT_NE(bitmap.GetPalette(), nullptr);
  EXPECT_EQ(bitmap.GetPalette()->GetEntryCount(), 4);
  std::ostringstream saved;
  ASSERT_TRUE(bitmap.SaveStream(saved));
  EXPECT_EQ(saved.str(), file);

  // Rows 2 and 3 from the top (green, blue) land at the top of the canvas.
  Canvas canvas(4, 4);
  bitmap.DrawSection(canvas.dc(), CRect(0, 0, 4, 2), CRect(0, 2, 4, 4));
  EXPECT_EQ(canvas.At(1, 0), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(1, 2), RGB(0, 0, 0));
}

TEST(PictureCtrl, PlacesThePictureByMode) {
  const CSize client(200, 200);
  const CSize picture(100, 50);
  const struct {
    int mode;
    CRect expected;
  } cases[] = {
      {CPictureCtrlEx::drawCentre, CRect(50, 75, 150, 125)},
      {CPictureCtrlEx::drawFit, CRect(0, 50, 200, 150)},  // 50 pixels of background above and below
      {CPictureCtrlEx::drawStretch, CRect(0, 0, 200, 200)},
      {9, CRect(0, 0, 200, 200)},  // any other mode stretches
  };
  for (const auto& c : cases) EXPECT_EQ(CPictureCtrlEx::PictureRect(c.mode, client, picture), c.expected) << c.mode;
  EXPECT_EQ(CPictureCtrlEx::PictureRect(CPictureCtrlEx::drawFit, CSize(200, 100), CSize(30, 70)), CRect(79, 0, 121, 100));
  EXPECT_EQ(CPictureCtrlEx::PictureRect(CPictureCtrlEx::drawCentre, CSize(50, 50), CSize(101, 20)),
            CRect(-25, 15, 76, 35));

  const CRect all(0, 0, 200, 200);
  const auto tiles = CPictureCtrlEx::TileRects(client, picture, all);
  ASSERT_EQ(tiles.size(), 8u);
  EXPECT_EQ(tiles.back(), CRect(100, 150, 200, 200));
  EXPECT_EQ(CPictureCtrlEx::TileRects(client, picture, CRect(110, 60, 120, 70)),
            (std::vector<CRect>{CRect(100, 50, 200, 100)}));
  // A picture larger than the control is one tile at the top left.
  EXPECT_EQ(CPictureCtrlEx::TileRects(client, CSize(300, 250), all), (std::vector<CRect>{CRect(0, 0, 300, 250)}));
}

// Records what the control passes on to its parent.
struct ParentLog {
  static std::vector<MSG>& Messages() {
    static std::vector<MSG> messages;
    return messages;
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN || message == WM_CONTEXTMENU) {
      Messages().push_back(MSG{hwnd, message, wParam, lParam});
      return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  static HWND Create() {
    static const char16_t* const className = win32::RegisterPlainWindowClass(u"PictureParent", Proc);
    return CreateWindowEx(0, className, u"", WS_OVERLAPPEDWINDOW, 100, 100, 400, 400, nullptr, nullptr, nullptr,
                          nullptr);
  }
};

class PictureControl : public ImageResources {
 protected:
  void SetUp() override {
    ImageResources::SetUp();
    parent_ = ParentLog::Create();
    ParentLog::Messages().clear();
  }
  void TearDown() override {
    DestroyWindow(parent_);
    ImageResources::TearDown();
  }
  void Make(CPictureCtrlEx& control, int id = 5) {
    ASSERT_TRUE(control.Create(_T(""), WS_CHILD | WS_VISIBLE, CRect(10, 20, 210, 220), CWnd::FromHandle(parent_), id));
  }
  HWND parent_ = nullptr;
};

TEST_F(PictureControl, FitsAPictureOverItsBackground) {
  CPictureCtrlEx control;
  control.m_bAutoLoad = true;
  Make(control, 9);  // loads image resource 9: 100 x 50, red
  ASSERT_TRUE(control.m_Picture.HasPicture());
  EXPECT_EQ(control.m_Picture.GetSize(), CSize(100, 50));
  control.SetBackColor(RGB(0, 0, 255));
  control.SetDrawMode(CPictureCtrlEx::drawFit);
  Canvas canvas(200, 200);
  control.Paint(canvas.dc(), CRect(0, 0, 200, 200));
  for (int y : {0, 49, 150, 199}) EXPECT_EQ(canvas.At(100, y), RGB(0, 0, 255)) << y;
  for (int y : {50, 100, 149}) EXPECT_EQ(canvas.At(0, y), RGB(255, 0, 0)) << y;
  EXPECT_EQ(canvas.At(199, 149), RGB(255, 0, 0));

  // Without a picture only the background is painted; the holder alone
  // paints the active-caption colour.
  control.m_Picture.Release();
  control.Paint(canvas.dc(), CRect(0, 0, 200, 200));
  EXPECT_EQ(canvas.At(100, 100), RGB(0, 0, 255));
  EXPECT_FALSE(control.m_Picture.Render(canvas.dc(), CRect(0, 0, 10, 10)));
  EXPECT_EQ(canvas.At(5, 5), ::GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_FALSE(control.m_Picture.LoadFromFile(dir_.File("missing.png").c_str()));
}

TEST_F(PictureControl, ForwardsClicksOnlyWhenAsked) {
  CPictureCtrlEx silent;
  Make(silent);
  silent.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
  silent.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6));
  EXPECT_TRUE(ParentLog::Messages().empty());

  CPictureCtrlEx forwarding(false, true);
  Make(forwarding, 6);
  forwarding.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(5, 6));
  forwarding.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6));
  CPictureCtrlEx dragging(true, true);
  Make(dragging, 7);
  dragging.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));

  POINT screen{5, 6};
  ClientToScreen(forwarding.GetSafeHwnd(), &screen);
  const auto& log = ParentLog::Messages();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(log[0].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
  EXPECT_EQ(log[0].lParam, MAKELPARAM(5, 6));
  EXPECT_EQ(log[1].message, static_cast<UINT>(WM_CONTEXTMENU));
  EXPECT_EQ(log[1].wParam, reinterpret_cast<WPARAM>(forwarding.GetSafeHwnd()));
  EXPECT_EQ(log[1].lParam, MAKELPARAM(screen.x, screen.y));
  EXPECT_EQ(log[2].message, static_cast<UINT>(WM_NCLBUTTONDOWN));
  EXPECT_EQ(log[2].wParam, static_cast<WPARAM>(HTCAPTION));
}

}  // namespace
