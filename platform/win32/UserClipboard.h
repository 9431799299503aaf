// The clipboard, kept as process state without a display.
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

namespace win32 {

using ClipboardReleaser = void (*)(UINT format, HANDLE data);
void InstallClipboardReleaser(ClipboardReleaser releaser);

}  // namespace win32
