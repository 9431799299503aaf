/*
 * Implements GDI+ calls with Cairo for drawing and FreeImage for image files. Images live in Cairo
 * ARGB32 surfaces, whose colours are premultiplied by alpha, so pixels are converted on the way in
 * and turned back to straight alpha on the way out. Code that touches surface memory directly
 * flushes the surface before and marks it dirty after writing, because Cairo may otherwise work
 * from stale pixels. A graphics object wraps one Cairo context, made for an image or a device
 * context, and the drawing calls set their own path and source on it. Objects returned through out
 * pointers belong to the caller, who returns them through the matching dispose or delete call.
 */
#include "gdi/GdiPlus.h"

#include <cairo.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>

#include "gdi/DeviceContext.h"
#include "gdi/FreeImageApi.h"
#include "gdi/Images.h"
#include "win32/Path.h"

using namespace Gdiplus;

// The image owns one reference to its surface and drops it here; a Cairo context still drawing on
// the surface holds its own.
GpImage::~GpImage() { cairo_surface_destroy(surface_); }
int GpImage::Width() const { return cairo_image_surface_get_width(surface_); }
int GpImage::Height() const { return cairo_image_surface_get_height(surface_); }
// The stride is in bytes and is Cairo's choice, so rows must be reached through it and not through
// the width. Nothing checks y, which must lie in 0 to Height() - 1.
uint32_t* GpImage::Row(int y) const {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) +
                                     static_cast<size_t>(cairo_image_surface_get_stride(surface_)) * y);
}

// Drawing on an image or through a device context, aliased like GDI+'s
// default smoothing mode.
class GpGraphics {
 public:
  // Takes over the Cairo context. The DC is null for drawing on an image, and then no bitmap
  // access is opened.
  GpGraphics(cairo_t* cr, std::shared_ptr<gdi::DeviceContext> dc) : cr_(cr), dc_(std::move(dc)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    if (dc_) access_.emplace(dc_->TargetBitmap(), true);
  }
  ~GpGraphics() {
    // The target is borrowed from the context, so something else must still hold the surface when
    // it is flushed after cairo_destroy. For a DC that is dc_; an image has to outlive the
    // graphics made from it.
    cairo_surface_t* target = cairo_get_target(cr_);
    cairo_destroy(cr_);
    cairo_surface_flush(target);
  }
  GpGraphics(const GpGraphics&) = delete;
  GpGraphics& operator=(const GpGraphics&) = delete;
  cairo_t* Cr() const { return cr_; }

 private:
  cairo_t* cr_;
  std::shared_ptr<gdi::DeviceContext> dc_;  // keeps a DC's target alive
  // Declared after dc_ so that it is destroyed first: the access ends while the DC it was taken
  // from is still held.
  std::optional<gdi::BitmapAccess> access_;
};

class GpPen {
 public:
  GpPen(ARGB color, REAL width) : color(color), width(width) {}
  ARGB color;
  REAL width;
};

