// The working copy of the favourites editor: every favourite that is added
// or edited is first made in data root + "\PresetTemp.fvr", from the
// installation's empty favourite "Presets.emp" or from a saved favourite,
// and only the save sequence turns it into a file of "\Presets". The
// selection dialogs change the working copy's rows in between.
#pragma once

#include "mfc/COleDateTime.h"
#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

// data root + "\PresetTemp.fvr".
CString FavouriteWorkingCopyPath();
// data root + "\Presets".
CString FavouritesFolder();
// data root + "\Presets\" + fileName.
CString FavouriteFilePath(const CString& fileName);

// Creates "\Presets" of the data root when it is missing; false when it
// cannot be made.
bool EnsureFavouritesFolder();

// A new favourite starts as "Presets.emp" copied over the working copy,
// before the user is asked anything. False after warning 262.
bool CopyNewWorkingCopy(HWND owner);
// The new working copy's one [PresetInfo] row, of the kind chosen (open
// display or script). False after a warning (189) or the outdated-file
// report.
bool AddNewFavouriteRow(HWND owner, bool openDisplay);

// An edited favourite: the saved file copied over the working copy; its kind
// is read from the copy's information. False after a warning (262, 189).
bool MakeEditingCopy(HWND owner, const CString& fileName, bool& openDisplay);

// What the save dialog chose.
struct TFavouriteSave {
  CString fileName;  // in "\Presets", with its ".fvr"
  CString description;
  CString category;
  COleDateTime dateModified;
};

// Turns the working copy into "\Presets\" + fileName: the row takes the
// texts and date, the database is compacted, the favourite trailer is
// appended as the last block, and the file replaces the saved favourite
// through a temporary file renamed over it, so that an interrupted save
// leaves the former favourite whole. False after a warning.
bool SaveWorkingCopy(HWND owner, const TFavouriteSave& save);
