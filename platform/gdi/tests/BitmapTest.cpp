/*
 * Checks blits, DIB calls and image loading on tiny pictures whose result can be worked out pixel
 * by pixel. Drawing lands in a Canvas or in a bitmap selected into a memory DC, and is read back
 * through Canvas::At, GetPixel or the raw bitmap memory. The DIB tests depend on row order, row
 * padding and the blue, green, red byte order. The image tests write a PNG into a temporary
 * directory and load it again by path or through a registered resource loader. Loaders are
 * registered with the library rather than with a test, so the tests that set them also reset them
 * with null.
 */
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "gdi/tests/Canvas.h"

namespace {

struct RopCase {
  DWORD rop;
  COLORREF source, dest, pattern, expected;
};

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/gdi-test-XXXXXX";
    path_ = mkdtemp(name);
  }
  // Running in the destructor, the removal also happens when a failed ASSERT returns early from
  // the test.
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::filesystem::path operator/(const char* name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The sign of height picks the row order: positive is bottom-up, negative is top-down. Image size
// and colour count stay zero, which BI_RGB allows: the size follows from the dimensions, and a
// paletted format has its full number of colours, 2 for 1 bit.
BITMAPINFO Header(int width, int height, int bpp) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bpp);
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

std::vector<BYTE> FileBytes(const std::filesystem::path& path) {
  std::vector<BYTE> bytes(std::filesystem::file_size(path));
  FILE* file = fopen(path.c_str(), "rb");
  EXPECT_EQ(fread(bytes.data(), 1, bytes.size(), file), bytes.size());
  fclose(file);
  return bytes;
}

}  // namespace

TEST(Blit, RasterOperationsCombineKnownPixels) {
  // The three colours have mixed bits so that the operations give different results: s | d is FA
  // 5F 3F, s & d is A0 05 03, s ^ d is 5A 5A 3C and s & p is 10 04 12, in red, green, blue order.
  // The inverted cases are masked with 0xFFFFFF because ~ also sets the top byte, which is zero in
  // an RGB value.
  const COLORREF s = RGB(0xF0, 0x0F, 0x33), d = RGB(0xAA, 0x55, 0x0F), p = RGB(0x12, 0x34, 0x56);
  const RopCase cases[] = {
      {SRCCOPY, s, d, p, s},
      {SRCPAINT, s, d, p, s | d},
      {SRCAND, s, d, p, s & d},
      {SRCINVERT, s, d, p, s ^ d},
      {PATCOPY, s, d, p, p},
      {PATINVERT, s, d, p, p ^ d},
      {BLACKNESS, s, d, p, 0},
      {WHITENESS, s, d, p, 0xFFFFFF},
      {DSTINVERT, s, d, p, ~d & 0xFFFFFF},
      {NOTSRCCOPY, s, d, p, ~s & 0xFFFFFF},
      {MERGECOPY, s, d, p, s & p},
  };
  for (const RopCase& c : cases) {
    Canvas source(4, 4, c.source), dest(4, 4, c.dest);
    // The brush selected into the destination DC is the pattern operand. Declared after dest, it
    // is destroyed first, while the DC it must be deselected from still exists.
    Selected brush(dest.dc(), CreateSolidBrush(c.pattern));
    ASSERT_TRUE(BitBlt(dest.dc(), 1, 1, 2, 2, source.dc(), 0, 0, c.rop)) << std::hex << c.rop;
    EXPECT_EQ(dest.At(1, 1), c.expected) << std::hex << c.rop;
    EXPECT_EQ(dest.At(2, 2), c.expected) << std::hex << c.rop;
    // The 2 x 2 blit at (1, 1) covers pixels 1 and 2 on both axes, so (3, 3) has to keep the old
    // colour.
    EXPECT_EQ(dest.At(3, 3), c.dest) << std::hex << c.rop;
  }
}

TEST(Blit, OverlappingCopyWithinOneBitmap) {
  Canvas canvas(10, 1);
  for (int x = 0; x < 10; ++x) SetPixel(canvas.dc(), x, 0, RGB(x * 10, 0, 0));
  // Source pixels 0 to 5 go to 2 to 7, so the two ranges share 2 to 5. A plain left-to-right copy
  // in place would overwrite pixel 2 with 0 before copying it to pixel 4, which must end up with
  // the original 20.
  BitBlt(canvas.dc(), 2, 0, 6, 1, canvas.dc(), 0, 0, SRCCOPY);
  for (int x = 2; x < 8; ++x) EXPECT_EQ(canvas.At(x, 0), RGB((x - 2) * 10, 0, 0)) << x;
}

