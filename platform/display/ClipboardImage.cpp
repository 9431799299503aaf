/*
 * Converts pictures between packed DIBs, GDI bitmaps, icons and GdkPixbufs. Every DIB that comes
 * in passes through Unpack, which checks its sizes before a row is read, and its rows are then
 * decoded to 32-bit pixels. DIBs that go out start from Header24 and so are 24-bit and bottom-up.
 * An icon is first drawn into a bitmap and then takes the bitmap's path. No state is kept between
 * calls, and refused input comes back as a null pointer or an empty vector.
 */
#include "ClipboardImage.h"

#include <cstring>
#include <optional>

#include "gdi/DibFormat.h"
#include "gdi/Gdi.h"
#include "gdi/Icons.h"

namespace display {
namespace {

// Pictures larger than this on a side are refused rather than allocated.
constexpr LONG kLargestSide = 32768;

// A packed DIB's layout and where its rows begin, once its header, table
// and rows are known to lie within its bytes.
struct PackedDib {
  gdi::DibFormat format;
  // Points into the vector given to Unpack, which must outlive this and stay unchanged.
  const BYTE* bits;
};

// Checks run from the header outwards, each relying on the one before: header size, dimensions,
// table, then rows.
std::optional<PackedDib> Unpack(const std::vector<BYTE>& dib) {
  if (dib.size() < sizeof(BITMAPINFOHEADER)) return std::nullopt;
  BITMAPINFOHEADER header;
  std::memcpy(&header, dib.data(), sizeof header);
  // Longer header versions pass; the 12-byte core header does not.
  if (header.biSize < sizeof header || header.biSize > dib.size()) return std::nullopt;
  // A negative height means top-down rows, so both signs are bounded. Limiting the sides and the
  // colour count also keeps the size arithmetic below small.
  if (header.biWidth <= 0 || header.biWidth > kLargestSide || header.biHeight == 0 ||
      header.biHeight < -kLargestSide || header.biHeight > kLargestSide || header.biClrUsed > 256)
    return std::nullopt;
  size_t table = 0;
  // A colour count of zero means a full table: at 4 bits that is 16 entries of 4 bytes, so the
  // rows start at 40 + 64 = 104.
  if (header.biBitCount <= 8) table = (header.biClrUsed ? header.biClrUsed : size_t{1} << header.biBitCount) * 4;
  // Masks follow a plain header; later headers hold them inside.
  if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof header) table = 3 * sizeof(DWORD);
  const size_t offset = header.biSize + table;
  // Must come before the subtraction below, which is unsigned and would wrap to a huge size.
  if (offset > dib.size()) return std::nullopt;
  const auto format = gdi::DibFormat::From(reinterpret_cast<const BITMAPINFO*>(dib.data()));
  if (!format || format->ImageSize() > dib.size() - offset) return std::nullopt;
  return PackedDib{*format, dib.data() + offset};
}

BITMAPINFOHEADER Header24(int width, int height) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // Rows are padded to 4 bytes: a width of 5 needs 15 bytes and takes 16, so 3 rows take 48. The
  // height must be positive here.
  header.biSizeImage = static_cast<DWORD>(gdi::DibFormat::StrideFor(width, 24) * height);
  return header;
}

// Blends one channel with white; adding 127 rounds to nearest. A value of 100 at alpha 128 gives
// (12800 + 32385 + 127) / 255 = 177. Alpha 0 gives 255, and alpha 255 returns the value unchanged.
BYTE OverWhite(BYTE value, BYTE alpha) { return static_cast<BYTE>((value * alpha + 255 * (255 - alpha) + 127) / 255); }

}  // namespace

GdkPixbuf* PixbufOfDib(const std::vector<BYTE>& dib) {
  const auto packed = Unpack(dib);
  if (!packed) return nullptr;
  const gdi::DibFormat& format = packed->format;
  GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, format.Width(), format.Height());
  if (!picture) return nullptr;
  std::vector<uint32_t> row(format.Width());
  guchar* pixels = gdk_pixbuf_get_pixels(picture);
  const int stride = gdk_pixbuf_get_rowstride(picture);
  for (int y = 0; y < format.Height(); ++y) {
    format.ReadRow(format.Row(packed->bits, y), row.data(), 0, format.Width());
    // The row start is computed from the stride because a pixbuf row may be longer than width * 3.
    guchar* out = pixels + static_cast<size_t>(y) * stride;
    // The top byte is dropped and the rest written red first: 0x00FF8000 becomes FF, 80, 00.
    for (uint32_t xrgb : row) {
      *out++ = static_cast<guchar>(xrgb >> 16);
      *out++ = static_cast<guchar>(xrgb >> 8);
      *out++ = static_cast<guchar>(xrgb);
    }
  }
  return picture;
}

