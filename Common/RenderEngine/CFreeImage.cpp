#include "RenderEngine/CFreeImage.h"

#include <algorithm>
#include <cmath>

#include "datafiles/IStringSerializer.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "win32/Window.h"

namespace {

// FreeImage serves the whole program from start to end, with its external
// plug-ins off; the engine's users rely on that.
struct FreeImageLifetime {
  FreeImageLifetime() { FreeImage_Initialise(TRUE); }
  ~FreeImageLifetime() { FreeImage_DeInitialise(); }
} freeImageLifetime;

constexpr unsigned kRedMask = 0x00FF0000;
constexpr unsigned kGreenMask = 0x0000FF00;
constexpr unsigned kBlueMask = 0x000000FF;

// Raw 32-bit pixels as a 24-bit picture; topDown tells the rows' order.
FIBITMAP* To24Bits(const uint8_t* pixels, unsigned width, unsigned height, bool topDown) {
  FIBITMAP* raw = FreeImage_ConvertFromRawBits(const_cast<BYTE*>(pixels), static_cast<int>(width),
                                               static_cast<int>(height), static_cast<int>(width * 4), 32,
                                               kRedMask, kGreenMask, kBlueMask, topDown ? TRUE : FALSE);
  if (raw == nullptr) return nullptr;
  FIBITMAP* converted = FreeImage_ConvertTo24Bits(raw);
  FreeImage_Unload(raw);
  return converted;
}

}  // namespace

void CFreeImage::Free() { Replace(nullptr); }

void CFreeImage::Replace(FIBITMAP* bitmap) {
  if (m_bitmap != nullptr && m_bitmap != bitmap) FreeImage_Unload(m_bitmap);
  m_bitmap = bitmap;
}

unsigned CFreeImage::GetWidth() const { return m_bitmap != nullptr ? FreeImage_GetWidth(m_bitmap) : 0; }
unsigned CFreeImage::GetHeight() const { return m_bitmap != nullptr ? FreeImage_GetHeight(m_bitmap) : 0; }
uint8_t* CFreeImage::GetBits() const { return m_bitmap != nullptr ? FreeImage_GetBits(m_bitmap) : nullptr; }

void CFreeImage::ConvertTo32Bits() {
  if (m_bitmap == nullptr) return;
  Replace(FreeImage_ConvertTo32Bits(m_bitmap));
}

bool CFreeImage::SetFromFrame(const uint8_t* pixels, unsigned width, unsigned height, unsigned targetWidth,
                              unsigned targetHeight) {
  Replace(To24Bits(pixels, width, height, false));
  if (m_bitmap != nullptr && targetWidth != 0) {
    FIBITMAP* scaled = targetHeight != 0 ? FreeImage_Rescale(m_bitmap, static_cast<int>(targetWidth),
                                                             static_cast<int>(targetHeight), FILTER_CATMULLROM)
                                         : FreeImage_MakeThumbnail(m_bitmap, static_cast<int>(targetWidth), TRUE);
    Replace(scaled);
  }
  return m_bitmap != nullptr;
}

bool CFreeImage::SetFromPixelsFitted(const uint8_t* pixels, unsigned width, unsigned height, unsigned targetWidth,
                                     unsigned targetHeight) {
  FIBITMAP* frame = FreeImage_ConvertFromRawBits(const_cast<BYTE*>(pixels), static_cast<int>(width),
                                                 static_cast<int>(height), static_cast<int>(width * 4), 32,
                                                 FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
  Replace(nullptr);
  if (frame == nullptr || width == 0 || height == 0) {
    if (frame != nullptr) FreeImage_Unload(frame);
    return false;
  }
  FIBITMAP* picture = FreeImage_ConvertTo24Bits(frame);
  FreeImage_Unload(frame);
  FIBITMAP* box = FreeImage_Allocate(static_cast<int>(targetWidth), static_cast<int>(targetHeight), 24);
  const float factor = std::min(static_cast<float>(targetWidth) / static_cast<float>(width),
                                static_cast<float>(targetHeight) / static_cast<float>(height));
  const int scaledWidth = static_cast<int>(static_cast<float>(width) * factor);
  const int scaledHeight = static_cast<int>(static_cast<float>(height) * factor);
  FIBITMAP* scaled = picture != nullptr ? FreeImage_Rescale(picture, scaledWidth, scaledHeight, FILTER_CATMULLROM)
                                        : nullptr;
  if (box != nullptr && scaled != nullptr) {
    const int tw = static_cast<int>(targetWidth);
    const int th = static_cast<int>(targetHeight);
    FreeImage_Paste(box, scaled, tw / 2 - scaledWidth / 2, th / 2 - std::min(scaledHeight, th) / 2, 256);
  }
  if (picture != nullptr) FreeImage_Unload(picture);
  if (scaled != nullptr) FreeImage_Unload(scaled);
  Replace(box);
  return m_bitmap != nullptr;
}

void CFreeImage::LoadFromText(const std::string& text, bool pixels) {
  if (m_serializer == nullptr) return;
  const std::vector<uint8_t> block = m_serializer->Decode(text);
  Free();
  // Picture texts come from files anyone can edit: only the two formats a
  // thumbnail is kept in are decoded, never every decoder FreeImage has.
  const FREE_IMAGE_FORMAT format = FormatOfMemory(block.data(), block.size());
  if (format != FIF_JPEG && format != FIF_PNG) return;
  LoadFromMemory(block.data(), block.size(), pixels);
}

FREE_IMAGE_FORMAT CFreeImage::FormatOfMemory(const uint8_t* bytes, size_t length) {
  if (length == 0) return FIF_UNKNOWN;
  FIMEMORY* stream = FreeImage_OpenMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(length));
  if (stream == nullptr) return FIF_UNKNOWN;
  const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(stream, 0);
  FreeImage_CloseMemory(stream);
  return format;
}