namespace Gdiplus {

const GUID EncoderQuality = {0x1d5be4b5, 0xfa4a, 0x452d, {0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb}};

namespace {

std::atomic<int> g_starts{0};

struct Codec {
  ImageCodecInfo info;
  FREE_IMAGE_FORMAT format;
};

// The argument fills the low bits that the first word leaves zero, so CodecClsid(5) starts with
// 0x557cf405.
constexpr GUID CodecClsid(uint32_t last) {
  return GUID{0x557cf400u | last, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
}
constexpr GUID FormatId(uint32_t first) {
  return GUID{first, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
}

constexpr DWORD kCodecEncoder = 0x1, kCodecDecoder = 0x2, kCodecSupportBitmap = 0x4, kCodecBuiltin = 0x10000;

// The one list behind the encoder queries and saving. GdipSaveImageToFile picks the FreeImage
// format by comparing Clsid, so each entry needs a distinct one.
const Codec kCodecs[] = {
    {{CodecClsid(0), FormatId(0xb96b3cab), u"Built-in BMP Codec", nullptr, u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp",
      kCodecEncoder | kCodecDecoder | kCodecSupportBitmap | kCodecBuiltin, 1, 0, 0, nullptr, nullptr},
     FIF_BMP},
    {{CodecClsid(1), FormatId(0xb96b3cae), u"Built-in JPEG Codec", nullptr, u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF",
      u"image/jpeg", kCodecEncoder | kCodecDecoder | kCodecSupportBitmap | kCodecBuiltin, 1, 0, 0, nullptr, nullptr},
     FIF_JPEG},
    {{CodecClsid(2), FormatId(0xb96b3cb0), u"Built-in GIF Codec", nullptr, u"GIF", u"*.GIF", u"image/gif",
      kCodecEncoder | kCodecDecoder | kCodecSupportBitmap | kCodecBuiltin, 1, 0, 0, nullptr, nullptr},
     FIF_GIF},
    {{CodecClsid(5), FormatId(0xb96b3cb1), u"Built-in TIFF Codec", nullptr, u"TIFF", u"*.TIF;*.TIFF", u"image/tiff",
      kCodecEncoder | kCodecDecoder | kCodecSupportBitmap | kCodecBuiltin, 1, 0, 0, nullptr, nullptr},
     FIF_TIFF},
    {{CodecClsid(6), FormatId(0xb96b3caf), u"Built-in PNG Codec", nullptr, u"PNG", u"*.PNG", u"image/png",
      kCodecEncoder | kCodecDecoder | kCodecSupportBitmap | kCodecBuiltin, 1, 0, 0, nullptr, nullptr},
     FIF_PNG},
};

// Sizes below one become one, so 0 by 5 gives a 1 by 5 surface. The scaling code divides by the
// image's width and height and relies on neither being zero.
cairo_surface_t* NewSurface(int width, int height) {
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
}

// Scales each colour channel by alpha, with 127 added so that the division rounds to nearest. At
// alpha 128 a channel of 200 becomes (25600 + 127) / 255 = 100. Alpha itself is kept, and an
// opaque pixel needs no change.
uint32_t Premultiply(uint32_t argb) {
  const unsigned a = argb >> 24;
  if (a == 255) return argb;
  uint32_t out = a << 24;
  for (int shift : {0, 8, 16}) out |= (((argb >> shift) & 0xFF) * a + 127) / 255 << shift;
  return out;
}

// Whether no pixel of the row lets anything through; a loop the compiler
// turns into vector instructions.
bool Opaque(const uint32_t* row, int width) {
  // ANDing the pixels keeps a bit only if it is set in each of them, so the top byte stays 0xFF
  // only when each alpha is 0xFF. There is no early exit, which would hinder vectorising.
  uint32_t all = 0xFFFFFFFFu;
  for (int x = 0; x < width; ++x) all &= row[x];
  return (all >> 24) == 0xFF;
}

// Reverses Premultiply as far as 8 bits allow: at alpha 128 a stored 100 becomes (25500 + 64) /
// 128 = 199, where 200 went in. Alpha 0 gives plain 0, which also avoids dividing by zero. The cap
// at 255 matters for a channel larger than its alpha, whose result would otherwise spill into the
// next channel.
uint32_t Unpremultiply(uint32_t pixel) {
  const unsigned a = pixel >> 24;
  if (a == 255 || a == 0) return a ? pixel : 0;
  uint32_t out = a << 24;
  for (int shift : {0, 8, 16}) out |= std::min(255u, (((pixel >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
  return out;
}

// A picture of 24 bits (every colour JPEG) is read as it is: it is opaque, so no conversion and no premultiplying is needed.
GpBitmap* FromFreeImage24(FIBITMAP* image) {
  const int width = static_cast<int>(FreeImage_GetWidth(image));
  const int height = static_cast<int>(FreeImage_GetHeight(image));
  auto* bitmap = new GpBitmap(NewSurface(width, height));
  cairo_surface_flush(bitmap->Surface());
  // FreeImage keeps each pixel as blue, green, red in memory: three bytes
  // that read as a little-endian word are the surface's pixel less its
  // alpha. Four pixels are three words.
  static_assert(FI_RGBA_BLUE == 0 && FI_RGBA_GREEN == 1 && FI_RGBA_RED == 2);
  for (int y = 0; y < height; ++y) {
    // FreeImage stores the bottom row first and Cairo the top row first, hence the reversed row
    // index.
    const BYTE* row = FreeImage_GetScanLine(image, height - 1 - y);
    uint32_t* out = bitmap->Row(y);
    int x = 0;
    // Twelve bytes hold B0 G0 R0 B1, G1 R1 B2 G2, R2 B3 G3 R3. Pixel 1 therefore takes its blue
    // from the top byte of word 0 and its green and red from the low half of word 1; pixel 2
    // straddles words 1 and 2 in the same way.
    for (; x + 4 <= width; x += 4, row += 12) {
      uint32_t words[3];
      std::memcpy(words, row, sizeof words);
      out[x] = 0xFF000000u | (words[0] & 0xFFFFFFu);
      out[x + 1] = 0xFF000000u | words[0] >> 24 | (words[1] & 0xFFFFu) << 8;
      out[x + 2] = 0xFF000000u | words[1] >> 16 | (words[2] & 0xFFu) << 16;
      out[x + 3] = 0xFF000000u | words[2] >> 8;
    }
    // The last zero to three pixels go byte by byte, since a further block of twelve bytes could
    // run past the row. A width of 6 takes one block and two pixels here.
    for (; x < width; ++x, row += 3) out[x] = 0xFF000000u | uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0];
  }
  cairo_surface_mark_dirty(bitmap->Surface());
  return bitmap;
}

// The caller keeps ownership of the FreeImage picture; only the converted copy is freed here. Null
// means that the conversion to 32 bits failed.
GpBitmap* FromFreeImage(FIBITMAP* image) {
  if (FreeImage_GetImageType(image) == FIT_BITMAP && FreeImage_GetBPP(image) == 24) return FromFreeImage24(image);
  FIBITMAP* converted = FreeImage_ConvertTo32Bits(image);
  if (!converted) return nullptr;
  const int width = static_cast<int>(FreeImage_GetWidth(converted));
  const int height = static_cast<int>(FreeImage_GetHeight(converted));
  auto* bitmap = new GpBitmap(NewSurface(width, height));
  cairo_surface_flush(bitmap->Surface());
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(FreeImage_GetScanLine(converted, height - 1 - y));
    uint32_t* out = bitmap->Row(y);
    for (int x = 0; x < width; ++x) out[x] = Premultiply(row[x]);
  }
  cairo_surface_mark_dirty(bitmap->Surface());
  FreeImage_Unload(converted);
  return bitmap;
}

// Builds a 32-bit straight-alpha copy with the rows turned bottom up again. The caller must unload
// it.
FIBITMAP* ToFreeImage(const GpImage& image) {
  FIBITMAP* out = FreeImage_Allocate(image.Width(), image.Height(), 32);
  if (!out) return nullptr;
  cairo_surface_flush(image.Surface());
  const int width = image.Width(), height = image.Height();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(FreeImage_GetScanLine(out, height - 1 - y));
    const uint32_t* in = image.Row(y);
    for (int x = 0; x < width; ++x) row[x] = Unpremultiply(in[x]);
  }
  return out;
}

// Tells three failures apart: the file did not open, it opened but did not decode, or the decoded
// picture could not be converted. Once the arguments pass the check, the out pointer is null on
// each of these failures.
GpStatus LoadFile(const WCHAR* filename, GpBitmap** bitmap, SIZE fitInto = {0, 0}) {
  if (!filename || !bitmap) return InvalidParameter;
  *bitmap = nullptr;
  bool opened = false;
  FIBITMAP* image = gdi::DecodeFile(win32::NativePath(filename), &opened, fitInto);
  if (!opened) return Win32Error;
  if (!image) return UnknownImageFormat;
  *bitmap = FromFreeImage(image);
  FreeImage_Unload(image);
  return *bitmap ? Ok : OutOfMemory;
}

// Cairo takes straight colour here and premultiplies it itself, so the ARGB value must not go
// through Premultiply first.
void SetSource(cairo_t* cr, ARGB color) {
  cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                        (color >> 24) / 255.0);
}

// Pixel centres lie on whole coordinates, as in GDI+'s default pixel
// offset mode, so one-pixel lines through them cover exactly one row.
void StrokeWith(cairo_t* cr, const GpPen& pen) {
  SetSource(cr, pen.color);
  cairo_set_line_width(cr, std::max(1.0f, pen.width));
  // Square caps add half the line width at both ends. A one-pixel line from x 2 to 5 runs from 2.5
  // to 5.5 and with its caps covers 2 to 6, so the end pixel 5 is drawn too, unlike with GDI's
  // LineTo.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_stroke(cr);
}

}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  // Starts are counted, and each one gets the same token, which GdiplusShutdown does not look at.
  ++g_starts;
  *token = 1;
  if (output) *output = GdiplusStartupOutput{};
  return Ok;
}

void GdiplusShutdown(ULONG_PTR) {
  if (g_starts > 0) --g_starts;
}

}  // namespace Gdiplus

using namespace Gdiplus;

GpStatus GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap) { return LoadFile(filename, bitmap); }

