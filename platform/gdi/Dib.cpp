// Device and DIB bitmaps: creation, and copying pixels between DIB memory
// layouts and bitmaps or devices.
#include <cairo.h>

#include <cstdlib>
#include <cstring>

#include "gdi/DeviceContext.h"

using namespace gdi;

namespace {

// Which picture row (0 = top) holds scan line `scan` of a DIB.
int PictureRow(const DibFormat& format, int scan) { return format.TopDown() ? scan : format.Height() - 1 - scan; }

// Copies scan lines [start, start + lines) of DIB memory into a bitmap.
int ReadScans(Bitmap& bitmap, const DibFormat& format, UINT start, UINT lines, const void* bits) {
  // Access is opened with true where pixels are written, as here, and with false in GetDIBits,
  // which just reads them. The cairo flush has to come before touching pixel memory directly, and
  // the mark_dirty after the loop tells cairo that the memory changed behind its back.
  BitmapAccess access(&bitmap, true);
  cairo_surface_flush(bitmap.Surface());
  int copied = 0;
  const int width = std::min(format.Width(), bitmap.Width());
  for (UINT i = 0; i < lines; ++i) {
    const int row = PictureRow(format, static_cast<int>(start + i));
    // Skips instead of stopping, because a DIB taller than the bitmap can start with scans that
    // miss it. With a bottom-up DIB of 10 rows and a bitmap of 4, scans 0 to 5 map to rows 9 to 4
    // and are dropped, while scans 6 to 9 land on rows 3 to 0.
    if (row < 0 || row >= std::min(format.Height(), bitmap.Height())) continue;
    // The source is indexed by i, not start + i: bits points at the first scan handed over,
    // whatever its number in the whole DIB.
    const auto* source = static_cast<const uint8_t*>(bits) + format.Stride() * i;
    format.ReadRow(source, bitmap.Row(row), 0, width);
    // ReadRow passes the fourth byte of plain 32-bit pixels through unchanged, and it is often
    // zero, so each copied pixel is made opaque here.
    for (int x = 0; x < width; ++x) bitmap.Row(row)[x] |= 0xFF000000u;
    ++copied;
  }
  cairo_surface_mark_dirty(bitmap.Surface());
  return copied;
}

// A temporary memory DC holding a bitmap made from DIB memory.
class DibDc {
 public:
  // On a bad description or null bits the constructor returns early and the handle stays null.
  // Callers must test Handle() before they blit. Rows outside the given scans are not filled from
  // bits.
  DibDc(const BITMAPINFO* info, UINT usage, UINT start, UINT lines, const void* bits) {
    auto format = DibFormat::From(info, usage);
    if (!format || !bits) return;
    format_ = *format;
    auto bitmap = std::make_shared<Bitmap>(format->Width(), format->Height(), 32);
    ReadScans(*bitmap, *format, start, lines, bits);
    dc_ = std::make_shared<DeviceContext>();
    dc_->State().bitmap = bitmap;
    // Registering the DC gives it a handle that the public BitBlt and StretchBlt accept; the
    // destructor takes it back, so the handle is good just for the lifetime of this object.
    handle_ = static_cast<HDC>(Register(dc_));
  }
  ~DibDc() {
    if (handle_) Unregister(handle_);
  }
  // A copy would hold the same handle and unregister it a second time.
  DibDc(const DibDc&) = delete;
  DibDc& operator=(const DibDc&) = delete;

  HDC Handle() const { return handle_; }
  const DibFormat& Format() const { return format_; }
  // The top row of a source rectangle that a bottom-up DIB measures from
  // its bottom edge.
  int TopOf(int ySource, int height) const {
    // In a bottom-up DIB of height 100, a source rectangle with ySource 10 and height 20 starts at
    // picture row 100 - 10 - 20 = 70.
    return format_.TopDown() ? ySource : format_.Height() - ySource - height;
  }

