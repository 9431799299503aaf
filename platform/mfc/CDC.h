// The MFC device context: the drawing calls of the DC as members, with the
// selected objects handed back as wrappers. A CDC that made its DC
// (CreateCompatibleDC) deletes it; one that only wraps a DC (Attach,
// FromHandle) is detached first.
#pragma once

#include "mfc/CBitmap.h"
#include "mfc/CBrush.h"
#include "mfc/CFont.h"
#include "mfc/CPalette.h"
#include "mfc/CPen.h"
#include "mfc/CRect.h"
#include "mfc/CRgn.h"
#include "mfc/CString.h"

// Declared early because the inline members of the class call SafeHdc, whose body needs the
// complete class.
class CDC;
// The handle of a device context that may be absent (null for null).
inline HDC SafeHdc(const CDC* dc);

// Nearly all members pass m_hDC straight to the GDI function of the same name and return its
// answer. Overloads that take a POINT, SIZE, RECT or CString unpack it and call the plain form.
class CDC : public CObject {
 public:
  CDC() = default;
  ~CDC() override;
  // Two copies would each delete the same DC when destroyed.
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  operator HDC() const { return m_hDC; }
  // A device context that may be absent is asked through SafeHdc(pointer).
  HDC GetSafeHdc() const { return m_hDC; }
  // From here on the destructor deletes the DC, unless Detach is called before.
  BOOL Attach(HDC hdc);
  // Gives the handle to the caller, who must now delete or release it.
  HDC Detach();
  // A null dc asks for a memory DC that suits the screen. A bitmap must be selected before
  // drawing, as a new memory DC holds a single monochrome pixel.
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  // The wrapper is borrowed: do not delete it, and do not keep it beyond DeleteTempMap. Null gives
  // null.
  static CDC* FromHandle(HDC hdc);
  static void DeleteTempMap();

  int SaveDC() { return ::SaveDC(m_hDC); }
  // Takes the number SaveDC returned, or -1 for the latest save. Saves made after the restored one
  // are dropped.
  BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