GpStatus GdipCreateBitmapFromFileICM(const WCHAR* filename, GpBitmap** bitmap) { return LoadFile(filename, bitmap); }

GpStatus gdi::CreateBitmapFromFileToFit(const WCHAR* filename, INT width, INT height, GpBitmap** bitmap) {
  return LoadFile(filename, bitmap, SIZE{width, height});
}

GpStatus GdipLoadImageFromFile(const WCHAR* filename, GpImage** image) {
  if (!image) return InvalidParameter;
  // A GpImage** cannot be passed as a GpBitmap**, so the result goes through a local. Starting it
  // at null also clears the caller's pointer when the file name is null.
  GpBitmap* bitmap = nullptr;
  const GpStatus status = LoadFile(filename, &bitmap);
  *image = bitmap;
  return status;
}

GpStatus GdipLoadImageFromFileICM(const WCHAR* filename, GpImage** image) {
  return GdipLoadImageFromFile(filename, image);
}

GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP hbitmap, HPALETTE, GpBitmap** bitmap) {
  if (!bitmap) return InvalidParameter;
  auto source = gdi::LookupAs<gdi::Bitmap>(hbitmap);
  if (!source) return InvalidParameter;
  source->Pull();
  *bitmap = new GpBitmap(NewSurface(source->Width(), source->Height()));
  cairo_surface_flush((*bitmap)->Surface());
  const int width = source->Width(), height = source->Height();
  for (int y = 0; y < height; ++y) {
    const uint32_t* in = source->Row(y);
    uint32_t* row = (*bitmap)->Row(y);
    // The top byte of a GDI bitmap's pixel is not alpha, so it is overwritten with 0xFF; left at 0
    // it would make the picture transparent. Opaque pixels need no premultiplying.
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | in[x];
  }
  cairo_surface_mark_dirty((*bitmap)->Surface());
  return Ok;
}

