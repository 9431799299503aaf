// Bitmaps from image files and resources (FreeImage decodes every format
// it knows), and bitmaps and DCs written out as PNG files.
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "gdi/DeviceContext.h"
#include "gdi/FreeImageApi.h"
#include "gdi/Images.h"
#include "win32/Path.h"

using namespace gdi;

namespace {

// The loaders behind LoadImage. The mutex guards both the single general loader and the lists kept
// for each module.
struct ResourceHook {
  std::mutex mutex;
  ImageResourceLoader loader;
  // Each module's loaders in the order they were added: the pieces of one
  // program may each carry pictures of their own.
  std::map<HINSTANCE, std::vector<ImageResourceLoader>> modules;
};

// Built on first use, so loaders can be registered even while other static objects are still being
// initialised.
ResourceHook& Hook() {
  static ResourceHook hook;
  return hook;
}

// Grey shades of old toolbar and button art that LR_LOADMAP3DCOLORS
// replaces by the current 3-D colours.
void Map3dColors(Bitmap& bitmap) {
  struct Swap {
    uint32_t from;
    int sysColor;
  };
  // Compared without the alpha byte, so only red, green and blue have to match.
  static const Swap kSwaps[] = {{0x808080, COLOR_3DSHADOW}, {0xC0C0C0, COLOR_3DFACE}, {0xDFDFDF, COLOR_3DLIGHT}};
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      for (const Swap& swap : kSwaps)
        if ((bitmap.Pixel(x, y) & 0xFFFFFF) == swap.from) {
          const COLORREF c = GetSysColor(swap.sysColor);
          // A COLORREF has red in the low byte and a pixel has it in the third, so the value is
          // put together again channel by channel: 0x00112233 becomes 0xFF332211.
          bitmap.Pixel(x, y) = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
}

// The top-left pixel's colour, and every pixel of that colour, becomes the
// window colour (LR_LOADTRANSPARENT).
void MapTransparent(Bitmap& bitmap) {
  // Read before the loop, which overwrites this very pixel first. The bitmap must have at least
  // one pixel.
  const uint32_t key = bitmap.Pixel(0, 0) & 0xFFFFFF;
  const COLORREF c = GetSysColor(COLOR_WINDOW);
  const uint32_t window = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if ((bitmap.Pixel(x, y) & 0xFFFFFF) == key) bitmap.Pixel(x, y) = window;
}

// The common last step of both ways through LoadImage: recolour, scale, then register for a
// handle. A null bitmap, from a failed decode, passes through as a null handle.
HBITMAP FinishLoad(std::shared_ptr<Bitmap> bitmap, int cx, int cy, UINT flags) {
  if (!bitmap) return nullptr;
  // The pixels are changed behind cairo's back, so pending drawing is flushed before and the
  // surface marked dirty after.
  cairo_surface_flush(bitmap->Surface());
  // Recolouring comes before scaling, because scaling mixes neighbouring colours and exact matches
  // would be lost. The transparent colour goes first, so a grey background becomes the window
  // colour and not the 3-D face colour.
  if (flags & LR_LOADTRANSPARENT) MapTransparent(*bitmap);
  if (flags & LR_LOADMAP3DCOLORS) Map3dColors(*bitmap);
  cairo_surface_mark_dirty(bitmap->Surface());
  // A size of zero or less keeps that side as it is, without regard to proportion: a 32 x 16
  // picture loaded with cx 16 and cy 0 becomes 16 x 16.
  if ((cx > 0 && cx != bitmap->Width()) || (cy > 0 && cy != bitmap->Height()))
    bitmap = ScaleBitmap(*bitmap, cx > 0 ? cx : bitmap->Width(), cy > 0 ? cy : bitmap->Height());
  return static_cast<HBITMAP>(Register(bitmap));
}

// A picture with a colour table kept as a DIB section of its own depth, so
// that its colours can be turned through the table (LR_CREATEDIBSECTION).
std::shared_ptr<Bitmap> PaletteDibSection(FIBITMAP* image) {
  const unsigned bpp = FreeImage_GetBPP(image);
  const RGBQUAD* palette = reinterpret_cast<const RGBQUAD*>(FreeImage_GetPalette(image));
  // Null means the picture does not qualify, and LoadImage then takes the ordinary 32-bit path. A
  // palette with transparency is refused because that path blends it over a background, which a
  // plain colour table cannot express.
  if (bpp > 8 || palette == nullptr || FreeImage_GetColorType(image) == FIC_RGBALPHA) return nullptr;
  const int width = static_cast<int>(FreeImage_GetWidth(image));
  const int height = static_cast<int>(FreeImage_GetHeight(image));
  DibFormat format = DibFormat::Rgb(width, height, static_cast<int>(bpp), false);
  const UINT colors = FreeImage_GetColorsUsed(image);
  format.SetColorCount(colors);
  format.SetColors(0, colors, palette);
  auto bitmap = std::make_shared<Bitmap>(format);
  // Both keep their rows bottom-up, padded to four bytes.
  const size_t stride = format.Stride();
  // The smaller of the two row lengths, so that neither the source row is overread nor the target
  // row overrun.
  const size_t copied = std::min<size_t>(stride, FreeImage_GetPitch(image));
  auto* bits = static_cast<uint8_t*>(bitmap->DibBits());
  for (int y = 0; y < height; ++y) std::memcpy(bits + stride * y, FreeImage_GetScanLine(image, y), copied);
  return bitmap;
}

}  // namespace

namespace gdi {

// Makes a 32-bit bitmap with the picture's transparent parts blended over the background. The
// caller still owns the image passed in; only the converted copy is unloaded here. Null comes back
// for a null image or a failed conversion.
std::shared_ptr<Bitmap> FromFreeImage(FIBITMAP* image, uint32_t background) {
  if (!image) return nullptr;
  FIBITMAP* converted = FreeImage_ConvertTo32Bits(image);
  if (!converted) return nullptr;
  const int width = static_cast<int>(FreeImage_GetWidth(converted));
  const int height = static_cast<int>(FreeImage_GetHeight(converted));
  auto bitmap = std::make_shared<Bitmap>(width, height, 32);
  cairo_surface_flush(bitmap->Surface());
  for (int y = 0; y < height; ++y) {
    // FreeImage keeps rows bottom-up, each pixel B, G, R, A in memory.
    const auto* row = reinterpret_cast<const uint32_t*>(FreeImage_GetScanLine(converted, height - 1 - y));
    uint32_t* out = bitmap->Row(y);
    for (int x = 0; x < width; ++x) out[x] = BlendOver(row[x], background);
  }
  cairo_surface_mark_dirty(bitmap->Surface());
  FreeImage_Unload(converted);
  return bitmap;
}

// FreeImage's reading through a FILE* of ours.
FreeImageIO FileIO() {
  FreeImageIO io{};
  io.read_proc = [](void* buffer, unsigned size, unsigned count, fi_handle handle) -> unsigned {
    return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<FILE*>(handle)));
  };
  // The handle serves reading alone, so a write reports that nothing was written.
  io.write_proc = [](void*, unsigned, unsigned, fi_handle) -> unsigned { return 0; };
  io.seek_proc = [](fi_handle handle, long offset, int origin) { return std::fseek(static_cast<FILE*>(handle), offset, origin); };
  io.tell_proc = [](fi_handle handle) { return std::ftell(static_cast<FILE*>(handle)); };
  return io;
}

