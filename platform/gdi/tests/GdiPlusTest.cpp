/*
 * Exercises the flat GDI+ functions, the C++ classes over them and a loader that decodes to fit a
 * box, mostly by writing small pictures to disk, reading them back and probing single pixels
 * through GDI. A fixture starts GDI+ and makes a temporary directory for each test, and the tests
 * name their files through it. Pictures made by the flat functions are released by hand with
 * GdipDisposeImage, while the class objects clean up at the end of their scope. Colours are
 * compared exactly after PNG, but within a tolerance where JPEG is involved.
 */
#include "gdi/GdiPlus.h"
#include "gdi/GdiPlusClasses.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "gdi/tests/Canvas.h"

namespace {

class GdiPlusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    // mkdtemp replaces the X's in place, so the name has to be a writable array and not a pointer
    // to a literal.
    char name[] = "/tmp/gdiplus-test-XXXXXX";
    dir_ = mkdtemp(name);
  }
  // Runs after the test body has returned, so class objects local to a test are already destroyed
  // when GDI+ shuts down.
  void TearDown() override {
    Gdiplus::GdiplusShutdown(token_);
    std::filesystem::remove_all(dir_);
  }

  // Returns by value: a c_str() taken straight from the call lives only until the end of that
  // statement, which is long enough for a load or save.
  std::u16string PathOf(const char* name) const { return (dir_ / name).u16string(); }

  // The first encoder whose MIME type matches, as callers look it up.
  static bool EncoderFor(const std::u16string& mime, CLSID& clsid) {
    // The lookup takes two steps: the first call reports the count and the bytes needed, the
    // second fills the buffer. Those bytes cover the strings the entries point to as well, so the
    // buffer is sized by `size` and not by count times the struct size.
    UINT count = 0, size = 0;
    if (GdipGetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (GdipGetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
    // The class id is copied out because the entries die with the buffer. Without a match `clsid`
    // keeps its old value.
    for (UINT i = 0; i < count; ++i)
      if (mime == codecs[i].MimeType) return clsid = codecs[i].Clsid, true;
    return false;
  }

  // A picture red on its left half, black on its right.
  static GpBitmap* RedAndBlackHalves(int width, int height) {
    Canvas canvas(width, height, kRed);
    // FillRect leaves out the right and bottom edges, so at width 40 columns 0 to 19 stay red and
    // 20 to 39 turn black.
    RECT right{width / 2, 0, width, height};
    FillRect(canvas.dc(), &right, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The caller owns the result and disposes of it; null means the conversion failed. The canvas
    // is gone by then, so the picture has to stand without it.
    GpBitmap* bitmap = nullptr;
    return GdipCreateBitmapFromHBITMAP(canvas.bitmap(), nullptr, &bitmap) == Gdiplus::Ok ? bitmap : nullptr;
  }
  // Probes the picture as a GDI bitmap: red at `left`, dark at `dark`.
  static void ExpectRedAndDark(GpBitmap* picture, POINT left, POINT dark) {
    HBITMAP flat = nullptr;
    // A failed ASSERT leaves only this helper, and the calling test carries on after it.
    ASSERT_EQ(GdipCreateHBITMAPFromBitmap(picture, &flat, 0xFFFFFFFF), Gdiplus::Ok);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, flat);
    const COLORREF red = GetPixel(dc, left.x, left.y), black = GetPixel(dc, dark.x, dark.y);
    // The margins of 25 leave room for JPEG loss, which rarely returns exactly 255 or 0.
    EXPECT_GT(GetRValue(red), 230);
    EXPECT_LT(GetGValue(red), 25);
    EXPECT_LT(GetRValue(black), 25);
    // The DC goes first, since a bitmap still selected into one cannot be deleted.
    DeleteDC(dc);
    DeleteObject(flat);
  }

  ULONG_PTR token_ = 0;
  std::filesystem::path dir_;
};

}  // namespace

TEST_F(GdiPlusTest, EncodersAreFoundByMimeType) {
  CLSID jpeg{}, png{};
  ASSERT_TRUE(EncoderFor(u"image/jpeg", jpeg));
  ASSERT_TRUE(EncoderFor(u"image/png", png));
  EXPECT_FALSE(jpeg == png);
  CLSID none{};
  EXPECT_FALSE(EncoderFor(u"image/x-unknown", none));
}

