// Deleting favourites: their files in "\Presets" of the data root and then
// the links that the save step may have put in the programs menu's
// "Quick Starts" folder and on the desktop, removed by the shortcut program.
#pragma once

#include <vector>

#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

// Removes the named files of "\Presets" and returns the names removed. A
// file that is missing is passed over; one that cannot be removed is
// reported with the file error's text and the others are still removed.
std::vector<CString> DeleteFavouriteFiles(HWND owner, const std::vector<CString>& fileNames);

// Runs the shortcut program in its removal mode, once, for the removed
// favourites (file names) that have a link in the programs-menu group or on
// the desktop; nothing when none has. The links are the user's own, so no
// other rights are needed. False after a warning (2293, 2291 with 1044).
bool RemoveFavouriteShortcuts(HWND owner, const CString& programFolderName, const std::vector<CString>& removed);