// The caller unloads the result. It is null both for a file that cannot be opened and for one that
// cannot be decoded; the optional flag tells the two apart.
FIBITMAP* DecodeFile(const std::string& path, bool* opened) {
  // One open for both the format check and the decoding: lists decode
  // hundreds of pictures.
  FILE* file = std::fopen(path.c_str(), "rb");
  if (opened != nullptr) *opened = file != nullptr;
  if (file == nullptr) return nullptr;
  FreeImageIO io = FileIO();
  // The content decides the format, and the file name is consulted only when the content is not
  // recognised. A JPEG named as a BMP therefore still loads.
  FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromHandle(&io, static_cast<fi_handle>(file), 0);
  if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
  FIBITMAP* image = nullptr;
  if (format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format)) {
    // Loading starts at the current position, so the file is put back to its start after the
    // format check.
    std::fseek(file, 0, SEEK_SET);
    image = FreeImage_LoadFromHandle(format, &io, static_cast<fi_handle>(file), 0);
  }
  std::fclose(file);
  return image;
}

// The stream reads the caller's bytes in place, so they must stay valid until it is closed. There
// is no file name to fall back on: data whose format is not recognised gives null.
FIBITMAP* DecodeMemory(const BYTE* data, size_t size) {
  FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size));
  FIBITMAP* image = nullptr;
  const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
  if (format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format)) image = FreeImage_LoadFromMemory(format, memory, 0);
  FreeImage_CloseMemory(memory);
  return image;
}