TEST_F(GdiPlusTest, GdiBitmapToJpegThumbnailAndBack) {
  GpBitmap* bitmap = RedAndBlackHalves(40, 20);
  ASSERT_NE(bitmap, nullptr);
  GpImage* thumbnail = nullptr;
  // The 40 x 20 picture is squeezed to 20 x 30 without keeping its proportions. The colour edge
  // moves from x = 20 to x = 10, so the later probes at x = 2 and 17 stay well clear of the blur
  // around it.
  ASSERT_EQ(GdipGetImageThumbnail(bitmap, 20, 30, &thumbnail, nullptr, nullptr), Gdiplus::Ok);
  CLSID jpeg{};
  ASSERT_TRUE(EncoderFor(u"image/jpeg", jpeg));
  // The parameter block holds only a pointer to this value, so it must live until the save
  // returns, and it must be a ULONG to match the declared Long type.
  ULONG quality = 100;
  Gdiplus::EncoderParameters parameters{1, {{Gdiplus::EncoderQuality, 1, Gdiplus::EncoderParameterValueTypeLong, &quality}}};
  const std::u16string path = PathOf("thumb.jpg");
  ASSERT_EQ(GdipSaveImageToFile(thumbnail, path.c_str(), &jpeg, &parameters), Gdiplus::Ok);
  GdipDisposeImage(thumbnail);
  GdipDisposeImage(bitmap);

  GpBitmap* loaded = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromFileICM(path.c_str(), &loaded), Gdiplus::Ok);
  UINT width = 0, height = 0;
  GdipGetImageWidth(loaded, &width);
  GdipGetImageHeight(loaded, &height);
  EXPECT_EQ(width, 20u);
  EXPECT_EQ(height, 30u);
  ExpectRedAndDark(loaded, {2, 15}, {17, 15});
  GdipDisposeImage(loaded);
}

TEST_F(GdiPlusTest, MissingFilesAndTransparentPixels) {
  GpBitmap* missing = nullptr;
  EXPECT_NE(GdipCreateBitmapFromFile(PathOf("none.png").c_str(), &missing), Gdiplus::Ok);
  EXPECT_EQ(missing, nullptr);

  // Pixels are 0xAARRGGBB, and two of four bytes each give the stride of 8. GDI+ does not copy a
  // caller's buffer, so the array has to outlive the bitmap.
  const uint32_t pixels[2] = {0x00000000u, 0xFF0000FFu};  // transparent, opaque blue
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 8, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(const_cast<uint32_t*>(pixels)), &bitmap),
            Gdiplus::Ok);
  CLSID png{};
  ASSERT_TRUE(EncoderFor(u"image/png", png));
  const std::u16string path = PathOf("alpha.png");
  ASSERT_EQ(GdipSaveImageToFile(bitmap, path.c_str(), &png, nullptr), Gdiplus::Ok);
  GdipDisposeImage(bitmap);
  GpImage* image = nullptr;
  ASSERT_EQ(GdipLoadImageFromFile(path.c_str(), &image), Gdiplus::Ok);
  HBITMAP flat = nullptr;
  // Flattening mixes in opaque green by alpha: pixel 0 with alpha 0 becomes all green, pixel 1
  // with alpha 255 stays blue. This holds only if the PNG kept the alpha.
  GdipCreateHBITMAPFromBitmap(static_cast<GpBitmap*>(image), &flat, 0xFF00FF00);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, flat);
  EXPECT_EQ(GetPixel(dc, 0, 0), kGreen);  // the background shows through
  EXPECT_EQ(GetPixel(dc, 1, 0), kBlue);
  DeleteDC(dc);
  DeleteObject(flat);
  GdipDisposeImage(image);
}

TEST_F(GdiPlusTest, GraphicsOverADcDrawsLinesRectanglesAndScaledImages) {
  Canvas canvas(40, 40);
  GpGraphics* graphics = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(canvas.dc(), &graphics), Gdiplus::Ok);
  GpPen* pen = nullptr;
  GdipCreatePen1(0xFFFF0000, 1, Gdiplus::UnitPixel, &pen);
  // Both end points are drawn, so 0 to 9 colours ten pixels.
  GdipDrawLineI(graphics, pen, 0, 0, 9, 0);
  // An outline of width 5 runs from x = 10 to 15 inclusive, six pixels across, with the inside
  // left empty.
  GdipDrawRectangleI(graphics, pen, 10, 10, 5, 5);
  GpBitmap* tile = nullptr;
  const uint32_t blue = 0xFF0000FF;
  GdipCreateBitmapFromScan0(1, 1, 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(const_cast<uint32_t*>(&blue)), &tile);
  // The single pixel is stretched over columns 20 to 29 and rows 20 to 24, the far edges excluded.
  GdipDrawImageRectI(graphics, tile, 20, 20, 10, 5);
  GdipDisposeImage(tile);
  GdipDeletePen(pen);
  GdipDeleteGraphics(graphics);
  EXPECT_EQ(canvas.Row(0, kRed, 0, 12), "##########..");
  EXPECT_EQ(canvas.Row(10, kRed, 8, 18), "..######..");
  EXPECT_EQ(canvas.Row(12, kRed, 8, 18), "..#....#..");
  EXPECT_EQ(canvas.Row(22, kBlue, 18, 32), "..##########..");
  EXPECT_EQ(canvas.Column(25, kBlue, 18, 27), "..#####..");
}

