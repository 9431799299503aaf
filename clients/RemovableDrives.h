// The removable drives a card reader or a home trainer's stick appears as:
// drive letters whose kind is removable, floppy drives (USB ones included)
// left out.
#pragma once

#include <vector>

#include "mfc/CString.h"

// "E:\" for 'E'.
CString DriveRoot(TCHAR drive);

// The removable drives that are not floppy drives, in letter order.
std::vector<TCHAR> RemovableDrives();

// The first of them; false when there is none.
bool FindRemovableDrive(TCHAR& drive);

// Whether the drive that holds the folder is removable.
bool IsRemovableFolder(const CString& folder);
