#include "designer/CScreenCapture.h"

#include "acquisition/SharedHelpers.h"
#include "gdi/Gdi.h"
#include "gdi/GdiPlus.h"
#include "gdi/WindowDc.h"
#include "reports/ReportImages.h"
#include "win32/UserConstants.h"
#include "win32/Window.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A memory DC with a bitmap selected, both let go with the object.
class DrawnBitmap {
 public:
  DrawnBitmap(int width, int height) : m_dc(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (m_bitmap) m_old = SelectObject(m_dc, m_bitmap);
  }
  ~DrawnBitmap() {
    if (m_bitmap) SelectObject(m_dc, m_old);
    if (m_bitmap) DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  DrawnBitmap(const DrawnBitmap&) = delete;
  DrawnBitmap& operator=(const DrawnBitmap&) = delete;
  bool Valid() const { return m_dc && m_bitmap; }
  HDC Dc() const { return m_dc; }
  HBITMAP Bitmap() const { return m_bitmap; }

  void Fill(const RECT& rect, COLORREF color) {
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(m_dc, &rect, brush);
    DeleteObject(brush);
  }
  void Frame(const RECT& rect, COLORREF color) {
    const HBRUSH brush = CreateSolidBrush(color);
    FrameRect(m_dc, &rect, brush);
    DeleteObject(brush);
  }

 private:
  HDC m_dc;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
};

// The window's client area in its own window bitmap and on the desktop.
struct ClientPlacement {
  RECT window{};
  RECT client{};   // client coordinates: (0, 0, width, height)
  POINT origin{};  // the client area's top left on the desktop
};

ClientPlacement PlacementOf(HWND window) {
  ClientPlacement placement;
  GetWindowRect(window, &placement.window);
  GetClientRect(window, &placement.client);
  ClientToScreen(window, &placement.origin);
  return placement;
}

// The strip of the client area between the margins, framed black outside
// and white inside, copied onto the desktop canvas at (x, y).
void PlaceStrip(DrawnBitmap& desktop, HDC source, int sourceX, int sourceY, int width, int height, int x, int y) {
  if (width <= 0 || height <= 0) return;
  DrawnBitmap strip(width, height);
  if (!strip.Valid()) return;
  BitBlt(strip.Dc(), 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
  strip.Frame(RECT{0, 0, width, height}, kBlack);
  strip.Frame(RECT{1, 1, width - 1, height - 1}, kWhite);
  BitBlt(desktop.Dc(), x, y, width, height, strip.Dc(), 0, 0, SRCCOPY);
}

}  // namespace

CScreenCapture::CScreenCapture() {
  const Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
}

CScreenCapture::~CScreenCapture() { Gdiplus::GdiplusShutdown(m_token); }

void CScreenCapture::CaptureWindow(Request request) {
  if (!request.window) return;
  int width = 0, height = 0;
  bool primaryIsLeft = true;
  if (!GetMonitorLayout(width, height, primaryIsLeft) || width == 0 || height == 0) return;
  const ClientPlacement placement = PlacementOf(request.window);
  // The window's own rendering holds its frame: the client area starts at
  // the client origin's distance from the window's corner.
  const HBITMAP rendered = RenderWindowToBitmap(request.window);
  if (!rendered) return;
  const HDC source = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(source, rendered);
  DrawnBitmap desktop(2 * width, height);
  if (desktop.Valid()) {
    desktop.Fill(RECT{0, 0, 2 * width, height}, kWhite);
    const int frameWidth = (placement.window.right - placement.window.left) - placement.client.right;
    const int clientX = placement.origin.x - placement.window.left;
    const int clientY = placement.origin.y - placement.window.top;
    const int stripHeight = placement.client.bottom - request.topMargin - request.bottomMargin;
    PlaceStrip(desktop, source, clientX, clientY + request.topMargin, placement.client.right, stripHeight,
               frameWidth / 2 + placement.window.left + (primaryIsLeft ? 0 : width), placement.window.top);
    SaveThumbnail(desktop.Bitmap(), request);
  }
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(rendered);
}

void CScreenCapture::CaptureDesktop(Request request) {
  if (!request.window) return;
  const ClientPlacement placement = PlacementOf(request.window);
  const HDC screen = GetDC(nullptr);
  if (!screen) return;
  int width = 0, height = 0;
  bool primaryIsLeft = true;
  if (GetMonitorLayout(width, height, primaryIsLeft) && width > 0 && height > 0) {
    DrawnBitmap desktop(2 * width, height);
    if (desktop.Valid()) {
      desktop.Fill(RECT{0, 0, 2 * width, height}, kWhite);
      const int stripHeight = placement.client.bottom - request.topMargin - request.bottomMargin;
      if (stripHeight > 0)
        BitBlt(desktop.Dc(), placement.origin.x + (primaryIsLeft ? 0 : width), placement.origin.y,
               placement.client.right, stripHeight, screen, placement.origin.x,
               placement.origin.y + request.topMargin, SRCCOPY);
      SaveThumbnail(desktop.Bitmap(), request);
    }
  }
  ReleaseDC(nullptr, screen);
}

void CScreenCapture::SaveThumbnail(HBITMAP desktop, const Request& request) {
  CLSID jpeg{};
  if (GetEncoderClsid(u"image/jpeg", &jpeg) < 0) return;
  GpBitmap* whole = nullptr;
  if (GdipCreateBitmapFromHBITMAP(desktop, nullptr, &whole) != Gdiplus::Ok) return;
  const int width = request.thumbnailWidth;
  const int height = ThumbnailHeight(width);
  GpImage* thumbnail = nullptr;
  if (GdipGetImageThumbnail(whole, static_cast<UINT>(width), static_cast<UINT>(height), &thumbnail, nullptr,
                            nullptr) == Gdiplus::Ok) {
    GpGraphics* graphics = nullptr;
    if (GdipGetImageGraphicsContext(thumbnail, &graphics) == Gdiplus::Ok) {
      const auto penWidth = static_cast<Gdiplus::REAL>(GetSystemMetrics(SM_CXBORDER));
      GpPen* black = nullptr;
      GpPen* white = nullptr;
      GdipCreatePen1(0xFF000000, penWidth, Gdiplus::UnitPixel, &black);
      GdipCreatePen1(0xFFFFFFFF, penWidth, Gdiplus::UnitPixel, &white);
      GdipDrawLineI(graphics, black, width / 2, 0, width / 2, height);
      GdipDrawLineI(graphics, white, width / 2 + 1, 0, width / 2 + 1, height);
      GdipDrawRectangleI(graphics, black, 0, 0, width - 1, height - 1);
      GdipDeletePen(black);
      GdipDeletePen(white);
      GdipDeleteGraphics(graphics);
      HBITMAP picture = nullptr;
      if (GdipCreateHBITMAPFromBitmap(static_cast<GpBitmap*>(thumbnail), &picture, 0xFFFFFFFF) == Gdiplus::Ok) {
        SaveBitmapAsJpeg(picture, request.baseName + u".jpg");
        DeleteObject(picture);
      }
    }
    GdipDisposeImage(thumbnail);
  }
  GdipDisposeImage(whole);
}
