// Reading a module's version resource (see VersionResource.h for where it
// is kept on this system).
#pragma once

#include "win32/VersionResource.h"
#include "win32/WinTypes.h"

#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L

// The size of the file's version block; 0 with ERROR_FILE_NOT_FOUND for a
// missing file and ERROR_RESOURCE_TYPE_NOT_FOUND for a file without one.
// The handle is always set to 0.
DWORD GetFileVersionInfoSize(LPCTSTR fileName, LPDWORD handle);
// Copies the version block, cut to `length` bytes.
BOOL GetFileVersionInfo(LPCTSTR fileName, DWORD handle, DWORD length, LPVOID data);
// Finds a value in a version block: "\" gives the VS_FIXEDFILEINFO,
// "\VarFileInfo\Translation" the language and code page pairs. The pointer
// points into the block; the length is in bytes (in characters for text
// values). FALSE when the path names nothing or the block is damaged.
BOOL VerQueryValue(LPCVOID block, LPCTSTR subBlock, LPVOID* buffer, PUINT length);
