// Reading the information of content files for lists: from the trailer, or
// from the database when the file has no valid trailer (which then gets
// one).
#pragma once

#include "datafiles/DataFileTrailers.h"

struct HWND__;
using HWND = HWND__*;

// With trailerOnly only the last block is read and no database is ever
// opened (lists of hundreds of files). False on every failure; the record
// then keeps what it held.
bool ReadChannelSetFileInfo(TChannelSetFileInfo& info, const CString& path, bool trailerOnly);
bool ReadFavouriteFileInfo(TFavouriteFileInfo& info, const CString& path, bool trailerOnly);
// A screen ending in either program's block is read from it.
bool ReadScreenFileInfo(TScreenFileInfo& info, const CString& path, bool trailerOnly);
// The screen designer's reading: the same, but a screen without a block
// gets the designer's.
bool ReadDesignerScreenFileInfo(TScreenFileInfo& info, const CString& path, bool trailerOnly);
bool ReadScriptFileInfo(TScriptFileInfo& info, const CString& path, bool trailerOnly);

// The information row read through the data-file check.
bool ReadChannelSetInfoFromDatabase(TChannelSetFileInfo& info, const CString& path);
bool ReadFavouriteInfoFromDatabase(TFavouriteFileInfo& info, const CString& path);
bool ReadScreenInfoFromDatabase(TScreenFileInfo& info, const CString& path);
bool ReadScriptInfoFromDatabase(TScriptFileInfo& info, const CString& path);

enum TContentKind { contentChannelSet = 0, contentScreen = 1, contentScript = 2, contentFavourite = 3 };

// Whether a content file may be replaced: a destination whose identifier is
// not 1 is locked, and with ask the user decides (text 3333 with the name).
bool ConfirmReplaceLockedFile(int kind, const CString& destination, const CString& name, bool ask);

// The description and open-session flag of the favourite of that name in
// the data root's "Presets"; with report a missing one is told (text 1044).
bool ReadFavouriteSummary(CString& description, int& openSession, const CString& name, HWND owner, bool report);
