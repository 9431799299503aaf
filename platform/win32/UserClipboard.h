// The clipboard and the mouse cursor, kept as process state without a
// display. The display host mirrors both onto the X display when it runs.
//
// The clipboard owns what is put on it: emptying it, or putting new data of
// the same format, gives the old handle to the releaser the drawing layer
// installs (a CF_BITMAP is a GDI bitmap, which only that layer can delete).
#pragma once

#include "win32/UserTypes.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_DIB 8
#define CF_UNICODETEXT 13

// Clipboard: open by one window (or the process, with null) at a time.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
// The handle stays the clipboard's: the caller copies what it keeps.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();

// Cursors. The system cursors are fixed handles, one per IDC_ value.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)

HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name);
// Answers the cursor shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

namespace win32 {

using ClipboardReleaser = void (*)(UINT format, HANDLE data);
void InstallClipboardReleaser(ClipboardReleaser releaser);

}  // namespace win32
