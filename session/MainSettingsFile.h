// The program's two settings files in the data root: "Focusline.ini", the
// options of the main program, and "ZedorIred.ini", shared with the
// suite's other programs. Both are UTF-16 files with a byte-order mark.
#pragma once

#include "mfc/CString.h"

// Reads the options of "Focusline.ini" into GlobalOptions, correcting an
// automatic pause period or DVD ratio out of range in the file, or creates
// the file with every key. A new file's Excel code page is the [Settings]
// row's text format when that is 0, 1 or 2 (the caller passes it, -1 when
// the table has no row), else 0. The wearable sessions folder is answered.
CString LoadMainSettingsFile(int rowTextFormat);

// Reads the packaging path of "ZedorIred.ini", or creates the file with the
// user's documents folder as that path; false when the documents folder is
// unknown.
bool LoadSharedSettingsFile(CString& packagingPath);

// The keys the preferences own, written at their OK.
void WritePreferenceKeys();
// The DVD picture ratio, written at exit.
void WriteDvdRatioKey();
// The folder the wearable session files were last imported from.
void WriteWearableSessionsFolderKey(const CString& folder);

CString MainSettingsFilePath();
