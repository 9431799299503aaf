// The flat GDI+ interface, as far as the suite uses it: starting and
// stopping, loading images, thumbnails, encoders by MIME type and class id,
// saving as PNG, JPEG, BMP, GIF or TIFF, converting to and from GDI
// bitmaps, and a Graphics over an image or a device context with pens,
// solid fills and scaled image drawing. Images are Cairo ARGB surfaces
// shared with the GDI layer; FreeImage reads and writes the files.
#pragma once

#include "gdi/Gdi.h"

namespace Gdiplus {

enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
};

using ARGB = DWORD;
using REAL = float;

enum Unit { UnitWorld, UnitDisplay, UnitPixel, UnitPoint, UnitInch, UnitDocument, UnitMillimeter };

enum EncoderParameterValueType {
  EncoderParameterValueTypeByte = 1,
  EncoderParameterValueTypeASCII = 2,
  EncoderParameterValueTypeShort = 3,
  EncoderParameterValueTypeLong = 4,
  EncoderParameterValueTypeRational = 5,
};

struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

struct ImageCodecInfo {
  CLSID Clsid;
  GUID FormatID;
  const WCHAR* CodecName;
  const WCHAR* DllName;
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  DWORD Flags;
  DWORD Version;
  DWORD SigCount;
  DWORD SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};

struct EncoderParameter {
  GUID Guid;
  ULONG NumberOfValues;
  ULONG Type;
  void* Value;
};

struct EncoderParameters {
  UINT Count;
  EncoderParameter Parameter[1];
};

// Encoder parameter kinds; only the quality is honoured (JPEG, 0 to 100).
extern const GUID EncoderQuality;

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus

using GpStatus = Gdiplus::Status;
using GpUnit = Gdiplus::Unit;
class GpGraphics;
class GpPen;

// An image: pixels in a premultiplied ARGB Cairo surface that the image
// owns. A bitmap is an image, as the flat interface lets callers pass one
// for the other.
class GpImage {
 public:
  explicit GpImage(cairo_surface_t* surface) : surface_(surface) {}
  virtual ~GpImage();
  GpImage(const GpImage&) = delete;
  GpImage& operator=(const GpImage&) = delete;

  cairo_surface_t* Surface() const { return surface_; }
  int Width() const;
  int Height() const;
  uint32_t* Row(int y) const;

 private:
  cairo_surface_t* surface_;
};

class GpBitmap : public GpImage {
 public:
  using GpImage::GpImage;
};

class GpBrush {
 public:
  explicit GpBrush(Gdiplus::ARGB color) : color(color) {}
  virtual ~GpBrush() = default;
  Gdiplus::ARGB color;
};

class GpSolidFill : public GpBrush {
 public:
  using GpBrush::GpBrush;
};
using GetThumbnailImageAbort = BOOL (*)(void*);

GpStatus GdipLoadImageFromFile(const WCHAR* filename, GpImage** image);
GpStatus GdipLoadImageFromFileICM(const WCHAR* filename, GpImage** image);
GpStatus GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap);
GpStatus GdipCreateBitmapFromFileICM(const WCHAR* filename, GpBitmap** bitmap);
namespace gdi {
// The layer's own: GdipCreateBitmapFromFile for a picture that is to be shown
// scaled to fit width x height. A JPEG larger than that is decoded at a
// fraction of its size, never smaller than it is shown (gdi/Images.h).
GpStatus CreateBitmapFromFileToFit(const WCHAR* filename, INT width, INT height, GpBitmap** bitmap);
}  // namespace gdi
GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP hbitmap, HPALETTE palette, GpBitmap** bitmap);
// A GDI bitmap of the image with its transparent parts blended over
// `background`.
GpStatus GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* hbitmap, Gdiplus::ARGB background);
GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, INT format, BYTE* scan0, GpBitmap** bitmap);
GpStatus GdipDisposeImage(GpImage* image);
GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus GdipGetImageHeight(GpImage* image, UINT* height);
// A copy scaled to exactly width x height (the aspect ratio is not kept).
GpStatus GdipGetImageThumbnail(GpImage* image, UINT width, UINT height, GpImage** thumbnail,
                               GetThumbnailImageAbort callback, void* callbackData);
GpStatus GdipGetImageEncodersSize(UINT* count, UINT* size);
GpStatus GdipGetImageEncoders(UINT count, UINT size, Gdiplus::ImageCodecInfo* encoders);
GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* encoder,
                             const Gdiplus::EncoderParameters* parameters);

GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GpStatus GdipGraphicsClear(GpGraphics* graphics, Gdiplus::ARGB color);
GpStatus GdipCreatePen1(Gdiplus::ARGB color, Gdiplus::REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipDeletePen(GpPen* pen);
GpStatus GdipCreateSolidFill(Gdiplus::ARGB color, GpSolidFill** brush);
GpStatus GdipDeleteBrush(GpBrush* brush);
GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y);
GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height);

// Pixel format of GdipCreateBitmapFromScan0 that the layer supports.
#define PixelFormat32bppARGB 0x0026200A
#define PixelFormat32bppRGB 0x00022009
