/*
 * Keeps a picture in two buffers, the header with its colour table and the pixel rows, in the
 * layout that the GDI calls and the bitmap file format share. Both loaders fill new buffers aside,
 * move them in only when complete and then rebuild the palette from the new header. A failed
 * stream load therefore keeps the earlier picture. Drawing selects the palette for the length of
 * one call, and saving writes both buffers unchanged behind a file header.
 */
#include "datafiles/CDIBitmap.h"

#include <cstring>
#include <fstream>

#include "datafiles/CBmpPalette.h"
#include "datafiles/FileLog.h"
#include "mfc/CBitmap.h"
#include "win32/Module.h"
#include "win32/Path.h"

namespace {

// Rows are padded to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 gives 4
// units, so 16 bytes.
int RowBytes(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// A negative height marks rows stored from the top; sizes and row counts need the positive number.
int AbsoluteHeight(const BITMAPINFOHEADER& header) { return header.biHeight < 0 ? -header.biHeight : header.biHeight; }

}  // namespace

class CDIBitmap::PaletteScope {
 public:
  PaletteScope(CDC* dc, CBmpPalette* palette) : m_dc(dc) {
    // Bitmaps above 8 bits have no palette: the scope then leaves the device context alone, and
    // m_selected stops the destructor from restoring anything.
    if (!palette) return;
    m_previous = dc->SelectPalette(palette, FALSE);
    dc->RealizePalette();
    // When shrinking, this mode drops surplus pixels instead of combining their colour values bit
    // by bit, which would distort the colours.
    dc->SetStretchBltMode(COLORONCOLOR);
    m_selected = true;
  }
  ~PaletteScope() {
    if (m_selected) m_dc->SelectPalette(m_previous, FALSE);
  }
  PaletteScope(const PaletteScope&) = delete;
  PaletteScope& operator=(const PaletteScope&) = delete;