TEST(Blit, StretchKeepsCornerColoursAndMirrors) {
  Canvas source(2, 2);
  SetPixel(source.dc(), 0, 0, kRed);
  SetPixel(source.dc(), 1, 0, kGreen);
  SetPixel(source.dc(), 0, 1, kBlue);
  SetPixel(source.dc(), 1, 1, kBlack);
  // Both modes must give hard edges here. Enlarging 2 x 2 to 40 x 30 makes every source pixel a
  // block of 20 x 15, so (19, 14) is the last pixel of the red block and (20, 15) the first of the
  // black one; a blend across the border would fail.
  for (int mode : {COLORONCOLOR, HALFTONE}) {
    Canvas dest(40, 30);
    SetStretchBltMode(dest.dc(), mode);
    StretchBlt(dest.dc(), 0, 0, 40, 30, source.dc(), 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(dest.At(0, 0), kRed);
    EXPECT_EQ(dest.At(39, 0), kGreen);
    EXPECT_EQ(dest.At(0, 29), kBlue);
    EXPECT_EQ(dest.At(39, 29), kBlack);
    EXPECT_EQ(dest.At(19, 14), kRed);
    EXPECT_EQ(dest.At(20, 15), kBlack);
  }
  // Two destination columns per source column: source column 0 lands on 3 and 2, column 1 on 1 and
  // 0.
  Canvas mirrored(4, 4);
  StretchBlt(mirrored.dc(), 3, 0, -4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY);  // pixels 3 down to 0
  EXPECT_EQ(mirrored.At(0, 0), kGreen);
  EXPECT_EQ(mirrored.At(3, 0), kRed);
}

TEST(Blit, PatBltAndPixels) {
  Canvas canvas(8, 8);
  Selected brush(canvas.dc(), CreateSolidBrush(kBlue));
  PatBlt(canvas.dc(), 2, 2, 3, 3, PATCOPY);
  // Three pixels from 2 are 2, 3 and 4; the box's right and bottom are exclusive, hence 5.
  EXPECT_EQ(canvas.Inked(), (RECT{2, 2, 5, 5}));
  // Inverting swaps 0 and 255 in the channels used here: blue becomes yellow and the untouched
  // white becomes black.
  PatBlt(canvas.dc(), 0, 0, 8, 8, DSTINVERT);
  EXPECT_EQ(canvas.At(3, 3), RGB(255, 255, 0));
  EXPECT_EQ(canvas.At(0, 0), kBlack);
  EXPECT_EQ(SetPixel(canvas.dc(), 7, 7, kRed), kRed);
  EXPECT_EQ(GetPixel(canvas.dc(), 7, 7), kRed);
  // Valid coordinates are 0 to 7, so (8, 8) is just outside the bitmap.
  EXPECT_EQ(GetPixel(canvas.dc(), 8, 8), CLR_INVALID);
}

TEST(Blit, MonochromeMaskBecomesTextAndBackgroundColours) {
  // 1 bits are white (background), 0 bits black (text colour).
  const BYTE rows[] = {0xA0, 0x00, 0x50, 0x00};  // 10100000, 01010000 (rows padded to 16 bits)
  // Four pixels use the high half of one byte, and the second byte of a row is padding.
  HBITMAP mask = CreateBitmap(4, 2, 1, 1, rows);
  HDC maskDc = CreateCompatibleDC(nullptr);
  SelectObject(maskDc, mask);
  Canvas dest(4, 2);
  // The colours that replace the mask's bits are set on the destination DC, not on the DC holding
  // the mask.
  SetTextColor(dest.dc(), kRed);
  SetBkColor(dest.dc(), kBlue);
  BitBlt(dest.dc(), 0, 0, 4, 2, maskDc, 0, 0, SRCCOPY);
  // Row 0 has bits 1010, so background blue is at 0 and 2. Row 1 has 0101, so text red is at 0 and
  // 2: the same string, but for the other ink.
  EXPECT_EQ(dest.Row(0, kBlue), "#.#.");
  EXPECT_EQ(dest.Row(1, kRed), "#.#.");
  BITMAP info{};
  GetObject(mask, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  // The DC goes first, because a bitmap still selected into a DC cannot be deleted.
  DeleteDC(maskDc);
  DeleteObject(mask);
}

TEST(Blit, TransparentAndAlphaBlend) {
  Canvas source(2, 1), dest(2, 1, kBlue);
  SetPixel(source.dc(), 0, 0, kRed);
  SetPixel(source.dc(), 1, 0, kGreen);
  // Green is the transparent colour: the second source pixel is skipped and the blue underneath
  // stays.
  TransparentBlt(dest.dc(), 0, 0, 2, 1, source.dc(), 0, 0, 2, 1, kGreen);
  EXPECT_EQ(dest.At(0, 0), kRed);
  EXPECT_EQ(dest.At(1, 0), kBlue);
  Canvas half(1, 1, kBlack);
  // A constant alpha of 128 with no per-pixel alpha: red becomes 255 * 128 / 255 = 128 over black.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 128, 0};
  AlphaBlend(half.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 1, 1, blend);
  EXPECT_EQ(half.At(0, 0), RGB(128, 0, 0));
}

TEST(Dib, SectionMemoryAndDrawingMeetBottomUp) {
  BITMAPINFO info = Header(4, 3, 24);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The pointer is read and written directly below, so the test must stop here if no memory came
  // back.
  ASSERT_NE(bits, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, dib);
  SetPixel(dc, 0, 0, kRed);  // top row lives last in bottom-up memory
  const auto* bytes = static_cast<const BYTE*>(bits);
  const size_t stride = 12;  // 4 pixels x 3 bytes, already a multiple of 4
  // Memory row 2 is the top row, and offset 2 within a pixel is red after blue and green: byte 26
  // in all.
  EXPECT_EQ(bytes[2 * stride + 2], 255);
  EXPECT_EQ(bytes[2 * stride + 0], 0);
  // Writing the memory shows up in the next GDI read.
  auto* writable = static_cast<BYTE*>(bits);
  writable[0] = 255;  // bottom-left pixel blue
  // Only the blue byte was written, so equality with kBlue also needs the green and red bytes to
  // be zero from creation.
  EXPECT_EQ(GetPixel(dc, 0, 2), kBlue);
  DIBSECTION section{};
  EXPECT_EQ(GetObject(dib, sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBm.bmBits, bits);
  EXPECT_EQ(section.dsBmih.biBitCount, 24);
  DeleteDC(dc);
  DeleteObject(dib);
}

TEST(Dib, TopDown32BitSectionSharesItsMemory) {
  // The negative height puts the top row first in memory. At 32 bits a row is exactly 3 values, so
  // pixels[3] begins the second row, which the fill leaves alone.
  BITMAPINFO info = Header(3, -2, 32);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, dib);
  RECT r{0, 0, 3, 1};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const auto* pixels = static_cast<const uint32_t*>(bits);
  // The mask drops the fourth byte, which is not part of the colour.
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(pixels[3] & 0xFFFFFF, 0u);
  DeleteDC(dc);
  DeleteObject(dib);
}

TEST(Dib, GetDIBitsAndStretchDIBitsRoundTrip) {
  Canvas canvas(3, 2);
  SetPixel(canvas.dc(), 0, 0, kRed);
  SetPixel(canvas.dc(), 2, 1, kBlue);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With no buffer and a zero bit count, GetDIBits fills in the header instead of copying pixels;
  // biSize must be set beforehand.
  ASSERT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 0, nullptr, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(info.bmiHeader.biWidth, 3);
  EXPECT_EQ(info.bmiHeader.biHeight, 2);
  // Asks for 24 bits whatever format the query reported. Three pixels take 9 bytes, padded to 12 a
  // row, which gives the buffer its size.
  info.bmiHeader.biBitCount = 24;
  std::vector<BYTE> bits(2 * 12);
  // Selected bitmaps may be read: GDI copies them out.
  ASSERT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(bits[12 + 2], 255);  // top-left red, in the second (top) memory row
  EXPECT_EQ(bits[2 * 3 + 0], 255);  // bottom-right blue, first memory row
  Canvas copy(6, 4);
  // The return value counts source scan lines, 2, not the 4 rows drawn. Each source pixel becomes
  // a 2 x 2 block, so red also covers (1, 1).
  EXPECT_EQ(StretchDIBits(copy.dc(), 0, 0, 6, 4, 0, 0, 3, 2, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(copy.At(0, 0), kRed);
  EXPECT_EQ(copy.At(1, 1), kRed);
  EXPECT_EQ(copy.At(5, 3), kBlue);
  Canvas part(3, 2);
  // The source rectangle of a bottom-up DIB is measured from its bottom.
  SetDIBitsToDevice(part.dc(), 0, 0, 1, 1, 0, 1, 0, 2, bits.data(), &info, DIB_RGB_COLORS);
  // Source y 1 is the upper row, where red lies; y 0 would have fetched the white pixel below it.
  EXPECT_EQ(part.At(0, 0), kRed);
}

TEST(Dib, PalettedDibToDeviceBitmap) {
  // BITMAPINFO has room for one palette entry, so this struct lays out the same header followed by
  // two and is cast when passed.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info{};
  info.header = Header(8, 1, 1).bmiHeader;
  info.colors[0] = RGBQUAD{0, 0, 255, 0};  // red
  info.colors[1] = RGBQUAD{255, 0, 0, 0};  // blue
  // The highest bit is the leftmost pixel: 0x0F gives four pixels of colour 0, then four of colour
  // 1. The other three bytes pad the row to 4.
  const BYTE bits[4] = {0x0F, 0, 0, 0};
  HBITMAP bitmap = CreateDIBitmap(nullptr, &info.header, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&info),
                                  DIB_RGB_COLORS);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  EXPECT_EQ(GetPixel(dc, 7, 0), kBlue);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST(Images, PngWrittenAndLoadedBack) {
  TempDir dir;
  Canvas canvas(5, 4);
  SetPixel(canvas.dc(), 0, 0, kRed);
  SetPixel(canvas.dc(), 4, 3, kBlue);
  ASSERT_TRUE(gdi::SaveBitmapToPng(canvas.bitmap(), dir / "picture.png"));
  const std::u16string path = u"" + std::filesystem::path(dir / "picture.png").u16string();
  // Zero width and height without LR_DEFAULTSIZE keep the picture's own size, as the 5 x 4 check
  // below expects.
  HBITMAP loaded = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(loaded, nullptr);
  BITMAP info{};
  GetObject(loaded, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 5);
  EXPECT_EQ(info.bmHeight, 4);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, loaded);
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  EXPECT_EQ(GetPixel(dc, 4, 3), kBlue);
  EXPECT_EQ(GetPixel(dc, 2, 2), kWhite);
  DeleteDC(dc);
  DeleteObject(loaded);
  EXPECT_EQ(LoadImage(nullptr, u"/no/such/file.png", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

// Two pieces of one module each set a loader of their own pictures: both
// serve, the first set asked first; an empty loader removes them all.
TEST(Images, EveryLoaderOfAModuleServesItsOwnPictures) {
  TempDir dir;
  // Each call overwrites the same file, so the bytes are returned rather than the path.
  const auto pictureBytes = [&](COLORREF colour) {
    Canvas canvas(1, 1, colour);
    const auto path = dir / "picture.png";
    gdi::SaveBitmapToPng(canvas.bitmap(), path);
    return FileBytes(path);
  };
  const auto module = reinterpret_cast<HINSTANCE>(0x5150);
  const auto serving = [](uintptr_t id, std::vector<BYTE> bytes) {
    // Id and bytes are captured by copy, since the loader is called after serving has returned.
    return [id, bytes](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
      // The ranges overlap on purpose: id 10 is offered by both loaders and must come out red from
      // the first, 20 matches only the second, and 30 neither.
      if (IS_INTRESOURCE(name) && reinterpret_cast<uintptr_t>(name) <= id) return bytes;
      return std::nullopt;
    };
  };
  gdi::SetModuleImageResourceLoader(module, serving(10, pictureBytes(kRed)));
  gdi::SetModuleImageResourceLoader(module, serving(20, pictureBytes(kBlue)));
  const auto colourOf = [&](int id) {
    HBITMAP bitmap = LoadBitmap(module, MAKEINTRESOURCE(id));
    if (!bitmap) return CLR_INVALID;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF colour = GetPixel(dc, 0, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return colour;
  };
  EXPECT_EQ(colourOf(10), kRed);
  EXPECT_EQ(colourOf(20), kBlue);
  EXPECT_EQ(colourOf(30), CLR_INVALID);
  gdi::SetModuleImageResourceLoader(module, nullptr);
  EXPECT_EQ(colourOf(10), CLR_INVALID);
}

TEST(Images, ResourceBitmapsComeFromTheLoaderWithMapped3dColours) {
  TempDir dir;
  Canvas canvas(2, 1, RGB(192, 192, 192));
  SetPixel(canvas.dc(), 1, 0, RGB(128, 128, 128));
  gdi::SaveBitmapToPng(canvas.bitmap(), dir / "button.png");
  const std::vector<BYTE> bytes = FileBytes(dir / "button.png");
  // The loader refers to the local bytes, so it must be removed before the test ends. The checks
  // up to that point are EXPECTs, which do not return early.
  gdi::SetImageResourceLoader([&](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
    if (IS_INTRESOURCE(name) && reinterpret_cast<uintptr_t>(name) == 130) return bytes;
    return std::nullopt;
  });
  HBITMAP plain = LoadBitmap(nullptr, MAKEINTRESOURCE(130));
  // LR_LOADMAP3DCOLORS replaces grey 192 with the 3D face colour and grey 128 with the 3D shadow
  // colour; the plain load above must keep them.
  HBITMAP mapped = static_cast<HBITMAP>(LoadImage(nullptr, MAKEINTRESOURCE(130), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(131)), nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, plain);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(192, 192, 192));
  SelectObject(dc, mapped);
  EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(GetPixel(dc, 1, 0), GetSysColor(COLOR_3DSHADOW));
  gdi::SetImageResourceLoader(nullptr);
  DeleteDC(dc);
  DeleteObject(plain);
  DeleteObject(mapped);
}