  // Objects.
  CPen* SelectObject(CPen* pen) { return static_cast<CPen*>(Select(pen)); }
  // The answer is the object selected before. Select it back before the new one is destroyed,
  // since GDI objects should not be deleted while selected. The downcast relies on GDI answering
  // an object of the same kind.
  CBrush* SelectObject(CBrush* brush) { return static_cast<CBrush*>(Select(brush)); }
  CFont* SelectObject(CFont* font) { return static_cast<CFont*>(Select(font)); }
  CBitmap* SelectObject(CBitmap* bitmap) { return static_cast<CBitmap*>(Select(bitmap)); }
  CGdiObject* SelectObject(CGdiObject* object) { return Select(object); }
  // Regions are the exception: the clip region is replaced by a copy, and the answer is the kind
  // of region, not the former object.
  int SelectObject(CRgn* region) { return SelectClipRgn(region); }
  // Works on raw handles and makes no wrapper.
  HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
  // Stock objects belong to the system and need no deletion.
  CGdiObject* SelectStockObject(int index) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index))); }
  CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
  // Maps the palette chosen by SelectPalette to the system's, so call it after that one.
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }
  // This and the three getters below wrap what is selected now without changing the selection.
  CPen* GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
  CBrush* GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
  CFont* GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
  CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP))); }

  // Attributes.
  COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  // Like the other attribute setters, answers the former value so that the caller can restore it.
  COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
  UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
  int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
  int GetROP2() const { return ::GetROP2(m_hDC); }
  int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
  int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
  // Shifts where pattern and hatch brushes start, so that neighbouring fills line up.
  CPoint SetBrushOrg(int x, int y);
  CPoint SetBrushOrg(POINT p) { return SetBrushOrg(p.x, p.y); }

  // Coordinates.
  int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
  int GetMapMode() const { return ::GetMapMode(m_hDC); }
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CPoint OffsetWindowOrg(int dx, int dy);
  CPoint OffsetViewportOrg(int dx, int dy);
  // Extents count only in the isotropic and anisotropic map modes; in the others the call is
  // ignored. In isotropic mode set the window extent before the viewport extent, which is adjusted
  // to it.
  CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
  CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
  CPoint GetWindowOrg() const;
  CPoint GetViewportOrg() const;
  CSize GetWindowExt() const;
  CSize GetViewportExt() const;
  void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hDC, points, count); }
  // A RECT is laid out like two POINTs: {10, 20, 110, 70} converts as (10, 20) and (110, 70). If
  // an axis is flipped, top may end up greater than bottom.
  void LPtoDP(LPRECT rect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }
  void LPtoDP(SIZE* size) const;
  void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hDC, points, count); }
  void DPtoLP(LPRECT rect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }
  void DPtoLP(SIZE* size) const;

  // Lines and shapes.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  // The end point is not painted: from (0, 0), LineTo(10, 0) covers x 0 to 9. The current position
  // still moves to (10, 0).
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const;
  // Neither uses nor moves the current position.
  BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
  // Closes the figure itself, so the first point need not be repeated.
  BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
  // The points of all polygons follow one another: counts of {4, 3} with polygons 2 read seven
  // points.
  BOOL PolyPolygon(const POINT* points, const INT* counts, int polygons) {
    return ::PolyPolygon(m_hDC, points, counts, polygons);
  }
  // Outlined with the current pen and filled with the current brush. Right and bottom are normally
  // outside: Rectangle(0, 0, 10, 10) covers 0 to 9 each way.
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
  BOOL RoundRect(LPCRECT r, POINT corner) { return RoundRect(r->left, r->top, r->right, r->bottom, corner.x, corner.y); }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
  // The last two points only give directions from the centre, so they need not lie on the curve.
  // Pie and Chord read them the same way.
  BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Arc(m_hDC, l, t, r, b, x1, y1, x2, y2); }
  BOOL Arc(LPCRECT r, POINT start, POINT end) {
    return Arc(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
  }
  BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Pie(m_hDC, l, t, r, b, x1, y1, x2, y2); }
  BOOL Pie(LPCRECT r, POINT start, POINT end) {
    return Pie(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
  }
  BOOL Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return ::Chord(m_hDC, l, t, r, b, x1, y1, x2, y2);
  }
  BOOL Chord(LPCRECT r, POINT start, POINT end) {
    return Chord(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
  }

  // Rectangles and regions.
  void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, static_cast<HBRUSH>(SafeHandle(brush))); }
  // The border is one logical unit wide and painted with the brush, not with the pen.
  void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(SafeHandle(brush))); }
  void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
  // Drawn by XOR, so a second call with the same rectangle removes it; InvertRect undoes itself
  // likewise.
  void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
  // With BF_ADJUST in flags the rectangle shrinks to the inside of the edge, which is why it is
  // not const.
  BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
  // Like MFC, these leave the background colour set to `color`.
  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  // The region is dereferenced and must not be null, here and in the three members below.
  BOOL FillRgn(CRgn* region, CBrush* brush) {
    return ::FillRgn(m_hDC, *region, static_cast<HBRUSH>(SafeHandle(brush)));
  }
  BOOL FrameRgn(CRgn* region, CBrush* brush, int w, int h) {
    return ::FrameRgn(m_hDC, *region, static_cast<HBRUSH>(SafeHandle(brush)), w, h);
  }
  BOOL PaintRgn(CRgn* region) { return ::PaintRgn(m_hDC, *region); }
  BOOL InvertRgn(CRgn* region) { return ::InvertRgn(m_hDC, *region); }

  // Text.
  BOOL TextOut(int x, int y, LPCTSTR text, int length) { return ::TextOut(m_hDC, x, y, text, length); }
  // Passes the counted length, so the text is not measured by its terminator.
  BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT length, LPINT dx) {
    return ::ExtTextOut(m_hDC, x, y, options, rect, text, length, dx);
  }
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx) {
    return ExtTextOut(x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
  }
  // A length of -1 means null-terminated text. With DT_CALCRECT nothing is drawn and rect receives
  // the size needed.
  int DrawText(LPCTSTR text, int length, LPRECT rect, UINT format) { return ::DrawText(m_hDC, text, length, rect, format); }
  int DrawText(const CString& text, LPRECT rect, UINT format) { return DrawText(text, text.GetLength(), rect, format); }
  CSize GetTextExtent(LPCTSTR text, int length) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
  // Same as GetTextExtent, because Attach gives the output and the attribute DC one handle.
  CSize GetOutputTextExtent(LPCTSTR text, int length) const { return GetTextExtent(text, length); }
  CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
  BOOL GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hDC, metrics); }
  // The count is in characters and includes the terminating null.
  int GetTextFace(int count, LPTSTR faceName) const { return ::GetTextFace(m_hDC, count, faceName); }

  // Pixels and blits.
  COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
  COLORREF SetPixel(POINT p, COLORREF c) { return SetPixel(p.x, p.y, c); }
  // Spares the answer of the colour really painted, which SetPixel gives.
  BOOL SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }
  // Answers CLR_INVALID for a point outside the clip region.
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
  // A null source suits only raster operations that read no source, such as PATCOPY.
  BOOL BitBlt(int x, int y, int w, int h, CDC* source, int xs, int ys, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, w, h, SafeHdc(source), xs, ys, rop);
  }
  // Scales by the stretch mode of this DC, not of the source, so call SetStretchBltMode here
  // first.
  BOOL StretchBlt(int x, int y, int w, int h, CDC* source, int xs, int ys, int ws, int hs, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, SafeHdc(source), xs, ys, ws, hs, rop);
  }
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
  // Source pixels of the colour `transparent` are left out.
  BOOL TransparentBlt(int x, int y, int w, int h, CDC* source, int xs, int ys, int ws, int hs, UINT transparent) {
    return ::TransparentBlt(m_hDC, x, y, w, h, SafeHdc(source), xs, ys, ws, hs, transparent);
  }
  // When the blend uses per-pixel alpha, the colours of the source must already be multiplied by
  // it.
  BOOL AlphaBlend(int x, int y, int w, int h, CDC* source, int xs, int ys, int ws, int hs, BLENDFUNCTION blend) {
    return ::AlphaBlend(m_hDC, x, y, w, h, SafeHdc(source), xs, ys, ws, hs, blend);
  }

  // Clipping.
  int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(SafeHandle(region))); }
  // A null region is valid only with RGN_COPY, which removes the clipping.
  int SelectClipRgn(CRgn* region, int mode) {
    return ::ExtSelectClipRgn(m_hDC, static_cast<HRGN>(SafeHandle(region)), mode);
  }
  // Can only narrow the clip region; to widen it again, use RestoreDC or select a new region.
  int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
  int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
  int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
  int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
  int OffsetClipRgn(int dx, int dy) { return ::OffsetClipRgn(m_hDC, dx, dy); }
  // The box is in logical units; the answer tells an empty region from a simple or complex one.
  int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
  BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
  BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }
  // TRUE as soon as some part of the rectangle lies inside the clip region.
  BOOL RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }

  // Null while nothing is attached.
  HDC m_hDC = nullptr;
  // Set and cleared together with m_hDC by Attach and Detach.
  HDC m_hAttribDC = nullptr;

 private:
  // Shared by the typed overloads, which cast its result back to their own type.
  CGdiObject* Select(CGdiObject* object);
};

// Tests the pointer before reading it, which a member function could not do for a null object.
inline HDC SafeHdc(const CDC* dc) { return dc ? dc->m_hDC : nullptr; }

// The window DCs come with the DC class, as MFC's window header gives them.
#include "mfc/CClientDC.h"
#include "mfc/CPaintDC.h"
#include "mfc/CWindowDC.h"