 private:
  CDC* m_dc;
  CPalette* m_previous = nullptr;
  bool m_selected = false;
};

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// CBmpPalette, which the header only declares.
CDIBitmap::CDIBitmap() = default;
CDIBitmap::~CDIBitmap() = default;

int CDIBitmap::ColourTableSize(const BITMAPINFOHEADER& header) {
  if (header.biBitCount > 8) return 0;
  return header.biClrUsed ? static_cast<int>(header.biClrUsed) : 1 << header.biBitCount;
}

bool CDIBitmap::LoadResource(LPCTSTR name) {
  CBitmap bitmap;
  // Zero width and height keep the resource's own size, and LR_CREATEDIBSECTION keeps its own
  // colours instead of mapping them to the display.
  if (!bitmap.Attach(static_cast<HBITMAP>(::LoadImage(GetModuleHandle(nullptr), name, IMAGE_BITMAP, 0, 0,
                                                      LR_CREATEDIBSECTION)))) {
    return false;
  }
  BITMAP dimensions{};
  bitmap.GetBitmap(&dimensions);
  // Depths of 16 and 32 bits are converted to 24, which needs no colour table.
  const int bitCount = dimensions.bmBitsPixel <= 8 ? dimensions.bmBitsPixel : 24;
  const int height = dimensions.bmHeight;
  // Depths below 8 bits get rows as wide as for 8: at 100 pixels and 4 bits a row needs 52 bytes
  // and gets 100.
  std::vector<BYTE> pixels(static_cast<size_t>(RowBytes(dimensions.bmWidth, bitCount <= 8 ? 8 : 24)) * height);
  // GetDIBits also writes the colour table behind the header, so there must be room for every
  // colour of the depth, 256 entries at 8 bits.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * (bitCount <= 8 ? 1 << bitCount : 0));
  auto& header = reinterpret_cast<BITMAPINFO*>(info.data())->bmiHeader;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = dimensions.bmWidth;
  // The positive height makes GetDIBits deliver the bottom row first, the order DrawSection counts
  // on.
  header.biHeight = height;
  header.biPlanes = dimensions.bmPlanes;
  header.biBitCount = static_cast<WORD>(bitCount);
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(RowBytes(dimensions.bmWidth, bitCount) * height);

  const HDC screen = ::CreateCompatibleDC(nullptr);
  const int lines = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                                reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
  ::DeleteDC(screen);
  if (lines < height) {
    FILE_LOG(logERROR) << "call to GetDIBits did not return full number of requested scan lines";
    // A bitmap that failed to convert holds no picture, not the one before.
    m_info.clear();
    m_pixels.clear();
    return false;
  }
  m_info = std::move(info);
  m_pixels = std::move(pixels);
  RebuildPalette();
  return true;
}

// Must run after m_info has been replaced, since the CBmpPalette constructor reads the colour
// table back through GetHeaderPtr.
void CDIBitmap::RebuildPalette() {
  m_palette.reset();
  if (GetBitsPerPixel() <= 8) m_palette = std::make_unique<CBmpPalette>(this);
}

const BITMAPINFO* CDIBitmap::GetHeaderPtr() const {
  return m_info.empty() ? nullptr : reinterpret_cast<const BITMAPINFO*>(m_info.data());
}

int CDIBitmap::GetWidth() const { return m_info.empty() ? 0 : GetHeaderPtr()->bmiHeader.biWidth; }
int CDIBitmap::GetHeight() const { return m_info.empty() ? 0 : AbsoluteHeight(GetHeaderPtr()->bmiHeader); }
int CDIBitmap::GetBitsPerPixel() const { return m_info.empty() ? 0 : GetHeaderPtr()->bmiHeader.biBitCount; }

int CDIBitmap::GetPalEntries() const {
  // Goes by the depth alone, unlike ColourTableSize: an 8-bit bitmap with 10 used colours gives
  // 256 here and 10 there.
  switch (GetBitsPerPixel()) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

void CDIBitmap::Stretch(CDC* dc, CPoint position, CSize size) {
  if (m_info.empty()) return;
  PaletteScope palette(dc, m_palette.get());
  ::StretchDIBits(SafeHdc(dc), position.x, position.y, size.cx, size.cy, 0, 0, GetWidth(), GetHeight(),
                  m_pixels.data(), GetHeaderPtr(), DIB_RGB_COLORS, SRCCOPY);
}

void CDIBitmap::Draw(CDC* dc, CPoint position) { Stretch(dc, position, CSize(GetWidth(), GetHeight())); }

// Copies without scaling: the destination sets the size, and the source gives only the left and
// bottom edges. In a picture of 100 rows, a source from row 10 to 30 starts at stored row 100 - 30
// = 70.
void CDIBitmap::DrawSection(CDC* dc, const CRect& destination, const CRect& source) {
  if (m_info.empty()) return;
  PaletteScope palette(dc, m_palette.get());
  // The rows of the bitmap are stored from the bottom: the section's bottom
  // edge, counted from the picture's bottom, is where the source starts.
  const int sourceRow = GetHeight() - source.bottom;
  ::SetDIBitsToDevice(SafeHdc(dc), destination.left, destination.top, destination.Width(), destination.Height(),
                      source.left, sourceRow, 0, static_cast<UINT>(GetHeight()), m_pixels.data(), GetHeaderPtr(),
                      DIB_RGB_COLORS);
}

bool CDIBitmap::LoadFile(LPCTSTR path) {
  std::ifstream stream(win32::NativePath(path), std::ios::binary);
  return stream && LoadStream(stream);
}

bool CDIBitmap::SaveFile(LPCTSTR path) const {
  std::ofstream stream(win32::NativePath(path), std::ios::binary | std::ios::trunc);
  return stream && SaveStream(stream);
}

bool CDIBitmap::LoadStream(std::istream& stream) {
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER header{};
  if (!stream.read(reinterpret_cast<char*>(&file), sizeof file) || file.bfType != 0x4D42) return false;
  // Only the plain header and uncompressed pixels are taken, because the buffer sizes below are
  // worked out from width, depth and height alone.
  if (!stream.read(reinterpret_cast<char*>(&header), sizeof header) || header.biSize != sizeof header ||
      header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0) {
    return false;
  }
  std::vector<BYTE> info(sizeof header + sizeof(RGBQUAD) * ColourTableSize(header));
  std::memcpy(info.data(), &header, sizeof header);
  if (!stream.read(reinterpret_cast<char*>(info.data() + sizeof header), info.size() - sizeof header)) return false;
  std::vector<BYTE> pixels(static_cast<size_t>(RowBytes(header.biWidth, header.biBitCount)) * AbsoluteHeight(header));
  // bfOffBits counts from the start of the file header, and the headers and table are already
  // read, so only the gap before the pixels is skipped. With 256 colours 14 + 40 + 1024 = 1078
  // bytes are behind: an offset of 1080 skips 2. The relative move also suits a bitmap that starts
  // in the middle of a stream.
  stream.seekg(file.bfOffBits - sizeof file - info.size(), std::ios::cur);
  if (!stream.read(reinterpret_cast<char*>(pixels.data()), pixels.size())) return false;
  // An uncompressed bitmap may state an image size of 0, so the real byte count is put in.
  reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biSizeImage = static_cast<DWORD>(pixels.size());
  m_info = std::move(info);
  m_pixels = std::move(pixels);
  RebuildPalette();
  return true;
}

bool CDIBitmap::SaveStream(std::ostream& stream) const {
  if (m_info.empty()) return false;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  // The pixels follow the colour table directly: at 24 bits they start at 14 + 40 = 54.
  file.bfOffBits = static_cast<DWORD>(sizeof file + m_info.size());
  file.bfSize = static_cast<DWORD>(file.bfOffBits + m_pixels.size());
  stream.write(reinterpret_cast<const char*>(&file), sizeof file);
  stream.write(reinterpret_cast<const char*>(m_info.data()), static_cast<std::streamsize>(m_info.size()));
  stream.write(reinterpret_cast<const char*>(m_pixels.data()), static_cast<std::streamsize>(m_pixels.size()));
  // One test at the end is enough, as a stream that failed stays failed through the later writes.
  return static_cast<bool>(stream);
}
