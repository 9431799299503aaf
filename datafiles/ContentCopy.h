// Copying scripts, favourites and content-library items of the data root,
// with every channel set, screen, picture, report template and voice prompt
// they name, into a package folder laid out like the data root.
//
// The packagers run these on their worker threads (COM initialised there);
// the messages have no owner window and block that thread until answered.
// A failure ends the operation with false after its message, leaving what
// was already copied; a screen that fails inside a script or favourite does
// not end it.
#pragma once

#include "mfc/CString.h"

// Copy modes of a script.
enum TScriptCopyMode {
  scriptCopyNamed = 2,           // the script named; its screens from its steps and prompts
  scriptCopyCurrentSession = 3,  // the script the current session ran, and the screens it recorded
};

bool CopyScriptWithDependencies(CString scriptFile, CString destinationRoot, int mode);
bool CopyFavouriteWithDependencies(CString favouriteFile, CString destinationRoot);

// Kinds of content-library items.
enum TContentItemKind { contentItemScreen = 1, contentItemScript = 2, contentItemFavourite = 3 };

// Makes the destination root with its "Channels" and "Screens" folders and
// copies the item: a screen named "<channel-set folder>\<screen file>", a
// script or a favourite file name. Any other kind answers false silently.
bool CopyContentItemWithDependencies(CString itemName, CString destinationRoot, int kind);
