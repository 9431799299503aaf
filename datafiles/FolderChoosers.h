// Asking the user for a folder through the system's folder browser, with a
// caption of the language library and a start folder of the caller's. Each
// answers the chosen folder, or an empty text when the user cancels; the
// application folder is the current directory again afterwards.
#pragma once

#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;
class CDirDialog;

// With the button that makes a new folder.
CString BrowseForFolder(HWND owner, CString startFolder, int captionText);
// Without it.
CString BrowseForImportFolder(HWND owner, CString startFolder, int captionText);
// Without it, and OK only for a folder that holds "Clients.dat".
CString BrowseForFolderChecked(HWND owner, CString startFolder, int captionText);

// The body the three share: the browser runs until the user cancels or
// confirms an item that has a file-system path.
CString RunFolderChooser(CDirDialog& browser, HWND owner, const CString& startFolder, int captionText);
