// The files of the data root that belong to one designer run: the working
// copy of the screen and the left-overs of a run that ended badly, cleared
// at the start and at the end of every run.
#pragma once

#include "mfc/CString.h"

// "Temp.scr", the working copy the canvas edits.
CString DesignerWorkingCopyPath();
// Deletes the working copy and the left-over lock and template files; a
// file that stays is only told to the debugger.
void DeleteDesignerWorkingFiles();
