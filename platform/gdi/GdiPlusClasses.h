// The C++ face of GDI+ (Gdiplus::Image, Bitmap, Graphics, Pen, SolidBrush,
// Color) as thin owners of the flat interface's objects. Each keeps the
// status of its last call for GetLastStatus.
#pragma once

#include "gdi/GdiPlus.h"

namespace Gdiplus {

// Holds one 32-bit value with alpha in the top byte, then red, green and blue, the form the flat
// interface takes. Alpha 255 is opaque and 0 is fully transparent.
class Color {
 public:
  Color() = default;
  // Without an alpha argument the colour is opaque.
  Color(BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(a, r, g, b)) {}
  // Not explicit, so a bare ARGB number can be passed wherever a Color is expected. The alpha must
  // then be in the number: 0x00FF0000 is a fully transparent red, 0xFFFF0000 an opaque one.
  Color(ARGB argb) : argb_(argb) {}

  ARGB GetValue() const { return argb_; }
  BYTE GetA() const { return static_cast<BYTE>(argb_ >> 24); }
  BYTE GetR() const { return static_cast<BYTE>(argb_ >> 16); }
  BYTE GetG() const { return static_cast<BYTE>(argb_ >> 8); }
  BYTE GetB() const { return static_cast<BYTE>(argb_); }
  // A COLORREF keeps red in its low byte and has no alpha, so the channels change places and alpha
  // is lost: 0xFF123456 becomes 0x00563412.
  COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }
  // The result is opaque whatever alpha the colour had before, since a COLORREF carries none.
  void SetFromCOLORREF(COLORREF c) { argb_ = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }
  // Each byte is widened to ARGB before the shift, so that an alpha of 128 or more does not run
  // into the sign bit of an int. MakeARGB(255, 0x12, 0x34, 0x56) gives 0xFF123456.
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
  }

 private:
  ARGB argb_ = 0xFF000000;
};

// Owns one GpImage and disposes of it in the destructor. A constructor cannot return a status, so
// a failed load still leaves an object behind, and callers ask GetLastStatus before they use it.
class Image {
 public:
  explicit Image(const WCHAR* filename, BOOL useIcm = FALSE) { status_ = GdipLoadImageFromFile(filename, &image_); }
  virtual ~Image() {
    if (image_) GdipDisposeImage(image_);
  }
  // A copy would dispose of the same GpImage a second time.
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // The caller deletes the result. It is not null when the load fails; the failure shows only in
  // GetLastStatus.
  static Image* FromFile(const WCHAR* filename, BOOL useIcm = FALSE) { return new Image(filename, useIcm); }

  UINT GetWidth() const {
    // Starts at 0 so that a call that fails without writing the width returns 0.
    UINT width = 0;
    status_ = GdipGetImageWidth(image_, &width);
    return width;
  }
  UINT GetHeight() const {
    UINT height = 0;
    status_ = GdipGetImageHeight(image_, &height);
    return height;
  }
  // The caller owns the thumbnail.
  Image* GetThumbnailImage(UINT width, UINT height, GetThumbnailImageAbort callback = nullptr, void* data = nullptr) {
    GpImage* thumbnail = nullptr;
    status_ = GdipGetImageThumbnail(image_, width, height, &thumbnail, callback, data);
    // The new Image takes over the thumbnail handle. On failure the result is null and the reason
    // is in this image's status, not in the thumbnail's.
    return status_ == Ok ? new Image(thumbnail, Ok) : nullptr;
  }
  Status Save(const WCHAR* filename, const CLSID* encoder, const EncoderParameters* parameters = nullptr) {
    return status_ = GdipSaveImageToFile(image_, filename, encoder, parameters);
  }
  Status GetLastStatus() const { return status_; }
  // The handle stays owned by this object and must not be disposed of by the caller.
  GpImage* Native() const { return image_; }

 protected:
  // Takes ownership of a handle that already exists. Bitmap passes null here and fills in image_
  // itself.
  Image(GpImage* image, Status status) : image_(image), status_(status) {}

  GpImage* image_ = nullptr;
  // Mutable because the const size getters record their status too.
  mutable Status status_ = Ok;
};