GpStatus GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* hbitmap, ARGB background) {
  if (!bitmap || !hbitmap) return InvalidParameter;
  // The handle table takes a share at Register, and it is the only one left after the return, so
  // the bitmap lives until the caller deletes the handle or longer if a DC has it selected.
  auto out = std::make_shared<gdi::Bitmap>(bitmap->Width(), bitmap->Height(), 32);
  cairo_surface_flush(bitmap->Surface());
  cairo_surface_flush(out->Surface());
  // Rows are looked up once each: the surface's accessors are calls into
  // Cairo, dearer than the blend itself.
  const int width = bitmap->Width(), height = bitmap->Height();
  // A GDI bitmap has no alpha to keep, so the background's own alpha is ignored and the blend
  // always ends on a solid colour.
  const uint32_t opaque = background | 0xFF000000u;
  for (int y = 0; y < height; ++y) {
    const uint32_t* in = bitmap->Row(y);
    uint32_t* row = out->Row(y);
    // An opaque row (every row of a JPEG) stays as it is.
    if (Opaque(in, width))
      std::memcpy(row, in, size_t(width) * sizeof *row);
    else
      for (int x = 0; x < width; ++x) row[x] = gdi::BlendOver(Unpremultiply(in[x]), opaque);
  }
  cairo_surface_mark_dirty(out->Surface());
  *hbitmap = static_cast<HBITMAP>(gdi::Register(out));
  return Ok;
}