 private:
  // A placeholder for the failed case; the constructor replaces it once the description has been
  // accepted.
  DibFormat format_ = DibFormat::Rgb(1, 1, 32, false);
  std::shared_ptr<DeviceContext> dc_;
  HDC handle_ = nullptr;
};

// Fills the header of `info` with the bitmap's own description, for
// callers that ask before they allocate.
void Describe(const Bitmap& bitmap, BITMAPINFOHEADER& header) {
  header.biWidth = bitmap.Width();
  header.biHeight = bitmap.Height();
  header.biPlanes = 1;
  // A depth the caller filled in is kept, so that biSizeImage answers for that depth. For a 10 x 4
  // bitmap asked for at 24 bits, the stride is 32 bytes and the size 128.
  if (header.biBitCount == 0) header.biBitCount = bitmap.IsMonochrome() ? 1 : 32;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(DibFormat::StrideFor(bitmap.Width(), header.biBitCount) * bitmap.Height());
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  // An empty size still yields a valid handle, to a 1 x 1 monochrome bitmap, while CreateBitmap
  // answers null for the same input.
  if (width <= 0 || height <= 0) return Make<HBITMAP, Bitmap>(1, 1, 1);
  return Make<HBITMAP, Bitmap>(width, height, 32);
}

// Device bitmap memory has rows padded to 16 bits.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1) return nullptr;
  if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) return nullptr;
  // 24-bit input is stored at 32 bits too; the depth given by the caller matters from here on just
  // for reading bits.
  auto bitmap = std::make_shared<Bitmap>(width, height, bitsPerPixel == 1 ? 1 : 32);
  if (bits) {
    const DibFormat format = DibFormat::Rgb(width, height, static_cast<int>(bitsPerPixel), true);
    // This padding differs from DibFormat::Stride(), so the row address is worked out here and
    // ReadRow is used for the pixels alone. Three 24-bit pixels take 10 bytes per row here, but 12
    // in a DIB.
    const size_t stride = ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2;
    cairo_surface_flush(bitmap->Surface());
    for (int y = 0; y < height; ++y) {
      format.ReadRow(static_cast<const uint8_t*>(bits) + stride * y, bitmap->Row(y), 0, width);
      for (int x = 0; x < width; ++x) bitmap->Row(y)[x] |= 0xFF000000u;
    }
    cairo_surface_mark_dirty(bitmap->Surface());
  }
  return static_cast<HBITMAP>(Register(bitmap));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
  auto format = DibFormat::From(info, usage);
  if (!format) return nullptr;
  auto bitmap = std::make_shared<Bitmap>(*format);
  // The caller draws straight into the memory that the bitmap exposes through DibBits(). When the
  // description is refused, *bits is left untouched.
  if (bits) *bits = bitmap->DibBits();
  return static_cast<HBITMAP>(Register(bitmap));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (!header) return nullptr;
  // The bitmap takes its size from header, while the pixels below are read by the layout in info;
  // the two may differ, and ReadScans copies the part they share. The result of SetDIBits is not
  // looked at, so the bitmap is returned even if no pixels were copied.
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, header->biWidth, std::abs(header->biHeight));
  if ((init & CBM_INIT) && bits && info) SetDIBits(hdc, bitmap, 0, std::abs(info->bmiHeader.biHeight), bits, info, usage);
  return bitmap;
}

int SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto bitmap = LookupAs<Bitmap>(handle);
  auto format = DibFormat::From(info, usage);
  if (!bitmap || !format || !bits) return 0;
  return ReadScans(*bitmap, *format, start, lines, bits);
}

int GetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  auto bitmap = LookupAs<Bitmap>(handle);
  // Headers shorter than BITMAPINFOHEADER, such as the 12-byte core header, are refused because
  // the fields used below would lie outside them.
  if (!bitmap || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  BITMAPINFOHEADER& header = info->bmiHeader;
  // Without a buffer this is a query: start and lines are ignored and the answer is the full
  // height.
  if (!bits) {
    Describe(*bitmap, header);
    return bitmap->Height();
  }
  const int bpp = header.biBitCount;
  // Depths 4 and 8 are refused because Rgb() builds no colour table for them, and WriteRow would
  // then store index 0 for each pixel.
  if (bpp != 1 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
  // Must match the pair that Rgb() sets up for one bit, black at 0 and white at 1, since WriteRow
  // picks its indices from that pair.
  if (bpp == 1) info->bmiColors[0] = RGBQUAD{0, 0, 0, 0}, info->bmiColors[1] = RGBQUAD{255, 255, 255, 0};
  const bool topDown = header.biHeight < 0;
  // Of the caller's biHeight just the sign counts; the layout has the size of the bitmap itself.
  const DibFormat format = DibFormat::Rgb(bitmap->Width(), bitmap->Height(), bpp, topDown);
  header.biWidth = bitmap->Width();
  header.biSizeImage = static_cast<DWORD>(format.ImageSize());
  BitmapAccess access(bitmap.get(), false);
  cairo_surface_flush(bitmap->Surface());
  int copied = 0;
  const int width = std::min<int>(header.biWidth, bitmap->Width());
  for (UINT i = 0; i < lines; ++i) {
    const int row = PictureRow(format, static_cast<int>(start + i));
    // Stopping is right here, unlike in ReadScans: the layout is as tall as the bitmap, so once a
    // scan falls outside, the later ones do too.
    if (row < 0 || row >= bitmap->Height()) break;
    format.WriteRow(bitmap->Row(row), static_cast<uint8_t*>(bits) + format.Stride() * i, 0, width);
    ++copied;
  }
  return copied;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int xSource, int ySource, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  const DibDc source(info, usage, startScan, lines, bits);
  if (!source.Handle()) return 0;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  // A bottom-up source needs its y turned round, since the temporary bitmap is stored with the top
  // row first.
  if (!BitBlt(hdc, x, y, w, h, source.Handle(), xSource, source.TopOf(ySource, h), SRCCOPY)) return 0;
  return static_cast<int>(lines);
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSource, int ySource, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  // The description is parsed here first because DibDc needs the number of scans; it then parses
  // it again for itself.
  const auto format = DibFormat::From(info, usage);
  if (!format) return 0;
  const DibDc source(info, usage, 0, static_cast<UINT>(format->Height()), bits);
  if (!source.Handle()) return 0;
  if (!StretchBlt(hdc, x, y, width, height, source.Handle(), xSource, source.TopOf(ySource, sourceHeight),
                  sourceWidth, sourceHeight, rop))
    return 0;
  // The answer is the number of scans in the DIB, not the height drawn on the destination.
  return format->Height();
}