class Bitmap : public Image {
 public:
  // The second argument Ok is a Status, which selects the base constructor that takes a handle; a
  // BOOL in its place would select the one that loads a file. The bitmap is received in a local
  // because a GpBitmap** cannot point at the GpImage* member.
  explicit Bitmap(const WCHAR* filename, BOOL useIcm = FALSE) : Image(nullptr, Ok) {
    GpBitmap* bitmap = nullptr;
    status_ = useIcm ? GdipCreateBitmapFromFileICM(filename, &bitmap) : GdipCreateBitmapFromFile(filename, &bitmap);
    image_ = bitmap;
  }
  Bitmap(HBITMAP hbitmap, HPALETTE palette) : Image(nullptr, Ok) {
    GpBitmap* bitmap = nullptr;
    status_ = GdipCreateBitmapFromHBITMAP(hbitmap, palette, &bitmap);
    image_ = bitmap;
  }
  Bitmap(INT width, INT height, INT format = PixelFormat32bppARGB) : Image(nullptr, Ok) {
    GpBitmap* bitmap = nullptr;
    // No pixel buffer of the caller's is handed over: the stride is 0 and the scan pointer null.
    status_ = GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &bitmap);
    image_ = bitmap;
  }

  static Bitmap* FromFile(const WCHAR* filename, BOOL useIcm = FALSE) { return new Bitmap(filename, useIcm); }
  static Bitmap* FromHBITMAP(HBITMAP hbitmap, HPALETTE palette) { return new Bitmap(hbitmap, palette); }

  // A GDI bitmap the caller deletes, transparent parts over `background`.
  Status GetHBITMAP(const Color& background, HBITMAP* hbitmap) {
    // The downcast holds because the constructors of this class put nothing but a GpBitmap into
    // image_. A new constructor must keep to that.
    return status_ = GdipCreateHBITMAPFromBitmap(static_cast<GpBitmap*>(image_), hbitmap, background.GetValue());
  }
};

// Owns one GpPen, made in the constructor with its width in world units and deleted with the
// object.
class Pen {
 public:
  explicit Pen(const Color& color, REAL width = 1) { status_ = GdipCreatePen1(color.GetValue(), width, UnitWorld, &pen_); }
  ~Pen() { GdipDeletePen(pen_); }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  Status GetLastStatus() const { return status_; }
  GpPen* Native() const { return pen_; }

 private:
  GpPen* pen_ = nullptr;
  Status status_;
};

// Owns one solid fill, with the same lifetime rules as Pen.
class SolidBrush {
 public:
  explicit SolidBrush(const Color& color) { status_ = GdipCreateSolidFill(color.GetValue(), &brush_); }
  ~SolidBrush() { GdipDeleteBrush(brush_); }
  SolidBrush(const SolidBrush&) = delete;
  SolidBrush& operator=(const SolidBrush&) = delete;
  Status GetLastStatus() const { return status_; }
  GpBrush* Native() const { return brush_; }

 private:
  // Kept as the derived type because GdipCreateSolidFill writes through a GpSolidFill**. Native
  // and the destructor pass it on as its base, GpBrush.
  GpSolidFill* brush_ = nullptr;
  Status status_;
};

// Owns a GpGraphics over a device context or an image, but neither of those two. Each drawing call
// both returns its status and stores it, so GetLastStatus speaks of the latest call alone.
class Graphics {
 public:
  explicit Graphics(HDC hdc) { status_ = GdipCreateFromHDC(hdc, &graphics_); }
  // The image is dereferenced at once and must not be null.
  explicit Graphics(Image* image) { status_ = GdipGetImageGraphicsContext(image->Native(), &graphics_); }
  ~Graphics() {
    if (graphics_) GdipDeleteGraphics(graphics_);
  }
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
  // Like FromHDC, returns an object the caller deletes even when the flat call failed.
  static Graphics* FromImage(Image* image) { return new Graphics(image); }

  Status Clear(const Color& color) { return status_ = GdipGraphicsClear(graphics_, color.GetValue()); }
  // The pen must not be null, since its handle is taken before the flat call can check anything.
  // The same goes for the brushes and images below.
  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
    return status_ = GdipDrawLineI(graphics_, pen->Native(), x1, y1, x2, y2);
  }
  Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
    return status_ = GdipDrawRectangleI(graphics_, pen->Native(), x, y, width, height);
  }
  Status FillRectangle(const SolidBrush* brush, INT x, INT y, INT width, INT height) {
    return status_ = GdipFillRectangleI(graphics_, brush->Native(), x, y, width, height);
  }
  Status DrawImage(Image* image, INT x, INT y) { return status_ = GdipDrawImageI(graphics_, image->Native(), x, y); }
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height) {
    return status_ = GdipDrawImageRectI(graphics_, image->Native(), x, y, width, height);
  }
  Status GetLastStatus() const { return status_; }

 private:
  GpGraphics* graphics_ = nullptr;
  Status status_;
};

}  // namespace Gdiplus
