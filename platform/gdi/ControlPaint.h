// The classic look of the standard and common controls (internal).
//
// A control painter draws a whole control into a DC over its client area,
// reading the control's state only through its messages, as any program
// could. The window system runs it when the control's own procedure left
// its WM_PAINT to the default handling (owner-drawn controls draw through
// WM_DRAWITEM instead, and the painters leave them alone).
#pragma once

#include <string>

#include "gdi/Gdi.h"
#include "win32/CtlTypes.h"

namespace gdi {

using ControlPainter = void (*)(HWND hwnd, HDC hdc, const RECT& client);

// The painter of a window's class, or null for classes without a look of
// their own.
ControlPainter FindControlPainter(HWND hwnd);

// Painters, one per class.
void PaintButton(HWND hwnd, HDC hdc, const RECT& client);
void PaintStatic(HWND hwnd, HDC hdc, const RECT& client);
void PaintEdit(HWND hwnd, HDC hdc, const RECT& client);
// The edit painter keeps what it last drew; a window drawn other than by
// its painter (erased or drawn in its own paint, or through a DC of its
// own) has its next paint draw all of it.
void ForgetKeptEditPaint(HWND hwnd);
// The character of an edit nearest to a client point (x) and the line it
// lies on (y), as the edit's paint lays its text out.
POINT EditCharFromPos(HWND hwnd, POINT point);
void PaintListBox(HWND hwnd, HDC hdc, const RECT& client);
void PaintComboBox(HWND hwnd, HDC hdc, const RECT& client);
void PaintListView(HWND hwnd, HDC hdc, const RECT& client);
void PaintHeader(HWND hwnd, HDC hdc, const RECT& client);
void PaintTreeView(HWND hwnd, HDC hdc, const RECT& client);
void PaintScrollBar(HWND hwnd, HDC hdc, const RECT& client);
void PaintUpDown(HWND hwnd, HDC hdc, const RECT& client);
void PaintTrackbar(HWND hwnd, HDC hdc, const RECT& client);
void PaintProgress(HWND hwnd, HDC hdc, const RECT& client);
void PaintTab(HWND hwnd, HDC hdc, const RECT& client);
void PaintStatusBar(HWND hwnd, HDC hdc, const RECT& client);
void PaintToolBar(HWND hwnd, HDC hdc, const RECT& client);
void PaintToolTip(HWND hwnd, HDC hdc, const RECT& client);

// Helpers the painters share.

DWORD StyleOf(HWND hwnd);
std::u16string TextOf(HWND hwnd);
// The same into `text`, keeping its room.
void TextOf(HWND hwnd, std::u16string& text);
// The font a control draws with: its own (WM_GETFONT), else its parent's,
// else the usual dialog font.
HFONT FontOf(HWND hwnd);

// Selects the control's font into a DC for a scope.
class FontScope {
 public:
  FontScope(HWND hwnd, HDC hdc);
  ~FontScope();
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  HDC hdc_;
  HGDIOBJ old_;
};

// Asks the parent for the control's colours with a WM_CTLCOLOR* message,
// after setting the defaults on the DC as the default window procedure
// would; answers the background brush (the default one when the parent
// leaves the message alone).
HBRUSH ControlColors(HWND hwnd, HDC hdc, UINT message);

void FillSolid(HDC hdc, const RECT& rect, COLORREF color);
void FillSys(HDC hdc, const RECT& rect, int sysColor);
// Makes the pixels of `rect` transparent, so that what lies beneath the
// window shows there.
void ClearToTransparent(HDC hdc, const RECT& rect);
// Draws a one-pixel rectangle outline.
void Outline(HDC hdc, const RECT& rect, COLORREF color);
void HorizontalLine(HDC hdc, int x0, int x1, int y, COLORREF color);
void VerticalLine(HDC hdc, int x, int y0, int y1, COLORREF color);

// A raised button face (pushed: sunken), shrinking `rect` to its inside.
void DrawButtonFace(HDC hdc, RECT& rect, bool pushed, bool isDefault = false);
// A 3-D sunken field border (the edit and list box frame), shrinking `rect`.
void DrawSunkenField(HDC hdc, RECT& rect);
// Small filled triangles for arrows; `direction` is 0 up, 1 down, 2 left,
// 3 right.
void DrawArrow(HDC hdc, const RECT& box, int direction, COLORREF color);
// The check mark of check boxes and checked items.
void DrawCheckMark(HDC hdc, const RECT& box, COLORREF color);
// A scroll bar (arrows, track, thumb) filling `area`.
void DrawScrollBar(HDC hdc, const RECT& area, bool vertical, const SCROLLINFO& info, bool enabled);
// A 13 x 13 check box square at (x, y).
void DrawCheckBox(HDC hdc, int x, int y, UINT check, bool enabled);
// Text in one colour, transparent, with DrawText's format flags.
void DrawLabel(HDC hdc, std::u16string_view text, RECT rect, UINT format, COLORREF color);
// Text drawn as disabled text is: embossed in highlight and shadow.
void DrawDisabledLabel(HDC hdc, std::u16string_view text, RECT rect, UINT format);
// Draws image `index` of an image list at (x, y).
void DrawListImage(HDC hdc, HIMAGELIST list, int index, int x, int y);

}  // namespace gdi
