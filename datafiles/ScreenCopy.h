// Copying a screen of the data root, with everything it needs to open, into
// a package folder laid out like the data root (the destination root).
//
// The caller runs these on its worker thread; the messages have no owner
// window. The destination root must already hold its "Channels" and
// "Screens" folders (CopyContentItemWithDependencies makes them).
#pragma once

#include "mfc/CString.h"

// Copies "Screens\<channelSetFolder>\<screenFile>" of the data root with
// its channel set, the media files and animation folders its [Components]
// table names, its thumbnail and its description document. False after a
// failure, which has been reported (except when the data-file check refused
// the screen); what was copied before it stays.
bool CopyScreenWithDependencies(CString screenFile, CString destinationRoot, CString channelSetFolder);

// Copies a folder below the data root, with everything in it, to the same
// place below the destination root; folderName is the source's last name.
void CopyDataFolderTree(CString destinationRoot, CString sourceFolder, CString folderName);
