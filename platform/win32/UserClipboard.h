// The clipboard: the process's own, or, while a display host runs, the
// display's shared one (see DisplayHooks.h).
//
// The clipboard owns what is put on it: emptying it, or putting new data of
// the same format, frees the old global memory, and gives an old CF_BITMAP
// to the releaser the drawing layer installs (a GDI bitmap, which only that
// layer can delete). Data read from another program is the clipboard's too,
// until it is closed.
#pragma once

#include "win32/GlobalMemory.h"
#include "win32/UserTypes.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_DIB 8
#define CF_UNICODETEXT 13

// Clipboard: open by one window (or the process, with null) at a time.
BOOL OpenClipboard(HWND owner);
// Closing after new data was put offers it to other programs.
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
// The handle stays the clipboard's: the caller copies what it keeps.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// Null while another program holds the clipboard.
HWND GetClipboardOwner();

// A format of the program's own, by name (letter case aside), numbered
// from 0xC000; the same name gives the same number. 0 for an empty name.
UINT RegisterClipboardFormat(LPCTSTR name);
// The name of a registered format; 0 for the standard ones.
int GetClipboardFormatName(UINT format, LPTSTR name, int size);

namespace win32 {

using ClipboardReleaser = void (*)(UINT format, HANDLE data);
void InstallClipboardReleaser(ClipboardReleaser releaser);

// Offers what the process's clipboard holds to other programs (a display
// host starting while the clipboard holds something).
void OfferClipboard();

}  // namespace win32
