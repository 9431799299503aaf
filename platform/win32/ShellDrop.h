// Files dropped on a window from other programs (WM_DROPFILES).
//
// A window that takes dropped files says so with DragAcceptFiles (the
// WS_EX_ACCEPTFILES style); a list of files dropped on it, or on a child of
// it that takes none itself, arrives as WM_DROPFILES whose wParam is an
// HDROP: a global memory block laid out as Windows lays it out (a DROPFILES
// header, then the names, each ended by a null, then a null), which the
// window reads with DragQueryFile and DragQueryPoint and frees with
// DragFinish.
//
// A window may instead register a drop target (RegisterDropTarget; MFC's
// COleDropTarget does): what is dropped on it or on a child without a
// target of its own, files or text, goes to the target, which takes
// precedence over WM_DROPFILES.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32/GlobalMemory.h"
#include "win32/UserConstants.h"

using HDROP = HANDLE;

#define WM_DROPFILES 0x0233
// The clipboard format of a dropped file list (an HDROP block).
#define CF_HDROP 15

struct DROPFILES {
  DWORD pFiles;  // where the names start, from the block's start
  POINT pt;      // where the files were dropped
  BOOL fNC;      // in the non-client area
  BOOL fWide;    // the names are UTF-16
};

void DragAcceptFiles(HWND hwnd, BOOL accept);
// With `file` 0xFFFFFFFF the number of files; otherwise the length of the
// file's name, copied (ended by a null, cut to fit) into `name` when one is
// given.
UINT DragQueryFile(HDROP drop, UINT file, LPTSTR name, UINT size);
// Where the files were dropped, in the client coordinates of the window
// that got them; FALSE when that was outside its client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

namespace win32 {

// A new HDROP block for these files dropped at `point`.
HDROP MakeDropFiles(const std::vector<std::u16string>& files, POINT point, bool nonClient);

// What another program dropped: a list of files, a text, or both.
struct DroppedData {
  std::vector<std::u16string> files;
  std::u16string text;
};

// Called on the window's thread with what was dropped on `hwnd` and where
// (screen coordinates).
using DropTarget = std::function<void(HWND hwnd, const DroppedData& data, POINT screen)>;
void RegisterDropTarget(HWND hwnd, DropTarget target);
void RevokeDropTarget(HWND hwnd);
// The target registered for the window, or none.
DropTarget DropTargetOf(HWND hwnd);

}  // namespace win32