std::vector<BYTE> DibOfPixbuf(GdkPixbuf* picture) {
  const int width = gdk_pixbuf_get_width(picture);
  const int height = gdk_pixbuf_get_height(picture);
  const int channels = gdk_pixbuf_get_n_channels(picture);
  const bool alpha = gdk_pixbuf_get_has_alpha(picture);
  const int stride = gdk_pixbuf_get_rowstride(picture);
  const guchar* pixels = gdk_pixbuf_read_pixels(picture);
  const BITMAPINFOHEADER header = Header24(width, height);
  const size_t dibStride = gdi::DibFormat::StrideFor(width, 24);
  // The vector starts zeroed, so the padding at the end of each row stays zero.
  std::vector<BYTE> dib(sizeof header + header.biSizeImage);
  std::memcpy(dib.data(), &header, sizeof header);
  for (int y = 0; y < height; ++y) {
    const guchar* in = pixels + static_cast<size_t>(y) * stride;
    // Bottom-up: the picture's top row is the last in memory.
    BYTE* out = dib.data() + sizeof header + dibStride * (height - 1 - y);
    // The input steps by 3 or 4 bytes, while the output is always 3, in the DIB's order of blue,
    // green, red.
    for (int x = 0; x < width; ++x, in += channels) {
      const BYTE a = alpha ? in[3] : 255;
      *out++ = OverWhite(in[2], a);
      *out++ = OverWhite(in[1], a);
      *out++ = OverWhite(in[0], a);
    }
  }
  return dib;
}

std::vector<BYTE> DibOfBitmap(HBITMAP bitmap) {
  BITMAP shape{};
  if (!bitmap || !GetObject(bitmap, sizeof shape, &shape) || shape.bmWidth <= 0 || shape.bmHeight <= 0) return {};
  BITMAPINFO info{};
  info.bmiHeader = Header24(shape.bmWidth, shape.bmHeight);
  std::vector<BYTE> dib(sizeof info.bmiHeader + info.bmiHeader.biSizeImage);
  HDC dc = CreateCompatibleDC(nullptr);
  const int rows = GetDIBits(dc, bitmap, 0, shape.bmHeight, dib.data() + sizeof info.bmiHeader, &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  // A partial copy counts as failure, so a caller gets either the whole picture or nothing.
  if (rows != shape.bmHeight) return {};
  std::memcpy(dib.data(), &info.bmiHeader, sizeof info.bmiHeader);
  return dib;
}

std::vector<BYTE> DibOfIcon(HICON icon, const SIZE* size) {
  SIZE own{};
  if (!GetIconSize(icon, &own)) return {};
  const SIZE shape = size ? *size : own;
  HDC dc = CreateCompatibleDC(nullptr);
  // Asked for at 32 bits outright: a bitmap compatible with a fresh memory DC would be monochrome.
  HBITMAP picture = CreateBitmap(shape.cx, shape.cy, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  const RECT all{0, 0, shape.cx, shape.cy};
  // The new bitmap's pixels are undefined, and white must lie beneath the icon's transparent parts
  // and any area it does not cover.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawIcon(dc, 0, 0, icon);
  // GetDIBits requires that the bitmap is not selected into a DC, so it is released before
  // DibOfBitmap reads it.
  SelectObject(dc, old);
  DeleteDC(dc);
  std::vector<BYTE> dib = DibOfBitmap(picture);
  DeleteObject(picture);
  return dib;
}

HBITMAP BitmapOfDib(const std::vector<BYTE>& dib) {
  const auto packed = Unpack(dib);
  if (!packed) return nullptr;
  const gdi::DibFormat& format = packed->format;
  BITMAPINFO info{};
  info.bmiHeader = Header24(format.Width(), format.Height());
  info.bmiHeader.biBitCount = 32;
  // A negative height makes the section top-down. With 32-bit pixels no row needs padding, so row
  // y starts at pixel y * width: row 2 of a picture 5 wide starts at pixel 10.
  info.bmiHeader.biHeight = -format.Height();
  info.bmiHeader.biSizeImage = 0;
  void* bits = nullptr;
  // The pixel memory belongs to the bitmap and goes with it when the caller deletes it.
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  for (int y = 0; y < format.Height(); ++y)
    format.ReadRow(format.Row(packed->bits, y), static_cast<uint32_t*>(bits) + static_cast<size_t>(y) * format.Width(),
                   0, format.Width());
  return bitmap;
}

}  // namespace display