TEST_F(GdiPlusTest, ClassesLoadAFileOntoAWhiteGdiBitmap) {
  {
    Gdiplus::Bitmap picture(3, 2);
    Gdiplus::Graphics graphics(&picture);
    Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0));
    // Only column 0 is painted, so the probe at x = 2 later finds the white background.
    graphics.FillRectangle(&red, 0, 0, 1, 2);  // the rest stays transparent
    CLSID png{};
    ASSERT_TRUE(EncoderFor(u"image/png", png));
    ASSERT_EQ(picture.Save(PathOf("classes.png").c_str(), &png), Gdiplus::Ok);
  }
  Gdiplus::Bitmap loaded(PathOf("classes.png").c_str(), FALSE);
  ASSERT_EQ(loaded.GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(loaded.GetWidth(), 3u);
  HBITMAP flat = nullptr;
  ASSERT_EQ(loaded.GetHBITMAP(Gdiplus::Color(0xFFFFFFFF), &flat), Gdiplus::Ok);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, flat);
  EXPECT_EQ(GetPixel(dc, 0, 1), kRed);
  EXPECT_EQ(GetPixel(dc, 2, 1), kWhite);
  DeleteDC(dc);
  DeleteObject(flat);
  // A constructor returns no status, so a failed load shows up only through GetLastStatus.
  Gdiplus::Bitmap missing(PathOf("missing.jpg").c_str());
  EXPECT_NE(missing.GetLastStatus(), Gdiplus::Ok);
}

// A picture shown scaled down decodes no larger than needed: a JPEG at the
// smallest of libjpeg's scales that still covers the box it fits into,
// other formats and pictures no larger than the box whole.
TEST_F(GdiPlusTest, PicturesToFitABoxDecodeNoLargerThanShown) {
  GpBitmap* source = RedAndBlackHalves(1024, 768);
  ASSERT_NE(source, nullptr);
  CLSID jpeg{}, png{};
  ASSERT_TRUE(EncoderFor(u"image/jpeg", jpeg));
  ASSERT_TRUE(EncoderFor(u"image/png", png));
  ASSERT_EQ(GdipSaveImageToFile(source, PathOf("big.jpg").c_str(), &jpeg, nullptr), Gdiplus::Ok);
  ASSERT_EQ(GdipSaveImageToFile(source, PathOf("big.png").c_str(), &png, nullptr), Gdiplus::Ok);
  GdipDisposeImage(source);
  // The box is what the caller asks for, the last two numbers the size expected from the decoder.
  // For 358 x 134 the height limits: 1024 * 134 / 768 is about 179. A quarter, 256 x 192, covers
  // 179 x 134, while an eighth, 128 x 96, does not. For 600 x 400 a half gives 512 x 384, short of
  // 533 x 400. A box of zeros sets no limit.
  const struct {
    const char* file;
    INT boxWidth, boxHeight;
    UINT width, height;
  } cases[] = {
      {"big.jpg", 358, 134, 256, 192},   // shown 179 x 134: a quarter covers it
      {"big.jpg", 100, 600, 128, 96},    // shown 100 x 75: an eighth
      {"big.jpg", 600, 400, 1024, 768},  // shown 533 x 400: half would not cover it
      {"big.jpg", 2000, 2000, 1024, 768},
      {"big.jpg", 0, 0, 1024, 768},
      {"big.png", 358, 134, 1024, 768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " into " << c.boxWidth << " x " << c.boxHeight);
    GpBitmap* loaded = nullptr;
    ASSERT_EQ(gdi::CreateBitmapFromFileToFit(PathOf(c.file).c_str(), c.boxWidth, c.boxHeight, &loaded), Gdiplus::Ok);
    UINT width = 0, height = 0;
    GdipGetImageWidth(loaded, &width);
    GdipGetImageHeight(loaded, &height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    // The probes sit at a quarter and three quarters of the decoded width, the middle of each half
    // at any scale: x = 64 and 192 for a width of 256.
    ExpectRedAndDark(loaded, {LONG(width / 4), LONG(height / 2)}, {LONG(width * 3 / 4), LONG(height / 2)});
    GdipDisposeImage(loaded);
  }
  GpBitmap* missing = nullptr;
  EXPECT_NE(gdi::CreateBitmapFromFileToFit(PathOf("none.jpg").c_str(), 358, 134, &missing), Gdiplus::Ok);
  EXPECT_EQ(missing, nullptr);
}