// Copies the caller's pixels, so scan0 may be freed afterwards and later drawing does not write
// back to it. With a null scan0 the picture starts transparent for the ARGB format and opaque
// black for the RGB one.
GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, INT format, BYTE* scan0, GpBitmap** bitmap) {
  if (!bitmap || width <= 0 || height <= 0) return InvalidParameter;
  if (format != PixelFormat32bppARGB && format != PixelFormat32bppRGB) return NotImplemented;
  *bitmap = new GpBitmap(NewSurface(width, height));
  cairo_surface_flush((*bitmap)->Surface());
  for (int y = 0; y < height; ++y) {
    uint32_t* out = (*bitmap)->Row(y);
    for (int x = 0; x < width; ++x) {
      uint32_t pixel = 0;
      // The signed offset lets a negative stride walk upwards from scan0: with stride -40, row 2
      // starts 80 bytes before it. Copying with memcpy puts no alignment demand on the caller's
      // buffer.
      if (scan0) std::memcpy(&pixel, scan0 + static_cast<ptrdiff_t>(stride) * y + x * 4, 4);
      out[x] = format == PixelFormat32bppRGB ? 0xFF000000u | pixel : Premultiply(pixel);
    }
  }
  cairo_surface_mark_dirty((*bitmap)->Surface());
  return Ok;
}

GpStatus GdipDisposeImage(GpImage* image) {
  delete image;
  return Ok;
}

GpStatus GdipGetImageWidth(GpImage* image, UINT* width) {
  if (!image || !width) return InvalidParameter;
  *width = static_cast<UINT>(image->Width());
  return Ok;
}

GpStatus GdipGetImageHeight(GpImage* image, UINT* height) {
  if (!image || !height) return InvalidParameter;
  *height = static_cast<UINT>(image->Height());
  return Ok;
}

GpStatus GdipGetImageThumbnail(GpImage* image, UINT width, UINT height, GpImage** thumbnail, GetThumbnailImageAbort,
                               void*) {
  if (!image || !thumbnail) return InvalidParameter;
  // Zero asks for the default thumbnail size.
  if (width == 0) width = 120;
  if (height == 0) height = 120;
  auto* out = new GpBitmap(NewSurface(static_cast<int>(width), static_cast<int>(height)));
  cairo_t* cr = cairo_create(out->Surface());
  // Each axis is scaled on its own, so the proportions are not kept: 600 by 300 into 120 by 120
  // scales by 0.2 and 0.4.
  cairo_scale(cr, double(width) / image->Width(), double(height) / image->Height());
  cairo_set_source_surface(cr, image->Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // Padding repeats the edge pixels where the filter samples beyond the picture; otherwise the
  // border would blend with transparency.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out->Surface());
  *thumbnail = out;
  return Ok;
}

GpStatus GdipGetImageEncodersSize(UINT* count, UINT* size) {
  if (!count || !size) return InvalidParameter;
  *count = static_cast<UINT>(std::size(kCodecs));
  *size = static_cast<UINT>(std::size(kCodecs) * sizeof(ImageCodecInfo));
  return Ok;
}

// The count must be exactly the one from GdipGetImageEncodersSize, and the buffer at least the
// size given there. The copied entries still point to the table's constant strings, so the caller
// must not free those.
GpStatus GdipGetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders) {
  if (!encoders || count != std::size(kCodecs) || size < count * sizeof(ImageCodecInfo)) return GenericError;
  for (UINT i = 0; i < count; ++i) encoders[i] = kCodecs[i].info;
  return Ok;
}

GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* encoder,
                             const EncoderParameters* parameters) {
  if (!image || !filename || !encoder) return InvalidParameter;
  const Codec* codec = nullptr;
  for (const Codec& c : kCodecs)
    if (c.info.Clsid == *encoder) codec = &c;
  if (!codec) return FileNotFound;
  int flags = 0;
  if (codec->format == FIF_JPEG) {
    // For JPEG the flags carry the quality, 75 unless a parameter sets it. Values are clamped, so
    // 0 becomes 1, as a zero flag would ask FreeImage for its own default. If the quality is given
    // more than once, the last one counts.
    flags = 75;
    for (UINT i = 0; parameters && i < parameters->Count; ++i) {
      const EncoderParameter& p = parameters->Parameter[i];
      if (p.Guid == EncoderQuality && p.NumberOfValues >= 1 && p.Value)
        flags = std::clamp<int>(*static_cast<const ULONG*>(p.Value), 1, 100);
    }
  }
  FIBITMAP* pixels = ToFreeImage(*image);
  if (!pixels) return OutOfMemory;
  // JPEG, GIF and BMP take no alpha channel.
  FIBITMAP* saved = pixels;
  if (codec->format == FIF_JPEG || codec->format == FIF_BMP) saved = FreeImage_ConvertTo24Bits(pixels);
  if (codec->format == FIF_GIF) saved = FreeImage_ColorQuantize(FreeImage_ConvertTo24Bits(pixels), FIQ_WUQUANT);
  const std::string path = win32::NativePath(filename);
  const bool written = saved && FreeImage_Save(codec->format, saved, path.c_str(), flags);
  // For PNG and TIFF both pointers name the same picture, which must be unloaded only once.
  if (saved && saved != pixels) FreeImage_Unload(saved);
  FreeImage_Unload(pixels);
  return written ? Ok : Win32Error;
}

GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) {
  if (!image || !graphics) return InvalidParameter;
  *graphics = new GpGraphics(cairo_create(image->Surface()), nullptr);
  return Ok;
}

GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) {
  auto dc = gdi::LookupDc(hdc);
  if (!dc || !graphics || !dc->Surface()) return InvalidParameter;
  dc->MarkDrawn();
  cairo_t* cr = cairo_create(dc->Surface());
  // The visible rectangles are in surface coordinates, so they are clipped before the translation
  // to the DC's origin. With no rectangles the empty path clips everything away. Clip and origin
  // are read once, so later changes to the DC do not reach this graphics.
  for (const RECT& r : dc->Visible().Rects()) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_clip(cr);
  cairo_translate(cr, dc->Origin().x, dc->Origin().y);
  *graphics = new GpGraphics(cr, dc);
  return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics) {
  delete graphics;
  return Ok;
}

GpStatus GdipGraphicsClear(GpGraphics* graphics, ARGB color) {
  if (!graphics) return InvalidParameter;
  cairo_t* cr = graphics->Cr();
  cairo_save(cr);
  // SOURCE replaces pixels along with their alpha; with the default operator, clearing to a
  // transparent colour would change nothing. The save and restore keep this operator from leaking
  // into later drawing, and the clip still limits the area.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  SetSource(cr, color);
  cairo_paint(cr);
  cairo_restore(cr);
  return Ok;
}

GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit, GpPen** pen) {
  if (!pen) return InvalidParameter;
  *pen = new GpPen(color, width);
  return Ok;
}

GpStatus GdipDeletePen(GpPen* pen) {
  delete pen;
  return Ok;
}

GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
  if (!brush) return InvalidParameter;
  *brush = new GpSolidFill(color);
  return Ok;
}

GpStatus GdipDeleteBrush(GpBrush* brush) {
  delete brush;
  return Ok;
}

GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
  if (!graphics || !pen) return InvalidParameter;
  cairo_t* cr = graphics->Cr();
  cairo_new_path(cr);
  cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
  cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
  StrokeWith(cr, *pen);
  return Ok;
}

GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  if (!graphics || !pen) return InvalidParameter;
  cairo_t* cr = graphics->Cr();
  cairo_new_path(cr);
  // The outline runs through pixel centres, so it reaches one pixel further than a fill of the
  // same size: x 0 and width 10 touch columns 0 to 10, while GdipFillRectangleI covers 0 to 9.
  cairo_rectangle(cr, x + 0.5, y + 0.5, width, height);
  StrokeWith(cr, *pen);
  return Ok;
}

GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  if (!graphics || !brush) return InvalidParameter;
  cairo_t* cr = graphics->Cr();
  cairo_new_path(cr);
  // No half-pixel shift here: the edges of a fill lie on pixel borders, so exactly width by height
  // pixels are covered.
  cairo_rectangle(cr, x, y, width, height);
  SetSource(cr, brush->color);
  cairo_fill(cr);
  return Ok;
}

GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height) {
  if (!graphics || !image || image->Width() <= 0 || image->Height() <= 0) return InvalidParameter;
  cairo_t* cr = graphics->Cr();
  cairo_save(cr);
  // The clip is set before translating and scaling, while coordinates are still the caller's. It
  // is also what bounds the picture, since a padded source painted without it would smear its edge
  // pixels over the whole target.
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, double(width) / image->Width(), double(height) / image->Height());
  cairo_set_source_surface(cr, image->Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_restore(cr);
  return Ok;
}

GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y) {
  // The image is checked here because its size is read for the call; a null graphics is caught by
  // GdipDrawImageRectI. Source and target sizes match, so the scale is 1.
  if (!image) return InvalidParameter;
  return GdipDrawImageRectI(graphics, image, x, y, image->Width(), image->Height());
}
