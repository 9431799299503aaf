// The product's registry key "SOFTWARE\Veltrane\Somnexa Aurelon", read by the
// suite's utilities and tools: the installed version and the installation
// folder. The main program does not read it.
#pragma once

#include "mfc/CString.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

// Opens the key below the hive for reading values, closing an open handle
// first.
bool OpenProductKey(HKEY root, HKEY& key);
// With machine, below the machine hive (1 on success); else below the user's
// hive (0 on success); -1 when the key cannot be opened.
int OpenProductKeyIn(bool machine, HKEY& key);
void CloseProductKey(HKEY& key);
// "VersionNum" is a 32-bit number of at least 500.
bool IsProductVersionAtLeast500(HKEY key);
// "AurelonDir" into buffer (MAX_PATH characters); the empty text on failure.
bool ReadProductFolder(LPTSTR buffer, HKEY key);

// Moves a file or folder (a path of at most 259 characters) to the user's
// trash, from where it can be restored.
bool MoveToRecycleBin(LPCTSTR path);
