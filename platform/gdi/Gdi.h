// The drawing interface: device contexts, pens, brushes, fonts, bitmaps,
// regions and the drawing calls, with Windows' pixel rules (aliased shapes,
// right and bottom edges excluded, lines without their last pixel).
//
// Every device context draws into a Cairo image surface. A memory DC draws
// into the bitmap selected into it; a window DC (made by the window system
// with gdi::CreateDcForSurface) draws into the window's surface through an
// origin offset and a clip rectangle, so any window can be rendered to PNG
// without a display.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "gdi/GdiConstants.h"
#include "gdi/GdiTypes.h"
#include "gdi/CustomDraw.h"
#include "gdi/WindowDc.h"

using cairo_surface_t = struct _cairo_surface;

// Objects.
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
DWORD GetObjectType(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, LPVOID buffer);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCTSTR faceName);
HFONT CreateFontIndirect(const LOGFONT* font);
inline HFONT CreateFontIndirectW(const LOGFONT* font) { return CreateFontIndirect(font); }
HPALETTE CreatePalette(const LOGPALETTE* palette);
// The 256 colours a device without a hardware palette shows for pictures
// that have none of their own.
HPALETTE CreateHalftonePalette(HDC hdc);
// The colour table of the DIB section selected into a memory DC, read or
// replaced from entry `start`; answers how many entries were read or set
// (0 for a DC without such a bitmap). The next drawing from the DC shows
// the new colours.
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors);
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC hdc);

// Device contexts.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int savedDc);
int GetDeviceCaps(HDC hdc, int index);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetArcDirection(HDC hdc, int direction);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous);
COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF SetDCPenColor(HDC hdc, COLORREF color);

// Coordinates.
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL SetWindowExtEx(HDC hdc, int cx, int cy, SIZE* previous);
BOOL SetViewportExtEx(HDC hdc, int cx, int cy, SIZE* previous);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT previous);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin);
BOOL GetWindowExtEx(HDC hdc, SIZE* extent);
BOOL GetViewportExtEx(HDC hdc, SIZE* extent);
BOOL LPtoDP(HDC hdc, LPPOINT points, int count);
BOOL DPtoLP(HDC hdc, LPPOINT points, int count);

// Lines and shapes.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC hdc, int x, int y);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

// Rectangles, edges, system colours.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);
// The classic grey scheme: COLOR_BTNFACE is RGB(212, 208, 200).
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Text.
BOOL TextOut(HDC hdc, int x, int y, LPCTSTR text, int length);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCTSTR text, UINT length,
                const INT* dx);
int DrawText(HDC hdc, LPCTSTR text, int length, LPRECT rect, UINT format);
inline int DrawTextW(HDC hdc, LPCTSTR text, int length, LPRECT rect, UINT format) {
  return DrawText(hdc, text, length, rect, format);
}
BOOL GetTextExtentPoint32(HDC hdc, LPCTSTR text, int length, SIZE* size);
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics);
int GetTextFace(HDC hdc, int count, LPTSTR faceName);

// Pixels and blits.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
            DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                int sourceWidth, int sourceHeight, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource,
                    int ySource, int sourceWidth, int sourceHeight, UINT transparent);
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int xSource,
                int ySource, int sourceWidth, int sourceHeight, BLENDFUNCTION blend);

// Bitmaps.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
              UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage);
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int xSource, int ySource,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                      UINT usage);
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSource, int ySource,
                  int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop);
BOOL GdiFlush();
// Bitmaps from files (LR_LOADFROMFILE: BMP, JPEG, PNG, GIF, ...) or from the
// module resources that the resource loader hook supplies. Icons and
// cursors belong to the window system and are not loaded here.
HANDLE LoadImage(HINSTANCE instance, LPCTSTR name, UINT type, int cx, int cy, UINT flags);
HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name);

// Regions and clipping.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
int CombineRgn(HRGN dest, HRGN first, HRGN second, int mode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, LPRECT rect);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN first, HRGN second);
BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);
BOOL PaintRgn(HDC hdc, HRGN region);
BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC hdc, HRGN region);
int SelectClipRgn(HDC hdc, HRGN region);
int ExtSelectClipRgn(HDC hdc, HRGN region, int mode);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
int GetClipBox(HDC hdc, LPRECT rect);
int GetClipRgn(HDC hdc, HRGN region);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rect);

namespace gdi {

// A device context drawing into `surface` (an image surface), whose
// coordinate (0, 0) is `origin` on the surface and which never draws
// outside `clip` (surface coordinates). The DC holds a reference to the
// surface until DeleteDC.
HDC CreateDcForSurface(cairo_surface_t* surface, POINT origin, RECT clip);

// The image surface behind a bitmap, for code that draws with Cairo
// directly; pixels are 32-bit xRGB, top row first.
cairo_surface_t* BitmapSurface(HBITMAP bitmap);

// The visible area of a device context, or a whole bitmap, as a PNG file.
bool SaveDcToPng(HDC hdc, const std::filesystem::path& path);
bool SaveBitmapToPng(HBITMAP bitmap, const std::filesystem::path& path);

// Where LoadImage/LoadBitmap find bitmaps that are not files: given the
// module and the resource name (an integer id when IS_INTRESOURCE), the hook
// answers with the bytes of an image file (a .bmp file, a PNG, ...), or
// nothing when the module has no such bitmap.
using ImageResourceLoader = std::function<std::optional<std::vector<BYTE>>(HINSTANCE, LPCTSTR)>;
void SetImageResourceLoader(ImageResourceLoader loader);
// The resources of one module (its pieces may each carry pictures): LoadImage
// with that instance asks its loaders in the order set, then the one above.
// An empty loader removes all of the module's.
void SetModuleImageResourceLoader(HINSTANCE module, ImageResourceLoader loader);

}  // namespace gdi
