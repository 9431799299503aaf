// The shell's folder browser (SHBrowseForFolder) and the item lists it
// answers with.
//
// The browser is a hidden window owned by the caller's window, with the
// browser's callback protocol: BFFM_INITIALIZED when it comes up,
// BFFM_SELCHANGED for every new selection, BFFM_VALIDATEFAILED for a typed
// name that is no folder (BIF_VALIDATE), and the messages the callback
// sends back (BFFM_SETSELECTION, BFFM_ENABLEOK, BFFM_SETSTATUSTEXT,
// BFFM_SETOKTEXT, and WM_SETTEXT for the caption).
//
// What the user does comes from the modal responder: the browser asks it
// with a common-dialog request named "Browse For Folder" whose window is the
// browser window itself, so that a responder can browse with the functions
// at the end of this header before it answers IDOK or IDCANCEL. OK can only
// be pressed while it is enabled.
//
// An item list names a file-system folder by its path, or a virtual item
// (the desktop, a network place) that has no file-system path. Free item
// lists with ILFree.
#pragma once

#include <string>

#include "win32/HResult.h"
#include "win32/UserConstants.h"
#include "win32/UserTypes.h"

struct _ITEMIDLIST;
using ITEMIDLIST = _ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;
using SFGAOF = ULONG;
struct IBindCtx;

using BFFCALLBACK = int (*)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFO {
  HWND hwndOwner;
  PCIDLIST_ABSOLUTE pidlRoot;  // null: the desktop
  LPTSTR pszDisplayName;       // MAX_PATH characters: the chosen item's name
  LPCTSTR lpszTitle;           // the prompt above the tree
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;                  // the chosen item's image index
};
using LPBROWSEINFO = BROWSEINFO*;

// ulFlags.
#define BIF_RETURNONLYFSDIRS 0x00000001
#define BIF_DONTGOBELOWDOMAIN 0x00000002
#define BIF_STATUSTEXT 0x00000004
#define BIF_RETURNFSANCESTORS 0x00000008
#define BIF_EDITBOX 0x00000010
#define BIF_VALIDATE 0x00000020
#define BIF_NEWDIALOGSTYLE 0x00000040
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)
#define BIF_NONEWFOLDERBUTTON 0x00000200

// Notifications to the callback.
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_VALIDATEFAILED 4
// Messages to the browser window.
#define BFFM_ENABLEOK (WM_USER + 101)
#define BFFM_SETSELECTION (WM_USER + 103)
#define BFFM_SETSTATUSTEXT (WM_USER + 104)
#define BFFM_SETOKTEXT (WM_USER + 105)

// The item list of the chosen folder, or null when the user cancelled (or a
// typed name failed validation and the callback let the browser close).
PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFO info);
// The file-system path of the item: FALSE (and an empty path) for a
// virtual item. path holds MAX_PATH characters.
BOOL SHGetPathFromIDList(PCIDLIST_ABSOLUTE pidl, LPTSTR path);
// The item list of an existing file or folder; E_INVALIDARG for a null or
// empty name, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) for a missing one.
HRESULT SHParseDisplayName(LPCTSTR name, IBindCtx* bindContext, PIDLIST_ABSOLUTE* pidl, SFGAOF attributesIn,
                           SFGAOF* attributesOut);
void ILFree(PIDLIST_ABSOLUTE pidl);

namespace win32 {

// The name by which the browser asks the modal responder.
inline constexpr char16_t kBrowseForFolderName[] = u"Browse For Folder";

// The user's side of a browser window, for responders.
// Selects a folder (as a click in the tree would): FALSE when it does not
// exist or lies outside the browser's root.
BOOL BrowseSelectFolder(HWND browser, LPCTSTR path);
// Selects a virtual item of that name, which has no file-system path.
BOOL BrowseSelectVirtualItem(HWND browser, LPCTSTR name);
// Types a name into the edit box (BIF_EDITBOX); OK then takes the typed
// name, absolute or relative to the selection.
BOOL BrowseTypeName(HWND browser, LPCTSTR name);
BOOL BrowseIsOkEnabled(HWND browser);
std::u16string BrowseSelection(HWND browser);   // the selected path (empty for a virtual item)
std::u16string BrowseStatusText(HWND browser);
std::u16string BrowseOkText(HWND browser);

}  // namespace win32