// Returns a new bitmap and leaves the source unchanged. A monochrome source stays monochrome, and
// any other depth becomes 32 bits, so a colour table does not survive.
std::shared_ptr<Bitmap> ScaleBitmap(const Bitmap& source, int width, int height) {
  auto scaled = std::make_shared<Bitmap>(width, height, source.BitsPixel() == 1 ? 1 : 32);
  cairo_t* cr = cairo_create(scaled->Surface());
  // Must come before the source is set, since cairo fixes a source in the coordinates in force at
  // that moment. From 200 x 100 to 100 x 50 both factors are 0.5.
  cairo_scale(cr, double(width) / source.Width(), double(height) / source.Height());
  cairo_set_source_surface(cr, source.Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // The filter samples a little beyond the picture's edge. Repeating the edge pixels there keeps
  // the border from mixing with transparency.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(scaled->Surface());
  return scaled;
}

// There is one general loader for the process; a new one replaces it, and an empty one removes it.
void SetImageResourceLoader(ImageResourceLoader loader) {
  std::lock_guard lock(Hook().mutex);
  Hook().loader = std::move(loader);
}

// Unlike the general loader, these add up: each call appends one more to the module's list. An
// empty loader drops the whole list of that module, whoever added to it.
void SetModuleImageResourceLoader(HINSTANCE module, ImageResourceLoader loader) {
  std::lock_guard lock(Hook().mutex);
  if (loader)
    Hook().modules[module].push_back(std::move(loader));
  else
    Hook().modules.erase(module);
}

// The surface remains the bitmap's. No reference is taken for the caller, who must not destroy it
// or use it after the bitmap is gone.
cairo_surface_t* BitmapSurface(HBITMAP handle) {
  auto bitmap = LookupAs<Bitmap>(handle);
  if (!bitmap) return nullptr;
  bitmap->Pull();
  return bitmap->Surface();
}

bool SaveBitmapToPng(HBITMAP handle, const std::filesystem::path& path) {
  auto bitmap = LookupAs<Bitmap>(handle);
  if (!bitmap) return false;
  bitmap->Pull();
  return cairo_surface_write_to_png(bitmap->Surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Saves only the part of the surface within the context's bounds, by painting it onto a surface of
// that size. False when there is no such context or surface, or when writing fails.
bool SaveDcToPng(HDC hdc, const std::filesystem::path& path) {
  auto dc = LookupDc(hdc);
  if (!dc || !dc->Surface()) return false;
  BitmapAccess access(dc->TargetBitmap(), false);
  const RECT b = dc->Bounds();
  // RGB24 leaves alpha out of the file. Empty bounds still give a picture of one pixel, not a
  // surface without area.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max<LONG>(1, b.right - b.left),
                                                    std::max<LONG>(1, b.bottom - b.top));
  cairo_t* cr = cairo_create(out);
  // Shifts the bounds' corner to the origin: with bounds from (10, 20) to (110, 70), pixel (10,
  // 20) lands at (0, 0) of a 100 x 50 picture.
  cairo_set_source_surface(cr, dc->Surface(), -b.left, -b.top);
  cairo_paint(cr);
  cairo_destroy(cr);
  const bool written = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  return written;
}

}  // namespace gdi

// Loads from a file or from the registered loaders, depending on the flags. Every failure gives
// null, and only bitmaps are supported.
HANDLE LoadImage(HINSTANCE instance, LPCTSTR name, UINT type, int cx, int cy, UINT flags) {
  if (type != IMAGE_BITMAP || !name) return nullptr;
  constexpr uint32_t kWhite = 0xFFFFFFFFu;
  if (flags & LR_LOADFROMFILE) {
    // A number in place of a string cannot be read as a path.
    if (IS_INTRESOURCE(name)) return nullptr;
    FIBITMAP* image = DecodeFile(win32::NativePath(name));
    // Only when no size is asked for, as scaling would turn the bitmap into 32 bits and lose the
    // table.
    if (image && (flags & LR_CREATEDIBSECTION) && cx <= 0 && cy <= 0) {
      if (auto dib = PaletteDibSection(image)) {
        FreeImage_Unload(image);
        return Register(dib);
      }
    }
    // A failed decode needs no check of its own: null passes through FromFreeImage and FinishLoad.
    auto bitmap = FromFreeImage(image, kWhite);
    if (image) FreeImage_Unload(image);
    return FinishLoad(bitmap, cx, cy, flags);
  }
  // Copied under the lock but called after it is released. A loader may then load pictures or
  // register others itself, which would deadlock on this mutex, and slow reading does not hold up
  // other threads.
  std::vector<ImageResourceLoader> moduleLoaders;
  ImageResourceLoader loader;
  {
    std::lock_guard lock(Hook().mutex);
    if (const auto found = Hook().modules.find(instance); found != Hook().modules.end()) moduleLoaders = found->second;
    loader = Hook().loader;
  }
  std::optional<std::vector<BYTE>> bytes;
  // The first loader that answers wins, in the order they were added. The general loader is asked
  // only when none of the module's does.
  for (const ImageResourceLoader& moduleLoader : moduleLoaders) {
    bytes = moduleLoader(instance, name);
    if (bytes) break;
  }
  if (!bytes && loader) bytes = loader(instance, name);
  if (!bytes || bytes->empty()) return nullptr;
  FIBITMAP* image = DecodeMemory(bytes->data(), bytes->size());
  auto bitmap = FromFreeImage(image, kWhite);
  if (image) FreeImage_Unload(image);
  return FinishLoad(bitmap, cx, cy, flags);
}

// Zero sizes and flags load a resource at its own size with its colours unmapped.
HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name) {
  return static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, 0));
}
