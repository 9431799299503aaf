// The standard controls beyond button, edit and static (list box, combo
// box, scroll bar) and the common controls (list view, tree view, tab,
// up-down, trackbar, progress, status bar, tool bar, tooltips, image lists).
//
// Each control is a registered system class whose procedure keeps the
// control's state; it answers the messages of its Windows namesake and
// tells its parent what a user did with the same WM_COMMAND and WM_NOTIFY
// codes. Nothing here paints: the state holds what a painter needs, with
// items laid out in fixed-height rows counted from the item index.
#pragma once

#include "win32/CtlConstants.h"
#include "win32/CtlTypes.h"

// The classes are registered with the system ones; these only answer TRUE,
// as programs call them before making their first control.
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// Image lists: a count of images of one size, each an image handle and a
// mask, kept for the painter.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count);
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
// index -1 appends.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
// index -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST list, int index);
inline BOOL ImageList_RemoveAll(HIMAGELIST list) { return ImageList_Remove(list, -1); }
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy);
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
HIMAGELIST ImageList_Duplicate(HIMAGELIST list);
// Makes image `image` overlay number `overlay` (1 to 15), which items name
// in their state with INDEXTOOVERLAYMASK.
BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay);

// The drag picture of the process: one image of a list, copied at the
// start, that follows the mouse with its hot spot while a window is locked
// for it (DragEnter to DragLeave), at window coordinates.
BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int dxHotspot, int dyHotspot);
BOOL ImageList_DragEnter(HWND lock, int x, int y);
BOOL ImageList_DragMove(int x, int y);
BOOL ImageList_DragLeave(HWND lock);
void ImageList_EndDrag();

namespace win32 {
// For the painter: the image of an overlay number (-1 for none), and the
// colour an image was added with as transparent (CLR_NONE for none).
int ImageListOverlayImage(HIMAGELIST list, int overlay);
COLORREF ImageListMaskColor(HIMAGELIST list, int index);

// What the drag picture does now.
struct ImageListDrag {
  bool dragging = false;
  HIMAGELIST list = nullptr;  // the copy, while dragging
  HWND lock = nullptr;        // the window it is shown over, if any
  POINT hotspot{};
  POINT position{};
};
ImageListDrag ImageListDragState();
}  // namespace win32