void CFreeImage::LoadFromMemory(const uint8_t* bytes, size_t length, bool pixels) {
  const FREE_IMAGE_FORMAT format = FormatOfMemory(bytes, length);
  if (format == FIF_UNKNOWN) return;
  FIMEMORY* stream = FreeImage_OpenMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(length));
  if (stream == nullptr) return;
  Replace(FreeImage_LoadFromMemory(format, stream, pixels ? 0 : FIF_LOAD_NOPIXELS));
  FreeImage_CloseMemory(stream);
}

bool CFreeImage::SaveToMemory(FREE_IMAGE_FORMAT format, std::vector<uint8_t>& bytes) const {
  bytes.clear();
  FIMEMORY* stream = FreeImage_OpenMemory();
  if (stream == nullptr) return false;
  if (FreeImage_SaveToMemory(format, m_bitmap, stream, 0)) {
    BYTE* data = nullptr;
    DWORD size = 0;
    if (FreeImage_AcquireMemory(stream, &data, &size)) bytes.assign(data, data + size);
  }
  FreeImage_CloseMemory(stream);
  return !bytes.empty();
}

std::string CFreeImage::SaveToText(const char* formatName) const {
  if (m_bitmap == nullptr || m_serializer == nullptr) return {};
  const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFormat(formatName);
  if (format == FIF_UNKNOWN) return {};
  std::vector<uint8_t> block;
  if (!SaveToMemory(format, block)) return {};
  return m_serializer->Encode(block.data(), block.size());
}

HBITMAP CFreeImage::CreateBitmapHandle() const {
  if (m_bitmap == nullptr) return nullptr;
  const HWND desktop = GetDesktopWindow();
  const HDC dc = GetDC(desktop);
  const HBITMAP bitmap = CreateDIBitmap(dc, FreeImage_GetInfoHeader(m_bitmap), CBM_INIT, FreeImage_GetBits(m_bitmap),
                                        FreeImage_GetInfo(m_bitmap), DIB_RGB_COLORS);
  ReleaseDC(desktop, dc);
  return bitmap;
}

namespace {

struct Rgb {
  double r, g, b;
};

Rgb SpectrumComponents(double w) {
  if (w >= 380 && w < 440) return {(440 - w) / 60, 0, 1};
  if (w >= 440 && w < 490) return {0, (w - 440) / 50, 1};
  if (w >= 490 && w < 510) return {0, 1, (510 - w) / 20};
  if (w >= 510 && w < 580) return {(w - 510) / 70, 1, 0};
  if (w >= 580 && w < 645) return {1, (645 - w) / 65, 0.5};
  if (w >= 645 && w < 780) return {1, 0, 0.5};
  return {0, 0, 0};
}

double SpectrumIntensity(double w) {
  if (w >= 380 && w < 420) return 0.3 + 0.7 * (w - 380) / 40;
  if (w >= 420 && w < 700) return 1;
  if (w >= 700 && w < 780) return 0.3 + 0.7 * (780 - w) / 80;
  return 0;
}

// An exact half rounds down: truncate, then add one only above one half.
uint32_t Level(double component, double intensity) {
  if (component == 0) return 0;
  const double value = 255 * std::pow(component * intensity, 0.8);
  const double whole = std::trunc(value);
  return static_cast<uint32_t>(whole) + (value - whole > 0.5 ? 1 : 0);
}

}  // namespace

uint32_t SpectrumColor(double fraction) {
  const double w = fraction * 400 + 380;
  const Rgb c = SpectrumComponents(w);
  const double k = SpectrumIntensity(w);
  return Level(c.r, k) + Level(c.g, k) * 256 + Level(c.b, k) * 65536;
}
